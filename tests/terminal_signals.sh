#!/usr/bin/env bash
# The terminal is put back as it was however the editor ends: killed by each ending or fatal
# signal, and across a stop and a continue. Runs the editor in a tmux pane as its foreground job
# and compares the pane's terminal modes (stty -g) with those from before.
# Usage: terminal_signals.sh PATH-TO-KLIM
set -euo pipefail
klim=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
socket_name=klim-signals-test
# shellcheck source=peers/tmux_server.sh
source "$here/peers/tmux_server.sh"

# shellcheck source=peers/pane_checks.sh
source "$here/peers/pane_checks.sh"

for sig in INT TERM HUP QUIT SEGV ABRT BUS FPE ILL; do
    if ! start_in_pane "$sig"; then
        fail "SIG$sig: the editor did not take over the terminal"
        tmux_ kill-server
        continue
    fi
    kill -s "$sig" "$(cat "$job/pid")"
    check_end "SIG$sig" "signal $(kill -l "$sig")"
done

# A stop gives the terminal back as it was; the continue takes it over again and redraws.
if start_in_pane TSTP; then
    tmux_ send-keys -t klim -l "Stop"
    poll sh -c "tmux -L '$socket' capture-pane -p -t klim | grep -q '^Stop'" ||
        fail "SIGTSTP: typed text not shown"
    kill -s TSTP "$(cat "$job/pid")"
    if ! poll test -e "$job/stopped"; then
        fail "SIGTSTP: the editor did not stop"
    elif ! modes_are "$before" || ! alternate_screen 0; then
        fail "SIGTSTP: terminal not put back while stopped: $(pane_modes)"
    else
        tmux_ send-keys -t klim -R \; clear-history -t klim
        touch "$job/continue"
        poll modes_are_not "$before" && poll alternate_screen 1 ||
            fail "SIGCONT: the editor did not take the terminal again"
        poll sh -c "tmux -L '$socket' capture-pane -p -t klim | grep -q '^Stop'" ||
            fail "SIGCONT: the page was not drawn again"
        tmux_ send-keys -t klim M-x
        tmux_ send-keys -t klim y
    fi
    check_end "SIGTSTP" "exit 0"
else
    fail "SIGTSTP: the editor did not take over the terminal"
fi

echo "terminal_signals: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
