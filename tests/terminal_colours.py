#!/usr/bin/env python3
"""Checks a tmux pane capture (capture-pane -e) against the page a script run dumped: every cell's
character, and its colours as the terminal front end sends them. The cell under the editor's
flashing cursor is left out, and a blinking cell may show either phase.

Usage: terminal_colours.py truecolour|sixteen SCREEN.txt STATE.json PANE.txt"""
import json
import re
import sys

VGA = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
       0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]


def ansi_index(vga):
    return ((vga & 1) << 2) | (vga & 2) | ((vga & 4) >> 2)


def expected_colour(mode, vga):
    if mode == "truecolour":
        rgb = VGA[vga]
        return ("rgb", rgb >> 16, (rgb >> 8) & 255, rgb & 255)
    return ("ansi", ansi_index(vga & 7) + (8 if vga >= 8 else 0))


def apply_sgr(params, state):
    codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            state["fg"], state["bg"] = ("default",), ("default",)
        elif c in (38, 48) and i + 1 < len(codes) and codes[i + 1] == 2:
            state["fg" if c == 38 else "bg"] = ("rgb",) + tuple(codes[i + 2:i + 5])
            i += 4
        elif c in (38, 48) and i + 1 < len(codes) and codes[i + 1] == 5:
            state["fg" if c == 38 else "bg"] = ("ansi", codes[i + 2])
            i += 2
        elif 30 <= c <= 37:
            state["fg"] = ("ansi", c - 30)
        elif 90 <= c <= 97:
            state["fg"] = ("ansi", c - 90 + 8)
        elif 40 <= c <= 47:
            state["bg"] = ("ansi", c - 40)
        elif 100 <= c <= 107:
            state["bg"] = ("ansi", c - 100 + 8)
        elif c == 39:
            state["fg"] = ("default",)
        elif c == 49:
            state["bg"] = ("default",)
        i += 1


def parse_pane(text):
    """Rows of (character, fg, bg) cells."""
    state = {"fg": ("default",), "bg": ("default",)}
    rows = []
    for line in text.split("\n")[:25]:
        cells = []
        for token in re.finditer(r"\x1b\[([0-9;:]*)m|\x1b[^m]*?[A-Za-z]|(.)", line):
            if token.group(2) is not None:
                cells.append((token.group(2), state["fg"], state["bg"]))
            elif token.group(1) is not None or token.group(0) == "\x1b[m":
                apply_sgr(token.group(1), state)
        rows.append(cells)
    return rows


def main():
    mode, screen_path, state_path, pane_path = sys.argv[1:5]
    dump = open(screen_path, encoding="utf-8").read().split("\n")
    chars, attrs = dump[:25], dump[26:51]
    cursor = json.load(open(state_path))["cursor"]
    pane = parse_pane(open(pane_path, encoding="utf-8").read())
    failures = []
    checked = 0
    for row in range(25):
        for col, (ch, fg, bg) in enumerate(pane[row] if row < len(pane) else []):
            if col >= 80 or (row + 1, col + 1) == (cursor["row"], cursor["col"]):
                continue
            attr = int(attrs[row][col * 2:col * 2 + 2], 16)
            want_fg = expected_colour(mode, attr & 15)
            want_bg = expected_colour(mode, (attr >> 4) & 7)
            blink_off = attr & 0x80 and fg == want_bg
            checked += 1
            if ch != chars[row][col] or bg != want_bg or (fg != want_fg and not blink_off):
                failures.append(f"row {row + 1} col {col + 1}: {ch!r} {fg} {bg}, "
                                f"want {chars[row][col]!r} {want_fg} {want_bg}")
    for row in range(25):
        shown = len(pane[row]) if row < len(pane) else 0
        if chars[row].rstrip(" ")[shown:]:
            failures.append(f"row {row + 1}: only {shown} cells in the capture")
    if failures:
        print(f"{mode}: {len(failures)} cells differ", *failures[:20], sep="\n")
        sys.exit(1)
    print(f"{mode}: {checked} cells match")


main()
