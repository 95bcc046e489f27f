#!/usr/bin/env python3
"""Pictures and pages for the PNG peer test.

  png_pixels.py bins GOLDEN_DIR OUT_DIR     native images of every golden screen
  png_pixels.py same A.png B.png [...]      pairs of pictures hold the same pixels (exit 1 if not)
"""
import pathlib
import re
import struct
import sys
import zlib

SOURCE = pathlib.Path(__file__).resolve().parent.parent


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


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(kind, line, previous, step):
    if kind == 0:
        return line
    for i in range(len(line)):
        a = line[i - step] if i >= step else 0
        b = previous[i]
        c = previous[i - step] if i >= step else 0
        line[i] = (line[i] + (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) & 0xFF
    return line


def samples(line, depth, count):
    """The samples of a row of depth 1, 2, 4 or 8 bits, one byte each."""
    if depth == 8:
        return bytes(line)
    per_byte = 8 // depth
    mask = (1 << depth) - 1
    out = bytearray()
    for byte in line:
        out.extend(byte >> (8 - depth * (k + 1)) & mask for k in range(per_byte))
    return bytes(out[:count])


def decode(path):
    """Width, height and each row's red, green and blue bytes of a non-interlaced PNG."""
    data = pathlib.Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG"
    at, idat, palette = 8, b"", b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert interlace == 0, f"{path}: interlaced"
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
    assert colour in (2, 3, 6), f"{path}: colour type {colour}"
    channels = {2: 3, 3: 1, 6: 4}[colour]
    stride = (width * depth * channels + 7) // 8
    step = max(1, depth * channels // 8)
    raw = zlib.decompress(idat)
    if colour == 3:
        padded = palette + bytes(768 - len(palette))
        tables = [bytes(padded[3 * i + c] for i in range(256)) for c in range(3)]
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        line = unfilter(raw[start], bytearray(raw[start + 1:start + 1 + stride]), previous, step)
        previous = line
        if colour == 3:
            indices = samples(line, depth, width)
            rows.append(tuple(indices.translate(table) for table in tables))
        else:
            rows.append(tuple(bytes(line[c::channels]) for c in range(3)))
    return width, height, rows


def main():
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
        same_file = pathlib.Path(a).read_bytes() == pathlib.Path(b).read_bytes()
        if not same_file and decode(a) != decode(b):
            print(f"{a} and {b} differ", file=sys.stderr)
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
