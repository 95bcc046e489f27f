#!/usr/bin/env bash
# klim's pictures against the ansilove program's: every golden screen as a native image, drawn
# by both with each letter spacing and scale, and with iCE colours and the spacing a SAUCE record
# gives, holds the same pixels; the XBin klim writes is
# drawn by ansilove as the same picture as its native image; an XBin's own palette and font are
# kept through klim and drawn.
set -u
klim=$1
here=$(cd "$(dirname "$0")" && pwd)
pixels="python3 $here/png_pixels.py"
# shellcheck source=peers/scratch_folder.sh
source "$here/peers/scratch_folder.sh"
cores=$(nproc)

mkdir screens steady
$pixels bins "$here/golden" screens || exit 1
count=$(ls screens | wc -l)
[[ $count -gt 50 ]] || fail "only $count golden screens"
# Without iCE colours a picture shows what the editor shows while blinking text is lit: the
# renderer is given the cells with the blink bit dropped.
$pixels steady steady screens/*.BIN || exit 1

# Pairs "klim's picture, ansilove's picture" for png_pixels.py.
pairs() { for f in screens/*.BIN; do n=$(basename "$f" .BIN); echo "$1/$n.PNG $2/$n.PNG"; done; }

for spacing in 8 9; do
  for scale in 1 2; do
    out=klim_${spacing}_$scale ref=ref_${spacing}_$scale
    retina=(); [[ $scale == 2 ]] && retina=(-r)
    mkdir "$ref"
    timeout 120 "$klim" --to PNG --png-spacing $spacing --png-scale $scale --out-dir "$out" \
      screens/*.BIN 2>stderr || fail "spacing $spacing scale $scale: $(tail -3 stderr)"
    ls screens | sed 's/\.BIN$//' | xargs -P "$cores" -I{} \
      ansilove -q -c 80 -b $spacing "${retina[@]}" steady/{}.BIN -o "$ref/{}.PNG"
    $pixels same $(pairs "$out" "$ref") || fail "spacing $spacing scale $scale: pictures differ"
  done
done

# A SAUCE record behind the image gives the defaults: its iCE colours flag, its letter spacing
# (none is eight pixels, as the renderer draws).
for flags in 1 3 5; do
  mkdir sauce_$flags ref_sauce_$flags
  $pixels sauce $flags sauce_$flags screens/*.BIN || exit 1
  bits=8; [[ $flags == 5 ]] && bits=9
  timeout 120 "$klim" --to PNG --out-dir klim_sauce_$flags sauce_$flags/*.BIN 2>stderr ||
    fail "SAUCE flags $flags: $(tail -3 stderr)"
  ls screens | sed 's/\.BIN$//' | xargs -P "$cores" -I{} \
    ansilove -q -c 80 -b $bits -i screens/{}.BIN -o ref_sauce_$flags/{}.PNG
  $pixels same $(pairs klim_sauce_$flags ref_sauce_$flags) || fail "SAUCE flags $flags: pictures differ"
done

# The XBin of each screen, drawn by ansilove, is the picture of the screen with bright
# backgrounds and eight pixels across (how ansilove draws every XBin).
mkdir ref_xb ref_ice
timeout 120 "$klim" --to XB --out-dir xb screens/*.BIN 2>stderr || fail "to XB: $(tail -3 stderr)"
ls screens | sed 's/\.BIN$//' | xargs -P "$cores" -I{} ansilove -q xb/{}.XB -o ref_xb/{}.PNG
ls screens | sed 's/\.BIN$//' | xargs -P "$cores" -I{} \
  ansilove -q -c 80 -b 8 -i screens/{}.BIN -o ref_ice/{}.PNG
$pixels same $(pairs ref_xb ref_ice) || fail "klim's XBin files draw another picture"
# An XBin document's picture is ansilove's picture of that XBin.
timeout 120 "$klim" --to PNG --out-dir klim_xb xb/*.XB 2>stderr || fail "XB to PNG: $(tail -3 stderr)"
$pixels same $(pairs klim_xb ref_xb) || fail "the pictures of XBin documents differ"

# A hand-made XBin with its own palette (colours reversed) and a font of thin stripes goes
# through klim and keeps both: its picture and the XBin klim writes are ansilove's.
python3 - <<'PY'
palette = bytes(v for i in range(16) for v in (63 - 4 * i, 4 * i, 2 * i))
font = bytes((0x55 if row % 2 else 0xF0) ^ ch for ch in range(256) for row in range(14))
cells = bytes(b for i in range(80 * 25) for b in (i % 256, (i * 7) % 256))
open("OWN.XB", "wb").write(b"XBIN\x1a" + bytes([80, 0, 25, 0, 14, 0x03]) + palette + font + cells)
PY
ansilove -q OWN.XB -o own_ref.png
timeout 20 "$klim" OWN.XB own.png 2>stderr || fail "OWN.XB to PNG: $(cat stderr)"
timeout 20 "$klim" OWN.XB again.xb 2>stderr || fail "OWN.XB to XB: $(cat stderr)"
ansilove -q again.xb -o again_ref.png
$pixels same own.png own_ref.png again_ref.png own_ref.png || fail "the XBin's palette or font was lost"
# The font height (byte 9), then the palette and font after the header of 11 bytes.
cmp -s -i 9:9 -n 1 OWN.XB again.xb || fail "the font height was not written back"
cmp -s -i 11:11 -n $((48 + 14 * 256)) OWN.XB again.xb ||
  fail "the palette and font were not written back as they were"

exit $((failures > 0))
