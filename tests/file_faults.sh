#!/usr/bin/env bash
# Files and folders that let the program down, through the real binary: conversions and editor
# runs that save over a link, a folder or a FIFO, under awkward names, and load huge files,
# devices, folders and FIFOs with no writer; configuration files that are missing, unreadable,
# short, huge or garbage; a program folder that is missing or read-only, and no $HOME. Each
# must end in bounded time with the right exit code, say what failed where the program speaks,
# and leave every existing file as it was. (A full or read-only file system: save_mounts.sh.)
# Usage: file_faults.sh PATH-TO-KLIM
set -u
klim=$(realpath "$1")
dir=$(mktemp -d)
trap 'chmod -R u+rwx "$dir"; rm -rf "$dir"' EXIT
cd "$dir" || exit 1
export KLIM=$dir
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A run with no terminal and a time limit; its standard error in err.
convert() { timeout 60 "$klim" "$@" </dev/null >out 2>err; }
# An editor run of the keys in script, in the environment changes of run_env; the screen in
# screen.txt.
run_env=()
edit() {
    local keys=$1; shift
    printf '%s\n' "$keys" > script
    timeout 60 env "${run_env[@]}" "$klim" "$@" --script script --dump-text screen.txt \
        </dev/null >out 2>err
}
first_row() { head -1 screen.txt | sed 's/ *$//'; }
bottom_row() { sed -n 25p screen.txt | sed 's/ *$//'; }

# Expects a conversion to fail with exit 1 and a message naming the file and the reason.
expect_refused() {
    local what=$1 name=$2 reason=$3; shift 3
    convert "$@"
    local rc=$?
    [[ $rc -eq 1 ]] || fail "$what: exit $rc, not 1"
    grep -qF -- "$name: $reason" err || fail "$what: said '$(cat err)', not '$name: $reason'"
}

printf '\033[1;31mHello' > in.ans
echo old > kept

# ---- saving from the command line
ln -s kept link.bin
convert in.ans link.bin || fail "over a link: $(cat err)"
[[ -L link.bin && $(wc -c < kept) -eq 4000 ]] || fail "over a link: the link or its file is wrong"
echo old > kept

mkdir dir.bin
expect_refused "over a folder" dir.bin "Is a directory" in.ans dir.bin
[[ -d dir.bin ]] || fail "over a folder: the folder went"

mkfifo fifo.bin
expect_refused "over a FIFO" fifo.bin "not a regular file" in.ans fifo.bin
[[ -p fifo.bin ]] || fail "over a FIFO: the FIFO went"

long=$(printf 'n%.0s' {1..260})
expect_refused "a 260-byte name" "$long.bin" "File name too long" in.ans "$long.bin"

cp in.ans ./-dash.ans
for name in "with space.bin" "ünïcödé.bin" "-dash.bin" "$(printf 'n%.0s' {1..251}).bin"; do
    convert -dash.ans "$name" || fail "saving '$name' from '-dash.ans': $(cat err)"
    [[ $(wc -c < "./$name") -eq 4000 ]] || fail "'$name' was not written in full"
done
ls -a | grep -q 'klim-' && fail "a failed save left a file behind: $(ls -a)"
for name in "in put.ans" "ïnpüt.ans"; do
    cp in.ans "$name"
    convert "$name" named.bin || fail "loading '$name': $(cat err)"
    cmp -s named.bin "with space.bin" || fail "'$name' did not load as in.ans does"
done
expect_refused "loading a 260-byte name" "$long.ans" "File name too long" "$long.ans" out.bin

# ---- loading from the command line
mkdir dir.ans
mkfifo fifo.ans
ln -s /dev/zero zero.ans
ln -s /dev/zero zero.bin
for input in dir.ans fifo.ans zero.ans zero.bin missing.ans; do
    convert "$input" out.bin
    rc=$?
    [[ $rc -eq 1 ]] || fail "converting $input: exit $rc, not 1"
    grep -qF "cannot open $input: " err || fail "converting $input said '$(cat err)'"
    [[ -e out.bin ]] && fail "converting $input wrote out.bin"
done
grep -qF "not a regular file" <(convert fifo.ans out.bin; cat err) ||
    fail "a FIFO is not called what it is: $(cat err)"

