#!/usr/bin/env bash
# Batch conversion speed: a generated set of art-like ANSI files (80 columns, 25 to 200 rows)
# converted by `klim --to PNG` (all rows with --tall, and the first page) and `klim --to BIN`,
# beside the ansilove program run over the same files (and over the pages) by xargs -P with the
# same number of cores, both drawing 8-pixel cells. Every run must succeed and write every
# output, or the benchmark fails. Not part of the test suite; bench/all.sh runs it.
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

# Runs the command; prints the seconds it took, or fails the benchmark when it did not exit with
# status 0.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>"$dir/stderr" || { echo "failed: $*" >&2; tail -5 "$dir/stderr" >&2; exit 1; }
    end=$(date +%s.%N)
    awk "BEGIN { print $end - $start }"
}

# Fails the benchmark unless the folder holds count non-empty files ending so.
check_outputs() {
    local made
    made=$(find "$1" -name "*$2" -size +0 | wc -l)
    ((made == count)) || { echo "failed: $1 holds $made of $count $2 files" >&2; exit 1; }
}

cd "$dir/art"
tall=$(seconds "$klim" --tall --to PNG --out-dir "$dir/tall" ./*.ANS)
check_outputs "$dir/tall" .PNG
png=$(seconds "$klim" --to PNG --out-dir "$dir/png" ./*.ANS)
check_outputs "$dir/png" .PNG
bin=$(seconds "$klim" --to BIN --out-dir "$dir/bin" ./*.ANS)
check_outputs "$dir/bin" .BIN
mkdir "$dir/ansilove" "$dir/ansilove_pages"
ansilove=$(seconds sh -c "ls | xargs -P $cores -I{} ansilove -q {} -o '$dir/ansilove/{}.png'")
check_outputs "$dir/ansilove" .png
# Without --tall klim draws the first 25 rows of each file; ansilove over those pages (the native
# images klim wrote) is the same work as those pictures.
cd "$dir/bin"
pages=$(seconds sh -c "ls | xargs -P $cores -I{} ansilove -q -c 80 {} -o '$dir/ansilove_pages/{}.png'")
check_outputs "$dir/ansilove_pages" .png

echo "$count files, $cores cores"
printf '%-44s %8.2f s\n' "klim --tall --to PNG (all rows)" "$tall" \
    "ansilove by xargs -P $cores (all rows)" "$ansilove" \
    "klim --to PNG (first 25 rows)" "$png" \
    "ansilove by xargs -P $cores (klim's pages)" "$pages" \
    "klim --to BIN" "$bin"
printf 'PNG / ansilove: %.3f, over the same pages %.3f (target at most 0.1)\n' \
    "$(awk "BEGIN { print $tall / $ansilove }")" "$(awk "BEGIN { print $png / $pages }")"
