#!/usr/bin/env bash
# Tall documents from the command line: a 252-row ANSI file loaded with --tall and saved back as
# ANSI is drawn by the ansilove program as the same picture as the file itself; native images
# of 5000 rows come back byte for byte; without --tall a taller file loads as one page, as it
# always did, and standard error says how many rows it had.
set -u
klim=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=peers/scratch_folder.sh
source "$here/peers/scratch_folder.sh"
convert() { timeout 20 "$klim" "$@" </dev/null >stdout 2>stderr; }
same_picture() { python3 "$here/peers/png_cells.py" "$1" "$2" 252 16 >/dev/null; }

python3 "$here/tall_art.py" ans 252 LONG.ANS
python3 "$here/tall_art.py" ans 24 SHORT.ANS
python3 "$here/tall_art.py" bin 5000 HUGE.BIN

convert --tall LONG.ANS SAVED.ANS || fail "klim --tall LONG.ANS SAVED.ANS: $(cat stderr)"
[[ -s stderr ]] && fail "a tall load said: $(cat stderr)"
ansilove -q -o long.png LONG.ANS >/dev/null
ansilove -q -o saved.png SAVED.ANS >/dev/null
same_picture long.png saved.png || fail "the saved ANSI is drawn as another picture"

convert --tall LONG.ANS LONG.BIN || fail "klim --tall LONG.ANS LONG.BIN: $(cat stderr)"
[[ $(stat -c %s LONG.BIN) == $((252 * 160)) ]] || fail "LONG.BIN has $(stat -c %s LONG.BIN) bytes"
convert --tall LONG.BIN AGAIN.ANS || fail "klim --tall LONG.BIN AGAIN.ANS: $(cat stderr)"
cmp -s SAVED.ANS AGAIN.ANS || fail "the ANSI of the native image differs from the first one"

convert --tall HUGE.BIN HUGE2.BIN || fail "klim --tall HUGE.BIN HUGE2.BIN: $(cat stderr)"
cmp -s HUGE.BIN HUGE2.BIN || fail "the 5000-row image did not come back byte for byte"

convert --tall HUGE.BIN HUGE.XB || fail "klim --tall HUGE.BIN HUGE.XB: $(cat stderr)"
convert --tall HUGE.XB HUGE3.BIN || fail "klim --tall HUGE.XB HUGE3.BIN: $(cat stderr)"
cmp -s HUGE.BIN HUGE3.BIN || fail "the 5000-row image did not come back byte for byte through XBin"

# UTF-8 ANSI keeps every row too, both ways.
convert --tall LONG.ANS LONG.UTF || fail "klim --tall LONG.ANS LONG.UTF: $(cat stderr)"
convert --tall LONG.UTF UTF.BIN || fail "klim --tall LONG.UTF UTF.BIN: $(cat stderr)"
cmp -s LONG.BIN UTF.BIN || fail "the 252 rows did not come back through UTF-8 ANSI"

# An image whose SAUCE record says 160 columns: its rows are that wide, the first 80 of each kept;
# the record goes back with the image, now saying what was saved: 80 columns, 30 rows of cells.
python3 "$here/tall_art.py" widebin 30 WIDE.BIN
convert --tall WIDE.BIN NARROW.BIN || fail "klim --tall WIDE.BIN NARROW.BIN: $(cat stderr)"
python3 - <<'PY' || fail "the 160-column image did not keep the first 80 columns of its 30 rows"
wide, narrow = open("WIDE.BIN", "rb").read(), open("NARROW.BIN", "rb").read()
cells = 30 * 160
assert len(narrow) == cells + 1 + 128, len(narrow)
for row in range(30):
    assert narrow[row * 160:(row + 1) * 160] == wide[row * 320:row * 320 + 160], row
record = narrow[cells + 1:]
assert narrow[cells] == 0x1A and record[:7] == b"SAUCE00", record[:7]
assert int.from_bytes(record[90:94], "little") == cells, "FileSize"
assert record[94] == 5 and record[95] == 40, (record[94], record[95])  # binary text, 80 columns
PY

# Without the setting: the page as always, and a word on standard error.
convert LONG.ANS PAGE.BIN || fail "klim LONG.ANS PAGE.BIN: $(cat stderr)"
[[ $(stat -c %s PAGE.BIN) == 4000 ]] || fail "PAGE.BIN has $(stat -c %s PAGE.BIN) bytes"
grep -q "LONG.ANS has 252 rows.*tall canvas" stderr || fail "no word about the rows: $(cat stderr)"
convert HUGE.BIN PAGE2.BIN || fail "klim HUGE.BIN PAGE2.BIN: $(cat stderr)"
cmp -s PAGE2.BIN <(head -c 4000 HUGE.BIN) || fail "the page of HUGE.BIN is not its first 4000 bytes"
grep -q "HUGE.BIN has 5000 rows" stderr || fail "no word about the image's rows: $(cat stderr)"

# The setting kept in KLIM.INI does what --tall does, in every run.
mkdir -p ini
printf 'tall_canvas = 1\n' > ini/KLIM.INI
(cd ini && timeout 20 "$klim" ../LONG.ANS LONG.BIN </dev/null >../stdout 2>../stderr) ||
    fail "tall_canvas = 1: klim LONG.ANS LONG.BIN: $(cat stderr)"
cmp -s ini/LONG.BIN LONG.BIN || fail "tall_canvas = 1 in KLIM.INI did not load every row"

# A page-sized file is the same with the setting as without it, and says nothing.
convert SHORT.ANS plain.ans && convert --tall SHORT.ANS tall.ans || fail "SHORT.ANS: $(cat stderr)"
cmp -s plain.ans tall.ans || fail "--tall changed the save of a page-sized file"
[[ -s stderr ]] && fail "a page-sized load said: $(cat stderr)"

exit $((failures > 0))
