#include "platform/child.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/vga.h"
#include "platform/vtermlib.h"
#include "platform/vtguard.h"

namespace child {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = machine::kRows;
constexpr int kColumns = machine::kColumns;
constexpr int kRowBytes = kColumns * 2;
constexpr uint8_t kUnknownGlyph = '?';
constexpr uint8_t kCursorOff = 0x20;  // the cursor start register's bit that hides it
constexpr auto kHangUpGrace = std::chrono::milliseconds(500);
constexpr auto kReapStep = std::chrono::milliseconds(5);
// Output is played this much at a time between looks at the keys (a millisecond or so of the
// emulator's work); what a child left when it ended is played up to the second bound.
constexpr size_t kSliceBytes = 64 << 10;
constexpr size_t kLastOutputBytes = 4 << 20;
// Bytes for the child (keys and the emulator's replies) wait here while it does not read them;
// past this much, a child that never reads loses what comes after.
constexpr size_t kMaxUnsent = 64 * 1024;

struct Child {
    pid_t pid = -1;
    int master = -1;
    bool ptyClosed = false;  // the child's side of the terminal has gone; only reaping is left
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    bool altShown = false;
    std::array<uint8_t, machine::kScreenBytes> altImage{};  // the other screen, while it shows
    vtguard::Guard guard;  // on the child's output, before the emulator
    std::string unsent;    // for the child, not yet taken by the terminal
};

Child child;

int Distance(const VTermColor& a, const VTermColor& b) {
    int dr = a.rgb.red - b.rgb.red, dg = a.rgb.green - b.rgb.green, db = a.rgb.blue - b.rgb.blue;
    return dr * dr + dg * dg + db * db;
}

// The nearest of the emulator's own sixteen colours.
int NearestPcColour(VTermColor colour) {
    VTermState* state = vterm_obtain_state(child.vt);
    vterm_state_convert_color_to_rgb(state, &colour);
    int best = 0, bestDistance = -1;
    for (int ansi = 0; ansi < 16; ++ansi) {
        VTermColor entry;
        vterm_state_get_palette_color(state, ansi, &entry);
        vterm_state_convert_color_to_rgb(state, &entry);
        int d = Distance(colour, entry);
        if (bestDistance < 0 || d < bestDistance) {
            best = ansi;
            bestDistance = d;
        }
    }
    return vga::AnsiToVga(best);
}

int PcColour(const VTermColor& colour, int fallback) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return fallback;
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16)
        return vga::AnsiToVga(colour.indexed.idx);
    return NearestPcColour(colour);
}

uint8_t CellAttribute(const VTermScreenCell& cell) {
    int fg = PcColour(cell.fg, 7), bg = PcColour(cell.bg, 0);
    if (cell.attrs.bold && fg < 8) fg |= 8;
    if (cell.attrs.reverse) std::swap(fg, bg);
    return static_cast<uint8_t>((bg & 7) << 4 | fg | (cell.attrs.blink ? 0x80 : 0));
}

uint8_t CellGlyph(const VTermScreenCell& cell) {
    uint32_t cp = cell.chars[0];
    if (cp == 0 || cp == 0xFFFFFFFF) return ' ';
    int byte = cp437::FromUnicode(cp);
    return byte < 0 ? kUnknownGlyph : static_cast<uint8_t>(byte);
}

int ShowCells(VTermRect rect, void*) {
    uint8_t* page = machine::Page(0);
    bool wholeScreen = rect.start_row == 0 && rect.end_row == kRows && rect.start_col == 0 &&
                       rect.end_col == kColumns;
    // The switch back from the other screen repaints it all: keep what that screen showed.
    if (child.altShown && wholeScreen)
        std::memcpy(child.altImage.data(), page, machine::kScreenBytes);
    for (int row = rect.start_row; row < rect.end_row; ++row) {
        for (int col = rect.start_col; col < rect.end_col; ++col) {
            VTermScreenCell cell;
            if (!vterm_screen_get_cell(child.screen, VTermPos{row, col}, &cell)) continue;
            uint8_t* at = page + row * kRowBytes + col * 2;
            at[0] = CellGlyph(cell);
            at[1] = CellAttribute(cell);
        }
    }
    return 1;
}

