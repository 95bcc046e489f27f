#!/usr/bin/env bash
# The shipped font sets and fill patterns are what tools/mkdata.py makes from data/sources, so
# that changing a source and running the generator is the whole story.
set -u
source_root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cp -r "$source_root/data/sources" "$out/sources"
python3 "$source_root/tools/mkdata.py" "$out" >/dev/null || { echo "FAIL: generator" >&2; exit 1; }
failures=0
for made in "$out"/*.SET "$out"/*.TDF "$out"/*.PAT; do
  name=$(basename "$made")
  if ! cmp -s "$made" "$source_root/data/$name"; then
    echo "FAIL: data/$name differs from what its source makes" >&2
    failures=$((failures + 1))
  fi
done
for shipped in "$source_root"/data/*.SET "$source_root"/data/*.TDF "$source_root"/data/*.PAT; do
  [ -e "$out/$(basename "$shipped")" ] || { echo "FAIL: $shipped has no source" >&2; failures=$((failures + 1)); }
done
exit $((failures > 0))
