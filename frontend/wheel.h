// The mouse wheel, in every front end that has one: it moves the window onto a tall document as
// Ctrl-Up and Ctrl-Down do. It comes as those keys, so that only the editing loops take it.
#pragma once

namespace frontend {

constexpr int kWheelRows = 3;  // rows one notch of the wheel moves the window

// Queues a window move of rows rows, down (up when negative).
void TurnWheel(int rows);

}  // namespace frontend
