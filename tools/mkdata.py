#!/usr/bin/env python3
"""Builds the shipped font sets (.SET), font collections (.TDF) and fill patterns (.PAT) in data/
from the readable sources in data/sources/: sets.ini and collections.ini with the glyph files
they name, and patterns.ini with the tile routine tile.asm, which NASM assembles.

Usage: tools/mkdata.py [DATA_DIR]   (default: the data folder beside tools/)
"""
import configparser
import os
import struct
import subprocess
import sys
import tempfile

# Fill pattern body: the 8086 tile routine followed by its table (see data/sources/tile.asm).
COLOUR_RULES = {"own": 0, "current": 1, "seed": 2}
TABLE_HEADER = 6  # width, height, colour rule, choice count, choice offset word
RANDOM_SLOT = 0x00
MAX_BODY = 1024

# Font set colour modes and the glyph attributes each rendering uses.
FONT_MODES = {"mono": 0, "colour": 1, "blend": ord("B")}
TRANSPARENT = (0x20, 0x00)
MONO_ATTR = 0x0F
MAX_GLYPHS = 256
MAX_GLYPH_DATA = 12000

# Two pixel rows in one cell: (upper, lower) -> character.
HALF_BLOCKS = {(False, False): 0x20, (True, False): 0xDF, (False, True): 0xDC, (True, True): 0xDB}
FULL_BLOCK = 0xDB
DARK_SHADE = 0xB2
BLEND_FOREGROUND, BLEND_BACKGROUND = 0x0F, 0x07  # the current colour's foreground, background


def cp437(text):
    return text.encode("cp437")


def title_bytes(title):
    data = cp437(title)
    if len(data) > 255:
        raise ValueError("title longer than 255: " + title)
    return bytes([len(data)]) + data


def art_rows(value):
    """The rows of a multi-line value written between bars."""
    rows = []
    for line in value.strip().splitlines():
        line = line.strip()
        if len(line) < 2 or line[0] != "|" or line[-1] != "|":
            raise ValueError("row not between bars: " + line)
        rows.append(line[1:-1])
    return rows


def read_glyph_source(path):
    """{code: [rows]} from a file of "== C" headers followed by rows; # lines are comments."""
    glyphs, current = {}, None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("=="):
                name = line[2:].strip()
                code = int(name, 16) if name.startswith("0x") else cp437(name)[0]
                if code in glyphs:
                    raise ValueError("%s: glyph 0x%02X twice" % (path, code))
                current = glyphs.setdefault(code, [])
            elif line.startswith("#") and current is None:
                continue
            elif line.strip() and current is not None:
                current.append(line.strip())
    return glyphs


def pixel_grid(rows):
    pixels = [[ch == "#" for ch in row] for row in rows]
    width = max(len(row) for row in pixels)
    return [row + [False] * (width - len(row)) for row in pixels]


def pixel_cells(rows, render):
    """Cells (character, attribute or None for the row's) of a pixel glyph."""
    pixels = pixel_grid(rows)
    width = len(pixels[0])
    if render == "full":
        return [[(FULL_BLOCK if p else 0x20, None) for p in row] for row in pixels]
    if render == "shaded":
        return shaded_cells(pixels)
    if len(pixels) % 2:
        pixels.append([False] * width)
    return [[(HALF_BLOCKS[(pixels[r][x], pixels[r + 1][x])], None) for x in range(width)]
            for r in range(0, len(pixels), 2)]


def shaded_cells(pixels):
    """Blend glyphs: full blocks in the current foreground, and one column right and one row
    down a dark shade in the current background over the page."""
    height, width = len(pixels) + 1, len(pixels[0]) + 1
    lit = lambda x, y: 0 <= y < len(pixels) and 0 <= x < len(pixels[0]) and pixels[y][x]
    cells = []
    for y in range(height):
        row = []
        for x in range(width):
            if lit(x, y):
                row.append((FULL_BLOCK, BLEND_FOREGROUND))
            elif lit(x - 1, y - 1):
                row.append((DARK_SHADE, BLEND_BACKGROUND))
            else:
                row.append(TRANSPARENT)
        cells.append(row)
    return cells


