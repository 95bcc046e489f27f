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

pane_text() { tmux_ capture-pane -p -t klim; }
shows() { pane_text | grep -q -- "$1"; }
modes_are() { [[ "$(stty -F "$tty" -g)" == "$1" ]]; }
alternate_screen() { [[ "$(tmux_ display -p -t klim '#{alternate_on}')" == "$1" ]]; }

# Starts the editor in a fresh pane as the foreground job and types a line; sets tty, before
# (the terminal's modes before the editor) and job.
start_editing() {
    job="$work/job-$1"
    mkdir -p "$job"
    tmux_ new-session -d -s klim -x 80 -y 25 -c "$job" \
        "ulimit -c 0; env KLIM='$job' python3 '$here/foreground_job.py' '$job' '$klim'; sleep 60"
    tty=$(tmux_ display -p -t klim '#{pane_tty}')
    poll test -s "$job/pid" || return 1
    before=$(cat "$job/modes")
    poll alternate_screen 1 || return 1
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
    if ! poll test -s "$job/status"; then
        fail "SIG$sig: the editor did not end"
    elif [[ "$(cat "$job/status")" != "signal $(kill -l "$sig")" ]]; then
        fail "SIG$sig: ended with $(cat "$job/status")"
    elif ! modes_are "$before" || ! alternate_screen 0; then
        fail "SIG$sig: the terminal was not put back"
    else
        passed=$((passed + 1))
    fi
    tmux_ kill-server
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
    if ! poll test -s "$job/status" || [[ "$(cat "$job/status")" != "exit 0" ]]; then
        fail "resize: the editor did not exit normally: $(cat "$job/status" 2>/dev/null)"
    elif ! modes_are "$before" || ! alternate_screen 0; then
        fail "resize: the terminal was not put back"
    else
        passed=$((passed + 1))
    fi
else
    fail "resize: the editor did not start editing"
fi
tmux_ kill-server 2>/dev/null || true

echo "terminal_faults: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
