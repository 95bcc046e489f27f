#!/usr/bin/env bash
# Pictures of whole documents against the ansilove program's, pixel for pixel: a 383-row ANSI
# file loaded with --tall (alone and in a batch), a file of 6 rows (its picture is 6 rows high,
# as the renderer draws it), and a blinking cell on every background, without iCE colours (the
# lit phase: the background of bits 4-6, as the renderer's ANSI path shows it) and with them.
set -u
klim=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=peers/scratch_folder.sh
source "$here/peers/scratch_folder.sh"
convert() { timeout 20 "$klim" "$@" </dev/null >stdout 2>stderr || fail "klim $*: $(cat stderr)"; }
same() { python3 "$here/png_pixels.py" same "$@" || fail "$1 and $2 hold other pixels"; }

python3 "$here/tall_art.py" ans 383 LONG.ANS
python3 "$here/tall_art.py" ans 6 SIX.ANS
python3 - <<'PY'
import struct
# Row n: a blinking cell on background n, then the same cell without blink for comparison.
rows = "".join("\x1b[0;5;3%d;4%dmXY\x1b[0;3%d;4%dmZ\r\n" % (7 - n, n, 7 - n, n) for n in range(8))
open("BLINK.ANS", "wb").write(rows.encode())
data = rows.encode()
record = b"SAUCE00" + b"blink".ljust(35) + b" " * 40 + b"20260101"
record += struct.pack("<IBB4HBB", len(data), 1, 1, 80, 8, 0, 0, 0, 1)  # iCE colours
record += b"IBM VGA".ljust(22, b"\0")
open("ICE.ANS", "wb").write(data + b"\x1a" + record)
PY

convert --tall LONG.ANS LONG.PNG
ansilove -q LONG.ANS -o long_ref.png >/dev/null
same LONG.PNG long_ref.png
mkdir batch
convert --tall --to PNG --out-dir batch LONG.ANS SIX.ANS
same batch/LONG.PNG long_ref.png

convert SIX.ANS SIX.PNG
ansilove -q SIX.ANS -o six_ref.png >/dev/null
same SIX.PNG six_ref.png
same batch/SIX.PNG six_ref.png

convert BLINK.ANS BLINK.PNG
ansilove -q BLINK.ANS -o blink_ref.png >/dev/null
same BLINK.PNG blink_ref.png
convert ICE.ANS ICE.PNG
ansilove -q -i ICE.ANS -o ice_ref.png >/dev/null
same ICE.PNG ice_ref.png

exit $((failures > 0))
