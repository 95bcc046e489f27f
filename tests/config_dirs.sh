#!/usr/bin/env bash
# Where KLIM.CFG goes when the current directory is not the program directory: created in
# $KLIM at Alt-X, read from there by the next run, and a file in the current directory wins.
set -u
klim=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
work=$root/work
program=$root/program
mkdir -p "$work" "$program"
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Runs klim on the given key tokens with KLIM set to $1.
run() {
  local dir=$1
  shift
  printf '%s\n' "$*" >"$root/keys"
  KLIM=$dir timeout 20 "$klim" --script "$root/keys" --state "$root/state.json" \
    </dev/null >/dev/null 2>"$root/stderr"
}

justify_byte() { od -An -tx1 -j7 -N1 "$1" | tr -d ' '; }

run "$program" 'Alt-J "L" wait:2000 Alt-X "y"' || fail "first run: $(cat "$root/stderr")"
[[ -f $program/KLIM.CFG ]] || fail "Alt-X did not write KLIM.CFG into \$KLIM"
[[ -e $work/KLIM.CFG ]] && fail "Alt-X wrote KLIM.CFG into the current directory"
[[ $(stat -c %s "$program/KLIM.CFG" 2>/dev/null) == 22 ]] || fail "KLIM.CFG is not 22 bytes"
[[ $(justify_byte "$program/KLIM.CFG") == 4c ]] || fail "justification L was not written"
ls -a "$program" | grep -qv '^\.\{1,2\}$\|^KLIM.CFG$' && fail "writing left a file behind: $(ls -a "$program")"

run "$program" '' || fail "second run: $(cat "$root/stderr")"
grep -q '"justify":"L"' "$root/state.json" || fail "the second run did not read L: $(cat "$root/state.json")"

cp "$program/KLIM.CFG" "$work/KLIM.CFG"
printf 'R' | dd of="$work/KLIM.CFG" bs=1 seek=7 conv=notrunc status=none
run "$program" 'Alt-J Esc wait:2000 Alt-J "C" wait:2000 Alt-X "y"' || fail "third run: $(cat "$root/stderr")"
[[ $(justify_byte "$work/KLIM.CFG") == 43 ]] || fail "the current directory's file did not get C"
[[ $(justify_byte "$program/KLIM.CFG") == 4c ]] || fail "the program directory's file changed"
rm -f "$work/KLIM.CFG"

# A program directory that cannot exist: the editor runs with defaults and writes nothing.
printf 'not a folder' >"$root/plain"
run "$root/plain/sub" '"x" Alt-X "y"' || fail "run with an unwritable program directory failed"
[[ $(cat "$root/plain") == 'not a folder' ]] || fail "the file in the way changed"
[[ -e $work/KLIM.CFG ]] && fail "KLIM.CFG was written into the current directory instead"

exit $((failures > 0))
