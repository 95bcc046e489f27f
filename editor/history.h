// The undo history beside F6's single undo copy: Ctrl-Z steps back, Ctrl-Y forward. A step is what
// one pass of an editing loop changed (one command key, however many keys its tool read), or
// what a paste or a mouse stroke changed as a whole. Each step keeps only the document rows it
// changed - the other side of them: before while it can be undone, after once it was - with the
// cursor and the window on both sides; a step that replaced or resized the document keeps the
// whole document. The history is linear (a new step drops those ahead) and bounded in memory
// (the oldest go first).
#pragma once

#include <cstddef>

namespace editor {

// The editing loops call these around each pass, after its key was read.
void BeginHistoryPass();
void EndHistoryPass();

// A front end makes what follows one step (a paste, a stroke of the mouse); the step ends with
// the last key queued before EndHistoryStep has been used.
void BeginHistoryStep();
void EndHistoryStep();

// Ctrl-Z and Ctrl-Y; nothing when there is no step that way.
void UndoStep();
void RedoStep();

size_t StepsBack();
size_t StepsForward();

// The canvas tells the pass what it is about to change beyond the page.
void NoteWindowLeaving();
void NoteDocumentReplacing();

}  // namespace editor
