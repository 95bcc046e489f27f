# Sourced by the terminal tests: a private tmux server with the status line off and no Esc
# delay, a scratch folder in $work, and both removed when the test ends. Needs $socket_name.
unset TMUX  # our own server, even when the tests run inside tmux
work=$(mktemp -d)
# Each server gets a socket of its own: a server told to exit may still hold its socket for a
# moment on a busy machine, and a new session on that socket would die with it.
servers=0
socket="$socket_name-$$-$servers"
tmux_() {
    tmux -L "$socket" -f "$work/tmux.conf" "$@"
    local status=$?
    if [[ "${1:-}" == kill-server ]]; then
        servers=$((servers + 1))
        socket="$socket_name-$$-$servers"
    fi
    return $status
}
cleanup() {
    tmux_ kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
printf 'set -g status off\nset -g escape-time 0\n' > "$work/tmux.conf"
