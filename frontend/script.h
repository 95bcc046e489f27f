// The script front end: keys from a file, a virtual clock, and dumps of what the page shows.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "frontend/pointer.h"
#include "platform/machine.h"

namespace frontend {

enum class EventKind { Key, Break, Chord, Wait, Mouse, Heap, Pointer, Paste };

// One report of the pointer over the page as a script gives it: a cell (in tiny block mode ROW
// is a pixel row), the buttons held after it and the button it pressed (-1 none).
struct ScriptPointer {
    int col = 0, row = 0;
    int buttons = 0, pressed = -1;
};

struct ScriptEvent {
    EventKind kind = EventKind::Key;
    uint16_t keyWord = 0;
    bool shift = false;  // Shift+: left Shift held while this key is queued
    bool ahead = false;  // ahead: queued together with the key before it
    uint8_t chordFlags = 0;
    double seconds = 0;  // wait
    int mouseDx = 0, mouseDy = 0, mouseButton = -1;
    size_t heapBytes = 0;
    std::string text{};  // paste: its text, typed where the cursor is when it arrives
    // A click (from and to the same cell) or a drag of a button (0 left, 1 right).
    struct Stroke {
        int button = 0;
        int fromCol = 0, fromRow = 0, toCol = 0, toRow = 0;
    } stroke{};
};

// Parses a script; on an unknown token sets error and returns nothing.
std::optional<std::vector<ScriptEvent>> ParseScript(const std::string& text, std::string& error);

// The key word a character typed on a US keyboard gives (scan code of its key, 0 where none).
uint16_t CharKeyWord(uint8_t ch);

struct DumpRequest {
    std::string binary, text, state;
    std::string document;  // every row of the document, as the native image's cells
    std::string status;    // the status rows below the page, as cells
};

// The page as --dump-text writes it.
std::string DumpText(const uint8_t* page);
// The editor state as --state writes it.
std::string StateJson();
// The working screen with the borrowed cursor cell put back.
std::vector<uint8_t> WorkingScreenAsShown();
// Writes the requested dump files; false with a message when one cannot be written.
bool WriteDumps(const DumpRequest& dumps);

class ScriptFrontEnd : public machine::FrontEnd {
public:
    ScriptFrontEnd(std::vector<ScriptEvent> events, DumpRequest dumps);
    void LookAtEmptyQueue() override;
    void Wait(double seconds) override;
    std::time_t StartTime() override;
    void EditorFinished() override;
    void MouseReports(bool on) override;

private:
    void QueueEvent(const ScriptEvent& event);
    // One report of a click or drag, as a terminal's mouse report or the window's gives it;
    // false when the window onto a tall document moves first, the report to come again.
    bool DeliverPointer(const ScriptPointer& report);
    void ApplyHeapLimits();
    void Finish();

    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    DumpRequest dumps_;
    bool shiftHeld_ = false;
    bool mouseMoved_ = false;
    int mouseBackX_ = 0, mouseBackY_ = 0;  // where a moved pointer goes back to
    bool written_ = false;
    std::vector<ScriptPointer> reports_;  // of the click or drag under way, one per look
    size_t nextReport_ = 0;
    PagePointer pointer_;
    bool pickerMouse_ = false;  // the file picker has the mouse
    bool pickerPointerKnown_ = false;
    int pickerCol_ = 0, pickerRow_ = 0;
};

}  // namespace frontend
