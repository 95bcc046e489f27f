#!/usr/bin/env bash
# The ANSI import beside libvterm and ansilove in one benchmark run on the same bytes: prints
# each one's MB/s and how many times faster klim is. Builds the benchmarks into build-bench/
# (or $KLIM_BUILD_DIR) first.
# Usage: bench/peers.sh [benchmark options...]   e.g. --benchmark_repetitions=5
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KLIM_BUILD_DIR:-build-bench}
tools/install-deps.sh --test
cmake -S . -B "$build_dir" -DKLIM_TESTS=OFF -DKLIM_BENCH=ON > /dev/null
cmake --build "$build_dir" -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target klim_bench > /dev/null
report=$(mktemp)
trap 'rm -f "$report"' EXIT
"$build_dir/klim_bench" --benchmark_filter='BM_Peers_' --benchmark_min_time=2 \
    --benchmark_out="$report" --benchmark_out_format=json "$@" > /dev/null
python3 - "$report" << 'EOF'
import json, sys
rates = {}
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
        continue
    name = run["name"].split("/")[0].removeprefix("BM_Peers_")
    rates[name] = run["bytes_per_second"] / 1e6
klim, vterm, ansilove = rates["KlimDecodeAnsi"], rates["Libvterm"], rates["AnsiloveProcess"]
print(f"klim decoder      {klim:9.1f} MB/s")
for name, rate, aim in (("libvterm (4 KiB) ", vterm, 10), ("ansilove process ", ansilove, 2)):
    verdict = "met" if klim >= aim * rate else "NOT met"
    print(f"{name} {rate:9.1f} MB/s   klim is {klim / rate:6.2f} x   (aim {aim} x: {verdict})")
EOF
