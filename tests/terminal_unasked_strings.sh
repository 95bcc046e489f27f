#!/usr/bin/env bash
# The terminal front end in tmux, sent every kind of string a terminal may send unasked: colour
# and clipboard answers, device control strings, application commands, privacy messages, focus
# reports, mouse reports in every encoding, kitty key reports, reports of modes and sizes, and
# pastes whose end never comes. None of them changes the page, and the key after each still
# types. Usage: terminal_unasked_strings.sh PATH-TO-KLIM
set -euo pipefail
klim=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
socket_name=klim-unasked-test
# shellcheck source=peers/tmux_server.sh
source "$here/peers/tmux_server.sh"
# shellcheck source=peers/tmux_pane.sh
source "$here/peers/tmux_pane.sh"
send_bytes() { tmux_ send-keys -t klim -H $(printf '%s' "$1" | od -An -tx1 -v); }

E=$'\e'
B=$'\a'
ST="$E\\"
strings=(
    "$E]11;rgb:0000/0000/0000$ST"            # background colour answer, ST
    "$E]10;rgb:ffff/ffff/ffff$B"             # foreground colour answer, BEL
    "$E]4;1;rgb:cdcd/0000/0000$ST"           # palette answer
    "$E]52;c;aGVsbG8gd29ybGQ=$B"             # clipboard answer
    "$E]l window title$ST"                   # title report
    "${E}P1\$r0m$ST"                         # DECRQSS answer
    "${E}P>|tmux 3.3a$ST"                    # version answer
    "${E}P1+r736d756c78=1b5b3a75$ST"         # capability answer
    "${E}_Gi=31;OK$ST"                       # graphics answer (APC)
    "$E^private message$ST"                  # PM
    "${E}Xstart of string$ST"                # SOS
    "$E[I"                                   # focus in
    "$E[O"                                   # focus out
    "$E[<35;10;5M"                           # SGR mouse motion, no button
    "$E[<2;10;5M$E[<2;10;5m"                 # SGR right press and release
    "$E[<64;10;5M$E[<65;10;5M"               # SGR wheel
    "$E[<35;300;200M"                        # SGR pixel motion
    "$E[M#*%"                                # X10 motion
    "$E[M\"*%$E[M#*%"                        # X10 right press, release
    $'\e[M#\xc2\x84%'                        # UTF-8 extended X10, column 100
    "$E[35;10;5M"                            # urxvt motion
    "$E[97;1:3u"                             # kitty: a key let go
    "$E[57441u$E[57441;2:3u"                 # kitty: Shift down and up
    "$E[57358u"                              # kitty: Caps Lock
    "$E[?1u"                                 # kitty flags answer
    "$E[?62;22c"                             # device attributes answer
    "$E[?2004;1\$y"                          # mode answer
    "$E[8;25;80t"                            # size answer
    "$E[200~$E[201~"                         # an empty paste
)

tmux_ new-session -d -s klim -x 80 -y 25 -c "$work" \
    "env KLIM='$work' TERM=screen '$klim'; echo klim-exit-\$?; sleep 60"
poll_until 1 tmux_ display -p -t klim '#{alternate_on}'
tmux_ send-keys -t klim -l Hello
typed=Hello
poll_until "$typed" sh -c "tmux -L '$socket' capture-pane -p -t klim | head -1 | sed 's/ *\$//'"
rest=$(screen_text | tail -n +2)

letters=abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ
i=0
check_after() {
    local what=$1 letter=${letters:$i:1}
    i=$((i + 1))
    tmux_ send-keys -t klim -l "$letter"
    typed+=$letter
    if ! poll_until "$(printf '%s\n%s' "$typed" "$rest")" screen_text; then
        echo "FAIL: after $(printf '%q' "$what") the page changed or the key did not type" >&2
        exit 1
    fi
}
for string in "${strings[@]}"; do
    send_bytes "$string"
    check_after "$string"
done

# A paste with no end: after a pause what it held is typed, and keys are keys again.
send_bytes "$E[200~"
sleep 1.5
check_after "a paste with no end"
send_bytes "$E[200~pasted$E[201"
sleep 1.5
typed+=pasted
check_after "a paste with a broken end"

# Alt-X and a yes still end the editor.
tmux_ send-keys -t klim M-x
tmux_ send-keys -t klim y
poll_until 0 tmux_ display -p -t klim '#{alternate_on}'
echo "terminal_unasked_strings: ${#strings[@]} strings and 2 pastes passed"
