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

passed=0
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=$((failed + 1))
}

# Polls for at most 20 s until the command succeeds.
poll() {
    for _ in $(seq 400); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

pane_modes() { stty -F "$tty" -g; }
modes_are() { [[ "$(pane_modes)" == "$1" ]]; }
modes_are_not() { [[ "$(pane_modes)" != "$1" ]]; }
alternate_screen() { [[ "$(tmux_ display -p -t klim '#{alternate_on}')" == "$1" ]]; }

# Starts the editor in a fresh pane; sets tty, before (the modes it found) and job.
start_editor() {
    job="$work/job-$1"
    mkdir -p "$job"
    tmux_ new-session -d -s klim -x 80 -y 25 -c "$job" \
        "ulimit -c 0; env KLIM='$job' python3 '$here/foreground_job.py' '$job' '$klim'; sleep 60"
    tty=$(tmux_ display -p -t klim '#{pane_tty}')
    poll test -s "$job/pid" || return 1
    before=$(cat "$job/modes")
    poll modes_are_not "$before" && poll alternate_screen 1
}

# Waits for the job's end and checks it ended as expected with the terminal put back.
check_end() {
    local name=$1 want=$2
    if ! poll test -s "$job/status"; then
        fail "$name: the editor did not end"
    elif [[ "$(cat "$job/status")" != "$want" ]]; then
        fail "$name: ended with $(cat "$job/status"), not $want"
    elif ! modes_are "$before"; then
        fail "$name: terminal modes not put back: $(pane_modes) instead of $before"
    elif ! alternate_screen 0; then
        fail "$name: still on the alternate screen"
    else
        passed=$((passed + 1))
    fi
    tmux_ kill-server
}

for sig in INT TERM HUP QUIT SEGV ABRT BUS FPE ILL; do
    if ! start_editor "$sig"; then
        fail "SIG$sig: the editor did not take over the terminal"
        tmux_ kill-server
        continue
    fi
    kill -s "$sig" "$(cat "$job/pid")"
    check_end "SIG$sig" "signal $(kill -l "$sig")"
done

# A stop gives the terminal back as it was; the continue takes it over again and redraws.
if start_editor TSTP; then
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
