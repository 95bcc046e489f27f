#!/usr/bin/env python3
"""Turns a small-model MASM program into NASM source for a DOS MZ executable.

Usage: masm_to_nasm.py PROGRAM.ASM OUT.NASM, then nasm -f bin -o PROGRAM.EXE OUT.NASM

No assembler in Debian reads MASM's simplified segment directives or its typed variables, so
this translates exactly those, and nothing else, into their NASM meaning; every instruction is
passed on as written. Understood: DOSSEG, .MODEL SMALL, .STACK n, .CODE, .DATA, NAME proc,
NAME endp, labels, db/dw variables (quoted strings with doubled quotes, numbers), a variable
as a memory operand sized by its declaration, lea of a variable, SEG:[reg], dgroup, and
end ENTRY. Anything else stops the translation with an error, so that the program is never
assembled into something it does not say.

The executable lays out the way a small-model link does: the code segment first, then DGROUP
on a paragraph boundary holding the data and, behind it, the stack (SS = DGROUP).
"""
import re
import sys

IDENT = r"[A-Za-z_][A-Za-z0-9_]*"
SIZES = {"db": "byte", "dw": "word"}


class Unsupported(Exception):
    pass


def strip_comment(line):
    quoted = False
    for i, ch in enumerate(line):
        if ch == "'":
            quoted = not quoted
        elif ch == ";" and not quoted:
            return line[:i]
    return line


def data_bytes(items):
    """The bytes of a MASM db list: 'text' (a doubled quote is one quote) and numbers."""
    out = []
    i = 0
    while i < len(items):
        ch = items[i]
        if ch in " \t,":
            i += 1
        elif ch == "'":
            i += 1
            text = bytearray()
            while True:
                if i >= len(items):
                    raise Unsupported("unterminated string")
                if items[i] == "'":
                    if i + 1 < len(items) and items[i + 1] == "'":
                        text.append(ord("'"))
                        i += 2
                        continue
                    i += 1
                    break
                text.append(ord(items[i]))
                i += 1
            if not text:
                raise Unsupported("empty string")  # MASM refuses ''
            out.extend(text)
        else:
            match = re.match(r"[0-9][0-9A-Fa-f]*[hH]?|[0-9]+", items[i:])
            if not match:
                raise Unsupported("data item " + items[i:])
            out.append(number(match.group(0)))
            i += len(match.group(0))
    return out


def number(text):
    value = int(text[:-1], 16) if text[-1] in "hH" else int(text, 10)
    if not 0 <= value <= 0xFFFF:
        raise Unsupported("number " + text)
    return value


def operand(text, variables, is_lea):
    text = text.strip()
    if text.lower() in variables:
        size = variables[text.lower()]
        return "[" + text + "]" if is_lea else size + " [" + text + "]"
    match = re.fullmatch(r"([a-z]s):\[(\w+)\]", text, re.IGNORECASE)
    if match:
        return "[" + match.group(1) + ":" + match.group(2) + "]"
    if text.lower() == "dgroup":
        raise Unsupported("dgroup outside mov reg, dgroup")
    return text


def translate(source):
    lines = [strip_comment(line).rstrip() for line in source.split("\n")]
    variables = {}
    in_data = False
    for line in lines:
        words = line.split()
        if words and words[0].upper() in (".DATA", ".CODE"):
            in_data = words[0].upper() == ".DATA"
        elif in_data and len(words) >= 2 and words[1].lower() in SIZES:
            variables[words[0].lower()] = SIZES[words[1].lower()]

    code, data = [], []
    section = None
    stack = None
    entry = None
    fixups = 0
    for line in lines:
        if not line.strip():
            continue
        words = line.split()
        head = words[0].upper()
        if head in ("DOSSEG",) and len(words) == 1:
            continue
        if head == ".MODEL" and len(words) == 2 and words[1].upper() == "SMALL":
            continue
        if head == ".STACK" and len(words) == 2:
            stack = number(words[1])
            continue
        if head in (".CODE", ".DATA") and len(words) == 1:
            section = code if head == ".CODE" else data
            continue
        if head == "END" and len(words) == 2:
            entry = words[1]
            continue
        if section is None:
            raise Unsupported("outside a segment: " + line)
        if len(words) == 2 and words[1].lower() == "proc":
            section.append(words[0] + ":")
            continue
        if len(words) == 2 and words[1].lower() == "endp":
            continue
        if section is data:
            match = re.fullmatch(r"(" + IDENT + r")\s+(db|dw)\s+(.*)", line.strip(), re.I)
            if not match:
                raise Unsupported("data line " + line)
            kind = match.group(2).lower()
            values = data_bytes(match.group(3)) if kind == "db" else [
                number(v.strip()) for v in match.group(3).split(",")]
            data.append(match.group(1) + ": " + kind + " " + ",".join(map(str, values)))
            continue
        match = re.fullmatch(r"\s*(?:(" + IDENT + r"):)?\s*(?:(\w+)\s*(.*))?", line)
        if not match:
            raise Unsupported("code line " + line)
        label, mnemonic, operands = match.groups()
        text = (label + ":") if label else ""
        if mnemonic:
            parts = [p for p in operands.split(",")] if operands.strip() else []
            if (mnemonic.lower() == "mov" and len(parts) == 2
                    and parts[1].strip().lower() == "dgroup"):
                fixups += 1
                text += "\nfixup%d: mov %s, dgroup_paragraph" % (fixups, parts[0].strip())
            else:
                is_lea = mnemonic.lower() == "lea"
                text += " " + mnemonic + " " + ", ".join(
                    operand(p, variables, is_lea) for p in parts)
        code.append(text)
    if stack is None or entry is None:
        raise Unsupported("no .STACK or no end ENTRY")

    relocations = "".join("  dw fixup%d + 1, 0\n" % n for n in range(1, fixups + 1))
    return f"""bits 16
section header start=0
  db 'MZ'
  dw file_size % 512
  dw (file_size + 511) / 512
  dw {fixups}
  dw header_size / 16
  dw 0, 0FFFFh
  dw dgroup_paragraph
  dw stack_top
  dw 0
  dw {entry}
  dw 0
  dw relocation_table
  dw 0
relocation_table:
{relocations}  align 16, db 0
header_end:
header_size equ header_end - $$
section code follows=header vstart=0
code_begin:
""" + "\n".join(code) + f"""
code_end:
dgroup_paragraph equ (code_end - code_begin + 15) / 16
section dgroup follows=code align=16 vstart=0
dgroup_begin:
""" + "\n".join(data) + f"""
  times {stack} db 0
stack_top:
file_size equ header_size + dgroup_paragraph * 16 + stack_top - dgroup_begin
"""


def main():
    source = open(sys.argv[1], "rb").read().decode("latin-1")
    try:
        nasm = translate(source.replace("\r\n", "\n"))
    except Unsupported as problem:
        sys.exit("masm_to_nasm: " + str(problem))
    open(sys.argv[2], "wb").write(nasm.encode("latin-1"))


if __name__ == "__main__":
    main()
