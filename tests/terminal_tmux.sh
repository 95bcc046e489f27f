#!/usr/bin/env bash
# The terminal front end in tmux: keys typed as a terminal sends them reach the editor as the keys
# a script names, and the pane shows the page's characters in its VGA colours, in 24-bit colour
# and in the 16-colour fallback. Usage: terminal_tmux.sh PATH-TO-KLIM
set -euo pipefail
klim=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
socket_name=klim-tmux-test
# shellcheck source=peers/tmux_server.sh
source "$here/peers/tmux_server.sh"
# shellcheck source=peers/tmux_pane.sh
source "$here/peers/tmux_pane.sh"

# The keys twice: as a script names them, and as tmux types them.
script_keys='"Hello" Alt-= "B" Alt-= Enter Ctrl-F1 "ABC" Ctrl-F10 Enter
Alt-A Right Right Down Enter "Col" Enter "█▓é" Home Up Shift+KP6'
typed_keys=(-l Hello / M-= / -l B / M-= / Enter / C-F1 / -l ABC / C-F10 / Enter /
            M-a / Right / Right / Down / Enter / -l Col / Enter / -l "█▓é" / Home / Up / S-Right)

run_case() {
    local colorterm=$1 mode=$2
    local expected="$work/expected-$mode" run="$work/run-$mode"
    mkdir -p "$expected" "$run"
    printf '%s\n' "$script_keys" > "$expected/keys"
    (cd "$expected" && KLIM="$expected" "$klim" --script keys --dump-text screen.txt \
        --state state.json)
    local want
    want=$(head -25 "$expected/screen.txt" | sed 's/ *$//')

    tmux_ new-session -d -s klim -x 80 -y 25 -c "$run" \
        "env KLIM='$run' COLORTERM='$colorterm' TERM=screen '$klim'; echo klim-exit-\$?; sleep 60"
    poll_until 1 tmux_ display -p -t klim '#{alternate_on}'

    local args=()
    for word in "${typed_keys[@]}" /; do
        if [[ $word == / ]]; then
            tmux_ send-keys -t klim "${args[@]}"
            args=()
        else
            args+=("$word")
        fi
    done
    poll_until "$want" screen_text

    tmux_ capture-pane -e -p -t klim > "$work/pane-$mode"
    python3 "$here/terminal_colours.py" "$mode" "$expected/screen.txt" "$expected/state.json" \
        "$work/pane-$mode"

    # Alt-X and a yes: the editor ends and the terminal leaves the alternate screen.
    tmux_ send-keys -t klim M-x
    tmux_ send-keys -t klim y
    poll_until 0 tmux_ display -p -t klim '#{alternate_on}'
    poll_until klim-exit-0 sh -c "tmux -L '$socket' capture-pane -p -t klim | grep -o 'klim-exit-[0-9]*'"
    tmux_ kill-server
}

run_case truecolor truecolour
run_case "" sixteen
echo "terminal_tmux: 2 passed, 0 failed"
