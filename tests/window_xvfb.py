"""Drives `klim --window` under Xvfb with xdotool and checks what the window shows and does.

Each session first runs the same input as a script through the script driver, then types it
into the window, waits until the window's picture matches, pixel for pixel, ansilove's picture
of the script's page (the cell under the flashing cursor aside), and quits with Alt-X, so that
klim writes its --dump and --state: they must be the script driver's.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import pixmaps  # noqa: E402

SKIP = 77
SCREEN = "1600x1000x24"  # room for the page at scale 2
KLIM = os.path.abspath(sys.argv[1])
KEY_DELAY_MS = 60
COLUMNS, ROWS, CELL_HEIGHT = 80, 25, 16

# A session: (name, steps, script). Steps are xdotool commands or ("sleep", seconds); the script
# is the same input in the script driver's tokens.
PICKER_AND_KEYS = (
    "picker-and-keys",
    [
        ["mousemove", "--window", "{wid}", "360", "200"],
        ["key", "alt+g"], ["type", "b"], ("sleep", 0.5),
        ["mousemove_relative", "--", "0", "80"], ("sleep", 0.4),
        ["click", "1"], ("sleep", 0.8),
        ["key", "Return"],
        ["type", "Hi é"],
        ["keydown", "alt"], ["key", "KP_Down", "KP_End", "KP_Prior"], ["keyup", "alt"],
        ["keydown", "shift"], ["key", "KP_Right"], ["keyup", "shift"],
        ["key", "ctrl+F1"], ["type", "q"], ["key", "ctrl+F10"],
        # A macro of four keys, the breaks among them (Ctrl-Pause and Ctrl-C).
        ["key", "F8", "Return"], ("sleep", 0.3), ["type", "x"], ["key", "ctrl+Pause"],
        ["type", "y"], ["key", "ctrl+c"], ["key", "F8"], ("sleep", 0.3),
        ["key", "shift+F1"], ("sleep", 0.3),
        ["key", "alt+k", "alt+h", "Escape"],
        ["mousemove", "--window", "{wid}", "{click_x}", "{click_y}"], ["click", "1"],
    ],
    'Alt-G "b" mouse:down mouse:click-left Enter "Hi é" "\\xDB" Shift+KP6 '
    'Ctrl-F1 "q" Ctrl-F10 F8 Enter "x" Ctrl-Break "y" Ctrl-Break F8 Shift-F1 Alt-K Alt-H Esc '
    + " ".join(["Right"] * 20 + ["Down"] * 5),
)

SHELL_GRAB = (
    "shell-grab",
    [
        ["key", "F5"], ("sleep", 1.0),
        ["type", "echo GRABBED"], ["key", "Return"], ("sleep", 1.0),
        ["keydown", "ctrl", "alt", "shift"], ("sleep", 0.5), ["keyup", "shift", "alt", "ctrl"],
        ("sleep", 0.3), ["type", "exit"], ["key", "Return"], ("sleep", 1.5),
        ["windowsize", "{wid}", "1500", "900"], ("sleep", 0.5),  # still scale 2, centred
    ],
    'F5 wait:1000 "echo GRABBED\\n" wait:1000 chord:Ctrl+Alt+LShift wait:300 "exit\\n" wait:1500',
)

# Cells 8 wide at scale 1 (F11 steps down from 2, the largest that fits), a click on the
# picker's second entry (PIC.BIN, row 11) that opens it, the prompt bar's click
# on the speaker (F3's prompt), and a click in tiny block mode: in the lower half of column 21,
# row 10, that is pixel row 20, with the pixel cursor at column 11, pixel row 1 before it.
NARROW_CELLS = (
    "spacing-8",
    [["key", "F11"], ("sleep", 0.5),
     ["key", "alt+g"], ["type", "b"], ("sleep", 0.5),
     ["mousemove", "--window", "{wid}", "160", str(10 * 16 + 8)], ["click", "1"], ("sleep", 0.5),
     ["type", "Eight wide "], ["keydown", "alt"], ["key", "KP_Down", "KP_Insert", "KP_End"],
     ["keyup", "alt"], ["key", "F3"], ("sleep", 0.5), ["key", "Escape", "Left", "Left", "F9"],
     ["mousemove", "--window", "{wid}", str(20 * 8 + 4), str(9 * 16 + 12)], ["click", "1"],
     # A drag from there three pixels right and one up paints the pixels on the way.
     ["mousedown", "1"], ["mousemove", "--window", "{wid}", str(23 * 8 + 4), str(9 * 16 + 4)],
     ["mouseup", "1"]],
    # The same pointer through the script's tokens, so that the stroke is one step of the undo
    # history in both.
    'Alt-G "b" Right Enter "Eight wide " "\\xC9" F3 Esc Left Left F9 click:21,20 drag:21,20-24,19',
)



def at_cell(col, row):
    """xdotool's move to the middle of a cell of the page at scale 2, 9-pixel cells."""
    return ["mousemove", "--window", "{wid}", str(((col - 1) * 9 + 4) * 2),
            str(((row - 1) * CELL_HEIGHT + 8) * 2)]


