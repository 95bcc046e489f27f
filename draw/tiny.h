// Tiny-block drawing on the 80 x 50 pixel grid: the pixel pen, rotated ellipses, lines, the
// flood fill and the colour replacement inside a rectangle. The geometry is here so that it can
// be checked on its own; the entry procedures the key tables call come last.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace draw {

struct Pixel {
    int x, y;  // column 1..80, pixel row 1..50 (offsets from a centre for ellipse points)
    bool operator==(const Pixel&) const = default;
};

// 90 steps of a quarter ellipse, each mirrored into the four quadrants.
constexpr int kEllipseSteps = 90;
using EllipsePoints = std::array<Pixel, kEllipseSteps * 4>;

// The offsets from the centre of the ellipse with radii rx and ry turned by angle degrees
// (clockwise on the screen), in drawing order; neighbouring steps often give the same offset.
EllipsePoints EllipseOffsets(int rx, int ry, int angle);

// Draws the ellipse centred on the tiny cursor in the pen colour; pixels off the grid are left
// out.
void DrawEllipse(int rx, int ry, int angle);

// The pixels of the line from p1 to p2: one per step along the longer axis.
std::vector<Pixel> LinePixels(Pixel p1, Pixel p2);

}  // namespace draw

// The entry procedures the key tables call.
namespace editor {

void PixelPen(uint8_t key);
void EllipseTool();
void FloodFillPixels(int x, int y, uint8_t oldColour, uint8_t newColour);
void ReplacePixelColour(uint8_t oldColour, uint8_t newColour);
void PixelLineTool(uint8_t colour);

}  // namespace editor
