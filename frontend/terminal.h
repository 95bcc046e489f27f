// The terminal front end: the displayed page drawn in a terminal's alternate screen, keys decoded
// from what the terminal sends, and the terminal put back as it was on every way out.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "frontend/keydecode.h"
#include "frontend/pointer.h"
#include "frontend/statusline.h"
#include "platform/machine.h"

namespace frontend {

enum class ColourMode { TrueColour, Sixteen, LinuxConsole, Palette256 };

// What the environment tells of the terminal.
struct TerminalKind {
    ColourMode colours = ColourMode::Sixteen;
    bool linuxConsole = false;
    ShiftedFunctionKeys shiftedFunctionKeys = ShiftedFunctionKeys::FromF13;
};
TerminalKind KindFromEnvironment(const char* term, const char* colorterm);

// What is known of the terminal's colours, from every source there is.
struct ColourFacts {
    ColourMode named = ColourMode::Sixteen;  // by COLORTERM and TERM (KindFromEnvironment)
    bool knownTrueColour = false;  // a terminal known to have 24-bit colour (KnownTrueColour)
    bool terminfoRgb = false;      // terminfo's RGB or Tc flag
    int terminfoColours = 0;       // terminfo's colors
    bool queryAnswered = false;    // the terminal repeated a 24-bit colour asked back (DECRQSS)
};
ColourMode ChooseColours(const ColourFacts& facts);

// The terminal's own variables that tell a terminal with 24-bit colour: VTE_VERSION (0.36 on),
// KONSOLE_VERSION, XTERM_VERSION (patch 282 on), TERM_PROGRAM WezTerm, and TERM of kitty, foot,
// Alacritty and WezTerm. Inside tmux or screen the outer terminal's variables say nothing.
struct TerminalVariables {
    const char* term = nullptr;
    const char* vteVersion = nullptr;
    const char* konsoleVersion = nullptr;
    const char* xtermVersion = nullptr;
    const char* termProgram = nullptr;
    const char* tmux = nullptr;
};
bool KnownTrueColour(const TerminalVariables& vars);

// The 256-colour palette entry nearest to this colour, outside the first 16 (those are the
// terminal's own, which are what goes wrong).
int Nearest256(uint32_t rgb);

// The wheel turned in the page (rows: -1 up, 1 down); a tall document moves its window.
using WheelHook = void (*)(int rows);
extern WheelHook wheelHook;

class TerminalFrontEnd : public machine::FrontEnd {
public:
    // Takes over the terminal on these descriptors; the destructor puts it back.
    TerminalFrontEnd(int in, int out);
    ~TerminalFrontEnd() override;
    TerminalFrontEnd(const TerminalFrontEnd&) = delete;
    TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

    void LookAtEmptyQueue() override;
    // Sleeps until input, a timer deadline or a notice's end when the last frame changed
    // nothing and nothing blinks; otherwise looks as LookAtEmptyQueue does.
    void WaitForKey() override;
    void Wait(double seconds) override;
    std::time_t StartTime() override;
    void ToneOn(int hz) override;
    void ToneOff() override;
    void Bell() override;
    void MouseReports(bool on) override;
    // Alt-Y: through the terminal (OSC 52), with a notice on the status line.
    void CopyToClipboard(const std::string& text) override;

