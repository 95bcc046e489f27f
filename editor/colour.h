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

// The colour picker's grid while the picker waits for a key, for a front end that points at its
// cells: the cell of foreground 0 on background 0, and the selection. shown is false while no
// picker waits.
struct ColourGridView {
    bool shown = false;
    int col = 0, row = 0;
    int fore = 0, back = 0;
};
ColourGridView ShownColourGrid();
constexpr int kGridForegrounds = 16, kGridBackgrounds = 8;

// The character code of the ASCII chart's entry at a cell (1-based) while the chart waits for a
// key; -1 where no entry is, or no chart waits.
int AsciiChartCodeAt(int col, int row);

// The blinking cell that looks like bright cell B while lit and like dark cell D while dark.
Cell MergePlanes(Cell dark, Cell bright);

}  // namespace editor
