#!/usr/bin/env bash
# The status line in tmux at 80 and at 100 columns: as wide as the terminal, the save's report
# whole ("saved NAME.EXT (N bytes)"), the dialog open named instead of the cell under its cursor,
# and "marking" while a block is marked.
# Usage: status_width_tmux.sh PATH-TO-KLIM
set -euo pipefail
klim=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
socket_name=klim-width-test
# shellcheck source=peers/tmux_server.sh
source "$here/peers/tmux_server.sh"
# shellcheck source=peers/tmux_rows.sh
source "$here/peers/tmux_rows.sh"

# One run at a width: save NAME in the format of the save menu's letter, then the dialog and
# marking fields.
check_width() {
    local columns=$1 name=$2 letter=$3 extension=$4
    local run="$work/run$columns"
    mkdir -p "$run"
    tmux_ new-session -d -s klim -x "$columns" -y 27 -c "$run" \
        "env KLIM='$run' COLORTERM= TERM=screen '$klim'; sleep 60"
    poll_until "the status line at $columns" row_has 26 " normal "

    tmux_ send-keys -t klim -l "x"
    tmux_ send-keys -t klim M-s
    poll_until "the name prompt" row_has 25 "Enter Filename"
    poll_until "the dialog's name" row_has 26 "save: file name"
    tmux_ send-keys -t klim -l "$name"
    tmux_ send-keys -t klim Enter
    poll_until "the format menu's name" row_has 26 "save: format"
    tmux_ send-keys -t klim "$letter"
    if [[ $extension == ANS ]]; then
        poll_until "the ANSI question" row_has 25 "Save with"
        tmux_ send-keys -t klim N
    fi
    tmux_ send-keys -t klim Enter
    local file
    poll_until "the saved file" sh -c "ls '$run' | grep -qi '^$name.$extension\$'"
    file=$(ls "$run" | grep -i "^$name.$extension\$")
    poll_until "the save's report" row_has 26 "saved $file ($(stat -c %s "$run/$file") bytes)"

    tmux_ send-keys -t klim M-c
    poll_until "marking" row_has 26 " marking "
    poll_until "the marking keys" row_has 27 "Tab corner"
    tmux_ send-keys -t klim Escape
    poll_until "normal again" row_has 26 " normal "

    # A paste on row 25 keeps its first line there and counts the rest; characters without a
    # glyph come as their look-alikes.
    printf 'one\ntwo\nthree' >"$work/paste.txt"
    tmux_ send-keys -t klim PgDn Home
    poll_until "row 25" row_has 26 ",25 "
    tmux_ load-buffer "$work/paste.txt"
    tmux_ paste-buffer -p -t klim
    poll_until "the dropped lines" row_has 26 "paste: 2 lines past the last row dropped"
    row_is_one() { [[ "$(row 25 | sed 's/ *$//')" == one ]]; }
    poll_until "the first line on row 25" row_is_one
    sleep 0.5  # and the later lines not written over it
    row_is_one || { echo "row 25 is $(row 25)" >&2; return 1; }
    printf '\u2014\u201cquoted\u201d\u2026' >"$work/paste.txt"
    tmux_ send-keys -t klim PgUp
    tmux_ load-buffer "$work/paste.txt"
    tmux_ paste-buffer -p -t klim
    poll_until "the look-alikes" sh -c "tmux -L '$socket' capture-pane -p -t klim | sed -n 1p | grep -qF -- '--\"quoted\"...'"
    tmux_ kill-server 2>/dev/null || true
}

check_width 80 ZEBRA D BIN
# A report that fits only in the 100 columns' line.
check_width 100 bs-alove-and-friends N ANS
echo "status_width_tmux: passed"
