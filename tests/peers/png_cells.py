#!/usr/bin/env python3
"""Compares the text rows of two renderings of 80-column text screens, pixel by pixel.

usage: png_cells.py A.png B.png ROWS [CELL_HEIGHT]
Exit 0 when the first ROWS text rows show the same colours in every pixel (where A is shorter, B
must be black below it); otherwise prints the differing cells (column,row, 1-based) and exits 1. Only the standard library is used.
"""
import struct
import sys
import zlib

CELL_WIDTH = 8


def read_png(path, max_rows):
    """The first max_rows pixel rows of the image, each as bytes of RGB triples."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    at, idat, palette = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if interlace:
        raise ValueError(f"{path}: interlaced images are not handled")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    to_rgb = rgb_converter(width, depth, colour_type, channels, palette)
    raw = zlib.decompress(idat)
    rows, prior = [], bytearray(stride)
    for y in range(min(height, max_rows)):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind:
            unfilter(line, prior, kind, step)
        rows.append(to_rgb(line))
        prior = line
    return width, height, rows


def unfilter(line, prior, kind, step):
    for i in range(len(line)):
        left = line[i - step] if i >= step else 0
        up = prior[i]
        if kind == 1:
            line[i] = (line[i] + left) & 0xFF
        elif kind == 2:
            line[i] = (line[i] + up) & 0xFF
        elif kind == 3:
            line[i] = (line[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            corner = prior[i - step] if i >= step else 0
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
            line[i] = (line[i] + pred) & 0xFF


def rgb_converter(width, depth, colour_type, channels, palette):
    if colour_type == 3:
        per_byte = 8 // depth
        mask = (1 << depth) - 1
        # Each byte of a row stands for per_byte pixels: its RGB bytes, looked up once.
        table = [b"".join(bytes(palette[(byte >> (8 - depth * (k + 1))) & mask])
                          if ((byte >> (8 - depth * (k + 1))) & mask) < len(palette) else b"\0\0\0"
                          for k in range(per_byte)) for byte in range(256)]
        return lambda line: b"".join(table[byte] for byte in line)[:width * 3]
    if depth != 8 or channels < 3:
        raise ValueError("only palette and 8-bit RGB images are handled")
    return lambda line: b"".join(bytes(line[x * channels:x * channels + 3]) for x in range(width))


def main():
    a_path, b_path, rows = sys.argv[1], sys.argv[2], int(sys.argv[3])
    cell_height = int(sys.argv[4]) if len(sys.argv) > 4 else 16
    height = rows * cell_height
    aw, ah, a = read_png(a_path, height)
    bw, bh, b = read_png(b_path, height)
    if aw != bw or bh < height:
        print(f"sizes differ: {aw}x{ah} and {bw}x{bh}, need {rows} rows")
        return 1
    # A rendering that stops early shows nothing below its last row: black.
    black = bytes(aw * 3)
    bad = set()
    for y in range(height):
        line = a[y] if y < len(a) else black
        if line == b[y]:
            continue
        for x in range(aw):
            if line[x * 3:x * 3 + 3] != b[y][x * 3:x * 3 + 3]:
                bad.add((x // CELL_WIDTH + 1, y // cell_height + 1))
    if bad:
        print(" ".join(f"{c},{r}" for c, r in sorted(bad, key=lambda cell: (cell[1], cell[0]))))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
