#!/usr/bin/env bash
# Command-line conversions from a plain shell, with no terminal: ANSI art to a native image and
# back to ANSI, the round trip shown the same by the ansilove renderer, and a missing input
# reported on standard error with nothing written.
# usage: import_command_line.sh KLIM [outside]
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
for tool in ansilove python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/install-deps.sh --test"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KLIM=$work
cd "$work"
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

# Runs klim with no terminal and nothing on standard input; standard output must stay empty.
convert() {
  timeout 20 "$klim" "$@" </dev/null >stdout 2>stderr
  local code=$?
  [[ -s stdout ]] && fail "klim $* wrote to standard output: $(head -c 200 stdout)"
  return $code
}

size() { stat -c %s "$1"; }

count=0
while IFS= read -r -d '' file; do
  case $(basename "$file") in
    6.5.ans | noise.ans) continue ;;  # not text at all
    # Blanks after blinking text are saved in its colour, blink bit and all: the same on the PC's
    # blinking screen, while the renderer shows the bit as a bright background.
    blinking.ans) continue ;;
  esac
  count=$((count + 1))
  cp "$file" art.ans
  rm -f art.bin art2.ans again.bin
  convert art.ans art.bin || { fail "klim art.ans art.bin: $(cat stderr)"; continue; }
  [[ $(size art.bin) -eq 4000 ]] || fail "$(basename "$file"): art.bin is not 4000 bytes"
  convert art.bin art2.ans || { fail "klim art.bin art2.ans: $(cat stderr)"; continue; }
  convert art2.ans again.bin || { fail "klim art2.ans again.bin: $(cat stderr)"; continue; }
  ansilove -t bin -c 80 art.bin -o first.png >/dev/null
  ansilove -t bin -c 80 again.bin -o again.png >/dev/null
  if ! found=$(python3 "$here/peers/png_cells.py" first.png again.png 25); then
    fail "$(basename "$file"): saved as ANSI and imported again, cells differ: $found"
  else
    echo "round trip of $(basename "$file") looks the same"
  fi
done < <(find "$corpus" -name '*.ans' -print0 | sort -z)
[[ $count -gt 0 ]] || fail "no ANSI files found in $corpus (KLIM_CORPUS names another folder)"

# A plain ASCII file of 30 lines: lines 26 and later are written over row 25.
for n in $(seq 1 30); do printf 'L%d\r\n' "$n"; done >notes.asc
rm -f notes.bin
if convert notes.asc notes.bin; then
  row() { dd if=notes.bin bs=1 skip=$((($1 - 1) * 160)) count=6 2>/dev/null | tr -d '\017'; }
  [[ $(row 24) == L24 && $(row 25) == L30 ]] || fail "notes.asc: rows 24 and 25 are '$(row 24)' and '$(row 25)'"
else
  fail "klim notes.asc notes.bin: $(cat stderr)"
fi

# A missing or unreadable input: a message naming it, a non-zero exit, no output file.
mkdir folder.ans
for input in missing.ans folder.ans missing.bin; do
  rm -f out.ans out.bin
  if convert "$input" out.bin; then
    fail "klim $input out.bin succeeded"
  fi
  grep -q "$input" stderr || fail "klim $input out.bin did not name the input: $(cat stderr)"
  [[ -e out.bin ]] && fail "klim $input out.bin wrote out.bin"
done
echo "missing and unreadable inputs fail with a message"

[[ $failures -eq 0 ]]
