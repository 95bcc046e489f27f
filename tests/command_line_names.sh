#!/usr/bin/env bash
# Command-line names through the program: the first dot's extension where it gives a format,
# else the last dot's; a name whose two dots give two formats and an output extension klim does
# not write are refused with exit status 2 and nothing written, with or without a terminal.
set -u
klim=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=peers/scratch_folder.sh
source "$here/peers/scratch_folder.sh"

printf '\033[1;31mart\r\n' >6.5.ans
cp 6.5.ans a.ans
cp 6.5.ans a.bin.ans
cp 6.5.ans notes.txt

two="name two formats; rename the file so that one is meant"
written="not a format klim writes (it writes .ANS .ASC .BIN .UTF .XB .PAS .BAS .ASM .C .PNG)"
# arguments | exit status | standard error (a line of it; empty: none) | file written (or -)
cases=(
  "a.ans out.pas|0||out.pas"
  "6.5.ans 6.5.bin|0||6.5.bin"
  "a.ans b.v2.ans|0||b.v2.ans"
  "a.ans a.ans.klim.PNG|2|klim: a.ans.klim.PNG: the extensions .ANS and .PNG $two|-"
  "a.bin.ans out.bin|2|klim: a.bin.ans: the extensions .BIN and .ANS $two|-"
  "a.ans out.jpg|2|klim: out.jpg: $written|-"
  "notes.txt out.bin|2|klim: needs a terminal (or --script FILE to run keys from a file)|-"
  "--to bin 6.5.ans|0||6.5.bin"
  "--to bin a.bin.ans|1|klim: a.bin.ans: the extensions .BIN and .ANS $two|-"
  "--to jpg a.ans|2|klim: --to jpg: $written|-"
)
for case in "${cases[@]}"; do
  IFS='|' read -r args status said made <<<"$case"
  rm -f ./*.pas ./*.bin ./*.PNG ./b.v2.ans ./*.jpg
  read -ra words <<<"$args"
  code=0
  timeout 20 "$klim" "${words[@]}" </dev/null >stdout 2>stderr || code=$?
  [[ $code == "$status" ]] || fail "klim $args: exit status $code, not $status ($(cat stderr))"
  if [[ -z $said ]]; then
    grep -v "^klim: .*\(done\|converted\)" stderr | grep -q . && fail "klim $args says $(cat stderr)"
  else
    grep -qxF -- "$said" stderr || fail "klim $args says $(cat stderr), not $said"
  fi
  if [[ $made == - ]]; then
    leftover=$(ls | grep -vxE '6\.5\.ans|a\.ans|a\.bin\.ans|notes\.txt|stdout|stderr|KLIM\.CFG|KLIM\.INI')
    [[ -n $leftover ]] && fail "klim $args wrote $leftover"
  else
    [[ -s $made ]] || fail "klim $args did not write $made"
  fi
done

# On a terminal too, the refusal comes before the editor starts.
if command -v script >/dev/null; then
  code=0
  timeout 20 script -qec "'$klim' a.ans out.jpg" /dev/null >terminal </dev/null || code=$?
  grep -qF "klim: out.jpg: $written" terminal || fail "on a terminal klim a.ans out.jpg says $(cat terminal)"
fi
exit $((failures > 0))
