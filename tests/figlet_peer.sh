#!/usr/bin/env bash
# klim's large text with FIGlet fonts against the figlet program: every font of the system's
# FIGlet folder, a table of sample words, cell for cell at full width. Skipped (77) without
# figlet.
set -u
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/figlet_peer.py" "$1"
