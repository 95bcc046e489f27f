// Marking a rectangle of cells (or of pixels in tiny block mode) with a shimmering outline,
// starting from the size of the last marked rectangle, and the outline and blank fill that go
// with it.
#pragma once

#include <cstdint>

#include "editor/rectangle.h"

namespace blocks {

constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;

// Shimmers the outline of the rectangle's cells through the background colours until a key is
// waiting or a macro key is pending; the key is not read. Only cells on the screen are touched,
// and the caller puts the screen back.
void ShowRectangleOutline(const editor::Rect& r);

// Lets the user stretch the rectangle, whose second corner first grows by the last marked size,
// until Enter or Esc, which it returns. Either way the size is remembered and the cursor ends at
// the top-left corner; the working screen is left as it was.
uint8_t MarkRectangle(editor::Rect& r);

// The same on the pixel grid from the tiny block cursor, with the height in pixel rows. The
// caller has saved the working screen to the screen copy, which is put back after each key; the
// cursor does not move.
uint8_t MarkPixelRectangle(editor::Rect& r);

// Every cell of the rectangle becomes a blank in attr; nothing happens for an empty one.
void FillRectangleWithBlanks(const editor::Rect& r, uint8_t attr);

}  // namespace blocks