def art_cells(rows):
    cells = [list(cp437(row[1:-1])) for row in rows]
    width = max(len(row) for row in cells)
    return [[(ch, None) for ch in row + [0x20] * (width - len(row))] for row in cells]


def glyph_data(cells, row_attrs):
    data = bytearray()
    for r, row in enumerate(cells):
        default = row_attrs[r % len(row_attrs)] if row_attrs else MONO_ATTR
        for ch, attr in row:
            if ch == 0x20:
                data += bytes(TRANSPARENT)
            else:
                data += bytes([ch, default if attr is None else attr])
    return bytes(data)


def build_font(section, source_dir):
    mode = section["mode"]
    row_attrs = [int(a, 16) for a in section.get("rows", "").split()]
    glyphs = read_glyph_source(os.path.join(source_dir, section["glyphs"]))
    render = section["render"]
    entries, data = bytearray(), bytearray()
    for code in sorted(glyphs):
        rows = glyphs[code]
        cells = art_cells(rows) if render == "art" else pixel_cells(rows, render)
        w, h = len(cells[0]), len(cells)
        body = glyph_data(cells, row_attrs)
        baseline, x_offset = 1, 0  # the glyph hangs below and right of the cursor
        entries += struct.pack("<BBBBbbHH", code, w, h, baseline, x_offset,
                               int(section["advance"]), len(body), len(data) + 1)
        data += body
    if len(glyphs) > MAX_GLYPHS or len(data) > MAX_GLYPH_DATA:
        raise ValueError(section.name + ": too many glyphs or too much glyph data")
    case_flag = 0  # letters match either case
    header = struct.pack("<BBBBh", FONT_MODES[mode], case_flag, int(section["height"]), 0,
                         len(glyphs))
    return title_bytes(section["title"]) + header + bytes(entries) + bytes(data)


# Font collections: the signature, then per font a mark, its header, a table of 94 glyph
# offsets ('!'..'~', 0xFFFF for none) and the glyph data.
TDF_SIGNATURE = bytes.fromhex("13" "5468654472617720464f4e54532066696c65" "1a")
TDF_FONT_MARK = b"\x55\xaa\x00\xff"
TDF_KINDS = {"outline": 0, "block": 1, "colour": 2}
TDF_NAME_FIELD = 12
TDF_FIRST, TDF_CHARS = 0x21, 94
TDF_NO_GLYPH = 0xFFFF
TDF_END_OF_ROW, TDF_END_OF_GLYPH = 0x0D, 0x00
# Outline codes of the line characters: edges, corners, joins and the crossing.
OUTLINE_CODES = {"─": "A", "═": "A", "│": "C", "┌": "E", "┐": "F", "└": "G", "┘": "H",
                 "┬": "I", "┴": "J", "├": "K", "┤": "L", "┼": "M"}


def tdf_glyph(cells, kind):
    """Width, height, then the rows (without trailing holes) joined by 0x0D, and a 0."""
    out = bytearray([len(cells[0]), len(cells)])
    for r, row in enumerate(cells):
        while row and row[-1][0] == 0x20:
            row = row[:-1]
        for ch, attr in row:
            out.append(ch)
            if kind == "colour":
                out.append(attr if ch != 0x20 else 0x00)
        out.append(TDF_END_OF_ROW if r + 1 < len(cells) else TDF_END_OF_GLYPH)
    return bytes(out)


def outline_cells(rows):
    """Drawn line letters as outline codes; other characters stay as they are."""
    cells = [[(ord(OUTLINE_CODES[ch]) if ch in OUTLINE_CODES else cp437(ch)[0], None)
              for ch in row[1:-1]] for row in rows]
    width = max(len(row) for row in cells)
    return [row + [(0x20, None)] * (width - len(row)) for row in cells]


