#!/usr/bin/env bash
# Input from outside that once stopped or fooled a conversion: a loop of links in a batch, names
# carrying escape sequences, which reach standard error shown with '?' for each control, and an
# XBin whose header claims far more cells than klim takes, refused without the memory for them.
set -u
klim=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=peers/scratch_folder.sh
source "$here/peers/scratch_folder.sh"

run() { timeout 60 "$klim" "$@" </dev/null >stdout 2>stderr; }

printf 'hi' > a.ANS
# A loop of links fails that input only, with its reason; the rest is converted.
ln -s loop.ANS loop.ANS
run --to BIN a.ANS loop.ANS
[[ $? == 1 ]] || fail "a batch with a loop of links did not exit 1: $(cat stderr)"
[[ -f a.BIN ]] || fail "a.BIN was not converted beside the loop: $(cat stderr)"
grep -q '^klim: loop.ANS: cannot read it (.*symbolic links)$' stderr ||
  fail "the loop is not named with its reason: $(cat stderr)"
# ...and as an output: the input beside it is refused, not the batch.
ln -s b.BIN b.BIN.loop && ln -s b.BIN.loop b.BIN
printf 'hi' > b.ANS
run --to BIN b.ANS
[[ $? == 1 ]] || fail "an output that is a loop of links did not exit 1: $(cat stderr)"
grep -q '^klim: b.ANS: ' stderr || fail "the looped output is not named: $(cat stderr)"

# A name with escape sequences in a failure of a conversion and of a batch.
name=$'\e]2;PWNED\a\e[31mX.BIN'
head -c 100 /dev/zero > "$name"
run "$name" out.ANS
grep -q $'\e' stderr && fail "a conversion message sent an escape: $(od -c stderr | head)"
grep -qF 'cannot read ?]2;PWNED??[31mX.BIN' stderr || fail "the conversion message lost the name: $(cat stderr)"
run --to ANS "$name"
grep -q $'\e' stderr && fail "a batch message sent an escape: $(od -c stderr | head)"
grep -qF 'klim: ?]2;PWNED??[31mX.BIN: ' stderr || fail "the batch message lost the name: $(cat stderr)"
run --to ANS --out-dir $'out\e[2J' a.ANS
grep -q $'\e' stderr && fail "a batch directory sent an escape: $(od -c stderr | head)"

# Peak memory of a run in MB (the largest child's resident set).
peak_mb() {
  python3 - "$@" <<'PY'
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
               stderr=subprocess.DEVNULL, timeout=60)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)
PY
}
# 4096 x 65535 compressed cells in 12 MB: as many as the file could hold, 540 MB of them.
python3 - <<'PY'
import struct
with open("huge.XB", "wb") as f:
    f.write(b"XBIN\x1a" + struct.pack("<HHBB", 4096, 65535, 16, 0x04))
    f.truncate(12 << 20)
PY
mb=$(peak_mb "$klim" huge.XB huge.BIN)
(( mb < 200 )) || fail "an XBin of 4096 x 65535 cells took $mb MB"
[[ -e huge.BIN ]] && fail "the huge XBin was converted"
# 80 x 65535 cells: only the page's rows are kept, or a tall document's 5000.
python3 - <<'PY'
import struct
with open("long.XB", "wb") as f:
    f.write(b"XBIN\x1a" + struct.pack("<HHBB", 80, 65535, 16, 0))
    f.write(b"A\x07" * 80 * 65535)
PY
run long.XB long.BIN
[[ $(stat -c %s long.BIN 2>/dev/null) == 4000 ]] || fail "the long XBin's page was not converted: $(cat stderr)"
grep -q '65510 rows of long.XB below row 25 were not loaded' stderr || fail "no note of the rows: $(cat stderr)"
run --tall long.XB tall.BIN
[[ $(stat -c %s tall.BIN 2>/dev/null) == 800000 ]] || fail "the tall load did not keep 5000 rows: $(cat stderr)"

exit $((failures > 0))
