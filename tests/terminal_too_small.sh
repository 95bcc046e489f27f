#!/usr/bin/env bash
# The terminal front end in tmux made smaller than the page: the message asks for a larger one,
# keys typed meanwhile do nothing to the page they cannot see, and once the terminal is large
# again the page is as it was and keys type. Usage: terminal_too_small.sh PATH-TO-KLIM
set -euo pipefail
klim=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
socket_name=klim-small-test
# shellcheck source=peers/tmux_server.sh
source "$here/peers/tmux_server.sh"
# shellcheck source=peers/tmux_pane.sh
source "$here/peers/tmux_pane.sh"
message_shown() { tmux_ capture-pane -p -t klim | grep -c 'larger' || true; }

tmux_ new-session -d -s klim -x 80 -y 25 -c "$work" \
    "env KLIM='$work' TERM=screen '$klim'; echo klim-exit-\$?; sleep 60"
poll_until 1 tmux_ display -p -t klim '#{alternate_on}'
tmux_ send-keys -t klim -l Top
poll_until Top screen_text

tmux_ resize-window -t klim -x 40 -y 10
poll_until 1 message_shown
tmux_ send-keys -t klim -l hello
tmux_ send-keys -t klim Enter
tmux_ send-keys -t klim -H 1b 5b 32 30 30 7e 70 61 73 74 65 1b 5b 32 30 31 7e  # a paste
sleep 0.5
poll_until 1 message_shown
tmux_ resize-window -t klim -x 80 -y 25
poll_until Top screen_text
tmux_ send-keys -t klim -l X
poll_until TopX screen_text

tmux_ send-keys -t klim M-x
tmux_ send-keys -t klim y
poll_until 0 tmux_ display -p -t klim '#{alternate_on}'
echo "terminal_too_small: passed"
