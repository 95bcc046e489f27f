#include "frontend/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/status.h"
#include "frontend/paste.h"
#include "frontend/terminfo.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/maths.h"
#include "platform/vga.h"
#include "ui/picker.h"

namespace frontend {

WheelHook wheelHook = nullptr;

namespace {

constexpr double kEscTimeout = 0.03;          // a lone ESC is the Esc key after this pause
constexpr double kPasteTimeout = 1.0;         // a paste whose end never comes ends after this
constexpr double kRefreshSeconds = 1.0 / 60;  // at most one frame per display refresh
constexpr double kBlinkPeriod = 32.0 / 70;    // the VGA blinks text every 32 frames at 70 Hz
constexpr double kLongTone = 0.05;            // shorter tones are clicks, and stay silent
constexpr double kLongestSleep = 3600;        // waiting for a key with nothing to show
constexpr int kCells = machine::kColumns * machine::kRows;  // the page's
constexpr int kStatusColours = 0x100;  // a cell's colours in the status rows' codes
constexpr int kVideoBytes = machine::kPageBytes * machine::kPageCount;
constexpr uint8_t kHiddenCursor = 0x20;

// Cursor shapes by the scan lines the PC's cursor covers: the normal two-line underline, the
// taller insert cursor, and a block; as DECSCUSR styles (blinking, as the PC's cursor) and as the
// Linux console's cursor sizes.
struct CursorLook {
    int fromLines;
    const char* style;
    const char* linuxSize;
};
constexpr CursorLook kCursorLooks[] = {
    {4, "\x1b[1 q", "\x1b[?6c"},  // half the cell or more: block
    {3, "\x1b[5 q", "\x1b[?3c"},  // taller than the underline: bar
    {0, "\x1b[3 q", "\x1b[?2c"},  // underline
};

// The kitty keyboard protocol's flags 1, 2, 4, 8 and 16: disambiguated keys, press and release
// events (so that held modifiers are known), shifted keys, every key as a sequence, and text.
constexpr int kKittyFlags = 31;

constexpr int kTerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// The terminal as the signal handlers need it: only plain data and async-signal-safe calls.
struct Session {
    int in = -1, out = -1;
    termios original{}, raw{};
    char enter[512] = {}, leave[512] = {};
    size_t enterLength = 0, leaveLength = 0;
    int wakeRead = -1, wakeWrite = -1;
    volatile sig_atomic_t installed = 0;  // the handlers are in place
    volatile sig_atomic_t active = 0;     // the terminal is in our modes now
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t resumed = 0;
};
Session session;

void WriteAll(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, bytes, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            return;
        }
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

void Wake() {
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(session.wakeWrite, &byte, 1);
}

void LeaveTerminal() {
    if (!session.active) return;
    WriteAll(session.out, session.leave, session.leaveLength);
    tcsetattr(session.in, TCSANOW, &session.original);
    session.active = 0;
}

void EnterTerminal() {
    tcsetattr(session.in, TCSANOW, &session.raw);
    WriteAll(session.out, session.enter, session.enterLength);
    session.active = 1;
}

void InstallHandler(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(sig, &action, nullptr);
}

// The terminal is put back and a save's temporary file removed, then the signal does what it
// would have done.
void OnEndingSignal(int sig) {
    int saved = errno;
    LeaveTerminal();
    dos::RemoveTemporaryFiles();
    signal(sig, SIG_DFL);
    raise(sig);
    errno = saved;
}

void OnContinue(int) {
    int saved = errno;
    if (session.active)
        tcsetattr(session.in, TCSANOW, &session.raw);  // stopped by SIGSTOP: modes kept
    else
        EnterTerminal();
    session.resumed = 1;
    Wake();
    errno = saved;
}

void OnStop(int) {
    int saved = errno;
    LeaveTerminal();
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    raise(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the process stops here until SIGCONT
    InstallHandler(SIGTSTP, OnStop, SA_RESTART);
    // In an orphaned process group the stop does not happen, and no SIGCONT follows.
    if (!session.active) OnContinue(SIGCONT);
    errno = saved;
}

void OnResize(int) {
    int saved = errno;
    session.resized = 1;
    Wake();
    errno = saved;
}

void LeaveAtExit() { LeaveTerminal(); }

void InstallHandlers() {
    for (int sig : kTerminatingSignals) InstallHandler(sig, OnEndingSignal, SA_RESETHAND);
    for (int sig : kFatalSignals) InstallHandler(sig, OnEndingSignal, SA_RESETHAND | SA_NODEFER);
    InstallHandler(SIGTSTP, OnStop, SA_RESTART);
    InstallHandler(SIGCONT, OnContinue, SA_RESTART);
    InstallHandler(SIGWINCH, OnResize, SA_RESTART);
    if (!session.installed) std::atexit(LeaveAtExit);
    session.installed = 1;
}

void RemoveHandlers() {
    for (int sig : kTerminatingSignals) signal(sig, SIG_DFL);
    for (int sig : kFatalSignals) signal(sig, SIG_DFL);
    for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) signal(sig, SIG_DFL);
}

// Keeps the handlers off the sequences while they are rebuilt.
struct SignalsHeld {
    sigset_t before;
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before, nullptr); }
};

