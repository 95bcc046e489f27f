#!/usr/bin/env python3
"""Types sample words in large text with each FIGlet font of $KLIM_FIGLET_DIR (default
/usr/share/figlet) through klim's script driver and compares the screen, row for row and
trailing blanks aside, with what `figlet -L -w 1000 -f FONT WORD` prints: in the font's own
layout (full width, kerning or smushing) and left to right (klim writes every font that way). A word wider than
the page loses letters from its end until it fits, as a letter that does not fit is not drawn.
Where a font draws its German letters with Latin-1 characters (figlet reads those bytes as if
they began UTF-8 sequences and prints something else), klim shows the Latin-1 character: such
rows of the German word are not compared.

Usage: figlet_peer.py KLIM   (exit 77 when figlet is not there)
"""
import concurrent.futures
import glob
import os
import shutil
import subprocess
import sys
import tempfile

ROWS, COLUMNS = 25, 80
# '+' and '-' are not letters in large text: they change the shadow colour.
GERMAN = "\u00c4\u00f6\u00fc\u00df"
WORDS = ["Klim", "Hi there!", "x=y*1?", "{a_b}~", "0123", GERMAN, "Q@#$%"]
JOBS = 4
SYSTEM_FOLDER = "/usr/share/figlet"  # where klim looks a FIGlet name up last


def figlet_rows(font, word):
    out = subprocess.run(["figlet", "-L", "-w", "1000", "-f", font, word.encode("latin-1")],
                         capture_output=True, check=True).stdout
    return out.decode("latin-1").split("\n")[:-1]


def as_page_text(row):
    """A figlet row as klim's text dump shows it: code page 437 glyphs."""
    return "".join(c if c < "\x80" else c.encode("cp437", "replace").decode("cp437")
                   for c in row).rstrip()


def fitting(font, word):
    """The longest start of word that figlet prints within the page, and its rows."""
    while word:
        rows = figlet_rows(font, word)
        if not rows:  # the font has none of its letters
            return "", []
        if max(len(r) for r in rows) <= COLUMNS:
            return word, rows
        word = word[:-1]
    return "", []


def script_text(word):
    return '"' + word.replace("\\", "\\\\").replace('"', '\\"') + '"'


def check_font(klim, font):
    """Problems found with one font, as text lines."""
    name = os.path.basename(font)
    cases = [fitting(font, w) for w in WORDS]
    cases = [(w, rows) for w, rows in cases if w]
    height = len(cases[0][1])
    per_page = max(1, ROWS // height)
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        for start in range(0, len(cases), per_page):
            page = cases[start:start + per_page]
            typed = name if os.path.dirname(font) == SYSTEM_FOLDER else font
            keys = 'Alt-T "%s" Enter ' % typed + " Enter ".join(script_text(w) for w, _ in page)
            with open(os.path.join(tmp, "keys"), "w", encoding="utf-8") as f:
                f.write(keys + " Enter\n")
            env = dict(os.environ, KLIM=tmp)
            run = subprocess.run([klim, "--script", "keys", "--dump-text", "page.txt"], cwd=tmp,
                                 env=env, capture_output=True, timeout=30)
            if run.returncode != 0:
                return ["%s: klim exited %d: %s" % (name, run.returncode, run.stderr.decode())]
            with open(os.path.join(tmp, "page.txt"), encoding="utf-8") as f:
                screen = f.read().split("\n")[:ROWS]
            for i, (word, rows) in enumerate(page):
                top = i * height
                for r, expected in enumerate(rows):
                    want = as_page_text(expected)
                    got = screen[top + r].rstrip() if top + r < ROWS else ""
                    if GERMAN.startswith(word) and any(c >= "\x80" for c in got):
                        continue
                    if got != want:
                        problems.append("%s %r row %d:\n  figlet |%s|\n  klim   |%s|" %
                                        (name, word, r + 1, want, got))
    return problems


def main():
    klim = os.path.abspath(sys.argv[1])
    if not shutil.which("figlet"):
        print("SKIP: no figlet program")
        return 77
    folder = os.environ.get("KLIM_FIGLET_DIR") or SYSTEM_FOLDER
    fonts = sorted(glob.glob(os.path.join(folder, "*.flf")) +
                   glob.glob(os.path.join(folder, "*.tlf")))
    if not fonts:
        print("SKIP: no FIGlet fonts in " + folder)
        return 77
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        results = list(pool.map(lambda f: check_font(klim, f), fonts))
    problems = [p for r in results for p in r]
    for p in problems[:40]:
        print("FAIL: " + p, file=sys.stderr)
    print("%d fonts, %d words each: %d differences" % (len(fonts), len(WORDS), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
