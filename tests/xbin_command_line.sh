#!/usr/bin/env bash
# XBin files from the command line: 80 columns load (a taller canvas its first 25 rows, with a
# word on how many were left out; a shorter one with blank rows below), any other width or a
# damaged file is refused on standard error and nothing is written.
set -u
klim=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=peers/scratch_folder.sh
source "$here/peers/scratch_folder.sh"

convert() { timeout 20 "$klim" "$@" </dev/null >stdout 2>stderr; }

python3 - <<'PY'
def xbin(width, height, cells, flags=0):
    return b"XBIN\x1a" + bytes([width & 255, width >> 8, height & 255, height >> 8, 16, flags]) + cells

def page(rows):
    return bytes(b for i in range(80 * rows) for b in (65 + i // 80 % 26, 0x1F + i // 80))

open("TALL.XB", "wb").write(xbin(80, 60, page(60)))
open("PAGE.BIN", "wb").write(page(25))
open("SHORT.XB", "wb").write(xbin(80, 3, page(3)))
open("SHORT.BIN", "wb").write(page(3) + bytes(b for i in range(80 * 22) for b in (0x20, 0x07)))
open("WIDE.XB", "wb").write(xbin(132, 25, bytes(132 * 25 * 2)))
open("CUT.XB", "wb").write(xbin(80, 25, page(25)[:3000]))
PY

convert TALL.XB from_tall.bin || fail "TALL.XB: $(cat stderr)"
cmp -s from_tall.bin PAGE.BIN || fail "the first 25 rows of TALL.XB were not loaded as they are"
grep -q "35 rows of TALL.XB below row 25 were not loaded" stderr || fail "no word on the rows left out: $(cat stderr)"

convert SHORT.XB from_short.bin || fail "SHORT.XB: $(cat stderr)"
cmp -s from_short.bin SHORT.BIN || fail "SHORT.XB did not load with blank rows below"

for case in "WIDE.XB:WIDE.XB is 132 columns wide; only 80 can be edited" \
            "CUT.XB:CUT.XB: the XBin says 80 x 25 cells, more than the file holds" \
            "MISSING.XB:cannot read MISSING.XB"; do
  name=${case%%:*} message=${case#*:}
  printf 'old' > kept.bin
  if convert "$name" kept.bin; then fail "klim $name kept.bin succeeded"; fi
  grep -qF "klim: $message" stderr || fail "klim $name: $(cat stderr)"
  [[ $(cat kept.bin) == old ]] || fail "klim $name changed the output"
done

exit $((failures > 0))