int MoveCursor(VTermPos pos, VTermPos, int, void*) {
    machine::m.biosCursorPos = static_cast<uint16_t>(pos.row << 8 | pos.col);
    machine::m.crtc.cursorAddress = static_cast<uint16_t>(pos.row * kColumns + pos.col);
    return 1;
}

// The child's cursor shows or hides; page 1 keeps the screen that is not showing, as the
// video pages of a child program would.
int SetProperty(VTermProp prop, VTermValue* value, void*) {
    if (prop == VTERM_PROP_CURSORVISIBLE) {
        uint8_t& start = machine::m.crtc.cursorStart;
        start = value->boolean ? start & ~kCursorOff : start | kCursorOff;
        return 1;
    }
    if (prop != VTERM_PROP_ALTSCREEN) return 1;
    uint8_t* other = machine::Page(1);
    if (value->boolean)
        std::memcpy(other, machine::Page(0), machine::kScreenBytes);
    else if (child.altShown)
        std::memcpy(other, child.altImage.data(), machine::kScreenBytes);
    child.altShown = value->boolean;
    return 1;
}

const VTermScreenCallbacks kCallbacks = {ShowCells, nullptr, MoveCursor, SetProperty,
                                         nullptr,   nullptr, nullptr,    nullptr};

// Hands the terminal what it takes now of the bytes for the child, never waiting for it.
void SendUnsent() {
    size_t sent = 0;
    while (sent < child.unsent.size() && child.master >= 0) {
        ssize_t written =
            write(child.master, child.unsent.data() + sent, child.unsent.size() - sent);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        sent += static_cast<size_t>(written);
    }
    child.unsent.erase(0, sent);
}

void WriteToChild(const char* bytes, size_t length, void*) {
    if (child.master < 0) return;
    child.unsent.append(bytes,
                        std::min(length, kMaxUnsent - std::min(kMaxUnsent, child.unsent.size())));
    SendUnsent();
}

void Feed(const std::string& bytes) { vterm_input_write(child.vt, bytes.data(), bytes.size()); }

// The SGR sequence that selects a PC attribute.
std::string AttributeSequence(uint8_t attr) {
    int fg = vga::Foreground(attr), bg = vga::Background(attr);
    int ansiFg = vga::VgaToAnsi(fg & 7);
    std::string sgr = "\x1b[0;" + std::to_string((fg & 8 ? 90 : 30) + ansiFg) + ";" +
                      std::to_string(40 + vga::VgaToAnsi(bg));
    if (vga::Blinks(attr)) sgr += ";5";
    return sgr + "m";
}

// The emulator starts from what page 0 shows, with the cursor where it is.
void TakeOverPage() {
    const uint8_t* page = machine::Page(0);
    std::string text;
    int lastAttr = -1;
    for (int row = 0; row < kRows; ++row) {
        text += "\x1b[" + std::to_string(row + 1) + ";1H";
        // Each run of one attribute goes out as its characters after its colours.
        const uint8_t* rowCells = page + row * kRowBytes;
        for (int col = 0; col < kColumns;) {
            uint8_t attr = rowCells[col * 2 + 1];
            int end = col + 1;
            while (end < kColumns && rowCells[end * 2 + 1] == attr) ++end;
            if (attr != lastAttr) text += AttributeSequence(attr);
            lastAttr = attr;
            text += cp437::CellsToUtf8(rowCells + col * 2, static_cast<size_t>(end - col));
            col = end;
        }
    }
    uint16_t cursor = machine::m.biosCursorPos;
    text += "\x1b[0m\x1b[" + std::to_string((cursor >> 8) + 1) + ";" +
            std::to_string((cursor & 0xFF) + 1) + "H";
    Feed(text);
}

void OpenEmulator() {
    child.vt = vterm_new(kRows, kColumns);
    vterm_set_utf8(child.vt, 1);
    vterm_output_set_callback(child.vt, WriteToChild, nullptr);
    child.screen = vterm_obtain_screen(child.vt);
    vterm_screen_enable_altscreen(child.screen, 1);
    vterm_screen_reset(child.screen, 1);
    vterm_screen_set_callbacks(child.screen, &kCallbacks, nullptr);  // after the reset's erase
    child.altShown = false;
    TakeOverPage();
}

void Forget() {
    if (child.master >= 0) close(child.master);
    if (child.vt) vterm_free(child.vt);
    child = Child{};
}

