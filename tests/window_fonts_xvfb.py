"""The window draws a file in the font its SAUCE record names and an XBin in its own font and
palette, as the ansilove program draws them: an "Amiga Topaz 2+" image at eight pixels across, an
"IBM VGA50" image (glyphs eight pixels high) and an XBin with a font of its own, each opened with
`klim --window FILE` under Xvfb and compared pixel for pixel with ansilove's picture.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

import window_xvfb as session  # noqa: E402  (the display, the environment, the comparison)

KLIM = session.KLIM
CELLS = bytes(b for i in range(80 * 25) for b in (i % 256, (i * 7 + i // 256) % 128))


def with_sauce(cells, font, flags):
    record = b"SAUCE00" + b"window font".ljust(35) + b" " * 40 + b"20260101"
    record += struct.pack("<IBB4HBB", len(cells), 5, 40, 0, 0, 0, 0, 0, flags)
    record += font.encode().ljust(22, b"\0")
    return cells + b"\x1a" + record


def own_xbin():
    palette = bytes(v for i in range(16) for v in (63 - 4 * i, 4 * i, 2 * i))
    font = bytes((0x55 if row % 2 else 0xF0) ^ ch for ch in range(256) for row in range(14))
    return b"XBIN\x1a" + bytes([80, 0, 25, 0, 14, 0x0B]) + palette + font + CELLS


# File name, its bytes, ansilove's options for the same picture (of the file itself when None).
CASES = [
    ("TOPAZ.BIN", with_sauce(CELLS, "Amiga Topaz 2+", 0x02), ["-f", "topaz+", "-b", "8"]),
    ("VGA50.BIN", with_sauce(CELLS, "IBM VGA50", 0x04), ["-f", "80x50", "-b", "9"]),
    ("OWN.XB", own_xbin(), None),
]


def reference(folder, name, options):
    png = os.path.join(folder, name + ".png")
    if options is None:
        args = [os.path.join(folder, name)]
    else:
        with open(os.path.join(folder, "cells.bin"), "wb") as f:
            f.write(CELLS)
        args = [*options, "-c", "80", os.path.join(folder, "cells.bin")]
    subprocess.run(["ansilove", "-q", *args, "-o", png], check=True, stdout=subprocess.DEVNULL)
    with open(png, "rb") as f:
        return session.pixmaps.read_png(f.read())


def status_bar(folder, name, options):
    """The status bar below the page: the script driver's status rows for the same file, as
    ansilove draws them in the VGA font at the page's spacing."""
    with open(os.path.join(folder, "keys.txt"), "w") as f:
        f.write("\n")
    subprocess.run([KLIM, name, "--script", "keys.txt", "--dump-status", "status.bin"], cwd=folder,
                   env=session.environment(folder), check=True)
    bits = options[options.index("-b") + 1] if options and "-b" in options else "8"
    png = os.path.join(folder, "status.png")
    subprocess.run(["ansilove", "-q", "-b", bits, "-c", "80", "-o", png,
                    os.path.join(folder, "status.bin")], check=True, stdout=subprocess.DEVNULL)
    with open(png, "rb") as f:
        return session.pixmaps.read_png(f.read())


def check_window(base, display, name, data, options):
    folder = os.path.join(base, name)
    os.makedirs(folder)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
    expected = reference(folder, name, options)
    bar = status_bar(folder, name, options)
    env = session.environment(folder, display)
    klim = subprocess.Popen([KLIM, "--window", name], cwd=folder, env=env,
                            stdin=subprocess.DEVNULL)
    try:
        wid = session.xdotool(display, "search", "--sync", "--onlyvisible", "--name",
                              "^klim$").split()[0]
        deadline = time.time() + session.SETTLE_SECONDS
        while True:
            picture = subprocess.run(["xwd", "-silent", "-id", wid], env=env, check=True,
                                     capture_output=True, timeout=30).stdout
            width = session.pixmaps.read_xwd(picture)[0]
            try:
                # The flashing cursor stands in the first cell after a load.
                session.compare_pictures(name, picture, expected, bar, (0, 0),
                                         max(1, width // expected[0]))
                break
            except AssertionError:
                if time.time() > deadline:
                    raise
            time.sleep(0.3)
        session.xdotool(display, "windowfocus", "--sync", wid)
        session.xdotool(display, "key", "--delay", str(session.KEY_DELAY_MS), "alt+x", "y")
        if klim.wait(timeout=20) != 0:
            raise AssertionError("%s: klim --window exited %d" % (name, klim.returncode))
    finally:
        if klim.poll() is None:
            klim.kill()
            klim.wait()


def main():
    base = tempfile.mkdtemp(prefix="klim-window-fonts-")
    server, display = session.start_display()
    if not server:
        print("no display server could be started: skipped")
        shutil.rmtree(base, ignore_errors=True)
        return session.SKIP
    try:
        for name, data, options in CASES:
            check_window(base, display, name, data, options)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(base, ignore_errors=True)
    print("the window draws the art's fonts and palette as ansilove does")
    return 0


if __name__ == "__main__":
    sys.exit(main())