def drag(button, start, end):
    return [at_cell(*start), ["mousedown", button], at_cell(*end), ["mouseup", button]]


def click(col, row):
    return [at_cell(col, row), ["click", "1"]]


# The pointer: after End (the list scrolled to its end) a click on the list's first row opens
# the picture drawn there; then a left drag marks and copies a block, a right drag moves one,
# and clicks choose in the colour picker and in the ASCII chart.
POINTER = (
    "pointer",
    [["key", "alt+g"], ["type", "b"], ("sleep", 0.5), ["key", "alt+n", "End"], ("sleep", 0.3),
     *click(20, 10), ("sleep", 0.8),
     ["key", "Down"], ["type", "Hello world"], ["key", "Return"], ["type", "Second line"],
     *drag("1", (2, 2), (6, 3)), ["type", "1"], *click(20, 10), ["key", "alt+p"], ["type", "1"],
     ["key", "Return"],
     *drag("3", (1, 3), (3, 3)), ["type", "2"], *click(40, 12), ["key", "alt+p"], ["type", "2"],
     ["key", "Return"],
     ["key", "alt+a"], ("sleep", 0.3), *click(56, 11), ("sleep", 0.3), ["type", "Colour"],
     ["key", "F2"], ("sleep", 0.3), *click(35, 8)],
    'Alt-G "b" Alt-N End click:20,10 Down "Hello world" Enter "Second line" '
    'drag:2,2-6,3 "1" click:20,10 Alt-P "1" Enter rdrag:1,3-3,3 "2" click:40,12 Alt-P "2" Enter '
    'Alt-A click:56,11 "Colour" F2 click:35,8',
)
POINTER_PICTURES = 12  # PIC01.BIN.. beside PIC.BIN: more than the picker's list shows at once

# Where the page click of the first session lands: column 31, row 7, with the cursor at column
# 11, row 2 before it.
CLICK_CELL = (30, 6)


def start_display():
    if not shutil.which("Xvfb"):
        return None, None
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", SCREEN,
                               "-nolisten", "tcp"], pass_fds=[write],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    deadline = time.time() + 10
    while time.time() < deadline and not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    if not number.strip():
        server.kill()
        return None, None
    return server, ":" + number.decode().strip()


def fresh_folder(base, name):
    folder = os.path.join(base, name)
    os.makedirs(folder)
    # The picture the picker loads: a page made by the script driver.
    with open(os.path.join(folder, "make.txt"), "w") as f:
        f.write('"PICTURE" Alt-X "y"\n')
    subprocess.run([KLIM, "--script", "make.txt", "--dump", "PIC.BIN"], cwd=folder,
                   env=environment(folder), check=True, stdout=subprocess.DEVNULL)
    os.remove(os.path.join(folder, "make.txt"))
    os.remove(os.path.join(folder, "KLIM.CFG"))
    names = ["PIC.BIN"]
    if name.endswith(POINTER[0]):
        for i in range(1, POINTER_PICTURES + 1):
            names.append("PIC%02d.BIN" % i)
            with open(os.path.join(folder, names[-1]), "wb") as f:
                f.write(b"".join(bytes([c, 0x07]) for c in names[-1].encode().ljust(2000)))
    # Equal dates in both runs: the picker shows them.
    for picture in names:
        os.utime(os.path.join(folder, picture), (946728000, 946728000))
    return folder


# libdbus, which SDL uses for the desktop's services, keeps a buffer to the end on purpose.
LEAK_SUPPRESSIONS = "leak:libdbus-1.so\n"


def environment(folder, display=None):
    env = dict(os.environ, KLIM=folder + "/", COMSPEC="/bin/sh", PS1="$ ", HOME=folder, TZ="UTC")
    suppressions = os.path.join(os.path.dirname(folder), "leaks.supp")
    with open(suppressions, "w") as f:
        f.write(LEAK_SUPPRESSIONS)
    env["LSAN_OPTIONS"] = "suppressions=" + suppressions
    env.pop("ENV", None)
    if display:
        env["DISPLAY"] = display
    else:
        env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                          check=True, capture_output=True, text=True, timeout=30).stdout


def spacing(name):
    return "8" if name == NARROW_CELLS[0] else "9"


def scale(name):
    return 1 if name == NARROW_CELLS[0] else 2


SETTLE_SECONDS = 15  # how long a loaded machine may take to show what the keys did


