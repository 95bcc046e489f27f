// Gradients (Alt-H): while the mode is on a palette line shows the range from the start level to
// the end level, and Shift with the keypad fills the area around the cursor, or every matching
// area inside a marked rectangle, with a shading from one level to the other.
#pragma once

#include <cstdint>

namespace draw {

constexpr int kLowestLevel = 1, kHighestLevel = 5;
constexpr int kPaletteSteps = 10;

// The character of a shade level 1..5: blank, light, medium and dark shade, full block.
uint8_t LevelChar(int level);

// The level that palette step i (0..9) shows for the range low..high.
int PaletteLevel(int i, int low, int high);

// Whether a cell belongs to the fill region of a seed with attribute seed: a shade of the same
// attribute, a blank on the same background (blink included) or a full block of the same
// foreground.
bool InGradientRegion(uint8_t ch, uint8_t attr, uint8_t seed);

struct Bounds {
    int minX, maxX, minY, maxY;
};

// The level of cell (x, y) of a region with these bounds, filled in the direction of keypad
// digit 2 (down), 8 (up), 6 (right) or 4 (left): low at the tail of the arrow, high at its head.
int FillLevel(int direction, int x, int y, const Bounds& bounds, int low, int high);

}  // namespace draw

// The entry procedures the key tables call.
namespace editor {

void ShowGradientPalette(int col, int row);
void GradientFill(int col, int row, int direction);
void GradientBlockFill();
// Shift with keypad 1, 7, 3 or 9 in gradient mode: the start or end level moves by one.
void MoveGradientRange(int digit);

}  // namespace editor
