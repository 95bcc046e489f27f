#!/usr/bin/env bash
# The pointer in the terminal, in tmux with SGR mouse reports: a left drag marks and copies a
# block, a right drag moves one, clicks choose in the colour picker and in the ASCII chart, and
# the pane then shows, in its colours, the page the script driver shows after the same pointer
# tokens. A click in the file picker after End opens the entry drawn under the pointer.
# Usage: terminal_pointer_tmux.sh PATH-TO-KLIM
set -euo pipefail
klim=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
socket_name=klim-pointer-tmux-test
# shellcheck source=peers/tmux_server.sh
source "$here/peers/tmux_server.sh"

# shellcheck source=peers/tmux_pane.sh
source "$here/peers/tmux_pane.sh"

start_klim() {
    local dir=$1
    tmux_ new-session -d -s klim -x 80 -y 25 -c "$dir" \
        "env KLIM='$dir' COLORTERM=truecolor TERM=screen '$klim'; echo klim-exit-\$?; sleep 60"
    poll_until 1 tmux_ display -p -t klim '#{alternate_on}'
}

row_holds() { [[ "$(tmux_ capture-pane -p -t klim | sed -n "$1p")" == *"$2"* ]] && echo yes; }

# Steps: "text:TEXT" typed, "keys:KEY..." for tmux send-keys, "row:N:TEXT" waits until row N
# holds TEXT, "press:B,C,R", "move:B,C,R" (B held), "release:B,C,R"
# as SGR reports (B 0 left, 2 right). Each step waits until the editor has taken the one before.
send_steps() {
    local step
    for step in "$@"; do
        case $step in
            text:*) tmux_ send-keys -t klim -l "${step#text:}" ;;
            row:*) IFS=: read -r _ n text <<< "$step"; poll_until yes row_holds "$n" "$text" ;;
            keys:*) read -ra words <<< "${step#keys:}"; tmux_ send-keys -t klim "${words[@]}" ;;
            press:*) IFS=, read -r b c r <<< "${step#press:}"
                     tmux_ send-keys -t klim -l $'\e[<'"$b;$c;${r}M" ;;
            move:*) IFS=, read -r b c r <<< "${step#move:}"
                    tmux_ send-keys -t klim -l $'\e[<'"$((b + 32));$c;${r}M" ;;
            release:*) IFS=, read -r b c r <<< "${step#release:}"
                       tmux_ send-keys -t klim -l $'\e[<'"$b;$c;${r}m" ;;
        esac
        sleep 0.1
    done
}

# Blocks and colours.
script='"Hello world" Enter "Second line" Enter "Third"
drag:2,1-6,2 "1" click:20,10 Alt-P "1" Enter
rdrag:1,3-3,3 "2" click:40,12 Alt-P "2" Enter
Alt-A click:56,11 "Colour" F2 click:35,8'
steps=(
    "text:Hello world" "keys:Enter" "text:Second line" "keys:Enter" "text:Third"
    "row:3:Third" press:0,2,1 move:0,3,1 move:0,4,2 move:0,5,2 move:0,6,2 release:0,6,2 "keys:1"
    press:0,20,10 release:0,20,10 "keys:M-p" "keys:1" "keys:Enter"
    press:2,1,3 move:2,2,3 move:2,3,3 release:2,3,3 "keys:2"
    press:0,40,12 release:0,40,12 "keys:M-p" "keys:2" "keys:Enter"
    "keys:M-a" "row:7:Change  Colour" press:0,56,11 release:0,56,11 "text:Colour"
    "keys:F2" "row:1:ASCII Chart" press:0,35,8 release:0,35,8
)
expected="$work/expected" run="$work/run"
mkdir -p "$expected" "$run"
printf '%s\n' "$script" > "$expected/keys"
(cd "$expected" && KLIM="$expected" "$klim" --script keys --dump-text screen.txt --state state.json)
start_klim "$run"
send_steps "${steps[@]}"
poll_until "$(head -25 "$expected/screen.txt" | sed 's/ *$//')" screen_text
tmux_ capture-pane -e -p -t klim > "$work/pane"
python3 "$here/terminal_colours.py" truecolour "$expected/screen.txt" "$expected/state.json" \
    "$work/pane"
tmux_ kill-server

# The file picker after End shows its last eight entries: a click on the first of them opens it.
pictures="$work/pictures"
mkdir -p "$pictures"
for i in 01 02 03 04 05 06 07 08 09 10 11 12; do
    python3 -c "import sys; sys.stdout.buffer.write(b''.join(bytes([c, 0x1E]) for c in \
b'PIC$i'.ljust(2000)))" > "$pictures/PIC$i.BIN"
done
start_klim "$pictures"
send_steps "keys:M-g" "keys:b" "keys:End" \
    "row:17:PIC12.BIN" \
    press:0,20,10 release:0,20,10
poll_until PIC05 sh -c "tmux -L '$socket' capture-pane -p -t klim | head -1 | cut -c1-5"
tmux_ kill-server
echo "terminal_pointer_tmux: 2 passed, 0 failed"
