#!/usr/bin/env bash
# The fonts klim draws with, in its pictures and its window, are libansilove's: a native image
# of every character in many colours, whose SAUCE record names a font, is drawn by klim as the
# ansilove program draws the same cells in that font.
set -u
klim=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=peers/scratch_folder.sh
source "$here/peers/scratch_folder.sh"

# SAUCE name, then the ansilove program's name for the font.
fonts=(
  "IBM VGA|80x25" "IBM VGA50|80x50" "IBM VGA 437|80x25" "IBM VGA 737|cp737" "IBM VGA 775|cp775"
  "IBM VGA 850|cp850" "IBM VGA 852|cp852" "IBM VGA 855|cp855" "IBM VGA 857|cp857"
  "IBM VGA 860|cp860" "IBM VGA 861|cp861" "IBM VGA 862|cp862" "IBM VGA 863|cp863"
  "IBM VGA 865|cp865" "IBM VGA 866|cp866" "IBM VGA 869|cp869" "Amiga Topaz 1|topaz500"
  "Amiga Topaz 1+|topaz500+" "Amiga Topaz 2|topaz" "Amiga Topaz 2+|topaz+"
  "Amiga P0T-NOoDLE|pot-noodle" "Amiga MicroKnight|microknight"
  "Amiga MicroKnight+|microknight+" "Amiga mOsOul|mosoul"
)
python3 - <<'PY'
cells = bytes(b for i in range(80 * 25) for b in (i % 256, (i * 7 + i // 256) % 128))
open("CELLS.BIN", "wb").write(cells)
PY
pairs=()
for entry in "${fonts[@]}"; do
  name=${entry%%|*} option=${entry##*|}
  file="font_${option}.BIN"
  NAME="$name" python3 - "$file" <<'PY'
import os, struct, sys
cells = open("CELLS.BIN", "rb").read()
record = b"SAUCE00" + b"font test".ljust(35) + b" " * 40 + b"20260101"
record += struct.pack("<IBB4HBB", len(cells), 5, 40, 0, 0, 0, 0, 0, 0)
record += os.environ["NAME"].encode().ljust(22, b"\0")
open(sys.argv[1], "wb").write(cells + b"\x1a" + record)
PY
  timeout 20 "$klim" "$file" "klim_$option.png" 2>stderr || fail "$name: $(cat stderr)"
  ansilove -q -c 80 -b 8 -f "$option" CELLS.BIN -o "ref_$option.png" >/dev/null ||
    fail "ansilove -f $option"
  pairs+=("klim_$option.png" "ref_$option.png")
done
python3 "$here/png_pixels.py" same "${pairs[@]}" || fail "a font is not drawn as ansilove draws it"
exit $((failures > 0))
