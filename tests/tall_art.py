#!/usr/bin/env python3
"""Writes tall test art: ANSI of ROWS rows (colour runs of shades, half blocks and letters,
rows that wrap at column 80, short rows and empty ones), a native image of ROWS rows of cells,
or one of ROWS rows of 160 columns with a SAUCE record that says so. Spaces in the ANSI are
always on black and no character is drawn in its own background, so that every viewer shows the
same picture whatever it does with erased lines.

Usage: tests/tall_art.py ans|bin|widebin ROWS OUT
"""
import random
import sys

COLUMNS = 80
GLYPHS = "\xb0\xb1\xb2\xdc\xdf\xdd ABCxyz#"


def ansi(rows):
    rng = random.Random(rows)
    out = ["\x1b[0m\x1b[2J"]
    for row in range(rows):
        if row % 7 == 3:
            out.append("\r\n")  # an empty row
            continue
        width = COLUMNS if row % 5 == 0 else rng.randint(10, COLUMNS - 1)
        line, col = "", 0
        while col < width:
            fg, bg, bold = rng.randint(0, 7), rng.randint(0, 7), rng.random() < 0.4
            ch = rng.choice(GLYPHS)
            if ch == " ":
                bg = 0
            if fg == bg and not bold:
                fg = 7 - bg
            run = min(rng.randint(1, 12), width - col)
            line += "\x1b[0;%s%d;%dm" % ("1;" if bold else "", 30 + fg, 40 + bg) + ch * run
            col += run
        # A full row leaves the cursor on the next by itself.
        out.append(line + "\x1b[0m" + ("" if width == COLUMNS else "\r\n"))
    return "".join(out).encode("latin-1")


def image(rows, columns=COLUMNS):
    rng = random.Random(rows)
    cells = bytearray(rng.getrandbits(8) for _ in range(rows * columns * 2))
    cells[-2:] = b"#\x1e"  # the last row holds something
    return bytes(cells)


def wide_image(rows):
    """160 columns, and a SAUCE record of binary text (type 5) whose file type is half that."""
    record = bytearray(b"SAUCE00".ljust(128, b" "))
    record[90:94] = bytes(4)  # TInfo3..4
    record[94], record[95] = 5, 160 // 2
    record[104], record[105] = 0, 0  # no comments, no flags
    return image(rows, 160) + b"\x1a" + bytes(record)


if __name__ == "__main__":
    kind, rows, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    make = {"ans": ansi, "bin": image, "widebin": wide_image}[kind]
    open(path, "wb").write(make(rows))
