#!/usr/bin/env bash
# The art in tests/corpus is what tools/mkcorpus.py makes, so that changing the generator and
# running it again is the whole story.
set -u
source_root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$source_root/tools/mkcorpus.py" "$out" || { echo "FAIL: generator" >&2; exit 1; }
if ! diff -r "$out" "$source_root/tests/corpus" >&2; then
  echo "FAIL: tests/corpus differs from what tools/mkcorpus.py makes" >&2
  exit 1
fi
