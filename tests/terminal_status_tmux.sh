#!/usr/bin/env bash
# The terminal front end in a tmux pane taller than the page: the status line and key hints
# below it, glyphs typed and pasted as characters, and the mouse in the page.
# Usage: terminal_status_tmux.sh PATH-TO-KLIM
set -euo pipefail
klim=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
socket_name=klim-status-test
# shellcheck source=peers/tmux_server.sh
source "$here/peers/tmux_server.sh"
# shellcheck source=peers/tmux_rows.sh
source "$here/peers/tmux_rows.sh"
row_is() { [[ "$(row "$1" | sed 's/ *$//')" == "$2" ]]; }
coloured_row_has() { tmux_ capture-pane -e -p -t klim | sed -n "${1}p" | grep -qF -- "$2"; }
mouse() { tmux_ send-keys -t klim -H $(printf '\033[<%s' "$1" | od -An -tx1); }

run="$work/run"
mkdir -p "$run"
tmux_ new-session -d -s klim -x 80 -y 27 -c "$run" \
    "env KLIM='$run' COLORTERM= TERM=screen '$klim'; echo klim-exit-\$?; sleep 60"
poll_until "the alternate screen" sh -c "[ \"\$(tmux -L '$socket' display -p -t klim '#{alternate_on}')\" = 1 ]"

# The status line and hints of a fresh page, in their colours.
poll_until "the status line" row_has 26 " normal "
row_has 26 " 1,1 " && row_has 26 "untitled" && ! row_has 26 "untitled*"
row_has 27 "F1 help" && row_has 27 "Alt-Y clipboard"
coloured_row_has 26 $'\e[44m normal '   # the mode on blue
coloured_row_has 26 $'\e[46m'           # the line on cyan

# Every glyph that shares its code with a control key, typed, lands in its cell.
glyphs='☺♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂'
tmux_ send-keys -t klim -l "$glyphs"
poll_until "the typed glyphs" row_is 1 "$glyphs"
poll_until "the position after them" row_has 26 " 32,1 "
row_has 26 "untitled*"
row_has 26 " 32 "  # the blank under the cursor and its code

# A paste: a line end goes to the next row's first column; a character without a glyph is
# typed as its look-alike, or skipped and counted when it has none.
printf '♥x\nEnter€中y' > "$work/paste.txt"
tmux_ load-buffer "$work/paste.txt"
tmux_ paste-buffer -p -t klim
poll_until "the pasted lines" row_is 2 "EnterEURy"
row_is 1 "${glyphs}♥x"
poll_until "the skipped count" row_has 26 "paste: 1 without a glyph skipped"

# A click moves the cursor to the cell; the wheel leaves the page as it is.
mouse "0;10;5M"; mouse "0;10;5m"
poll_until "the clicked cell" row_has 26 " 10,5 "
before=$(tmux_ capture-pane -p -t klim)
mouse "64;10;5M"; mouse "65;10;5M"
sleep 0.3
[[ "$(tmux_ capture-pane -p -t klim)" == "$before" ]]

# In tiny block mode a drag paints the pixels it passes with the pen (the last is under the
# pixel cursor).
tmux_ send-keys -t klim F9
poll_until "tiny block mode" row_has 26 " tiny block "
poll_until "the tiny hints" row_has 27 "F9 cells"
mouse "0;20;10M"; mouse "32;22;10M"; mouse "32;25;10M"; mouse "0;25;10m"
poll_until "the drawn pixels" sh -c "tmux -L '$socket' capture-pane -p -t klim | sed -n 10p | grep -qF '                   ▀▀▀▀▀'"
tmux_ send-keys -t klim F9
poll_until "normal mode again" row_has 26 " normal "

# A save says what it wrote, and the page is no longer marked changed.
tmux_ send-keys -t klim M-s
poll_until "the name prompt" row_has 25 "Enter Filename"
tmux_ send-keys -t klim -l LOGO
tmux_ send-keys -t klim Enter
tmux_ send-keys -t klim N
poll_until "the ANSI question" row_has 25 "Save with"
tmux_ send-keys -t klim N
tmux_ send-keys -t klim Enter
poll_until "the save's report" row_has 26 "saved LOGO.ANS ("
row_has 26 " LOGO " && ! row_has 26 "LOGO*"
[[ -s "$run/LOGO.ANS" ]]
size=$(stat -c %s "$run/LOGO.ANS")
row_has 26 "$size bytes)"
poll_until "the report going after three seconds" sh -c "! tmux -L '$socket' capture-pane -p -t klim | sed -n 26p | grep -qF saved"

# In the file picker a click opens the entry under the pointer, not the highlighted one.
for name in aaa bbb ccc; do head -c 4000 /dev/zero | tr '\0' "${name:0:1}" > "$run/$name.bin"; done
tmux_ send-keys -t klim M-g
poll_until "the format question" row_has 25 "Enter file format"
tmux_ send-keys -t klim B
poll_until "the picker" sh -c "tmux -L '$socket' capture-pane -p -t klim | grep -q ccc.bin"
line=$(tmux_ capture-pane -p -t klim | grep -n ccc.bin | cut -d: -f1)
mouse "0;20;${line}M"; mouse "0;20;${line}m"
poll_until "the clicked file" row_has 26 " ccc"
row_is 1 "$(printf 'c%.0s' $(seq 80))"

tmux_ send-keys -t klim M-x
tmux_ send-keys -t klim y
poll_until "the end" sh -c "tmux -L '$socket' capture-pane -p -t klim | grep -q klim-exit-0"
tmux_ kill-server 2>/dev/null || true

# A terminal of 256 colours (terminfo's colors, no answer to the 24-bit query) gets the nearest
# entries of the 256-colour cube: bright white is 231.
mkdir -p "$work/run256"
tmux_ new-session -d -s klim -x 80 -y 25 -c "$work/run256" \
    "env KLIM='$work/run256' COLORTERM= TERM=screen-256color '$klim'; sleep 60"
poll_until "the alternate screen" sh -c "[ \"\$(tmux -L '$socket' display -p -t klim '#{alternate_on}')\" = 1 ]"
tmux_ send-keys -t klim -l "xy"
poll_until "the typed text" row_is 1 "xy"
coloured_row_has 1 "38;5;231"
echo "terminal_status_tmux: passed"
