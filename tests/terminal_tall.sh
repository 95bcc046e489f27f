#!/usr/bin/env bash
# A tall document in the terminal: the window keys as tmux types them move the page and add a
# row, and a terminal wider than the page shows where the window stands right of it; one of 80
# columns shows the page alone. Usage: terminal_tall.sh PATH-TO-KLIM
set -euo pipefail
klim=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
socket_name=klim-tall-test
# shellcheck source=peers/tmux_server.sh
source "$here/peers/tmux_server.sh"

# shellcheck source=peers/pane_checks.sh
source "$here/peers/pane_checks.sh"

# Row N of the pane, blanks at its end dropped.
pane_row() { tmux_ capture-pane -p -t klim | sed -n "$1p" | sed 's/ *$//'; }
row_is() { [[ "$(pane_row 1)" == "$1" ]]; }
# The pane's first row comes to be this text.
first_row() { poll row_is "$1" || fail "row 1 is not \"$1\" but \"$(pane_row 1)\""; }

# Rows that say which they are: "row 1" to "row 60".
python3 -c "
import sys
rows = b''.join(('row %d' % r).ljust(80).encode() for r in range(1, 61))
sys.stdout.buffer.write(bytes(b for c in rows for b in (c, 7)))" > "$work/TALL.BIN"

# start COLUMNS [ROWS [OPTION]]
start() {
    tmux_ new-session -d -s klim -x "$1" -y "${2:-25}" -c "$work" \
        "env KLIM='$work' TERM=screen '$klim' ${3---tall} TALL.BIN; sleep 60"
    poll alternate_screen 1 || fail "the editor did not take over the terminal"
}
# The status line below the page holds the text.
status_says() { tmux_ capture-pane -p -t klim | sed -n 26p | grep -q -- "$1"; }

start 100
first_row "row 1 $(printf '%75s')rows 1-25 of 60"
tmux_ send-keys -t klim C-NPage
first_row "row 26$(printf '%75s')rows 26-50 of 60"
tmux_ send-keys -t klim C-Up C-Up
first_row "row 24$(printf '%75s')rows 24-48 of 60"
tmux_ send-keys -t klim C-Down
first_row "row 25$(printf '%75s')rows 25-49 of 60"
tmux_ send-keys -t klim C-PPage
first_row "row 1 $(printf '%75s')rows 1-25 of 60"
# The wheel, as a terminal reports it: three rows a turn.
tmux_ send-keys -t klim -l $'\e[<65;10;5M'
first_row "row 4 $(printf '%75s')rows 4-28 of 60"
tmux_ send-keys -t klim -l $'\e[<64;10;5M'
first_row "row 1 $(printf '%75s')rows 1-25 of 60"
# Ctrl-End: a row more, shown at the bottom of the page.
tmux_ send-keys -t klim C-End
first_row "row 37$(printf '%75s')rows 37-61 of 61"
tmux_ kill-server

start 80
first_row "row 1"
tmux_ send-keys -t klim C-NPage
first_row "row 26"
tmux_ kill-server

# A terminal taller than the page: the status line says where the window stands, and, for a
# load without the setting, how many rows the file had.
start 80 27
poll status_says "window 1 of 60" || fail "the status line never said: window 1 of 60"
tmux_ send-keys -t klim C-NPage
poll status_says "window 26 of 60" || fail "the status line never said: window 26 of 60"
tmux_ kill-server
start 80 27 ""
poll status_says "TALL.BIN has 60 rows" || fail "the status line never said: TALL.BIN has 60 rows"
exit $((failed > 0))
