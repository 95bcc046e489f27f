// Stretching a rectangle of cells from one of its corners: Tab switches the active corner, the
// arrow keys move it by one, Home, End, PgUp and PgDn move it to a screen edge or onto the other
// corner's column or row. Boxes, frames and markings all stretch this way.
#pragma once

#include <cstdint>

#include "editor/screen.h"

namespace editor {

struct Rect {
    int x1, y1, x2, y2;  // inclusive, x1 <= x2 and y1 <= y2
};

enum class Corner { First, Second };

inline Corner OtherCorner(Corner c) { return c == Corner::First ? Corner::Second : Corner::First; }

// How far a rectangle may shrink (the least x2 - x1 and y2 - y1) and its last row (25, or 50 for
// pixel rows).
struct StretchLimits {
    int minWidth = 0;
    int minHeight = 0;
    int lastRow = kRows;
};

// Moves the active corner by one extended key; keys other than the arrows, Home, End, PgUp and
// PgDn change nothing.
void MoveCorner(Rect& r, Corner active, uint8_t scanCode, const StretchLimits& limits = {});

}  // namespace editor
