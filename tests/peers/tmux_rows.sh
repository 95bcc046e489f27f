# Sourced by the terminal tests after tmux_server.sh: waiting for the pane with a description of
# what is awaited, and the pane's rows by number.

# poll_until DESCRIPTION COMMAND...: the command succeeds within 20 s, or the pane is shown.
poll_until() {
    local what=$1; shift
    for _ in $(seq 200); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "timed out waiting for: $what" >&2
    tmux_ capture-pane -p -t klim >&2
    return 1
}
row() { tmux_ capture-pane -p -t klim | sed -n "${1}p"; }
row_has() { row "$1" | grep -qF -- "$2"; }
