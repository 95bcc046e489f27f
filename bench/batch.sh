#!/usr/bin/env bash
# Batch conversion speed: a generated set of art-like ANSI files (80 columns, 25 to 200 rows)
# converted by `klim --to PNG` and `klim --to BIN`, beside the ansilove program run over the
# same files by xargs -P with the same number of cores. Not part of the test suite.
# Usage: bench/batch.sh [KLIM] [COUNT]      (defaults: build/klim, 2000)
set -euo pipefail
klim=$(realpath "${1:-build/klim}")
count=${2:-2000}
cores=$(nproc)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export KLIM=$dir/

python3 - "$dir/art" "$count" <<'PY'
import os, random, sys
out, count = sys.argv[1], int(sys.argv[2])
os.makedirs(out)
random.seed(2000)
shades = [0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0x20]
for n in range(count):
    rows = random.randint(25, 200)
    text = bytearray(b"\x1b[0m\x1b[2J")
    for y in range(rows):
        x = 0
        while x < 80:
            run = min(80 - x, random.randint(1, 12))
            fg, bg, bold = random.randrange(8), random.randrange(8), random.random() < 0.4
            text += b"\x1b[%d;%d;%dm" % (1 if bold else 0, 30 + fg, 40 + bg)
            glyph = random.choice(shades) if random.random() < 0.7 else random.randint(0x41, 0x5A)
            text += bytes([glyph]) * run
            x += run
        if y < rows - 1:
            text += b"\r\n"
    open(os.path.join(out, "art%04d.ANS" % n), "wb").write(text + b"\x1b[0m")
PY

seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>"$dir/stderr" || { echo "failed: $*" >&2; tail -5 "$dir/stderr" >&2; }
    end=$(date +%s.%N)
    awk "BEGIN { print $end - $start }"
}

cd "$dir/art"
mkdir "$dir/ansilove"
png=$(seconds "$klim" --to PNG --out-dir "$dir/png" ./*.ANS)
bin=$(seconds "$klim" --to BIN --out-dir "$dir/bin" ./*.ANS)
ansilove=$(seconds sh -c "ls | xargs -P $cores -I{} ansilove -q -b 9 {} -o '$dir/ansilove/{}.png'")
# Until the editor holds more than one page, klim draws the first 25 rows of each file; ansilove
# over those pages (the native images klim wrote) is the same work as klim's pictures.
mkdir "$dir/ansilove_pages"
cd "$dir/bin"
pages=$(seconds sh -c "ls | xargs -P $cores -I{} ansilove -q -c 80 -b 9 {} -o '$dir/ansilove_pages/{}.png'")

echo "$count files, $cores cores"
printf '%-40s %8.2f s\n' "klim --to PNG (first 25 rows)" "$png" "klim --to BIN" "$bin" \
    "ansilove by xargs -P $cores (all rows)" "$ansilove" \
    "ansilove by xargs -P $cores (klim's pages)" "$pages"
printf 'PNG / ansilove: %.2f, over the same pages %.2f (target at most 1.2)\n' \
    "$(awk "BEGIN { print $png / $ansilove }")" "$(awk "BEGIN { print $png / $pages }")"
printf 'PNG / BIN:      %.1f (target at least 5)\n' "$(awk "BEGIN { print $png / $bin }")"
