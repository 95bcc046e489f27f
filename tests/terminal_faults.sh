#!/usr/bin/env bash
# The editor in a tmux pane, in the middle of editing (text typed, the save prompt open): each
# ending signal puts the terminal back as it was and ends the program by that signal; a resize
# to 40 x 10 says the terminal is too small, and the resize back shows the page as it was, still
# editable, up to a normal exit.
# Usage: terminal_faults.sh PATH-TO-KLIM
set -euo pipefail
klim=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
socket_name=klim-faults-test
# shellcheck source=peers/tmux_server.sh
source "$here/peers/tmux_server.sh"
# shellcheck source=peers/pane_checks.sh
source "$here/peers/pane_checks.sh"

pane_text() { tmux_ capture-pane -p -t klim; }
shows() { pane_text | grep -q -- "$1"; }

# The editor in a fresh pane (start_in_pane) with a line typed.
start_editing() {
    start_in_pane "$1" || return 1
    tmux_ send-keys -t klim -l "Edited line"
    poll shows '^Edited line'
}

for sig in TERM HUP INT QUIT SEGV; do
    if ! start_editing "$sig"; then
        fail "SIG$sig: the editor did not start editing"
        tmux_ kill-server
        continue
    fi
    tmux_ send-keys -t klim M-s
    poll shows 'Enter Filename :' || fail "SIG$sig: the save prompt did not open"
    kill -s "$sig" "$(cat "$job/pid")"
    check_end "SIG$sig" "signal $(kill -l "$sig")"
done

# Too small and back, mid-edit: nothing typed is lost and the editor goes on.
if start_editing resize; then
    tmux_ resize-window -t klim -x 40 -y 10
    if ! poll shows 'needs a terminal of at least'; then
        fail "resize: no word that 40 x 10 is too small: $(pane_text)"
    fi
    tmux_ resize-window -t klim -x 80 -y 25
    poll shows '^Edited line' || fail "resize: the page did not come back: $(pane_text)"
    tmux_ send-keys -t klim -l "!"
    poll shows '^Edited line!' || fail "resize: typing after the resize: $(pane_text)"
    tmux_ send-keys -t klim M-x
    tmux_ send-keys -t klim y
    check_end resize "exit 0"
else
    fail "resize: the editor did not start editing"
    tmux_ kill-server
fi

echo "terminal_faults: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