def run_window(base, display, name, steps, shows_reference):
    """Types the steps, waits until the window's picture passes shows_reference (which raises
    AssertionError until then), and quits; gives the folder with the dumps."""
    folder = fresh_folder(base, "window-" + name)
    env = environment(folder, display)
    # Without a terminal on standard input and with a display, klim opens the window unasked.
    front_end = ["--window"] if name != SHELL_GRAB[0] else []
    if name == NARROW_CELLS[0]:  # the speaker into a file, in real time
        env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(folder, "audio.raw"))
    klim = subprocess.Popen([KLIM, *front_end, "--window-spacing", spacing(name), "--dump",
                             "out.bin", "--state", "out.json"],
                            cwd=folder, env=env, stdin=subprocess.DEVNULL)
    try:
        wid = xdotool(display, "search", "--sync", "--onlyvisible", "--name", "^klim$").split()[0]
        xdotool(display, "windowfocus", "--sync", wid)
        time.sleep(0.5)
        values = {"wid": wid, "click_x": str((CLICK_CELL[0] * int(spacing(name)) + 4) * scale(name)),
                  "click_y": str((CLICK_CELL[1] * CELL_HEIGHT + 8) * scale(name))}
        for step in steps:
            if step[0] == "sleep":
                time.sleep(step[1])
                continue
            args = [a.format(**values) for a in step]
            if args[0] in ("key", "type"):
                args[1:1] = ["--delay", str(KEY_DELAY_MS)]
            xdotool(display, *args)
            time.sleep(0.15)
        deadline = time.time() + SETTLE_SECONDS
        while True:
            picture = subprocess.run(["xwd", "-silent", "-id", wid], env=env, check=True,
                                     capture_output=True, timeout=30).stdout
            try:
                shows_reference(picture)
                break
            except AssertionError:
                if time.time() > deadline:
                    raise
            time.sleep(0.3)
        xdotool(display, "key", "--delay", str(KEY_DELAY_MS), "alt+x", "y")
        if klim.wait(timeout=20) != 0:
            raise AssertionError("%s: klim --window exited %d" % (name, klim.returncode))
    finally:
        if klim.poll() is None:
            klim.kill()
            klim.wait()
    return folder


def run_script(base, name, script):
    folder = fresh_folder(base, "script-" + name)
    with open(os.path.join(folder, "keys.txt"), "w") as f:
        f.write(script + ' Alt-X "y"\n')
    subprocess.run([KLIM, "--script", "keys.txt", "--dump", "out.bin", "--state", "out.json",
                    "--dump-status", "status.bin"], cwd=folder, env=environment(folder), check=True)
    return folder


def ansilove_picture(folder, dump, bits):
    png = os.path.join(folder, os.path.basename(dump) + ".png")
    subprocess.run(["ansilove", "-q", "-b", bits, "-c", "80", "-o", png, dump], check=True,
                   stdout=subprocess.DEVNULL)
    with open(png, "rb") as f:
        return pixmaps.read_png(f.read())


