#!/usr/bin/env python3
"""Writes the ANSI art of tests/corpus/: screens drawn by this program, each holding what real
art holds (colour changes in every spelling, cursor moves, full rows that wrap, files taller
than the screen, SAUCE records with and without comments, control characters, blinking
backgrounds), so that the import tests run on any clone. The output is committed; a test checks
that it is what this generator makes.

Usage: tools/mkcorpus.py [OUT_DIR]   (default: tests/corpus beside tools/)
"""
import os
import sys

ESC = "\x1b["
CRLF = "\r\n"
SUB = "\x1a"
COLUMNS = 80

# Code page 437 glyphs as their byte values (strings are written out as Latin-1, byte for byte).
SHADES = "\xb0\xb1\xb2\xdb"
HALF_BLOCKS = "\xdc\xdf\xdd\xde"
DOUBLE_BOX = ("\xc9", "\xcd", "\xbb", "\xba", "\xc8", "\xbc")
SINGLE_BOX = ("\xda", "\xc4", "\xbf", "\xb3", "\xc0", "\xd9")


def sgr(*values):
    return ESC + ";".join(str(v) for v in values) + "m"


def sauce(title, author, group, width, height, comments=(), ice=False):
    """The SAUCE trailer: SUB, the optional comment block and the 128-byte record."""
    def field(text, size):
        return text.encode("latin-1")[:size].ljust(size, b" ")

    block = b""
    if comments:
        block = b"COMNT" + b"".join(field(line, 64) for line in comments)
    record = (b"SAUCE00" + field(title, 35) + field(author, 20) + field(group, 20) +
              b"20261225" + (0).to_bytes(4, "little") + bytes([1, 1]) +
              width.to_bytes(2, "little") + height.to_bytes(2, "little") + bytes(4) +
              bytes([len(comments), 1 if ice else 0]) + field("IBM VGA", 22).replace(b" ", b"\0"))
    assert len(record) == 128
    return SUB.encode("latin-1") + block + record


def box(chars, width, colour):
    """A frame's top row, the left and right sides of a row inside it, and its bottom row."""
    top_left, across, top_right, side, bottom_left, bottom_right = chars
    return (colour + top_left + across * (width - 2) + top_right, colour + side, colour + side,
            colour + bottom_left + across * (width - 2) + bottom_right)


def palette():
    """Every foreground on every background, named both ways (1;3x and a lone 1), and shade
    ramps; colour runs skip blank cells with cursor-forward moves."""
    rows = [sgr(0) + sgr(1, 37, 44) + " klim colour chart".ljust(COLUMNS - 1) + sgr(0)]
    for background in range(8):
        row = sgr(0) + " "
        for foreground in range(16):
            bold = foreground >= 8
            if foreground % 2:
                row += sgr(1 if bold else 0, 30 + foreground % 8, 40 + background)
            else:
                row += sgr(0) + (sgr(1) if bold else "") + sgr(30 + foreground % 8)
                row += sgr(40 + background)
            row += "Ab" + SHADES[foreground % 4] + sgr(0) + ESC + "1C"
        rows.append(row)
    rows.append("")
    for foreground in range(1, 8):
        row = sgr(0) + ESC + "3C"
        for step, shade in enumerate(SHADES * 4):
            row += sgr(1 if step >= 8 else 0, 30 + foreground, 40 + (foreground + 1) % 8) + shade
        row += sgr(0) + ESC + "%dC" % (foreground * 2) + sgr(33) + HALF_BLOCKS * foreground
        rows.append(row)
    top, left, right, bottom = box(DOUBLE_BOX, 30, sgr(0, 36))
    rows += [ESC + "20C" + top, ESC + "20C" + left + sgr(1, 33) + " made by klim's tests".ljust(28)
             + sgr(0, 36) + right, ESC + "20C" + bottom]
    art = CRLF.join(rows) + CRLF + sgr(0)
    return art.encode("latin-1") + sauce("klim colour chart", "klim", "klim tests", 80, len(rows),
                                       comments=("Every colour pair, shade ramps and a box.",
                                                 "Drawn by tools/mkcorpus.py."))


def wrapping():
    """Rows of exactly 80 cells with no line end, so that the next byte starts a new row,
    between ordinary rows; bare CR returns that overwrite a row."""
    rows = []
    for n in range(6):
        colour = sgr(0, 30 + n % 8, 40 + (n + 3) % 8)
        rows.append(colour + (("row %d fills every column " % (n + 1)) * 4)[:COLUMNS])
        rows.append(sgr(0, 37) + "a short row after it" + CRLF)
    rows.append(sgr(1, 31) + "this text is overwritten" + "\r" + sgr(0, 32) + "carriage return" +
                CRLF)
    top, left, right, bottom = box(SINGLE_BOX, 40, sgr(0, 35))
    rows += [top + CRLF, left + " ".ljust(38) + right + CRLF, bottom + CRLF]
    return ("".join(rows) + sgr(0)).encode("latin-1")


def tall():
    """A file of 60 rows: taller than the screen, so the import ends by writing over row 25."""
    rows = []
    for n in range(60):
        foreground, background = n % 7 + 1, (n // 7) % 8
        offset = (n * 3) % 40 + 1
        rows.append(sgr(0) + ESC + "%dC" % offset + sgr(1 if n % 2 else 0, 30 + foreground,
                                                         40 + background) +
                    ("%02d " % (n + 1)) + SHADES[n % 4] * (20 + n % 17) + sgr(0))
    art = CRLF.join(rows) + CRLF
    return art.encode("latin-1") + sauce("tall", "klim", "klim tests", 80, len(rows))


def blinking():
    """Blinking cells over every background, and high backgrounds in blink's place (iCE)."""
    rows = [sgr(0, 1, 37) + "blink on every background:"]
    for background in range(8):
        row = sgr(0) + "  "
        for foreground in range(8):
            row += sgr(5, 30 + foreground, 40 + background) + "blink" + sgr(0) + " "
        rows.append(row)
    rows.append(sgr(0, 5) + "blink with no colour" + sgr(0) + " and " + sgr(1, 5, 33, 41) +
                "bright blink" + sgr(0))
    art = CRLF.join(rows) + CRLF
    return art.encode("latin-1") + sauce("blinking", "klim", "klim tests", 80, len(rows), ice=True)


def controls():
    """Tabs and bells between text: the import shows a tab's glyph and rings the bell."""
    rows = [sgr(0, 37) + "before a tab\tafter it",
            sgr(0, 33) + "a bell\x07 rings",
            sgr(0, 36) + "no control characters on this row"]
    return (CRLF.join(rows) + CRLF + sgr(0)).encode("latin-1")


def noise():
    """Bytes that are not art at all, of every value: the import takes them all."""
    state, data = 12345, bytearray()
    for _ in range(3000):
        state = (state * 1103515245 + 12345) % 2 ** 31
        data.append(state >> 16 & 0xFF)
    return bytes(data)


FILES = {
    "palette.ans": palette,
    "wrapping.ans": wrapping,
    "tall.ans": tall,
    "blinking.ans": blinking,
    "controls.ans": controls,
    "noise.ans": noise,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "corpus")
    os.makedirs(out, exist_ok=True)
    for name, make in FILES.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(make())


if __name__ == "__main__":
    main()
