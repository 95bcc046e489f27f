#!/usr/bin/env python3
"""Pictures and pages for the PNG peer test.

  png_pixels.py bins GOLDEN_DIR OUT_DIR     native images of every golden screen
  png_pixels.py same A.png B.png [...]      pairs of pictures hold the same pixels (exit 1 if not)
  png_pixels.py steady OUT_DIR IN...        each native image IN into OUT_DIR with the blink bit
                                            of every attribute dropped
  png_pixels.py sauce FLAGS OUT_DIR IN...   each native image IN into OUT_DIR with a SAUCE record
                                            whose text flags are FLAGS (bit 0 iCE colours, bits
                                            1-2 letter spacing: 1 eight pixels, 2 nine)
"""
import pathlib
import re
import struct
import sys

SOURCE = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(SOURCE / "tests" / "peers"))
from png_cells import read_png  # noqa: E402  (the tests' one PNG reader)


def glyph_table():
    """The byte each character of a text dump stands for, from the program's own table."""
    text = (SOURCE / "platform" / "cp437.cpp").read_text()
    body = text[text.index("kUnicode"):]
    codes = [int(h, 16) for h in re.findall(r"0x([0-9A-Fa-f]{4})\b", body)[:256]]
    table = {}
    for byte, code in enumerate(codes):
        table.setdefault(chr(code), byte)  # a blank is a space, not 0x00
    return table


HEX_ROW = re.compile(r"[0-9A-F]{160}")


def golden_bin(path, table):
    """A golden screen: 25 rows of glyphs, a blank line, 25 rows of attributes in hex. Other
    golden files (written sources) give nothing."""
    try:
        lines = path.read_text(encoding="utf-8").split("\n")
    except UnicodeDecodeError:
        return None
    chars, attrs = lines[:25], lines[26:51]
    if len(attrs) < 25 or lines[25] or not all(HEX_ROW.fullmatch(row) for row in attrs):
        return None
    image = bytearray()
    for row, hexes in zip(chars, attrs):
        for col in range(80):
            image.append(table[row[col]])
            image.append(int(hexes[2 * col:2 * col + 2], 16))
    return bytes(image)


def same_pixels(a, b):
    if pathlib.Path(a).read_bytes() == pathlib.Path(b).read_bytes():
        return True
    return read_png(a, sys.maxsize) == read_png(b, sys.maxsize)


def with_sauce(image, flags):
    """A native image followed by the end-of-file byte and a SAUCE record for 80 x 25 cells."""
    record = b"SAUCE00" + b"klim test".ljust(35) + b" " * 40 + b"20260101"
    record += struct.pack("<IBB4HBB", len(image), 5, 40, 0, 0, 0, 0, 0, flags)
    record += b"IBM VGA".ljust(22, b"\0")
    assert len(record) == 128
    return image + b"\x1a" + record


def main():
    if sys.argv[1] == "steady":
        for name in sys.argv[3:]:
            image = bytearray(pathlib.Path(name).read_bytes())
            image[1::2] = bytes(attr & 0x7F for attr in image[1::2])
            (pathlib.Path(sys.argv[2]) / pathlib.Path(name).name).write_bytes(bytes(image))
        return 0
    if sys.argv[1] == "sauce":
        for name in sys.argv[4:]:
            image = pathlib.Path(name).read_bytes()
            out = pathlib.Path(sys.argv[3]) / pathlib.Path(name).name
            out.write_bytes(with_sauce(image, int(sys.argv[2])))
        return 0
    if sys.argv[1] == "bins":
        table = glyph_table()
        out = pathlib.Path(sys.argv[3])
        for golden in sorted(pathlib.Path(sys.argv[2]).glob("*.txt")):
            image = golden_bin(golden, table)
            if image:
                (out / (golden.stem + ".BIN")).write_bytes(image)
        return 0
    names = sys.argv[2:]
    failures = 0
    for a, b in zip(names[0::2], names[1::2]):
        if not same_pixels(a, b):
            print(f"{a} and {b} differ", file=sys.stderr)
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
