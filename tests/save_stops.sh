#!/usr/bin/env bash
# A save stopped at any moment leaves no temporary file and the old file as it was: the editor
# killed at a writer's question (TERM, HUP, INT, the terminal closed), a script that ends inside
# the dialog, a batch stopped by SIGINT and one whose workers are killed outright. (A process
# killed while it writes is in save_stops_test.cpp, where the moment can be chosen.)
# Usage: save_stops.sh PATH-TO-KLIM
set -euo pipefail
klim=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
socket_name=klim-save-stops-test
# shellcheck source=peers/tmux_server.sh
source "$here/peers/tmux_server.sh"
# shellcheck source=peers/pane_checks.sh
source "$here/peers/pane_checks.sh"

old='the old file'

# The folder holds only what it held before, and the old file is whole.
check_folder() {
    local name=$1 dir=$2
    shift 2
    local left
    left=$(cd "$dir" && find . -name '*klim-*' | head -3)
    if [[ -n "$left" ]]; then
        fail "$name: left $left"
    elif [[ "$(cat "$dir/PIC.ANS")" != "$old" ]]; then
        fail "$name: the old file changed"
    else
        passed=$((passed + 1))
    fi
}

ended() { [[ "$(ps -o stat= -p "$1" || true)" != [^Z]* ]]; }
shows() { tmux_ capture-pane -p -t stop | grep -q "$1"; }

# Stops the editor with stop while it asks the ANSI writer's first question.
stop_at_question() {
    local name=$1 stop=$2
    local dir="$work/$name"
    mkdir -p "$dir"
    printf '%s' "$old" >"$dir/PIC.ANS"
    tmux_ new-session -d -s stop -x 80 -y 25 -c "$dir" "KLIM='$dir' exec '$klim'"
    local pid
    pid=$(tmux_ display -p -t stop '#{pane_pid}')
    tmux_ send-keys -t stop x M-s
    poll shows 'Enter Filename' || fail "$name: no name field"
    tmux_ send-keys -t stop C-u PIC Enter N
    poll shows 'already exists' || fail "$name: no overwrite question"
    tmux_ send-keys -t stop y
    poll shows 'Learscreen\|learscreen' || fail "$name: no clear question"
    if [[ "$stop" == close ]]; then
        tmux_ kill-session -t stop
    else
        kill -s "$stop" "$pid"
    fi
    poll ended "$pid" || fail "$name: the editor did not end"
    check_folder "$name" "$dir"
    tmux_ kill-server 2>/dev/null || true
}

for stop in TERM HUP INT close; do stop_at_question "question-$stop" "$stop"; done

# A script that ends inside the dialog: at the ANSI writer's question, and in the assembler's
# area selection (its data file is started by then).
for keys in '"x" Alt-S "PIC" Enter "N" "Y"' '"x" Alt-S "PIC" Enter "A"'; do
    dir="$work/script-$((passed + failed))"
    mkdir -p "$dir"
    printf '%s' "$old" >"$dir/PIC.ANS"
    printf '%s\n' "$keys" >"$dir/keys"
    (cd "$dir" && KLIM="$dir" "$klim" --script keys >/dev/null 2>&1) || true
    check_folder "script $keys" "$dir"
done

# A tall document large enough that writing it takes a while, for the stops below.
make_art() {
    python3 -c '
import sys
row = "".join("\x1b[%d;%dm%c" % (30 + i % 8, 40 + (i // 8) % 8, 65 + i % 26) for i in range(80))
sys.stdout.write((row + "\r\n") * 4000)' >"$1"
}

# A batch stopped by SIGINT, and one whose workers are killed outright: no temporary file stays.
batch_dir() {
    local dir="$work/$1"
    mkdir -p "$dir/in" "$dir/out"
    make_art "$dir/in/A0.ANS"
    for i in $(seq 1 11); do cp "$dir/in/A0.ANS" "$dir/in/A$i.ANS"; done
    echo "$dir"
}
dir=$(batch_dir batch-int)
(cd "$dir" && KLIM="$dir" exec "$klim" --tall --to UTF --out-dir out in/*.ANS 2>/dev/null) &
pid=$!
sleep 0.3
kill -s INT "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
sleep 0.2
left=$(cd "$dir" && find . -name '*klim-*' | head -3)
[[ -z "$left" ]] && passed=$((passed + 1)) || fail "batch SIGINT: left $left"

dir=$(batch_dir batch-kill)
(cd "$dir" && KLIM="$dir" exec "$klim" --tall --to UTF --out-dir out in/*.ANS 2>/dev/null) &
pid=$!
for _ in $(seq 6); do
    sleep 0.1
    for worker in $(pgrep -P "$pid" || true); do kill -s KILL "$worker" 2>/dev/null || true; done
done
wait "$pid" 2>/dev/null || true
left=$(cd "$dir" && find . -name '*klim-*' | head -3)
[[ -z "$left" ]] && passed=$((passed + 1)) || fail "batch worker SIGKILL: left $left"

echo "save_stops: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
