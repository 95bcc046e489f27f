#!/usr/bin/env bash
# Input from outside that once stopped or fooled a conversion: a loop of links in a batch, and
# names carrying escape sequences, which reach standard error shown with '?' for each control.
set -u
klim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
export KLIM=$dir
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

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

exit $((failures > 0))
