// Colour tools: replacing a colour inside a rectangle (Alt-R), diagonal shade bands (Alt-Z),
// shading a border so that it looks raised or sunk (Alt-I) and giving a border the next line
// style (Alt-K). The entry procedures come last; the rules before them are the pieces the
// tools are made of.
#pragma once

#include <array>
#include <cstdint>

#include "editor/rectangle.h"

namespace draw {

// The dark, middle and bright foreground of each colour 0..7.
struct ShadeTriple {
    uint8_t dark, middle, bright;
};
extern const std::array<ShadeTriple, 8> kShadeTriples;

// Replace colour: 0 the whole attribute, 1 the foreground colour, 2 the background colour.
constexpr int kReplaceModes = 3;

struct CellLook {
    uint8_t ch, attr;
    bool operator==(const CellLook&) const = default;
};

// What replace colour in this mode makes of a cell, from old attribute from to new attribute to.
CellLook ReplacedCell(int mode, uint8_t from, uint8_t to, CellLook cell);

// The attribute cycle colours gives cell (x, y) of r, with kx column bands and ky row bands.
uint8_t CycledAttr(uint8_t colour, const editor::Rect& r, int kx, int ky, int x, int y);

// Border character families: the walkers treat all members of one alike.
enum class Family {
    None,
    Vertical,
    Horizontal,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    TeeUp,
    TeeDown,
    TeeRight,
    TeeLeft,
};
Family BorderFamily(uint8_t ch);

// Line styles of toggle border format, 1 single, 2 double, 3 double across, 4 double down.
constexpr int kBorderStyles = 4;
// The character of a straight or corner family in that style; 0 for the other families.
uint8_t StyleChar(int style, Family family);

}  // namespace draw

// The entry procedures the key tables call.
namespace editor {

void ReplaceColour(uint8_t from, uint8_t to);
void CycleColours(uint8_t colour);
void ShadeBorder(int col, int row, uint8_t attr, int direction);
void ToggleBorderFormat(int col, int row, int style, int direction);

}  // namespace editor
