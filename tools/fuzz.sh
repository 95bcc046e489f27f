#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer under ASan and UBSan, in build-fuzz/) and runs every
# one of them for SECONDS, all at the same time, seeded from fuzz/corpus/ and the project's own
# files. Prints executions and coverage per target; exits 1 when any target found something
# (the input that did it is kept in build-fuzz/findings/).
# Usage: tools/fuzz.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: tools/fuzz.sh SECONDS}
tools/install-deps.sh --test
dir=${KLIM_FUZZ_DIR:-build-fuzz}
cmake -S . -B "$dir" -DKLIM_FUZZ=ON -DKLIM_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build "$dir" -j "$(nproc)" > "$dir/build.log" 2>&1 || { cat "$dir/build.log"; exit 1; }

# Seeds made from the project's files at run time, beside the committed ones.
seeds=$dir/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{bin,fontset,tdf,figlet,pattern,import,shell_output} "$dir"/{findings,logs}
cp data/*.SET "$seeds/fontset/"
cp data/*.TDF "$seeds/tdf/"
cp /usr/share/figlet/*.flf "$seeds/figlet/" 2>/dev/null || true
cp data/*.PAT "$seeds/pattern/"
cp data/examples/* tests/import/* "$seeds/import/"
cp data/examples/* tests/import/* "$seeds/shell_output/"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for art in data/examples/*.ANS tests/import/*.ans; do
  KLIM=$scratch HOME=$scratch ASAN_OPTIONS=detect_leaks=0 \
    "$dir/klim" "$art" "$seeds/bin/$(basename "${art%.*}").BIN" > /dev/null 2>&1 || true
done

names=() pids=()
for target in "$dir"/*_fuzz; do
  name=$(basename "$target" _fuzz)
  mkdir -p "$dir/corpus/$name"
  corpora=("$dir/corpus/$name")
  for extra in "fuzz/corpus/$name" "$seeds/$name"; do [[ -d $extra ]] && corpora+=("$extra"); done
  options=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$dir/findings/$name-")
  [[ -f fuzz/$name.dict ]] && options+=(-dict="fuzz/$name.dict")
  nice "$target" "${options[@]}" "${corpora[@]}" > "$dir/logs/$name.log" 2>&1 &
  names+=("$name") pids+=($!)
done

failed=0
printf '%-14s %-8s %12s %8s %8s\n' target result executions cov ft
for i in "${!names[@]}"; do
  name=${names[$i]} log=$dir/logs/${names[$i]}.log result=clean
  wait "${pids[$i]}" || { result=FOUND; failed=1; }
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1 || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d" " -f2 || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d" " -f2 || true)
  printf '%-14s %-8s %12s %8s %8s\n' "$name" "$result" "${execs:--}" "${cov:--}" "${ft:--}"
done
if [[ $failed -ne 0 ]]; then
  for i in "${!names[@]}"; do
    grep -q -E '^==[0-9]+==ERROR|^SUMMARY|deadly signal|timeout' "$dir/logs/${names[$i]}.log" &&
      { echo "--- ${names[$i]}"; grep -E -A30 '^==[0-9]+==ERROR|deadly signal|ALARM' "$dir/logs/${names[$i]}.log" | head -60; }
  done
  echo "Findings: $dir/findings/" >&2
fi
exit $failed
