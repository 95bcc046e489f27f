#!/usr/bin/env bash
# Real ANSI art imported by klim must look as two peers show it. Each corpus file is converted to
# a native image by `klim FILE.ans FILE.bin`; ansilove renders the file itself and the native
# image, and rows 1 to 24 of both renderings must be the same pixels (row 25 differs by design:
# the import never scrolls, so a longer file ends by overwriting it). The files that fit the
# screen and hold no TAB are also typed on DOSBox's console, whose text page, dumped and rendered
# the same way, must match too.
# usage: import_corpus_peer.sh KLIM [outside]
#   The art is tests/corpus/ (made by tools/mkcorpus.py). With "outside" it is $KLIM_CORPUS,
#   else ../shared/corpus beside the project; the test is skipped (exit 77) when there is none.
set -euo pipefail
klim=$1
here=$(cd "$(dirname "$0")" && pwd)
corpus=$here/corpus
if [[ ${2:-} == outside ]]; then
  corpus=${KLIM_CORPUS:-$here/../../shared/corpus}
  [[ -d $corpus ]] || { echo "no corpus at $corpus (KLIM_CORPUS names one): skipped"; exit 77; }
fi
compare="python3 $here/peers/png_cells.py"
rows=24

for tool in ansilove python3 dosbox nasm; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/install-deps.sh --test"; exit 1; }
done
[[ -d $corpus ]] || { echo "no corpus at $corpus (KLIM_CORPUS names another folder)"; exit 1; }

# Where the import's own rules make the screens differ: the cells (column,row) that differ, or
# the rows all differences lie in, and the rule.
declare -A differs=(
  [changelog.ans]="cells 20,11 21,11 31,11 20,23 21,23 31,23"
  [controlcharacters.ans]="rows 4 5"
  [controls.ans]="rows 1 2"
  [wrapping.ans]="rows 13"
)
declare -A because=(
  [changelog.ans]="BEL rings instead of showing a glyph, TAB shows its glyph instead of moving on"
  [controlcharacters.ans]="TAB shows its glyph, so the rest of its row moves; SUB is ignored, the peer stops at it"
  [controls.ans]="TAB shows its glyph instead of moving on, BEL rings instead of showing one"
  [wrapping.ans]="a bare CR goes back to column 1, as on the DOS console; the peer ignores it"
)
# Not ANSI art at all: only converted, to show that any bytes are taken.
declare -A unrendered=(
  [6.5.ans]="an audio file: the peer stops at its first SUB, the import plays every byte"
  [noise.ans]="random bytes: the peer stops at their first SUB, the import plays every byte"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KLIM=$work
failures=0
checked=0
typed=()  # files for the DOS console: they fit above row 25 and hold no TAB

fail() {
  echo "FAIL $1: $2"
  failures=$((failures + 1))
}

png_height() { od -An -tu1 -j20 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }

# Checks the differing cells against what the rule of this file allows.
check_expected() {
  local name=$1 found=$2 kind cells row
  read -r kind cells <<<"${differs[$name]}"
  if [[ $kind == cells ]]; then
    [[ $found == "$cells" ]] || fail "$name" "expected differences at $cells, found $found"
    return
  fi
  for cell in $found; do
    row=${cell#*,}
    [[ " $cells " == *" $row "* ]] || { fail "$name" "cell $cell differs outside rows $cells"; return; }
  done
  for row in $cells; do
    [[ " $found " == *",$row "* ]] || fail "$name" "row $row was expected to differ (${because[$name]})"
  done
}

while IFS= read -r -d '' file; do
  name=$(basename "$file")
  cp "$file" "$work/in.ans"
  rm -f "$work/in.bin"
  if ! (cd "$work" && "$klim" in.ans in.bin) </dev/null >"$work/out" 2>&1; then
    fail "$name" "conversion failed: $(cat "$work/out")"
    continue
  fi
  if [[ $(stat -c %s "$work/in.bin") -ne 4000 ]]; then
    fail "$name" "the native image is not 4000 bytes"
    continue
  fi
  checked=$((checked + 1))
  if [[ -n ${unrendered[$name]:-} ]]; then
    echo "converted only $name: ${unrendered[$name]}"
    continue
  fi
  # Blinking cells show as bright backgrounds on both sides, so that they can be compared.
  ice=()
  if od -An -v -tu1 -w2 "$work/in.bin" | awk '$2 >= 128 { found = 1 } END { exit !found }'; then
    ice=(-i)
  fi
  ansilove -c 80 "${ice[@]}" "$work/in.ans" -o "$work/peer.png" >/dev/null
  ansilove -t bin -c 80 "${ice[@]}" "$work/in.bin" -o "$work/klim.png" >/dev/null
  found=$($compare "$work/peer.png" "$work/klim.png" "$rows" || true)
  if [[ $(png_height "$work/peer.png") -le $((rows * 16)) ]] && ! grep -q $'\t' "$file"; then
    typed+=("$file")
    cp "$work/in.bin" "$work/K${#typed[@]}.BIN"
  fi
  if [[ -n ${differs[$name]:-} ]]; then
    check_expected "$name" "$found"
    echo "checked $name: differs only where ${because[$name]}"
  elif [[ -n $found ]]; then
    fail "$name" "cells differ from the peer: $found"
  else
    echo "checked $name"
  fi
done < <(find "$corpus" -name '*.ans' -print0 | sort -z)

# The DOS console: CLS, TYPE, then a dump of the text page. Its ANSI driver writes characters
# after a bare ESC[0m in the colour the cell had, so the typed copy spells it ESC[0;37m.
nasm -f bin -o "$work/DUMP.COM" "$here/peers/screendump.asm"
commands=""
for i in "${!typed[@]}"; do
  n=$((i + 1))
  sed 's/\x1b\[0m/\x1b[0;37m/g' "${typed[$i]}" >"$work/T$n.ANS"
  commands+=$'cls\ntype T'$n$'.ANS\nDUMP D'$n$'.BIN\n'
done
printf '[cpu]\ncycles=max\n[autoexec]\n@echo off\nmount c "%s"\nc:\n%sexit\n' "$work" "$commands" \
  >"$work/dosbox.conf"
(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 \
  dosbox -conf dosbox.conf -noconsole -exit >dosbox.log 2>&1) || fail dosbox "$(cat "$work/dosbox.log")"
for i in "${!typed[@]}"; do
  n=$((i + 1))
  name=$(basename "${typed[$i]}")
  if [[ ! -s $work/D$n.BIN ]]; then
    fail "$name" "the DOS console left no dump"
    continue
  fi
  ansilove -t bin -c 80 "$work/D$n.BIN" -o "$work/dos.png" >/dev/null
  ansilove -t bin -c 80 "$work/K$n.BIN" -o "$work/klim.png" >/dev/null
  if found=$($compare "$work/dos.png" "$work/klim.png" "$rows"); then
    echo "typed $name on the DOS console: the same"
  else
    fail "$name" "cells differ from the DOS console: $found"
  fi
done
[[ ${#typed[@]} -gt 0 ]] || fail corpus "no file fits the DOS console"

[[ $checked -gt 0 ]] || fail corpus "no ANSI files found in $corpus"
echo "$checked files, $failures failures"
[[ $failures -eq 0 ]]