void Store(char* buffer, size_t& length, const std::string& bytes) {
    length = std::min(bytes.size(), size_t{511});
    std::memcpy(buffer, bytes.data(), length);
}

// The SGR parameters of one VGA colour, as foreground or as background (0..15; the Linux
// console has no bright backgrounds).
std::string ColourParameters(ColourMode mode, int vga, bool background) {
    char buf[32];
    uint32_t rgb = vga::kRgb[vga];
    int ansi = vga::VgaToAnsi(vga & 7);
    if (mode == ColourMode::TrueColour)
        std::snprintf(buf, sizeof buf, "%d;2;%u;%u;%u", background ? 48 : 38, rgb >> 16,
                      (rgb >> 8) & 255, rgb & 255);
    else if (mode == ColourMode::Palette256)
        std::snprintf(buf, sizeof buf, "%d;5;%d", background ? 48 : 38, Nearest256(rgb));
    else if (background)
        std::snprintf(buf, sizeof buf, "%d",
                      (vga < 8 || mode == ColourMode::LinuxConsole ? 40 : 100) + ansi);
    else if (mode == ColourMode::Sixteen)
        std::snprintf(buf, sizeof buf, "%d", (vga < 8 ? 30 : 90) + ansi);
    else  // the Linux console: bold is its bright foreground
        std::snprintf(buf, sizeof buf, "%s;%d", vga < 8 ? "22" : "1", 30 + ansi);
    return buf;
}

void AppendNumber(std::string& out, int n) {
    if (n >= 10) AppendNumber(out, n / 10);
    out += static_cast<char>('0' + n % 10);
}

void AppendMove(std::string& out, int row, int col) {
    out += "\x1b[";
    AppendNumber(out, row + 1);
    out += ';';
    AppendNumber(out, col + 1);
    out += 'H';
}

bool Readable(const pollfd& p) { return p.revents & (POLLIN | POLLHUP | POLLERR); }

// The 24-bit colour query: a colour set, asked back with DECRQSS, and the colours reset.
constexpr const char* kTrueColourQuery = "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m";
constexpr double kQuerySeconds = 0.1;

