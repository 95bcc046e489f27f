/*
 * Holds the one session object and the references by which the lower layers reach its parts. A
 * reset assigns new values into the same object, so those references stay bound through every
 * reset.
 */
#include "commands/session.h"

#include "ui/prompt.h"
#include "ui/screen.h"

namespace commands {

Session session;

void ResetSession() {
    blocks::ResetBlockBuffers();
    // Assigned in place, never replaced by another object: editor::state, blocks::buffers and the
    // other references below point into this one.
    session = Session{};
}

void StartFreshEditor(machine::FrontEnd& frontEnd) {
    machine::Reset();
    machine::m.frontEnd = &frontEnd;
    ui::InitScreenServices();
    ui::InitPrompt();
    ui::SetVideoMode3();
    ResetSession();
    // Comes after ResetSession, which would otherwise put the editor state back to its defaults
    // over this colour.
    editor::SetColour(0x0F);
}

}  // namespace commands

// The names the layers below know the session's parts by.
namespace editor {
EditorState& state = commands::session.editor;
Canvas& canvas = commands::session.canvas;
PageCopy& undoCopy = commands::session.undoCopy;
int& undoTop = commands::session.undoTop;
History& history = commands::session.history;
PageCopy& screenCopy = commands::session.screenCopy;
PageCopy& planeStore = commands::session.planeStore;
MacroState& macros = commands::session.macros;
}  // namespace editor

namespace blocks {
std::array<BlockBuffer, kBufferCount>& buffers = commands::session.buffers;
int& lastFilledBuffer = commands::session.lastFilledBuffer;
}  // namespace blocks

namespace draw {
Pattern& pattern = commands::session.pattern;
FontSet& loadedFont = commands::session.loadedFont;
}  // namespace draw

namespace output {
OutputArea& area = commands::session.area;
QuickSave& quickSave = commands::session.quickSave;
}  // namespace output
