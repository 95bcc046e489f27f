# Sourced by the terminal tests: a private tmux server with the status line off and no Esc
# delay, a scratch folder in $work, and both removed when the test ends. Needs $socket_name.
unset TMUX  # our own server, even when the tests run inside tmux
work=$(mktemp -d)
socket="$socket_name-$$"
tmux_() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
    tmux_ kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
printf 'set -g status off\nset -g escape-time 0\n' > "$work/tmux.conf"
