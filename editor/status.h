// What a front end may show about the editor beside the page: the mode, the current colour, the
// cell under the cursor, the file and whether the page changed since it was saved or loaded, and
// the outcome of the last save. Front ends read it through ReadStatus and never write it; the
// editor notes the events that change it.
#pragma once

#include <cstdint>
#include <string>

namespace editor {

enum class Mode { Normal, Tiny, LineDrawing, LargeText, Gradient, FlashPlane, Marking };

struct SaveOutcome {
    double at = -1;  // machine seconds of the save, -1 when none yet
    bool ok = false;
    std::string name;    // the file's name as written
    std::string format;  // the format's extension
    long bytes = 0;
};

struct StatusView {
    Mode mode = Mode::Normal;
    int recording = 0;  // the macro slot being recorded, 0 when none
    uint8_t colour = 0x0F;
    int col = 1, row = 1;            // row is a pixel row in tiny block mode
    int cellRow = 1;                 // the row of the cell under the cursor
    bool upperHalf = true;           // tiny block mode: the cursor's pixel is the cell's upper half
    uint8_t ch = 0x20, attr = 0x07;  // the cell under the cursor as the page holds it
    int windowTop = 0;     // first document row in the window; 0 while documents are one page
    int documentRows = 0;  // and the document's rows then
    int stepsBack = 0, stepsForward = 0;  // what Ctrl-Z and Ctrl-Y can take back and bring again
    std::string fileName;
    bool modified = false;
    // The editor waits for a command key with its cursor on the page: no dialog is open.
    bool waitingForCommand = false;
    // The editing loop itself waits for its next command: no tool or dialog runs.
    bool editingLoop = false;
    std::string dialog;  // the dialog open over the page ("save: file name"), "" when none
    SaveOutcome save;
};

// A read-only snapshot for a front end.
StatusView ReadStatus();
// The name the status line and --state give the mode.
const char* ModeName(Mode mode);
// The mode as --state gives it: "recording" while a macro records, else the mode's name.
const char* StateModeName(const StatusView& view);

// Notes from the editor.
// A command key is about to be read with the page at rest: the modified mark is brought up to
// date (a page just saved or loaded becomes the one compared with).
void NoteAtRest();
void NoteCommandKeyRead();
// The editing loop is about to read its next command key, or has read it.
void NoteEditingLoopReads(bool reads);
void NotePageLoaded();
// The page shows other rows of the document: that alone changes nothing.
void NoteWindowMoved();
void NoteSaveFormat(char letter);
void NoteSaved(const std::string& path, long bytes);
void NoteSaveFailed(const std::string& path);

}  // namespace editor
