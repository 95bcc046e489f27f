#!/usr/bin/env python3
"""Runs a command as the terminal's foreground job, as a job-control shell does, and reports on it
in files of DIR: "modes", the terminal's modes (stty -g) before it starts; "pid" once it runs; "stopped" each time it stops (it is continued in the
foreground when "continue" appears); "status" when it ends: "exit N" or "signal N".
The terminal modes are left alone throughout, so that what the job leaves behind can be seen.

Usage: foreground_job.py DIR COMMAND..."""
import os
import signal
import subprocess
import sys
import time


def write(path, text):
    with open(path + ".tmp", "w") as f:
        f.write(text + "\n")
    os.replace(path + ".tmp", path)


def main():
    folder, command = sys.argv[1], sys.argv[2:]
    tty = sys.stdin.fileno()
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)  # to hand the terminal back and forth
    modes = subprocess.run(["stty", "-g"], stdin=tty, capture_output=True, text=True).stdout
    write(os.path.join(folder, "modes"), modes.strip())
    pid = os.fork()
    if pid == 0:
        os.setpgid(0, 0)
        os.tcsetpgrp(tty, os.getpgrp())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        os.execvp(command[0], command)
    os.setpgid(pid, pid)
    os.tcsetpgrp(tty, pid)
    write(os.path.join(folder, "pid"), str(pid))
    while True:
        _, status = os.waitpid(pid, os.WUNTRACED)
        if os.WIFSTOPPED(status):
            os.tcsetpgrp(tty, os.getpgrp())
            write(os.path.join(folder, "stopped"), "yes")
            go = os.path.join(folder, "continue")
            while not os.path.exists(go):
                time.sleep(0.05)
            os.remove(go)
            os.remove(os.path.join(folder, "stopped"))
            os.tcsetpgrp(tty, pid)
            os.kill(pid, signal.SIGCONT)
            continue
        if os.WIFSIGNALED(status):
            write(os.path.join(folder, "status"), f"signal {os.WTERMSIG(status)}")
        else:
            write(os.path.join(folder, "status"), f"exit {os.WEXITSTATUS(status)}")
        return


main()
