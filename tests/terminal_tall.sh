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

# Polls until the command's output is the expected text, for at most 20 s.
poll_until() {
    local expected=$1; shift
    for _ in $(seq 200); do
        [[ "$("$@" 2>/dev/null || true)" == "$expected" ]] && return 0
        sleep 0.1
    done
    echo "timed out waiting for: $expected; last: $("$@" 2>&1 || true)" >&2
    return 1
}

# Row N of the pane, blanks at its end dropped.
pane_row() { tmux_ capture-pane -p -t klim | sed -n "$1p" | sed 's/ *$//'; }

# Rows that say which they are: "row 1" to "row 60".
python3 -c "
import sys
rows = b''.join(('row %d' % r).ljust(80).encode() for r in range(1, 61))
sys.stdout.buffer.write(bytes(b for c in rows for b in (c, 7)))" > "$work/TALL.BIN"

start() {
    tmux_ new-session -d -s klim -x "$1" -y 25 -c "$work" \
        "env KLIM='$work' TERM=screen '$klim' --tall TALL.BIN; sleep 60"
    poll_until 1 tmux_ display -p -t klim '#{alternate_on}'
}

start 100
poll_until "row 1 $(printf '%75s')rows 1-25 of 60" pane_row 1
tmux_ send-keys -t klim C-NPage
poll_until "row 26$(printf '%75s')rows 26-50 of 60" pane_row 1
tmux_ send-keys -t klim C-Up C-Up
poll_until "row 24$(printf '%75s')rows 24-48 of 60" pane_row 1
tmux_ send-keys -t klim C-Down
poll_until "row 25$(printf '%75s')rows 25-49 of 60" pane_row 1
tmux_ send-keys -t klim C-PPage
poll_until "row 1 $(printf '%75s')rows 1-25 of 60" pane_row 1
# Ctrl-End: a row more, shown at the bottom of the page.
tmux_ send-keys -t klim C-End
poll_until "row 37$(printf '%75s')rows 37-61 of 61" pane_row 1
tmux_ kill-session -t klim

start 80
poll_until "row 1" pane_row 1
tmux_ send-keys -t klim C-NPage
poll_until "row 26" pane_row 1