# A 1 GB sparse file: converted in full as ANSI, its first page as a native image.
printf '\033[2;1Hbig' > big.ans
truncate -s 1G big.ans
cp --sparse=always big.ans big.bin
convert big.ans big-out.bin || fail "converting a 1 GB ANSI file: $(cat err)"
convert big.bin big-out.ans || fail "converting a 1 GB native image: $(cat err)"

# ---- loading and saving in the editor
for input in dir.ans fifo.ans zero.ans missing.ans; do
    edit '"x"' "$input"
    rc=$?
    [[ $rc -eq 0 ]] || fail "editing $input: exit $rc $(cat err)"
    [[ $(bottom_row) == "      Error - File not found" ]] ||
        fail "editing $input: bottom row '$(bottom_row)'"
done
edit '"x"' big.ans || fail "editing a 1 GB file: $(cat err)"
[[ $(sed -n 2p screen.txt | cut -c1-3) == big ]] || fail "a 1 GB file did not load"

mkdir DIR.BIN
mkfifo FIFO.BIN
echo old > TARGET.BIN
ln -s TARGET.BIN LINK.BIN
for name in DIR FIFO; do
    edit "\"Hi\" Alt-S \"$name\" Enter \"D\" \"x\"" || fail "saving over $name: $(cat err)"
    [[ $(first_row) == Hix ]] || fail "saving over $name: the page is '$(first_row)'"
done
[[ -d DIR.BIN && -p FIFO.BIN ]] || fail "a refused save replaced what was there"
edit '"Hi" Alt-S "LINK" Enter "D" "Y"' || fail "saving over a link: $(cat err)"
[[ -L LINK.BIN && $(head -c 2 TARGET.BIN) == "H"$'\x0f' ]] ||
    fail "saving over a link did not write through it"
edit '"Hi" Alt-S "MY PIC" Enter "D"' || fail "saving 'MY PIC': $(cat err)"
[[ $(wc -c < "MY PIC.BIN") -eq 4000 ]] || fail "'MY PIC.BIN' was not written"

# ---- the configuration file, read at start and written back at a normal exit
config_case() {
    local what=$1
    edit '"Hi" Alt-X "y"'
    local rc=$?
    [[ $rc -eq 0 ]] || fail "KLIM.CFG $what: exit $rc $(cat err)"
    [[ $(first_row) == Hi ]] || fail "KLIM.CFG $what: the page is '$(first_row)'"
}
rm -f KLIM.CFG
config_case missing
[[ $(wc -c < KLIM.CFG) -eq 22 ]] || fail "a missing KLIM.CFG was not created with 22 bytes"
head -c 5 /dev/urandom > KLIM.CFG
config_case truncated
[[ $(wc -c < KLIM.CFG) -eq 22 ]] || fail "a truncated KLIM.CFG was not written back whole"
for seed in 1 2 3 4 5 6 7 8; do
    python3 -c "import random, sys; random.seed($seed); sys.stdout.buffer.write(random.randbytes(22))" \
        > KLIM.CFG
    config_case "garbage $seed"
done
head -c 20000000 /dev/urandom > KLIM.CFG
config_case huge
rm -f KLIM.CFG
mkdir KLIM.CFG
config_case "that is a folder"
[[ -d KLIM.CFG ]] || fail "a KLIM.CFG folder went"
rmdir KLIM.CFG
if [[ $(id -u) -ne 0 ]]; then
    printf 'unreadable' > KLIM.CFG
    chmod 000 KLIM.CFG
    config_case unreadable
    chmod 644 KLIM.CFG
    rm -f KLIM.CFG
fi

# ---- the program folder and the home folder
mkdir work && cd work || exit 1
run_env=(KLIM="$dir/nowhere")
config_case "in a missing \$KLIM"
[[ -e $dir/nowhere ]] && fail "a missing \$KLIM was created"
if [[ $(id -u) -ne 0 ]]; then
    mkdir "$dir/locked" && chmod 555 "$dir/locked"
    run_env=(KLIM="$dir/locked")
    config_case "in a read-only \$KLIM"
fi
run_env=(-u HOME -u KLIM XDG_CONFIG_HOME="$dir/xdg")
config_case "with no \$HOME"
[[ -f $dir/xdg/klim/KLIM.CFG ]] || fail "with no \$HOME the program folder was not made"
run_env=()
cd "$dir" || exit 1

echo "file_faults: $failures failures"
exit $((failures > 0))
