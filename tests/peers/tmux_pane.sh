# Sourced by the terminal tests after tmux_server.sh: waiting for a pane to show something, and
# the pane's text without the blanks at the ends of its lines.

# Polls until the command's output is the expected text, for at most 20 s.
poll_until() {
    local expected=$1; shift
    for _ in $(seq 200); do
        [[ "$("$@" 2>/dev/null || true)" == "$expected" ]] && return 0
        sleep 0.1
    done
    echo "FAIL: timed out waiting for: $expected; last: $("$@" 2>&1 || true)" >&2
    return 1
}

screen_text() { tmux_ capture-pane -p -t klim | sed 's/ *$//'; }
