// One run of the editor: everything it keeps from the first key to the last, in one object, and
// the one reset that makes it as a new process has it. The tools below reach their parts under
// their own names (editor::state, editor::canvas, blocks::buffers, ...), which refer into it.
// The emulated PC (machine::m) is not part of it: it is the hardware the session runs on.
#pragma once

#include <array>
#include <cstdint>

#include "blocks/buffers.h"
#include "draw/largetext.h"
#include "draw/patterns.h"
#include "editor/canvas.h"
#include "editor/history_store.h"
#include "editor/keys.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "output/save.h"
#include "platform/machine.h"

namespace commands {

struct Session {
    editor::EditorState editor;
    editor::Canvas canvas;  // the document and the window onto it
    // What F6 exchanges the page with, and the window's top when it was taken.
    editor::PageCopy undoCopy{};
    int undoTop = 1;
    editor::History history;        // Ctrl-Z and Ctrl-Y
    editor::PageCopy screenCopy{};  // the page under a preview or pop-up
    editor::PageCopy planeStore{};  // the other plane of flash mode
    std::array<blocks::BlockBuffer, blocks::kBufferCount> buffers;
    int lastFilledBuffer = 0;
    editor::MacroState macros;
    draw::Pattern pattern;        // the loaded fill pattern
    draw::FontSet loadedFont;     // the loaded large-text font set
    output::OutputArea area;      // the last output area chosen
    output::QuickSave quickSave;  // what F12 saves again
};

extern Session session;

// A fresh session, the block buffers' memory given back to the machine's heap first.
void ResetSession();

// The editor as a new process has it before start-up reads its files, on the given front end:
// where the in-process tests and benchmarks of editing begin.
void StartFreshEditor(machine::FrontEnd& frontEnd);

}  // namespace commands