def compare_pictures(name, window, reference, bar, cursor, factor):
    """The window shows the reference with each pixel as a square of factor x factor, the bar's
    picture below it, both centred on black."""
    width, height, shown = pixmaps.read_xwd(window)
    ref_width, ref_height, expected = reference
    bar_width, bar_height, bar_expected = bar
    if bar_width != ref_width:
        raise AssertionError("%s: the bar is drawn %d wide, the page %d" % (name, bar_width, ref_width))
    total = ref_height + bar_height
    left, top = (width - ref_width * factor) // 2, (height - total * factor) // 2
    if left < 0 or top < 0:
        raise AssertionError("%s: window %dx%d, smaller than ansilove's %dx%d and the bar at "
                             "scale %d" % (name, width, height, ref_width, total, factor))
    cell_width = ref_width // COLUMNS
    differing = []
    for y in range(height):
        for x in range(width):
            px, py = (x - left) // factor, (y - top) // factor
            inside = 0 <= x - left < ref_width * factor and 0 <= y - top < total * factor
            if inside and py < ref_height and (px // cell_width, py // CELL_HEIGHT) == cursor:
                continue  # the flashing cursor's cell
            if not inside:
                want = 0
            elif py < ref_height:
                want = expected[py][px]
            else:
                want = bar_expected[py - ref_height][px]
            if shown[y][x] != want:
                differing.append((x, y, shown[y][x], want))
    if differing:
        x, y, got, want = differing[0]
        where = "the bar" if (y - top) // factor >= ref_height else "the page"
        raise AssertionError("%s: %d pixels differ from ansilove's, first at (%d, %d) in %s: "
                             "%06X, not %06X" % (name, len(differing), x, y, where, got, want))


def check_session(base, display, session):
    """The script driver's run of the keys gives the page and state the window must end with,
    and ansilove's picture of that page the one the window must show."""
    name, steps, script = session
    script_folder = run_script(base, name, script)
    read = lambda folder, file: open(os.path.join(folder, file), "rb").read()
    script_state = json.loads(read(script_folder, "out.json"))
    script_dump = read(script_folder, "out.bin")
    if any(script_dump[i] & 0x80 for i in range(1, len(script_dump), 2)):
        raise AssertionError("%s: the page has blinking cells; the picture cannot be fixed" % name)
    cursor = script_state["cursor"]
    row = (cursor["row"] + 1) // 2 if script_state["tiny"] else cursor["row"]
    reference = ansilove_picture(script_folder, os.path.join(script_folder, "out.bin"),
                                 spacing(name))
    # The status bar below the page: the script's status rows as ansilove draws them.
    bar = ansilove_picture(script_folder, os.path.join(script_folder, "status.bin"), spacing(name))
    shows_reference = lambda picture: compare_pictures(
        name, picture, reference, bar, (cursor["col"] - 1, row - 1), scale(name))
    window_folder = run_window(base, display, name, steps, shows_reference)
    window_state = json.loads(read(window_folder, "out.json"))
    # A stroke of the mouse is one step of the undo history, its keys many: the counts differ.
    for state in (window_state, script_state):
        state.pop("history", None)
    if window_state != script_state:
        diff = {k: (window_state.get(k), script_state.get(k)) for k in script_state
                if window_state.get(k) != script_state.get(k)}
        raise AssertionError("%s: window and script states differ: %s" % (name, diff))
    dump = read(window_folder, "out.bin")
    cells = [(i // 2 % COLUMNS + 1, i // 2 // COLUMNS + 1, dump[i:i + 2].hex(),
              script_dump[i:i + 2].hex())
             for i in range(0, len(dump), 2) if dump[i:i + 2] != script_dump[i:i + 2]]
    if cells:
        raise AssertionError("%s: window and script pages differ in %d cells, first (col, row, "
                             "window, script) %s" % (name, len(cells), cells[:4]))
    return dump


def check_click_sound(folder):
    """The prompt bar's click: 500 Hz for 10 ms, a square wave of 44.1-sample half periods."""
    with open(os.path.join(folder, "audio.raw"), "rb") as f:
        raw = f.read()
    samples = struct.unpack("<%dh" % (len(raw) // 2), raw[:len(raw) // 2 * 2])
    runs, length, sign = [], 0, 0
    for sample in samples:
        here = (sample > 0) - (sample < 0)
        if here == sign:
            length += 1
            continue
        if sign:
            runs.append(length)
        sign, length = here, 1
    half_periods = [run for run in runs if 43 <= run <= 46]
    if len(half_periods) < 8:
        raise AssertionError("no 500 Hz click in the sound: half periods %s" % runs[:40])


def check_no_display(base):
    """Without a display, --window says why it cannot open and exits 2, touching nothing."""
    folder = os.path.join(base, "no-display")
    os.makedirs(folder)
    run = subprocess.run([KLIM, "--window"], cwd=folder, env=environment(folder),
                         stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=30)
    if run.returncode != 2 or "klim: cannot open a window" not in run.stderr:
        raise AssertionError("--window with no display: exit %d, %r" %
                             (run.returncode, run.stderr))
    if os.listdir(folder) != ["leaks.supp"] and os.listdir(folder):
        raise AssertionError("--window with no display wrote %s" % os.listdir(folder))


def main():
    base = tempfile.mkdtemp(prefix="klim-window-")
    check_no_display(base)
    server, display = start_display()
    if not server:
        print("no display server could be started: skipped")
        shutil.rmtree(base, ignore_errors=True)
        return SKIP
    try:
        dump = check_session(base, display, PICKER_AND_KEYS)
        text = bytes(dump[0:2 * COLUMNS:2])
        if not text.startswith(b"PICTU RE"):  # loaded, then shifted right at column 6
            raise AssertionError("the picker's click did not load PIC.BIN: %r" % text)
        check_session(base, display, NARROW_CELLS)
        check_click_sound(os.path.join(base, "window-" + NARROW_CELLS[0]))
        dump = check_session(base, display, POINTER)
        if not bytes(dump[0:10:2]).startswith(b"PIC0"):
            raise AssertionError("the picker's click after End loaded %r" % bytes(dump[0:20:2]))
        dump = check_session(base, display, SHELL_GRAB)
        if b"GRABBED" not in bytes(dump[0::2]):
            raise AssertionError("the Ctrl-Alt-Shift grab did not take the shell's screen")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(base, ignore_errors=True)
    print("window pictures, pages and states match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
