#!/usr/bin/env bash
# Pictures against the ansilove program, whole process against whole process, each writing a
# PNG of the same file: one page, a batch of one-page files on every core, a 5000-row file.
# Every run is checked: its exit status and its picture (the page's pixels equal ansilove's, every
# batch output there, the tall picture 80000 pixels high). Prints each time and the ratio.
#
# Usage: bench/pictures.sh [KLIM] [FILES]   (KLIM: build-bench/klim, else build/klim; FILES 2000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
klim=${1:-}
if [[ -z $klim ]]; then
  for candidate in "$root/build-bench/klim" "$root/build/klim"; do
    [[ -x $candidate ]] && klim=$candidate && break
  done
fi
[[ -n $klim && -x $klim ]] || { echo "pictures.sh: no klim built (give its path)" >&2; exit 1; }
command -v ansilove >/dev/null || { echo "pictures.sh: needs ansilove" >&2; exit 1; }
files=${2:-2000}
cores=$(nproc)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
export KLIM=$dir
fail() { echo "pictures.sh: FAILED: $*" >&2; exit 1; }

python3 "$root/tests/tall_art.py" ans 25 PAGE.ANS
python3 "$root/tests/tall_art.py" ans 5000 TALL.ANS
mkdir many
python3 - "$files" <<'PY'
import random, sys
for n in range(int(sys.argv[1])):
    rng = random.Random(n)
    rows = []
    for row in range(25):
        line = ""
        for _ in range(8):
            line += "\x1b[0;%s3%d;4%dm" % ("1;" if rng.random() < 0.4 else "", rng.randint(0, 7),
                                            rng.randint(0, 7)) + rng.choice("\xb0\xb1\xb2\xdb AB") * 10
        rows.append(line + "\x1b[0m")
    open("many/ART%04d.ANS" % n, "wb").write("".join(rows).encode("latin-1"))
PY

calc() { awk "BEGIN { print $1 }"; }
# "WALL CPU": seconds for a command run n times in a row, wall clock and processor time (user and
# system, of every process it ran), each the best of three rounds.
best_of() {
  local n=$1 best_wall="" best_cpu="" wall user sys
  shift
  for round in 1 2 3; do
    read -r wall user sys < <({ TIMEFORMAT='%R %U %S'; time {
      for ((i = 0; i < n; i++)); do "$@" >/dev/null 2>&1 || fail "$*"; done; }; } 2>&1)
    # A failed run ends only the timing's subshell; what it read then is the message, no time.
    [[ $wall =~ ^[0-9.]+$ ]] || fail "$*"
    local cpu=$(calc "$user + $sys")
    if [[ -z $best_wall ]] || (($(calc "$wall < $best_wall"))); then best_wall=$wall; fi
    if [[ -z $best_cpu ]] || (($(calc "$cpu < $best_cpu"))); then best_cpu=$cpu; fi
  done
  echo "$(calc "$best_wall / $n") $(calc "$best_cpu / $n")"
}
# A table row: what, klim's "WALL CPU", ansilove's "WALL CPU".
row() {
  local kw kc aw ac
  read -r kw kc <<<"$2"
  read -r aw ac <<<"$3"
  printf '%-32s %9.2f %9.2f %9.2f %9.2f %7.3f %7.3f\n' "$1" "$(calc "$kw * 1000")" \
    "$(calc "$kc * 1000")" "$(calc "$aw * 1000")" "$(calc "$ac * 1000")" "$(calc "$kw / $aw")" \
    "$(calc "$kc / $ac")"
}

# The pictures are checked once before they are timed.
"$klim" PAGE.ANS klim.png || fail "klim PAGE.ANS klim.png"
ansilove -q PAGE.ANS -o ref.png >/dev/null
python3 "$root/tests/png_pixels.py" same klim.png ref.png || fail "the page's pictures differ"

# Each run writes a new file (a save that replaces one waits for it to reach the disk); best_of's
# round and i name it.
mkdir pages
klim_page() { "$klim" PAGE.ANS "pages/klim_${round}_$i.png"; }
ansilove_page() { ansilove -q PAGE.ANS -o "pages/ansilove_${round}_$i.png"; }
runs=100
klim_page=$(best_of $runs klim_page)
ansilove_page=$(best_of $runs ansilove_page)
[[ $(ls pages | wc -l) == $((2 * 3 * runs)) ]] || fail "the page runs wrote $(ls pages | wc -l) files"

count() { ls "$1" | wc -l; }
batch() {
  rm -rf out_klim out_ansilove out_xargs
  mkdir out_ansilove out_xargs
  case $1 in
    ansilove) ls many | xargs -P "$cores" -I{} ansilove -q many/{} -o out_ansilove/{}.png ;;
    klim) "$klim" --to PNG --out-dir out_klim many/*.ANS ;;
    xargs) ls many | sed 's/[.]ANS$//' | xargs -P "$cores" -I{} "$klim" many/{}.ANS out_xargs/{}.PNG ;;
  esac
}
ansilove_batch=$(best_of 1 batch ansilove)
[[ $(count out_ansilove) == "$files" ]] || fail "ansilove wrote $(count out_ansilove) pictures"
klim_batch=$(best_of 1 batch klim)
[[ $(count out_klim) == "$files" ]] || fail "klim --to PNG wrote $(count out_klim) pictures"
ansilove -q many/ART0000.ANS -o first_ref.png >/dev/null
python3 "$root/tests/png_pixels.py" same out_klim/ART0000.PNG first_ref.png ||
  fail "a batch picture differs"
klim_xargs=$(best_of 1 batch xargs)
[[ $(count out_xargs) == "$files" ]] || fail "klim by xargs wrote $(count out_xargs) pictures"

klim_tall=$(best_of 1 "$klim" --tall TALL.ANS tall.png)
ansilove_tall=$(best_of 1 ansilove -q TALL.ANS -o tall_ref.png)
file tall.png | grep -q "640 x 80000" || fail "the tall picture is $(file tall.png)"

printf '%-32s %19s %19s %15s\n' "" "klim ms" "ansilove ms" "ratio"
printf '%-32s %9s %9s %9s %9s %7s %7s\n' "whole process, PNG written" wall cpu wall cpu wall cpu
row "one page ANS -> PNG" "$klim_page" "$ansilove_page"
row "$files pages, klim --to PNG" "$klim_batch" "$ansilove_batch"
row "$files pages, xargs -P $cores both" "$klim_xargs" "$ansilove_batch"
row "5000 rows ANS -> PNG" "$klim_tall" "$ansilove_tall"
