// The colour picker, the ASCII chart and the flash mode. The entry procedures PickColour,
// ShowAsciiChart and ToggleFlashMode are declared with the other services in editor/tools.h;
// this header gives the pieces the tests look at.
#pragma once

#include <cstdint>

#include "editor/screen.h"

namespace editor {

struct Cell {
    uint8_t ch = 0;
    uint8_t attr = 0;
    bool operator==(const Cell&) const = default;
};

// The attribute as the picker shows it in the current video mode (monochrome modes 0, 2 and 7
// fold the colours into what such a display can show).
uint8_t MonochromeAttr(uint8_t attr);

// The blinking cell that looks like bright cell B while lit and like dark cell D while dark.
Cell MergePlanes(Cell dark, Cell bright);

}  // namespace editor
