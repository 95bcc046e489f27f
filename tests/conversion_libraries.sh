#!/usr/bin/env bash
# A conversion loads no library that only the shell, the fills or the terminal front end use:
# the dynamic loader's own account of what it opened names none of them.
set -u
klim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
export KLIM=$dir
printf '\033[1;31mRed\033[0m text\r\n' > PAGE.ANS
LD_DEBUG=files timeout 20 "$klim" PAGE.ANS PAGE.BIN </dev/null >/dev/null 2>loader || {
    echo "FAIL: the conversion did not run" >&2
    exit 1
}
[ -s PAGE.BIN ] || { echo "FAIL: no PAGE.BIN written" >&2; exit 1; }
grep -q 'file=libc\.so' loader || { echo "FAIL: the loader's account is missing" >&2; exit 1; }
if loaded=$(grep -oE 'file=lib(vterm|x86emu|tinfo)[^ ]*' loader); then
    echo "FAIL: a conversion loaded $loaded" >&2
    exit 1
fi
exit 0