bool Reaped(int options) {
    pid_t got;
    do got = waitpid(child.pid, nullptr, options);
    while (got < 0 && errno == EINTR);
    return got == child.pid || (got < 0 && errno == ECHILD);
}

void Play(std::string_view bytes) {
    std::string safe = vtguard::Filter(child.guard, bytes);
    vterm_input_write(child.vt, safe.data(), safe.size());
}

// Reads what is there, up to budget bytes: a child that never stops writing still leaves the
// screen and the keys their turn. False when the child's side has closed.
bool ReadOutput(size_t budget) {
    char buffer[4096];
    for (size_t taken = 0; taken < budget;) {
        ssize_t got = read(child.master, buffer, sizeof buffer);
        if (got > 0) {
            Play({buffer, static_cast<size_t>(got)});
            taken += static_cast<size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return got < 0 && errno == EAGAIN;
    }
    return true;
}

// Plays output until the deadline; the child is forgotten once it has ended.
void PumpUntil(Clock::time_point deadline) {
    while (child.pid > 0) {
        if (!child.ptyClosed) SendUnsent();
        if (!child.ptyClosed) child.ptyClosed = !ReadOutput(kSliceBytes);
        if (Reaped(WNOHANG)) {
            if (!child.ptyClosed) ReadOutput(kLastOutputBytes);
            Forget();
            return;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        if (child.ptyClosed) {
            std::this_thread::sleep_for(std::min<Clock::duration>(left, kReapStep));
            continue;
        }
        auto events = static_cast<short>(POLLIN | (child.unsent.empty() ? 0 : POLLOUT));
        pollfd p{child.master, events, 0};
        poll(&p, 1, static_cast<int>(std::min<long>(left.count(), kReapStep.count() * 20)));
    }
}

// Runs in the forked child: tells the parent through the pipe why exec failed.
[[noreturn]] void ExecProgram(const std::string& program, int errorPipe) {
    // The child starts with the signal dispositions and mask of a fresh program, not ours.
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setenv("TERM", "xterm", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    int error = errno;
    ssize_t ignored = write(errorPipe, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

struct KeyName {
    uint8_t scan;
    VTermKey key;
    VTermModifier mod;
};

constexpr VTermKey FunctionKey(int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); }

constexpr KeyName kExtendedKeys[] = {
    {0x48, VTERM_KEY_UP, VTERM_MOD_NONE},     {0x50, VTERM_KEY_DOWN, VTERM_MOD_NONE},
    {0x4B, VTERM_KEY_LEFT, VTERM_MOD_NONE},   {0x4D, VTERM_KEY_RIGHT, VTERM_MOD_NONE},
    {0x47, VTERM_KEY_HOME, VTERM_MOD_NONE},   {0x4F, VTERM_KEY_END, VTERM_MOD_NONE},
    {0x49, VTERM_KEY_PAGEUP, VTERM_MOD_NONE}, {0x51, VTERM_KEY_PAGEDOWN, VTERM_MOD_NONE},
    {0x52, VTERM_KEY_INS, VTERM_MOD_NONE},    {0x53, VTERM_KEY_DEL, VTERM_MOD_NONE},
    {0x73, VTERM_KEY_LEFT, VTERM_MOD_CTRL},   {0x74, VTERM_KEY_RIGHT, VTERM_MOD_CTRL},
    {0x75, VTERM_KEY_END, VTERM_MOD_CTRL},    {0x76, VTERM_KEY_PAGEDOWN, VTERM_MOD_CTRL},
    {0x77, VTERM_KEY_HOME, VTERM_MOD_CTRL},   {0x84, VTERM_KEY_PAGEUP, VTERM_MOD_CTRL},
    {0x85, FunctionKey(11), VTERM_MOD_NONE},  {0x86, FunctionKey(12), VTERM_MOD_NONE},
};

// Function keys F1..F10 in the BIOS's four groups.
constexpr struct {
    uint8_t firstScan;
    VTermModifier mod;
} kFunctionGroups[] = {
    {0x3B, VTERM_MOD_NONE}, {0x54, VTERM_MOD_SHIFT}, {0x5E, VTERM_MOD_CTRL}, {0x68, VTERM_MOD_ALT}};

// The letters and digits that Alt keys stand for, by scan code.
constexpr struct {
    uint8_t firstScan;
    const char* chars;
} kAltRows[] = {
    {0x10, "qwertyuiop"}, {0x1E, "asdfghjkl"}, {0x2C, "zxcvbnm"}, {0x78, "1234567890-="}};

void SendExtendedKey(uint8_t scan) {
    for (const KeyName& k : kExtendedKeys) {
        if (k.scan == scan) return vterm_keyboard_key(child.vt, k.key, k.mod);
    }
    for (const auto& group : kFunctionGroups) {
        if (scan >= group.firstScan && scan < group.firstScan + 10)
            return vterm_keyboard_key(child.vt, FunctionKey(scan - group.firstScan + 1), group.mod);
    }
    for (const auto& row : kAltRows) {
        if (scan >= row.firstScan && scan - row.firstScan < int(std::strlen(row.chars)))
            return vterm_keyboard_unichar(
                child.vt, static_cast<uint8_t>(row.chars[scan - row.firstScan]), VTERM_MOD_ALT);
    }
}

constexpr uint8_t kBackspaceScan = 0x0E;
constexpr char kInterrupt = 0x03;  // what Ctrl-Break (key word 0) means to a terminal program
constexpr char kErase = 0x7F;      // what a terminal's Backspace sends

// Ctrl-Break: the interrupt character, ahead of replies still unsent. When the terminal's
// input is full (a child that writes and never reads) it cannot be written; then the signal the
// terminal would raise for it goes to the child's foreground programs, and what was unsent goes
// as the terminal would flush it.
void Interrupt() {
    ssize_t written;
    do written = write(child.master, &kInterrupt, 1);
    while (written < 0 && errno == EINTR);
    if (written == 1) return;
    termios modes{};
    pid_t group = tcgetpgrp(child.master);
    if (tcgetattr(child.master, &modes) == 0 && (modes.c_lflag & ISIG) && group > 0) {
        kill(-group, SIGINT);
        child.unsent.clear();
        return;
    }
    child.unsent.insert(0, 1, kInterrupt);
}

}  // namespace

bool Start(const std::string& program) {
    HangUp();
    if (!vtermlib::Loaded()) return false;
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) return false;
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) ExecProgram(program, errorPipe[1]);
    close(errorPipe[1]);
    int error = 0;
    ssize_t got = pid > 0 ? read(errorPipe[0], &error, sizeof error) : -1;
    close(errorPipe[0]);
    if (pid < 0) return false;
    child.pid = pid;
    child.master = master;
    if (got != 0) {  // exec failed: the child is gone already
        Reaped(0);
        Forget();
        return false;
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    OpenEmulator();
    return true;
}

bool Running() {
    PumpUntil(Clock::now());
    return child.pid > 0;
}

void SendKey(uint16_t keyWord) {
    if (child.pid <= 0) return;
    uint8_t ch = keyWord & 0xFF, scan = keyWord >> 8;
    if (keyWord == 0) {
        Interrupt();
    } else if (ch == 0 || (ch == 0xE0 && scan != 0)) {
        SendExtendedKey(scan);
    } else if (ch == 0x08 && scan == kBackspaceScan) {
        WriteToChild(&kErase, 1, nullptr);
    } else if (ch != 0) {
        // A glyph key goes as the glyph the terminal typed, not as the control byte.
        bool plain = ch < 0x80 && scan != machine::kGlyphScan;
        std::string bytes = plain ? std::string(1, static_cast<char>(ch)) : cp437::ToUtf8(ch);
        WriteToChild(bytes.data(), bytes.size(), nullptr);
    }
}

void Pump(double seconds) {
    PumpUntil(Clock::now() +
              std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}

void HangUp() {
    if (child.pid <= 0) return;
    pid_t pid = child.pid;
    close(child.master);
    child.master = -1;
    kill(pid, SIGHUP);
    auto deadline = Clock::now() + kHangUpGrace;
    while (!Reaped(WNOHANG)) {
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            Reaped(0);
            break;
        }
        std::this_thread::sleep_for(kReapStep);
    }
    Forget();
}

void PlayDetached(std::string_view bytes) {
    HangUp();
    if (!vtermlib::Loaded()) return;
    OpenEmulator();
    Play(bytes);
    Forget();
}

}  // namespace child
