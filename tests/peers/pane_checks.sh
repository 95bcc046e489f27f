# Sourced by the terminal tests that run the editor in a tmux pane (after tmux_server.sh, with
# $klim and $here set): the pass and fail counts, a bounded poll, the editor started as the
# pane's foreground job, and what the pane's terminal shows.
passed=0
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=$((failed + 1))
}

# Polls for at most 20 s until the command succeeds.
poll() {
    for _ in $(seq 400); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

pane_modes() { stty -F "$tty" -g; }
modes_are() { [[ "$(pane_modes)" == "$1" ]]; }
modes_are_not() { [[ "$(pane_modes)" != "$1" ]]; }
alternate_screen() { [[ "$(tmux_ display -p -t klim '#{alternate_on}')" == "$1" ]]; }

# Starts the editor in a fresh pane; sets tty, before (the modes it found) and job.
start_in_pane() {
    job="$work/job-$1"
    mkdir -p "$job"
    tmux_ new-session -d -s klim -x 80 -y 25 -c "$job" \
        "ulimit -c 0; env KLIM='$job' python3 '$here/foreground_job.py' '$job' '$klim'; sleep 60"
    tty=$(tmux_ display -p -t klim '#{pane_tty}')
    poll test -s "$job/pid" || return 1
    before=$(cat "$job/modes")
    poll modes_are_not "$before" && poll alternate_screen 1
}

# Waits for the job's end and checks it ended as expected with the terminal put back.
check_end() {
    local name=$1 want=$2
    if ! poll test -s "$job/status"; then
        fail "$name: the editor did not end"
    elif [[ "$(cat "$job/status")" != "$want" ]]; then
        fail "$name: ended with $(cat "$job/status"), not $want"
    elif ! modes_are "$before"; then
        fail "$name: terminal modes not put back: $(pane_modes) instead of $before"
    elif ! alternate_screen 0; then
        fail "$name: still on the alternate screen"
    else
        passed=$((passed + 1))
    fi
    tmux_ kill-server
}
