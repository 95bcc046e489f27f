#!/usr/bin/env bash
# Command-line conversions from a native image: written without a question under the output
# name exactly as typed; any failure goes to standard error with a non-zero exit and leaves the
# output as it was.
set -u
klim=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=peers/scratch_folder.sh
source "$here/peers/scratch_folder.sh"

convert() { timeout 20 "$klim" "$@" </dev/null >stdout 2>stderr; }

# A page of letters, the first two rows yellow on blue.
python3 - <<'PY'
image = bytearray()
for i in range(2000):
    image += bytes([65 + i % 26, 0x1E if i < 160 else 0x07])
open("IN.BIN", "wb").write(image)
open("SHORT.BIN", "wb").write(image[:3999])
PY

convert IN.BIN out.ans || fail "klim IN.BIN out.ans: $(cat stderr)"
[[ -s stdout ]] && fail "a conversion wrote to standard output"
[[ -f out.ans ]] || fail "out.ans was not written under the name as typed"
[[ -e out.ANS ]] && fail "out.ANS was written"
head -c 18 out.ans | cmp -s - <(printf '\033[0m\033[2J\033[1;33;44m') || fail "out.ans starts $(head -c 18 out.ans | od -c)"

convert IN.BIN again.bin || fail "klim IN.BIN again.bin: $(cat stderr)"
cmp -s IN.BIN again.bin || fail "the native image did not come back byte for byte"
printf 'old' > again.bin
convert IN.BIN again.bin || fail "overwriting again.bin: $(cat stderr)"
cmp -s IN.BIN again.bin || fail "an existing output was not overwritten"

for case in "SHORT.BIN kept.ans" "MISSING.BIN kept.ans" "IN.BIN nodir/kept.ans"; do
  set -- $case
  printf 'old' > kept.ans
  printf 'old' > kept.pas
  if convert "$1" "$2"; then fail "klim $1 $2 succeeded"; fi
  [[ -s stderr ]] || fail "klim $1 $2 said nothing on standard error"
  [[ $(cat kept.ans) == old && $(cat kept.pas) == old ]] || fail "klim $1 $2 changed the output"
  ls -a | grep -q 'klim-' && fail "klim $1 $2 left a file behind: $(ls -a)"
done

exit $((failures > 0))
