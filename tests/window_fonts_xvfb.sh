#!/usr/bin/env bash
# The window in the art's own font and palette, under Xvfb (skipped, 77, without a display server).
exec python3 "$(dirname "$0")/window_fonts_xvfb.py" "$1"