def tdf_font(section, source_dir):
    kind = section["kind"]
    row_attrs = [int(a, 16) for a in section.get("rows", "").split()]
    glyphs = read_glyph_source(os.path.join(source_dir, section["glyphs"]))
    render = section["render"]
    table, data = [], bytearray()
    for code in range(TDF_FIRST, TDF_FIRST + TDF_CHARS):
        if code not in glyphs:
            table.append(TDF_NO_GLYPH)
            continue
        rows = glyphs[code]
        if render == "outline":
            cells = outline_cells(rows)
        else:
            cells = art_cells(rows) if render == "art" else pixel_cells(rows, render)
        cells = [[(ch, attr if attr is not None else
                   (row_attrs[r % len(row_attrs)] if row_attrs else MONO_ATTR))
                  for ch, attr in row] for r, row in enumerate(cells)]
        table.append(len(data))
        data += tdf_glyph(cells, kind)
    name = cp437(section.name)
    if len(name) > TDF_NAME_FIELD:
        raise ValueError("font name longer than 12: " + section.name)
    header = (TDF_FONT_MARK + bytes([len(name)]) + name.ljust(TDF_NAME_FIELD, b"\0") +
              bytes(4) + bytes([TDF_KINDS[kind], int(section["spacing"])]) +
              struct.pack("<H", len(data)))
    return header + struct.pack("<%dH" % TDF_CHARS, *table) + bytes(data)


def build_collections(path, source_dir):
    """{file name: bytes} of the collections whose fonts the sections describe in order."""
    collections = {}
    for section in read_ini(path).values():
        if section.name != "DEFAULT":
            name = section["collection"]
            collections[name] = collections.get(name, TDF_SIGNATURE) + tdf_font(section,
                                                                                 source_dir)
    return collections


def legend(section):
    table = {}
    for item in section.get("legend", "").split():
        letter, attr = item.split("=")
        table[letter] = int(attr, 16)
    return table


def attributed_cells(section, chars_key, attrs_key, rule):
    """(character, attribute) rows; characters equal to the slot are random slots."""
    slot = section.get("slot", "")
    rows = art_rows(section[chars_key])
    attrs = art_rows(section[attrs_key]) if rule == "own" else None
    colours = legend(section)
    cells = []
    for r, row in enumerate(rows):
        line = []
        for c, ch in enumerate(row):
            code = RANDOM_SLOT if slot and ch == slot else cp437(ch)[0]
            line.append((code, colours[attrs[r][c]] if attrs else 0x07))
        cells.append(line)
    return cells


def assemble_tile_routine(source_dir):
    with tempfile.TemporaryDirectory() as out:
        code = os.path.join(out, "tile.bin")
        subprocess.run(["nasm", "-f", "bin", "-p", os.path.join(source_dir, "pattern.inc"),
                        "-o", code, os.path.join(source_dir, "tile.asm")], check=True)
        with open(code, "rb") as f:
            return f.read()


def build_pattern(section, routine):
    rule = section["colours"]
    tile = attributed_cells(section, "tile", "attrs", rule)
    choices = []
    if "choices" in section:
        choices = attributed_cells(section, "choices", "choiceattrs", rule)[0]
    height, width = len(tile), len(tile[0])
    if any(len(row) != width for row in tile):
        raise ValueError(section.name + ": tile rows differ in width")
    choice_offset = len(routine) + TABLE_HEADER + 2 * width * height
    body = bytearray(routine)
    body += struct.pack("<BBBBH", width, height, COLOUR_RULES[rule], len(choices), choice_offset)
    for ch, attr in [cell for row in tile for cell in row] + choices:
        body += bytes([ch, attr])
    if len(body) > MAX_BODY:
        raise ValueError(section.name + ": body over 1024 bytes")
    return title_bytes(section["title"]) + bytes(body)


def read_ini(path):
    parser = configparser.ConfigParser(interpolation=None, comment_prefixes=("#",))
    parser.optionxform = str
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    return parser


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    source_dir = os.path.join(data_dir, "sources")
    outputs = {}
    for section in read_ini(os.path.join(source_dir, "sets.ini")).values():
        if section.name != "DEFAULT":
            outputs[section.name] = build_font(section, source_dir)
    outputs.update(build_collections(os.path.join(source_dir, "collections.ini"), source_dir))
    routine = assemble_tile_routine(source_dir)
    for section in read_ini(os.path.join(source_dir, "patterns.ini")).values():
        if section.name != "DEFAULT":
            outputs[section.name] = build_pattern(section, routine)
    for name, data in outputs.items():
        with open(os.path.join(data_dir, name), "wb") as f:
            f.write(data)
        print("%-14s %5d bytes" % (name, len(data)))


if __name__ == "__main__":
    main()
