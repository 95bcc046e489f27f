// The terminal front end: the displayed page drawn in a terminal's alternate screen, keys decoded
// from what the terminal sends, and the terminal put back as it was on every way out.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

#include "frontend/keydecode.h"
#include "platform/machine.h"

namespace frontend {

enum class ColourMode { TrueColour, Sixteen, LinuxConsole };

// What the environment tells of the terminal.
struct TerminalKind {
    ColourMode colours = ColourMode::Sixteen;
    bool linuxConsole = false;
    ShiftedFunctionKeys shiftedFunctionKeys = ShiftedFunctionKeys::FromF13;
};
TerminalKind KindFromEnvironment(const char* term, const char* colorterm);

class TerminalFrontEnd : public machine::FrontEnd {
public:
    // Takes over the terminal on these descriptors; the destructor puts it back.
    TerminalFrontEnd(int in, int out);
    ~TerminalFrontEnd() override;
    TerminalFrontEnd(const TerminalFrontEnd&) = delete;
    TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

    void LookAtEmptyQueue() override;
    void Wait(double seconds) override;
    std::time_t StartTime() override;
    void ToneOn(int hz) override;
    void ToneOff() override;
    void Bell() override;
    void MouseReports(bool on) override;

private:
    double Now() const;
    void SyncClock();
    // Reads and queues what the terminal has sent, waiting for it until the deadline at most;
    // true when something reached the key queue.
    bool TakeInput(double deadline);
    // Reads what is there, setting queued when a key reached the queue; false when nothing was.
    bool ReadInput(bool& queued);
    // Hands one event to the machine; true when it reached the key queue.
    bool Deliver(const InputEvent& event);
    // The bytes that take the terminal over and put it back, kept where the signal handlers
    // find them.
    void BuildSequences();
    void HandleSignals();
    void CheckSize();
    void PresentIfDue();
    void Present();
    // Appends the cells that changed since the last frame; gives their number.
    int DrawCells(std::string& out);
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
    double lastPresent_ = -1;
    bool presentPending_ = false;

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
    std::array<uint8_t, machine::kScreenBytes> page_{};  // the displayed page being drawn
    std::array<std::string, 16> foreground_;             // SGR parameters of the VGA colours
    std::array<std::string, 8> background_;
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
