// The DOS shell on F5 and the screen grab that runs on the timer while the child program runs.
#pragma once

#include <cstdint>

#include "editor/screen.h"

namespace editor {

// Where a grab goes: the screen copy while the shell runs.
extern PageCopy* grabTarget;

// On each timer tick: Ctrl, Alt and a Shift key held copy video page 0 (page 1 with the right
// Shift key) into the grab target, once per press of the chord.
void GrabHook();

}  // namespace editor
