#!/usr/bin/env bash
# A tall document's window moved by a row at a time: the terminal scrolls and the editor draws
# the row that came in. After 200 moves either way the pane, colours and all, is what a fresh
# draw of the same window gives (the editor told of a resize draws everything again).
# Usage: terminal_scroll_tmux.sh PATH-TO-KLIM
set -euo pipefail
klim=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
socket_name=klim-scroll-test
# shellcheck source=peers/tmux_server.sh
source "$here/peers/tmux_server.sh"
# shellcheck source=peers/pane_checks.sh
source "$here/peers/pane_checks.sh"

# 300 rows of art: runs of a few cells of one glyph in one colour (none blinking, so that two
# looks at the pane see the same colours).
python3 -c "
import random, sys
random.seed(24)
cells = bytearray()
while len(cells) < 300 * 160:
    glyph = random.choice([0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0x20, random.randint(0x41, 0x5A)])
    attr = random.randrange(128)
    cells += bytes([glyph, attr]) * random.randint(1, 9)
sys.stdout.buffer.write(cells[:300 * 160])" > "$work/TALL.BIN"

tmux_ new-session -d -s klim -x 100 -y 27 -c "$work" \
    "env KLIM='$work' TERM=screen-256color '$klim' --tall TALL.BIN; sleep 60"
poll alternate_screen 1 || fail "the editor did not take over the terminal"
position_is() { tmux_ capture-pane -p -t klim | sed -n 1p | grep -q -- "$1"; }
poll position_is "rows 1-25 of 300" || fail "the window's position never showed"

# Down 120 rows and up 80, one key at a time in bursts, as a held key types them.
for _ in $(seq 12); do tmux_ send-keys -t klim $(printf 'C-Down %.0s' $(seq 10)); done
poll position_is "rows 121-145 of 300" || fail "the window never reached row 121"
for _ in $(seq 8); do tmux_ send-keys -t klim $(printf 'C-Up %.0s' $(seq 10)); done
poll position_is "rows 41-65 of 300" || fail "the window never came back to row 41"
sleep 0.3
moved=$(tmux_ capture-pane -e -p -t klim)
moved_text=$(tmux_ capture-pane -p -t klim)

kill -WINCH "$(pgrep -P "$(tmux_ display -p -t klim '#{pane_pid}')" -x klim)"
sleep 0.5
fresh=$(tmux_ capture-pane -e -p -t klim)
fresh_text=$(tmux_ capture-pane -p -t klim)

# The editor's cursor cell changes colour from frame to frame: its row is compared as text.
cursor_row=$(($(tmux_ display -p -t klim '#{cursor_y}') + 1))
[[ "$moved_text" == "$fresh_text" ]] || fail "the pane's text after the moves is not a fresh draw's"
differing=$(diff <(echo "$moved") <(echo "$fresh") | grep -c '^<' || true)
cursor_differs=$(diff <(echo "$moved" | sed -n "${cursor_row}p") \
    <(echo "$fresh" | sed -n "${cursor_row}p") | grep -c '^<' || true)
if ((differing > cursor_differs)); then
    fail "the pane's colours after the moves are not a fresh draw's"
    diff <(echo "$moved") <(echo "$fresh") | head -6 | cat -v >&2
fi
exit $((failed > 0))
