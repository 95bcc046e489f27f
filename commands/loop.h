// The key tables and their dispatch: one pass of the editing loop per key, in normal (cell)
// mode and in tiny block mode, each key running an editing rule, an editor service or a tool.
#pragma once

#include <cstdint>
#include <span>

#include "editor/keys.h"

namespace editor {

// Runs what the key does in the mode by the command table, Shift-F1..F10 playing their macros;
// false when the key does nothing.
bool RunCommand(Key key, bool tiny);
// Plays macro 1..10 for Shift-F1..F10, first switching to the mode it was recorded in.
void PlayMacroKey(uint8_t scanCode);
// F8: stops the recording, or starts one marked with the mode it is made in.
void ToggleRecording();

// Keys that take no undo snapshot.
bool SkipsUndoSnapshot(Key key);

void EditStep();
void TinyEditStep();

// A gradient palette in use takes the current colour as its base.
void SetGradientFromColour();
// Alt-U, Alt-I and Alt-K: the commands that look at the cell under the cursor first.
void UseColourBelowCursor();
void ShadeBorderKey();
void ToggleBorderFormatKey();

}  // namespace editor

namespace commands {

// Gives the main sequence (editor/startup.h) the steps that live above the editor: the
// editing loop's passes, the command-line load and save, and the tools' reset.
void InstallMainSteps();

}  // namespace commands