// Mouse modes: every motion while the picker runs (its pointer follows the host's), presses,
// releases and drags in the page; reports in the SGR form.
constexpr const char* kPickerMouseOn = "\x1b[?1003h\x1b[?1006h";
constexpr const char* kPickerMouseOff = "\x1b[?1003l";
constexpr const char* kPageMouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1003l\x1b[?1002l\x1b[?1006l";
constexpr const char* kPasteOn = "\x1b[?2004h";
constexpr const char* kPasteOff = "\x1b[?2004l";
// Pixel reports (where the terminal has them and tells its size in pixels) find the half of a
// cell that a click in tiny block mode means.
constexpr const char* kPixelMouseQuery = "\x1b[?1016$p";
constexpr const char* kPixelMouseOn = "\x1b[?1016h";
constexpr const char* kPixelMouseOff = "\x1b[?1016l";

std::string Base64(const std::string& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[n >> 18];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

ColourMode ChooseColours(const ColourFacts& facts) {
    if (facts.named != ColourMode::Sixteen) return facts.named;
    if (facts.knownTrueColour || facts.terminfoRgb || facts.queryAnswered)
        return ColourMode::TrueColour;
    if (facts.terminfoColours >= 256) return ColourMode::Palette256;
    return ColourMode::Sixteen;
}

bool KnownTrueColour(const TerminalVariables& vars) {
    std::string term = vars.term ? vars.term : "";
    for (const char* prefix : {"xterm-kitty", "foot", "alacritty", "wezterm"})
        if (StartsWith(term, prefix)) return true;
    bool multiplexer =
        (vars.tmux && *vars.tmux) || StartsWith(term, "screen") || StartsWith(term, "tmux");
    if (multiplexer) return false;
    auto number = [](const char* text) { return text ? std::atoi(text) : 0; };
    if (number(vars.vteVersion) >= 3600) return true;
    if (vars.konsoleVersion && *vars.konsoleVersion) return true;
    // "XTerm(353)"
    if (vars.xtermVersion && StartsWith(vars.xtermVersion, "XTerm(") &&
        number(vars.xtermVersion + 6) >= 282)
        return true;
    return vars.termProgram && std::string(vars.termProgram) == "WezTerm";
}

int Nearest256(uint32_t rgb) {
    static constexpr int kCubeLevels[] = {0, 95, 135, 175, 215, 255};
    int r = rgb >> 16, g = (rgb >> 8) & 255, b = rgb & 255;
    int best = 16;
    long bestDistance = -1;
    auto consider = [&](int index, int er, int eg, int eb) {
        long d = long(er - r) * (er - r) + long(eg - g) * (eg - g) + long(eb - b) * (eb - b);
        if (bestDistance < 0 || d < bestDistance) best = index, bestDistance = d;
    };
    for (int i = 0; i < 216; ++i)
        consider(16 + i, kCubeLevels[i / 36], kCubeLevels[(i / 6) % 6], kCubeLevels[i % 6]);
    for (int i = 0; i < 24; ++i) consider(232 + i, 8 + 10 * i, 8 + 10 * i, 8 + 10 * i);
    return best;
}

TerminalKind KindFromEnvironment(const char* term, const char* colorterm) {
    std::string t = term ? term : "", c = colorterm ? colorterm : "";
    TerminalKind kind;
    kind.linuxConsole = t == "linux";
    if (kind.linuxConsole)
        kind.colours = ColourMode::LinuxConsole;
    else if (c == "truecolor" || c == "24bit" || t.find("direct") != std::string::npos ||
             t == "xterm-kitty")
        kind.colours = ColourMode::TrueColour;
    if (kind.linuxConsole || t.compare(0, 4, "rxvt") == 0)
        kind.shiftedFunctionKeys = ShiftedFunctionKeys::FromF11;
    return kind;
}

TerminalFrontEnd::TerminalFrontEnd(int in, int out)
    : in_(in),
      out_(out),
      kind_(KindFromEnvironment(std::getenv("TERM"), std::getenv("COLORTERM"))) {
    decoder_.shiftedFunctionKeys = kind_.shiftedFunctionKeys;
    for (int ch = 0; ch < 256; ++ch) glyphs_[ch] = cp437::ToUtf8(static_cast<uint8_t>(ch));
    frame_.reserve(64 * 1024);
    start_ = Now();
    wallStart_ = std::time(nullptr);
    machine::m.mouse.present = !kind_.linuxConsole;

    int pipeFds[2];
    if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) == 0) {
        session.wakeRead = pipeFds[0];
        session.wakeWrite = pipeFds[1];
    }
    session.in = in;
    session.out = out;
    tcgetattr(in, &session.original);
    session.raw = session.original;
    session.raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    session.raw.c_oflag &= ~OPOST;
    session.raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    session.raw.c_cflag &= ~(CSIZE | PARENB);
    session.raw.c_cflag |= CS8;
    session.raw.c_cc[VMIN] = 0;
    session.raw.c_cc[VTIME] = 0;

    winsize size{};
    ioctl(out_, TIOCGWINSZ, &size);
    askedRows_ = size.ws_row;
    askedColumns_ = size.ws_col;
    askedSize_ = size.ws_col < machine::kColumns || size.ws_row < machine::kRows;
    BuildSequences();
    InstallHandlers();
    EnterTerminal();
    ColourFacts facts;
    facts.named = kind_.colours;
    const char* term = std::getenv("TERM");
    facts.knownTrueColour = KnownTrueColour(
        {term, std::getenv("VTE_VERSION"), std::getenv("KONSOLE_VERSION"),
         std::getenv("XTERM_VERSION"), std::getenv("TERM_PROGRAM"), std::getenv("TMUX")});
    ReadTerminfo(term, facts.terminfoRgb, facts.terminfoColours);
    if (ChooseColours(facts) == ColourMode::TrueColour || kind_.linuxConsole) {
        // Terminals that know the kitty keyboard protocol answer the first query before the
        // device attributes; the others answer only the second.
        if (!kind_.linuxConsole) Send(std::string("\x1b[?u") + kPixelMouseQuery + "\x1b[c");
    } else {
        facts.queryAnswered = AskForTrueColour();
    }
    kind_.colours = ChooseColours(facts);
    // The rows below the page are no art: the short 16-colour codes keep a keystroke's bytes few.
    ColourMode statusMode = kind_.linuxConsole ? ColourMode::LinuxConsole : ColourMode::Sixteen;
    for (int vga = 0; vga < 16; ++vga) {
        foreground_[vga] = ColourParameters(kind_.colours, vga, false);
        background_[vga] = ColourParameters(kind_.colours, vga, true);
        statusForeground_[vga] = ColourParameters(statusMode, vga, false);
        statusBackground_[vga & 7] = ColourParameters(statusMode, vga & 7, true);
    }
    CheckSize();
    Invalidate();
}

bool TerminalFrontEnd::AskForTrueColour() {
    Send(std::string("\x1b[?u") + kPixelMouseQuery + kTrueColourQuery + "\x1b[c");
    decoder_.expectingReplies = true;
    bool answered = false, done = false;
    double deadline = Now() + kQuerySeconds;
    char buffer[4096];
    while (!done && Now() < deadline) {
        double wait = deadline - Now();
        pollfd p{in_, POLLIN, 0};
        if (poll(&p, 1, std::max(1, static_cast<int>(wait * 1000))) <= 0) continue;
        ssize_t n = read(in_, buffer, sizeof buffer);
        if (n <= 0) continue;
        for (const InputEvent& event : Decode(decoder_, std::string_view(buffer, n))) {
            if (event.kind == InputKind::ColourReply) answered = event.answer;
            // The device attributes come after every other answer.
            if (event.kind == InputKind::Attributes) done = true;
            Deliver(event);
        }
    }
    decoder_.expectingReplies = false;
    return answered;
}

TerminalFrontEnd::~TerminalFrontEnd() {
    LeaveTerminal();
    RemoveHandlers();
    close(session.wakeRead);
    close(session.wakeWrite);
    session.wakeRead = session.wakeWrite = -1;
    machine::m.shiftFlags = 0;
}

void TerminalFrontEnd::BuildSequences() {
    std::string enter = "\x1b[?1049h";
    std::string leave;
    if (machine::m.mouse.present) leave += kMouseOff;
    if (pixelMouse_) leave += kPixelMouseOff;
    leave += kPasteOff;
    if (kittyPushed_) leave += "\x1b[<u";
    leave += "\x1b[0m";
    // The Linux console has no alternate screen: the editor's page is cleared away instead.
    leave += kind_.linuxConsole ? "\x1b[?0c\x1b[2J\x1b[H" : "\x1b[0 q";
    leave += "\x1b[?25h\x1b[?7h";
    if (!kind_.linuxConsole) {
        // Meta and Alt as an ESC prefix (xterm's metaSendsEscape and altSendsEscape), the old
        // settings kept.
        enter += "\x1b[?1036;1039s\x1b[?1036;1039h";
        leave += "\x1b[?1036;1039r";
    }
    leave += "\x1b[?1049l";
    enter += "\x1b[?7l\x1b[?25l";
    if (kittyPushed_) enter += "\x1b[>" + std::to_string(kKittyFlags) + "u";
    enter += kPasteOn;
    if (machine::m.mouse.present) enter += mouseOn_ ? kPickerMouseOn : kPageMouseOn;
    if (pixelMouse_) enter += kPixelMouseOn;
    if (askedSize_) {
        enter += "\x1b[8;25;80t";
        leave += "\x1b[8;" + std::to_string(askedRows_) + ";" + std::to_string(askedColumns_) + "t";
    }
    SignalsHeld held;
    Store(session.enter, session.enterLength, enter);
    Store(session.leave, session.leaveLength, leave);
}

double TerminalFrontEnd::Now() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void TerminalFrontEnd::SyncClock() {
    double t = Now() - start_;
    if (t > machine::m.seconds) machine::AdvanceTime(t - machine::m.seconds);
}

std::time_t TerminalFrontEnd::StartTime() { return wallStart_; }

void TerminalFrontEnd::StartLook() {
    // A key's modifiers are held until the program finds the queue empty again.
    keyFlags_ = 0;
    machine::m.shiftFlags = decoder_.kittyModifiers;
    // So is a button pressed and let go in one report burst, so that the click is seen.
    mousePressed_ = 0;
    machine::m.mouse.buttons = decoder_.mouseButtons;
}

void TerminalFrontEnd::LookAtEmptyQueue() {
    StartLook();
    double start = Now();
    if (!TakeInput(start)) {
        PresentIfDue();
        TakeInput(Now() + machine::kFrameSeconds);
    }
    SyncClock();
    HoldTone(Now() - start);
}

void TerminalFrontEnd::WaitForKey() {
    PresentIfDue();
    bool still = !presentPending_ && lastFrameEmpty_ && !FrameMayChange() && !toneOn_ &&
                 decoder_.pending.empty();
    if (!still) return LookAtEmptyQueue();
    StartLook();
    double now = Now(), until = now + kLongestSleep;
    for (double at : {machine::m.timerDeadline, statusChangesAt_})
        if (at >= 0) until = std::min(until, now + std::max(0.0, at - machine::m.seconds));
    TakeInput(until);
    SyncClock();
}

void TerminalFrontEnd::Wait(double seconds) {
    HoldTone(seconds);
    double deadline = Now() + seconds;
    PresentIfDue();
    while (Now() < deadline) {
        TakeInput(std::min(deadline, Now() + machine::kFrameSeconds));
        SyncClock();
        PresentIfDue();
    }
    SyncClock();
}

bool TerminalFrontEnd::TakeInput(double deadline) {
    bool queued = false;
    for (;;) {
        HandleSignals();
        double now = Now();
        // Bytes that came while the program was busy may finish the sequence: they are read
        // before the pause is taken as over.
        if (!decoder_.pending.empty() && now >= pendingSince_ + kEscTimeout) ReadInput(queued);
        if (!decoder_.pending.empty() && now >= pendingSince_ + kEscTimeout)
            for (const InputEvent& event : FlushPending(decoder_)) queued |= Deliver(event);
        if (decoder_.pasting && now >= pasteSince_ + kPasteTimeout) ReadInput(queued);
        if (decoder_.pasting && now >= pasteSince_ + kPasteTimeout)
            for (const InputEvent& event : EndPaste(decoder_)) queued |= Deliver(event);
        if (presentPending_ && now >= lastPresent_ + kRefreshSeconds) Present();
        // A new notice ends a sleep, whose end did not allow for the notice's.
        if (queued || now >= deadline || noticeMade_) {
            noticeMade_ = false;
            return queued;
        }
        double until = deadline;
        if (!decoder_.pending.empty()) until = std::min(until, pendingSince_ + kEscTimeout);
        if (decoder_.pasting) until = std::min(until, pasteSince_ + kPasteTimeout);
        if (presentPending_) until = std::min(until, lastPresent_ + kRefreshSeconds);
        double wait = std::max(0.0, until - now);
        timespec timeout{static_cast<time_t>(wait),
                         static_cast<long>((wait - std::floor(wait)) * 1e9)};
        pollfd fds[2] = {{in_, POLLIN, 0}, {session.wakeRead, POLLIN, 0}};
        int ready = ppoll(fds, 2, &timeout, nullptr);
        if (ready < 0 && errno != EINTR) nanosleep(&timeout, nullptr);  // never spin
        if (ready <= 0) continue;
        if (Readable(fds[1])) {
            char drain[64];
            while (read(session.wakeRead, drain, sizeof drain) > 0) {
            }
        }
        if (Readable(fds[0]) && !ReadInput(queued) && (fds[0].revents & (POLLHUP | POLLERR)))
            raise(SIGHUP);  // the terminal has gone: end as a hangup would
    }
}

bool TerminalFrontEnd::ReadInput(bool& queued) {
    bool got = false;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(in_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got = true;
        size_t held = decoder_.pending.size();
        for (const InputEvent& event : Decode(decoder_, std::string_view(buffer, n)))
            queued |= Deliver(event);
        // The pause is timed from the bytes of the sequence now unfinished.
        bool heldTaken = held + static_cast<size_t>(n) - decoder_.pending.size() >= held;
        if (!decoder_.pending.empty() && heldTaken) pendingSince_ = Now();
        if (decoder_.pasting) pasteSince_ = Now();
    }
    return got;
}

InputEvent TerminalFrontEnd::InCells(const InputEvent& report) const {
    InputEvent event = report;
    if (!pixelMouse_ || cellWidth_ <= 0 || cellHeight_ <= 0) return event;
    PageSpot spot = SpotAtPixel(std::max(0, report.col - 1), std::max(0, report.row - 1),
                                cellWidth_, cellHeight_);
    event.col = spot.col;
    event.row = spot.row;
    event.lowerHalf = spot.lowerHalf;
    return event;
}

bool TerminalFrontEnd::Deliver(const InputEvent& report) {
    // The page cannot be seen: keys, pastes and the mouse would act on it unseen. Ctrl-Break
    // still stops the program.
    bool acts = report.kind == InputKind::Key || report.kind == InputKind::Mouse ||
                report.kind == InputKind::Wheel || report.kind == InputKind::Pasted;
    if (tooSmall_ && acts) return false;
    machine::Mouse& mouse = machine::m.mouse;
    bool pointer = report.kind == InputKind::Mouse || report.kind == InputKind::Wheel;
    const InputEvent event = pointer ? InCells(report) : report;
    switch (event.kind) {
        case InputKind::Key:
            // A paste's keys wait for its end, to be fitted to the rows there are.
            if (event.pasted) {
                pasted_.push_back(event.keyWord);
                return false;
            }
            keyFlags_ = event.flags;
            machine::m.shiftFlags = decoder_.kittyModifiers | keyFlags_;
            machine::QueueKey(event.keyWord);
            return true;
        case InputKind::Break: machine::QueueBreak(); return true;
        case InputKind::Modifiers:
            machine::m.shiftFlags = decoder_.kittyModifiers | keyFlags_;
            return false;
        case InputKind::Mouse:
            if (!mouseOn_) return PageMouse(event);
            // The host pointer cannot be moved, so the driver's pointer follows its motion.
            if (mouseKnown_) {
                mouse.x += (event.col - mouseCol_) * 8;
                mouse.y += (event.row - mouseRow_) * 8;
            }
            mouseKnown_ = true;
            mouseCol_ = event.col;
            mouseRow_ = event.row;
            if (event.pressed == 0 && OpenEntryAt({event.col, event.row})) return true;
            if (event.pressed >= 0) {
                ++mouse.presses[event.pressed];
                mousePressed_ |= 1 << event.pressed;
            }
            mouse.buttons = event.buttons | mousePressed_;
            return event.pressed >= 0;
        case InputKind::KittyFlags:
            if (!kittyPushed_) {
                kittyPushed_ = true;
                Send("\x1b[>" + std::to_string(kKittyFlags) + "u");
                BuildSequences();
            }
            return false;
        case InputKind::Attributes:
        case InputKind::ColourReply: return false;
        case InputKind::PixelMouse:
            if (event.answer && cellWidth_ > 0 && cellHeight_ > 0 && !pixelMouse_) {
                pixelMouse_ = true;
                Send(kPixelMouseOn);
                BuildSequences();
            }
            return false;
        case InputKind::Wheel:
            if (wheelHook && !mouseOn_) wheelHook(event.wheel);
            return false;
        case InputKind::Pasted: {
            PasteKeys paste = FitPaste(std::move(pasted_), PasteRoomNow());
            pasted_.clear();
            paste.skipped = event.skipped;
            // Its keys are one step of the undo history.
            editor::BeginHistoryStep();
            for (uint16_t word : paste.words) machine::QueueKey(word);
            editor::EndHistoryStep();
            std::string said = PasteNotice(paste);
            if (!said.empty()) notice_ = {machine::m.seconds, said};
            noticeMade_ = !said.empty();
            presentPending_ = true;
            return !paste.words.empty();
        }
    }
    return false;
}

bool TerminalFrontEnd::PageMouse(const InputEvent& event) {
    PointerKeys made =
        pointer_.Report({{event.col, event.row, event.lowerHalf}, event.buttons, event.pressed});
    for (uint16_t key : made.keys) machine::QueueKey(key);
    if (made.taken) machine::m.shiftFlags = 0;
    return made.taken;
}

bool TerminalFrontEnd::OpenEntryAt(const PageSpot& spot) {
    std::vector<uint16_t> keys = PickerClickKeys(pickerDrawn_, spot);
    for (uint16_t key : keys) machine::QueueKey(key);
    return !keys.empty();
}

void TerminalFrontEnd::CopyToClipboard(const std::string& text) {
    if (text.empty()) {
        notice_ = {machine::m.seconds, "clipboard: no marked block (Alt-C marks one)"};
    } else {
        Send("\x1b]52;c;" + Base64(text) + "\a");
        notice_ = {machine::m.seconds, "block copied to the clipboard"};
    }
    noticeMade_ = true;
    presentPending_ = true;
}

void TerminalFrontEnd::HandleSignals() {
    if (session.resumed) {
        session.resumed = 0;
        decoder_.kittyModifiers = 0;
        CheckSize();
        Invalidate();
    }
    if (session.resized) {
        session.resized = 0;
        CheckSize();
        Invalidate();
    }
}

void TerminalFrontEnd::CheckSize() {
    winsize size{};
    if (ioctl(out_, TIOCGWINSZ, &size) != 0) return;
    columns_ = size.ws_col;
    rows_ = size.ws_row;
    cellWidth_ = columns_ > 0 ? size.ws_xpixel / columns_ : 0;
    cellHeight_ = rows_ > 0 ? size.ws_ypixel / rows_ : 0;
    tooSmall_ = columns_ < machine::kColumns || rows_ < machine::kRows;
}

void TerminalFrontEnd::Invalidate() {
    shown_.fill(-1);
    statusShown_.assign(statusShown_.size(), -1);
    positionShown_.clear();
    termRow_ = termCol_ = -1;
    termColours_ = -1;
    cursorShown_ = -2;
    cursorShape_ = -1;
    Send("\x1b[0m\x1b[2J");
    if (tooSmall_) ShowTooSmall();
    presentPending_ = true;
}

void TerminalFrontEnd::ShowTooSmall() {
    std::string size = std::to_string(columns_) + " x " + std::to_string(rows_) + ".";
    const std::string words[] = {"klim",  "needs",   "a",           "terminal", "of",     "at",
                                 "least", "80 x 25", "characters;", "this",     "one",    "is",
                                 size,    "Please",  "make",        "it",       "larger."};
    // Words wrapped to the width there is.
    std::string out = "\x1b[?25l\x1b[0m\x1b[2J\x1b[H", line;
    for (const std::string& word : words) {
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > columns_) {
            out += line + "\r\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    Send(out + line);
}

void TerminalFrontEnd::PresentIfDue() {
    if (Now() >= lastPresent_ + kRefreshSeconds)
        Present();
    else
        presentPending_ = true;
}

void TerminalFrontEnd::Present() {
    presentPending_ = false;
    lastPresent_ = Now();
    lastFrameEmpty_ = true;
    if (tooSmall_) return;
    std::string& out = frame_;
    out.clear();
    int cells = DrawCells(out);
    pickerDrawn_ = ui::CurrentPickerLayout();
    DrawWindowPosition(out);
    DrawCursor(out);
    lastFrameEmpty_ = out.empty();
    if (out.empty()) return;
    // Where the terminal knows synchronized output, a frame of many cells appears at once.
    if (cells > 1 && !kind_.linuxConsole) out = "\x1b[?2026h" + out + "\x1b[?2026l";
    Send(out);
}

void TerminalFrontEnd::DrawWindowPosition(std::string& out) {
    constexpr int kGap = 1;  // a blank column between the page and the position
    std::string position = editor::WindowPosition();
    if (machine::kColumns + kGap + static_cast<int>(position.size()) > columns_) position.clear();
    if (position == positionShown_) return;
    // Written over what was there from its first change on, in the terminal's own colours,
    // then the cursor is lost.
    std::string text = position, was = positionShown_;
    size_t length = std::max(text.size(), was.size());
    text.resize(length, ' ');
    was.resize(length, ' ');
    size_t from = std::mismatch(text.begin(), text.end(), was.begin()).first - text.begin();
    out += "\x1b[1;" + std::to_string(machine::kColumns + kGap + 1 + static_cast<int>(from)) +
           "H\x1b[0m" + text.substr(from);
    termRow_ = termCol_ = -1;
    termColours_ = -1;
    positionShown_ = position;
}

void TerminalFrontEnd::AppendColours(std::string& out, int colours) {
    bool status = colours & kStatusColours;
    bool other = termColours_ < 0 || status != ((termColours_ & kStatusColours) != 0);
    bool fg = other || (colours & 15) != (termColours_ & 15);
    // The page's backgrounds are 0..15 with iCE colours; the status rows' 0..7.
    bool bg = other || ((colours >> 4) & 15) != ((termColours_ >> 4) & 15);
    out += "\x1b[";
    if (fg) out += (status ? statusForeground_ : foreground_)[colours & 15];
    if (fg && bg) out += ';';
    if (bg)
        out += status ? statusBackground_[(colours >> 4) & 7] : background_[(colours >> 4) & 15];
    out += 'm';
    termColours_ = colours;
}

void TerminalFrontEnd::DrawCell(std::string& out, int row, int col, int lastCol, int cell) {
    if (row != termRow_ || col != termCol_) AppendMove(out, row, col);
    int colours = cell >> 8;
    if (colours != termColours_) AppendColours(out, colours);
    out += glyphs_[cell & 0xFF];
    termRow_ = row;
    // At the last column the terminal's cursor stays put (autowrap is off).
    termCol_ = col + 1 < lastCol ? col + 1 : -1;
}

int TerminalFrontEnd::DrawCells(std::string& out) {
    // The displayed page, which may wrap round the end of video memory.
    const machine::Crtc& crtc = machine::m.crtc;
    const uint8_t* video = machine::m.video.data();
    size_t offset = (crtc.startAddress * 2u) % kVideoBytes;
    size_t first = std::min<size_t>(machine::kScreenBytes, kVideoBytes - offset);
    std::memcpy(page_.data(), video + offset, first);
    std::memcpy(page_.data() + first, video, machine::kScreenBytes - first);
    bool blinkVisible = maths::Remainder(Now() - start_, kBlinkPeriod) < kBlinkPeriod / 2;
    pageBlinks_ = false;
    int drawn = 0;
    // Blinking cells show their background in the hidden phase.
    auto coloursOf = [&](uint8_t attr, bool blinks) {
        pageBlinks_ |= blinks && (attr & 0x80) != 0;
        int colours = blinks ? attr & 0x7F : attr;
        if (blinks && (attr & 0x80) && !blinkVisible) colours = (colours & 0x70) | (colours >> 4);
        return colours;
    };
    // The rows below the page first: the page's colours are then the ones left set, and the
    // flashing cursor's next frame changes only what it changes.
    int statusRows = StatusRowsShown();
    if (statusRows > 0) {
        BuildStatusRows(statusRows);
        for (size_t i = 0; i < statusShown_.size(); ++i) {
            int colours = coloursOf(status_[i * 2 + 1], true) | kStatusColours;
            int cell = status_[i * 2] | colours << 8;
            if (statusShown_[i] == cell) continue;
            statusShown_[i] = cell;
            ++drawn;
            DrawCell(out, machine::kRows + static_cast<int>(i) / columns_,
                     static_cast<int>(i) % columns_, columns_, cell);
        }
    }
    // With blink off (iCE colours), bit 7 of the page's cells is the background's brightness.
    for (int i = 0; i < kCells; ++i)
        wanted_[i] = page_[i * 2] | coloursOf(page_[i * 2 + 1], machine::m.blinkEnabled) << 8;
    ScrollToWanted(out);
    for (int i = 0; i < kCells; ++i) {
        int cell = wanted_[i];
        if (shown_[i] == cell) continue;
        shown_[i] = cell;
        ++drawn;
        DrawCell(out, i / machine::kColumns, i % machine::kColumns, machine::kColumns, cell);
    }
    return drawn;
}

namespace {

constexpr int kMostScrolledRows = 3;

// How many of the page's rows the terminal shows already, were its rows moved up by shift
// (down when it is negative).
int RowsInPlace(const int* shown, const int* wanted, int shift) {
    int same = 0;
    for (int row = std::max(0, -shift); row < machine::kRows && row + shift < machine::kRows; ++row)
        same += std::equal(wanted + row * machine::kColumns, wanted + (row + 1) * machine::kColumns,
                           shown + (row + shift) * machine::kColumns);
    return same;
}

}  // namespace

// A page that moved up or down by a few rows (a tall document's window moved) is moved so in
// the terminal, within a scroll region of the page's rows, and only the rows that came in are
// drawn. The rest of the terminal (the rows below the page, the position right of it) stays.
void TerminalFrontEnd::ScrollToWanted(std::string& out) {
    int best = 0, bestRows = RowsInPlace(shown_.data(), wanted_.data(), 0);
    for (int shift = -kMostScrolledRows; shift <= kMostScrolledRows; ++shift) {
        if (shift == 0) continue;
        int rows = RowsInPlace(shown_.data(), wanted_.data(), shift);
        // Worth it where it spares more than a row's drawing.
        if (rows > bestRows + 1) best = shift, bestRows = rows;
    }
    if (best == 0) return;
    int rows = std::abs(best);
    out += "\x1b[1;" + std::to_string(machine::kRows) + "r";
    if (best > 0) {
        out += "\x1b[" + std::to_string(machine::kRows) + "H" + std::string(rows, '\n');
    } else {
        out += "\x1b[H";
        for (int i = 0; i < rows; ++i) out += "\x1bM";
    }
    out += "\x1b[r";
    termRow_ = termCol_ = -1;
    int* page = shown_.data();
    constexpr int kPageCells = machine::kColumns * machine::kRows;
    int moved = (machine::kRows - rows) * machine::kColumns;
    if (best > 0) {
        std::copy(page + rows * machine::kColumns, page + kPageCells, page);
        std::fill(page + moved, page + kPageCells, -1);
    } else {
        std::copy_backward(page, page + moved, page + kPageCells);
        std::fill(page, page + rows * machine::kColumns, -1);
    }
    // The position right of the page moved with the rows: scrolled off the top, or down onto a
    // row of its own, where it is wiped.
    if (positionShown_.empty()) return;
    if (best < 0) {
        out += "\x1b[" + std::to_string(1 + rows) + ";" + std::to_string(machine::kColumns + 1) +
               "H\x1b[0m\x1b[K";
        termColours_ = -1;
    }
    positionShown_.clear();
}

int TerminalFrontEnd::StatusRowsShown() const {
    if (tooSmall_) return 0;
    return std::clamp(rows_ - machine::kRows, 0, kStatusRows);
}

void TerminalFrontEnd::BuildStatusRows(int rows) {
    editor::StatusView view = editor::ReadStatus();
    double now = machine::m.seconds;
    TakeLoadNotice(loadNoticeSeen_, now, notice_);
    status_ = StatusLine(view, now, notice_, columns_);
    if (rows > 1) {
        StatusCells hints = HintsLine(view, columns_);
        status_.insert(status_.end(), hints.begin(), hints.end());
    }
    statusShown_.resize(status_.size() / 2, -1);
    statusChangesAt_ = StatusLineChangesAt(view, now, notice_);
}

bool TerminalFrontEnd::FrameMayChange() const { return pageBlinks_ || statusChangesAt_ >= 0; }

void TerminalFrontEnd::DrawCursor(std::string& out) {
    const machine::Crtc& crtc = machine::m.crtc;
    int index = crtc.cursorAddress - crtc.startAddress;
    bool visible = !(crtc.cursorStart & kHiddenCursor) && index >= 0 && index < kCells;
    if (!visible) {
        if (cursorShown_ != -1) out += "\x1b[?25l";
        cursorShown_ = -1;
        return;
    }
    int start = crtc.cursorStart & 0x1F, end = crtc.cursorEnd & 0x1F;
    int lines = end >= start ? end - start + 1 : 8;  // a cursor that wraps round fills the cell
    int shape = 0;
    while (lines < kCursorLooks[shape].fromLines) ++shape;
    if (shape != cursorShape_) {
        const CursorLook& look = kCursorLooks[shape];
        out += kind_.linuxConsole ? look.linuxSize : look.style;
        cursorShape_ = shape;
    }
    int row = index / machine::kColumns, col = index % machine::kColumns;
    if (row != termRow_ || col != termCol_) AppendMove(out, row, col);
    termRow_ = row;
    termCol_ = col;
    if (cursorShown_ < 0) out += "\x1b[?25h";
    cursorShown_ = index;
}

void TerminalFrontEnd::ToneOn(int) {
    if (toneOn_) return;
    toneOn_ = true;
    toneRang_ = false;
    toneHeld_ = 0;
}

void TerminalFrontEnd::ToneOff() { toneOn_ = false; }

void TerminalFrontEnd::HoldTone(double seconds) {
    if (!toneOn_) return;
    toneHeld_ += seconds;
    if (!toneRang_ && toneHeld_ >= kLongTone) {
        Bell();
        toneRang_ = true;
    }
}

void TerminalFrontEnd::Bell() { Send("\a"); }

void TerminalFrontEnd::MouseReports(bool on) {
    if (on == mouseOn_) return;
    mouseOn_ = on;
    mouseKnown_ = false;
    Send(on ? std::string(kPickerMouseOn) : std::string(kPickerMouseOff) + kPageMouseOn);
    BuildSequences();
}

void TerminalFrontEnd::Send(const std::string& bytes) {
    if (session.active) WriteAll(out_, bytes.data(), bytes.size());
}

}  // namespace frontend
