#!/usr/bin/env bash
# The window's font is libansilove's: rendering the glyphs again gives the committed file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
python3 "$root/tools/mkfont.py" "$out"
diff -q "$out" "$root/frontend/font_cp437.inc"
