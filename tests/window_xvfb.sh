#!/usr/bin/env bash
# The window front end on a real X server (Xvfb) with real key and mouse events (xdotool):
# its pictures match ansilove's rendering of the same page, and its state matches the script
# driver's after the same keys. Reports 77 (skipped) only when no display server can start.
exec python3 "$(dirname "$0")/window_xvfb.py" "$1"
