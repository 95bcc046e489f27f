#!/usr/bin/env bash
# Saving onto a full file system and a read-only one (small tmpfs mounts, so it needs root and
# the right to mount; skipped otherwise): a conversion fails with exit 1 and says why, a save in
# the editor goes on editing, and the file that was there stays as it was with nothing left
# beside it. A read-only program folder is worked around silently.
# Usage: save_mounts.sh PATH-TO-KLIM
set -u
klim=$(realpath "$1")
dir=$(mktemp -d)
cleanup() {
    umount "$dir/full" "$dir/readonly" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir" || exit 1
export KLIM=$dir
skip() { echo "SKIPPED: $*"; exit 77; }
[[ $(id -u) -eq 0 ]] || skip "mounting a small file system needs root"
mkdir full readonly
mount -t tmpfs -o size=64k tmpfs full 2>/dev/null || skip "cannot mount a tmpfs here"
mount -t tmpfs -o ro,size=64k tmpfs readonly 2>/dev/null || skip "cannot mount a tmpfs here"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
convert() { timeout 60 "$klim" "$@" </dev/null >out 2>err; }
edit() {
    printf '%s\n' "$1" > script
    timeout 60 env "${run_env[@]}" "$klim" --script script --dump-text screen.txt </dev/null \
        >out 2>err
}
run_env=()
first_row() { head -1 screen.txt | sed 's/ *$//'; }

printf '\033[1;31mHello' > in.ans
echo old > full/OLD.BIN
echo old > full/OLD.ANS
dd if=/dev/zero of=full/filler bs=1k count=64 2>/dev/null
unchanged() { [[ $(cat full/OLD.BIN) == old && $(cat full/OLD.ANS) == old ]]; }
left_behind() { ls -A full | grep -v -x -e OLD.BIN -e OLD.ANS -e filler; }

for out in full/OLD.BIN full/OLD.ANS; do
    convert in.ans "$out"
    rc=$?
    [[ $rc -eq 1 ]] || fail "converting onto a full disk ($out): exit $rc"
    grep -qF "cannot write $out: No space left on device" err ||
        fail "converting onto a full disk said '$(cat err)'"
done
for format in D N; do
    edit "\"Hi\" Alt-S \"full/OLD\" Enter \"$format\" \"Y\" Esc Esc Esc \"x\""
    rc=$?
    [[ $rc -eq 0 ]] || fail "saving onto a full disk as $format in the editor: exit $rc $(cat err)"
done
unchanged || fail "a full disk destroyed the file that was there"
[[ -z $(left_behind) ]] || fail "a full disk left files behind: $(left_behind)"

convert in.ans readonly/NEW.BIN
rc=$?
[[ $rc -eq 1 ]] || fail "converting into a read-only file system: exit $rc"
grep -qF "cannot write readonly/NEW.BIN: Read-only file system" err ||
    fail "converting into a read-only file system said '$(cat err)'"
edit '"Hi" Alt-S "readonly/NEW" Enter "D" "x"' || fail "saving into a read-only file system: $(cat err)"
[[ $(first_row) == Hix ]] || fail "a refused save in the editor left the page as '$(first_row)'"

run_env=(KLIM="$dir/readonly")
edit '"Hi" Alt-X "y"' || fail "a read-only program folder: exit $? $(cat err)"
[[ -z $(ls -A readonly) ]] || fail "something was written into the read-only folder"

echo "save_mounts: $failures failures"
exit $((failures > 0))
