#!/usr/bin/env bash
# The script driver's paste token: text delivered as a terminal's paste and typed glyphs are,
# every glyph in its cell, a line end to the next row's first column, a glyph in a prompt
# ignored; and --state tells the mode and whether the page changed.
# Usage: paste_script.sh PATH-TO-KLIM
set -euo pipefail
klim=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
glyphs='☺♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂'
cat > keys <<KEYS
paste:"$glyphs\nnext€line"
Alt-S paste:"A◘B" Enter "N" "N" Enter
KEYS
KLIM="$work" "$klim" --script keys --dump-text screen.txt --state state.json
[[ "$(sed -n 1p screen.txt | sed 's/ *$//')" == "$glyphs" ]]
[[ "$(sed -n 2p screen.txt | sed 's/ *$//')" == "nextEURline" ]]  # iconv's look-alike
[[ -s AB.ANS ]]  # the glyph typed into the name field was left out
grep -q '"modified":false' state.json
grep -q '"mode":"normal"' state.json

printf '%s\n' 'paste:"x" F9' > keys2
KLIM="$work" "$klim" --script keys2 --state state2.json
grep -q '"modified":true' state2.json
grep -q '"mode":"tiny block"' state2.json
echo "paste_script: passed"
