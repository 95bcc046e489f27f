// Boxes (Alt-B): a rectangle filled with one character in the current colour, stretched from
// the cursor with a live preview.
#pragma once

#include <cstdint>

namespace draw {

// The fill character that a digit of the fill prompt stands for; 0 for "Other" and non-choices.
uint8_t BoxFillChar(uint8_t digit);

}  // namespace draw

// The entry procedures the key tables call.
namespace editor {

void DrawBox();

}  // namespace editor
