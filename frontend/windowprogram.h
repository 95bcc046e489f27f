// The window front end lives in a program of its own, klim-window, so that only the window pays
// for loading SDL and its libraries: klim hands over to it when the editor is to open in a window.
#pragma once

namespace frontend {

// True when a window can be shown here (DISPLAY or WAYLAND_DISPLAY is set).
bool DisplayPresent();

// Replaces this process with klim-window from this program's own folder, given the same
// arguments. Returns only when it cannot start, having said why.
void StartWindowProgram(char** argv);

}  // namespace frontend
