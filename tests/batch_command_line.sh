#!/usr/bin/env bash
# Batch conversion: every file into one format beside its input or into a directory, past
# failures, never over an existing output unless --force, each failure named at the end, and
# nothing but standard error touched.
set -u
klim=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=peers/scratch_folder.sh
source "$here/peers/scratch_folder.sh"

batch() { timeout 60 "$klim" "$@" </dev/null >stdout 2>stderr; }

python3 - <<'PY'
image = bytearray()
for i in range(2000):
    image += bytes([65 + i % 26, 0x1E if i < 160 else 0x07])
for name in ("one.BIN", "two.BIN", "three.BIN"):
    open(name, "wb").write(image)
open("short.BIN", "wb").write(image[:100])
open("art.ANS", "wb").write(b"\x1b[1;31mred\r\n\x1b[0;44mblue")
open("note.TXT", "w").write("not a format")
PY
printf 'old' > three.ANS

# Three go through, one is damaged, one exists already, one is not a format klim reads.
if batch --to ANS one.BIN two.BIN three.BIN short.BIN note.TXT; then fail "a batch with failures exited 0"; fi
[[ -s stdout ]] && fail "a batch wrote to standard output"
[[ -f one.ANS && -f two.ANS ]] || fail "one.ANS and two.ANS were not written: $(ls)"
[[ $(cat three.ANS) == old ]] || fail "an existing output was overwritten without --force"
[[ -e short.ANS ]] && fail "short.ANS was written"
grep -q "converted 2 of 5 files" stderr || fail "no count of converted files: $(cat stderr)"
grep -q "^klim: three.BIN: three.ANS exists and was skipped (--force replaces it)$" stderr ||
  fail "the skipped file is not named: $(cat stderr)"
grep -q "^klim: short.BIN: cannot read short.BIN" stderr || fail "the damaged file is not named: $(cat stderr)"
grep -q "^klim: note.TXT: not a format klim reads$" stderr || fail "the foreign file is not named: $(cat stderr)"
grep -q "5/5 done, 3 failed" stderr || fail "no progress line: $(cat stderr)"
ls -a | grep -q 'klim-' && fail "a batch left a file behind: $(ls -a)"

# The same conversion one by one gives the same file.
timeout 20 "$klim" one.BIN single.ans </dev/null 2>/dev/null
cmp -s one.ANS single.ans || fail "a batch output differs from the single conversion"

# --force replaces; all converted exits 0.
batch --to ANS --force three.BIN || fail "--force: $(cat stderr)"
cmp -s three.ANS one.ANS || fail "--force did not replace three.ANS"

# Into a directory that is made, any extension case as typed, ANSI in too.
batch --to xb --out-dir out/pics one.BIN art.ANS "$dir/two.BIN" || fail "--out-dir: $(cat stderr)"
[[ -f out/pics/one.xb && -f out/pics/art.xb && -f out/pics/two.xb ]] || fail "out/pics holds $(ls -R out)"
grep -q "converted 3 of 3 files" stderr || fail "no count for --out-dir: $(cat stderr)"

# On a terminal the progress is a bar redrawn in place, cleared before the report.
if command -v script >/dev/null; then
  timeout 60 script -qec "'$klim' --to BIN --out-dir bar one.BIN two.BIN" /dev/null >terminal </dev/null
  grep -q $'\r\[#*-*\] [0-9]/2 done, 0 failed' terminal || fail "no progress bar: $(od -c terminal | head)"
  grep -q $'\033\[Kklim: converted 2 of 2 files' terminal || fail "the bar was not cleared: $(od -c terminal | head)"
fi

# Two inputs for one output: the second is refused, not raced.
if batch --to BIN --out-dir same one.BIN ./one.BIN; then fail "two inputs for one output exited 0"; fi
grep -q "another input is converted to" stderr || fail "the clash is not named: $(cat stderr)"

# Usage errors: a format klim does not write, no files, --force alone.
for args in "--to TXT one.BIN" "--to BIN" "--force one.BIN"; do
  batch $args
  [[ $? == 2 ]] || fail "klim $args did not exit 2"
  [[ -s stderr ]] || fail "klim $args said nothing"
done

exit $((failures > 0))