    ColourMode Colours() const { return kind_.colours; }

private:
    double Now() const;
    void SyncClock();
    // The held modifiers and buttons let go, as each look at the empty queue does first.
    void StartLook();
    // Reads and queues what the terminal has sent, waiting for it until the deadline at most;
    // true when something reached the key queue.
    bool TakeInput(double deadline);
    // Reads what is there, setting queued when a key reached the queue; false when nothing was.
    bool ReadInput(bool& queued);
    // Hands one event to the machine; true when it reached the key queue.
    bool Deliver(const InputEvent& report);
    // A mouse report in cells, and the half of the cell, where the terminal reports pixels.
    InputEvent InCells(const InputEvent& report) const;
    // A mouse report while the file picker is not running, for the page pointer; true when the
    // page took it.
    bool PageMouse(const InputEvent& event);
    // A click in the file picker: the entry drawn under the pointer opens; false where there is
    // none.
    bool OpenEntryAt(const PageSpot& spot);
    // Asks whether 24-bit colour works and waits 100 ms at most for the answer.
    bool AskForTrueColour();
    // The bytes that take the terminal over and put it back, kept where the signal handlers
    // find them.
    void BuildSequences();
    void HandleSignals();
    void CheckSize();
    void PresentIfDue();
    void Present();
    // Appends the cells that changed since the last frame; gives their number.
    int DrawCells(std::string& out);
    void ScrollToWanted(std::string& out);
    // The status line and key hints below the page, where the terminal has the rows.
    int StatusRowsShown() const;
    // The status rows as wide as the terminal into status_.
    void BuildStatusRows(int rows);
    // One cell at a row and column of the terminal whose last column is lastCol.
    void DrawCell(std::string& out, int row, int col, int lastCol, int cell);
    // The page and the rows below it may change by themselves (blinking, a notice running out).
    bool FrameMayChange() const;
    // Appends the SGR sequence that sets these colours, only the parts that change.
    void AppendColours(std::string& out, int colours);
    void DrawCursor(std::string& out);
    // Where the window onto a tall document stands, right of the page when the terminal is
    // wide enough.
    void DrawWindowPosition(std::string& out);
    void ShowTooSmall();
    void Invalidate();
    // The speaker sounds on for this long more: a tone held 50 ms rings the bell, once. Its
    // length is what the program asked for, so that a busy machine does not make clicks ring.
    void HoldTone(double seconds);
    void Send(const std::string& bytes);

    int in_, out_;
    TerminalKind kind_;
    KeyDecoder decoder_;
    double start_ = 0;
    std::time_t wallStart_ = 0;
    double pendingSince_ = 0;  // when the decoder began holding an unfinished sequence
    double pasteSince_ = 0;    // when the last bytes of a paste not yet ended came
    double lastPresent_ = -1;
    bool presentPending_ = false;
    bool lastFrameEmpty_ = false;  // the last frame had nothing to draw

    uint8_t keyFlags_ = 0;  // shift flags held with the last key delivered
    bool mouseOn_ = false;
    bool mouseKnown_ = false;
    int mousePressed_ = 0;  // buttons pressed since the program last found the queue empty
    int mouseCol_ = 0, mouseRow_ = 0;
    bool kittyPushed_ = false;

    bool tooSmall_ = false;
    int columns_ = 0, rows_ = 0;
    bool askedSize_ = false;  // asked to grow to 80 x 25, and to shrink back on exit
    int askedRows_ = 0, askedColumns_ = 0;

    // What the terminal shows: per cell the character and colours (-1 unknown), the position
    // the terminal's cursor is at, the colours set, and the hardware cursor drawn.
    std::array<int, machine::kColumns * machine::kRows> shown_{};
    std::array<int, machine::kColumns * machine::kRows> wanted_{};  // what this frame shows there
    // The displayed page being drawn.
    std::array<uint8_t, machine::kScreenBytes> page_{};
    // The status rows, as wide as the terminal, and what of them the terminal shows.
    std::vector<uint8_t> status_;
    std::vector<int> statusShown_;
    Notice notice_;
    std::vector<uint16_t> pasted_;  // the keys of a paste not yet ended
    bool noticeMade_ = false;
    std::string loadNoticeSeen_;  // the editor's notice of the last load, once shown
    bool pageBlinks_ = false;     // the last frame had blinking cells
    double statusChangesAt_ = -1;
    PagePointer pointer_;
    ui::PickerLayout pickerDrawn_;        // the file picker's entries as the last frame drew them
    bool pixelMouse_ = false;             // mouse reports come in pixels
    int cellWidth_ = 0, cellHeight_ = 0;  // a cell in pixels, 0 unknown
    std::array<std::string, 16> foreground_;  // SGR parameters of the VGA colours
    std::array<std::string, 16> background_;
    std::array<std::string, 16> statusForeground_;  // the same for the rows below the page
    std::array<std::string, 8> statusBackground_;
    std::array<std::string, 256> glyphs_;  // code page 437 as UTF-8
    std::string frame_;
    int termRow_ = -1, termCol_ = -1;
    int termColours_ = -1;
    std::string positionShown_;  // the window's position as drawn right of the page
    int cursorShown_ = -1;       // cell index, -1 hidden
    int cursorShape_ = -1;

    bool toneOn_ = false, toneRang_ = false;
    double toneHeld_ = 0;
};

}  // namespace frontend
