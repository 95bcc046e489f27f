/*
 * Keeps the record behind what a front end shows of the editor and builds a StatusView from it on
 * request. The Note functions write the record as things happen; ReadStatus joins it with the
 * editor, canvas, macro and machine state. The modified mark comes from comparing pages: a load or
 * save only asks for a new reference page, and the next NoteAtRest takes it and compares. Between
 * two such calls the mark keeps its last value.
 */
#include "editor/status.h"

#include "editor/canvas.h"
#include "editor/formats.h"
#include "editor/history.h"
#include "editor/keys.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "ui/dialog.h"

namespace editor {

namespace {

struct StatusRecord {
    PageCopy compared{};  // the page as last saved or loaded
    bool compare = false;
    bool takeNextPage = true;  // the next page at rest becomes the compared one (start-up too)
    bool modified = false;
    bool waitingForCommand = false;
    bool editingLoop = false;
    // NoteSaved and NoteSaveFailed are given no format, so NoteSaveFormat has to leave the letter
    // here before either is called.
    char saveLetter = 0;
    SaveOutcome save;
};
StatusRecord record;

// The format's extension, its short name.
const char* FormatNameOf(char letter) {
    const OutputFormat* format = FindOutputFormat(letter);
    return format ? format->extension : "?";
}

// The working screen as the user sees it: without the cursor's borrowed cell, and without the
// overlays the editing loop shows while it waits (they sit over the copy it keeps).
PageCopy PageAtRest() {
    PageCopy page;
    bool overlay = state.quickLineSet != 0 || state.gradientMode != 0;
    if (overlay) return screenCopy;
    CopyScreenTo(page);
    const machine::BorrowedCell& cell = machine::m.borrowed;
    // A cell is two bytes, character then attribute, and both must lie inside the page: the last
    // offset accepted is kScreenBytes - 2.
    if (cell.active && cell.offset >= 0 && cell.offset + 1 < kScreenBytes) {
        page[cell.offset] = cell.ch;
        page[cell.offset + 1] = cell.attr;
    }
    return page;
}

Mode CurrentMode() {
    // Several of these can be on at once and the first match wins, so marking a block in tiny mode
    // shows as marking.
    if (state.indicators.blockMarking) return Mode::Marking;
    if (state.tiny) return Mode::Tiny;
    if (state.indicators.lineDrawing) return Mode::LineDrawing;
    if (!state.font.empty()) return Mode::LargeText;
    if (state.gradientMode != 0) return Mode::Gradient;
    if (state.flashState != 0) return Mode::FlashPlane;
    return Mode::Normal;
}

}  // namespace

const char* ModeName(Mode mode) {
    switch (mode) {
        case Mode::Normal: return "normal";
        case Mode::Tiny: return "tiny block";
        case Mode::LineDrawing: return "line drawing";
        case Mode::LargeText: return "large text";
        case Mode::Gradient: return "gradient";
        case Mode::FlashPlane: return "flash plane";
        case Mode::Marking: return "marking";
    }
    return "normal";
}

const char* StateModeName(const StatusView& view) {
    return view.recording != 0 ? "recording" : ModeName(view.mode);
}

StatusView ReadStatus() {
    StatusView view;
    view.mode = CurrentMode();
    view.recording = macros.recordSlot;
    view.colour = state.colour;
    view.col = state.col;
    view.row = state.row;
    // Two pixel rows share a cell: rows 5 and 6 both give cell row 3, with 5 as its upper half and
    // 6 as its lower.
    view.cellRow = state.tiny ? (state.row + 1) / 2 : state.row;
    view.upperHalf = !state.tiny || state.row % 2 == 1;
    // Guards the page index below; a cursor outside the page leaves the view's default blank cell.
    if (view.col >= 1 && view.col <= kColumns && view.cellRow >= 1 && view.cellRow <= kRows) {
        PageCopy page = PageAtRest();
        int offset = CellOffset(view.col, view.cellRow);
        view.ch = page[offset];
        view.attr = page[offset + 1];
    }
    if (TallDocument()) {
        view.windowTop = canvas.top;
        view.documentRows = canvas.document.height;
    }
    view.stepsBack = static_cast<int>(StepsBack());
    view.stepsForward = static_cast<int>(StepsForward());
    view.fileName = state.fileName;
    view.modified = record.modified;
    view.waitingForCommand = record.waitingForCommand;
    // The loop's own flag is not enough: it counts only while a command key is awaited.
    view.editingLoop = record.editingLoop && record.waitingForCommand;
    view.dialog = ui::DialogShown();
    view.save = record.save;
    return view;
}

void NoteAtRest() {
    PageCopy page = PageAtRest();
    // The reference is replaced before the comparison, so the first rest after a load or save
    // comes out unmodified.
    if (record.takeNextPage) {
        record.compared = page;
        record.takeNextPage = false;
    }
    record.modified = page != record.compared;
    record.waitingForCommand = true;
}

void NoteCommandKeyRead() { record.waitingForCommand = false; }

void NoteEditingLoopReads(bool reads) { record.editingLoop = reads; }

void NotePageLoaded() { record.takeNextPage = true; }

void NoteWindowMoved() {
    // An unchanged page takes the newly shown rows as its reference. With changes pending the old
    // reference stays, as a new one would clear the mark.
    if (!record.modified) record.takeNextPage = true;
}

void NoteSaveFormat(char letter) { record.saveLetter = letter; }

void NoteSaved(const std::string& path, long bytes) {
    record.takeNextPage = true;
    record.save = {machine::m.seconds, true, dos::LastComponent(path),
                   FormatNameOf(record.saveLetter), bytes};
}

void NoteSaveFailed(const std::string& path) {
    // Unlike NoteSaved, this asks for no new reference page, so a failed save does not clear the
    // modified mark.
    record.save = {machine::m.seconds, false, dos::LastComponent(path),
                   FormatNameOf(record.saveLetter), 0};
}

}  // namespace editor
