"""Readers for the two picture formats klim's tools compare: PNG (as libansilove writes it)
and XWD (an X window dump). Each gives (width, height, rows), rows a list of lists of
0xRRGGBB integers. Only the plain standard library is used.
"""
import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # colour type -> samples per pixel


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(data, height, stride, step):
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = data[pos], bytearray(data[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            predictor = (0, left, up, (left + up) // 2, _paeth(left, up, corner))[kind]
            line[i] = (line[i] + predictor) & 0xFF
        rows.append(line)
        previous = line
    return rows


def read_png(blob):
    if blob[:8] != PNG_SIGNATURE:
        raise ValueError("not a PNG file")
    pos, idat, palette = 8, b"", []
    while pos < len(blob):
        length, kind = struct.unpack(">I4s", blob[pos:pos + 8])
        body = blob[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if interlace or depth not in (1, 2, 4, 8) or colour not in CHANNELS:
                raise ValueError("unsupported PNG layout")
        elif kind == b"PLTE":
            palette = [body[i] << 16 | body[i + 1] << 8 | body[i + 2] for i in range(0, length, 3)]
        elif kind == b"IDAT":
            idat += body
    bits = depth * CHANNELS[colour]
    stride = (width * bits + 7) // 8
    lines = _unfilter(zlib.decompress(idat), height, stride, max(1, bits // 8))
    rows = []
    for line in lines:
        row = []
        for x in range(width):
            if bits < 8:
                per_byte = 8 // bits
                shift = 8 - bits * (x % per_byte + 1)
                sample = (line[x // per_byte] >> shift) & ((1 << bits) - 1)
                row.append(palette[sample] if colour == 3 else sample * 0x010101)
                continue
            n = CHANNELS[colour]
            px = line[x * n:x * n + n]
            if colour == 3:
                row.append(palette[px[0]])
            elif colour in (0, 4):
                row.append(px[0] * 0x010101)
            else:
                row.append(px[0] << 16 | px[1] << 8 | px[2])
        rows.append(row)
    return width, height, rows


def read_xwd(blob):
    fields = struct.unpack(">25I", blob[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    ncolors = fields[19]
    if bits_per_pixel != 32:
        raise ValueError("only 32-bit window dumps are read")
    pos = header_size + ncolors * 12
    order = "<" if byte_order == 0 else ">"
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    rows = []
    for y in range(height):
        start = pos + y * bytes_per_line
        pixels = struct.unpack(order + "%dI" % width, blob[start:start + width * 4])
        rows.append([((p & masks[0]) >> shifts[0]) << 16 | ((p & masks[1]) >> shifts[1]) << 8 |
                     ((p & masks[2]) >> shifts[2]) for p in pixels])
    return width, height, rows
