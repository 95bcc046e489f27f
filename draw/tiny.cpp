// Tiny-block drawing: the pixel pen on the digit keys.
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"

namespace editor {

namespace {

constexpr uint8_t kBackspace = 8;
constexpr int kDarkPlaneShown = 2;

struct PenStep {
    uint8_t key;
    int dx, dy;
};

// The digits move the cursor the way the numeric keypad points; 5 paints in place.
constexpr PenStep kPenSteps[] = {
    {'1', -1, 1},  {'2', 0, 1},  {'3', 1, 1},  {'4', -1, 0}, {'5', 0, 0},        {'6', 1, 0},
    {'7', -1, -1}, {'8', 0, -1}, {'9', 1, -1}, {' ', 0, 0},  {kBackspace, 0, 0},
};

bool InGrid(int x, int y) { return x >= 1 && x <= kColumns && y >= 1 && y <= kPixelRows; }

void StepCursor(int dx, int dy) {
    int x = state.col + dx, y = state.row + dy;
    if (dx != 0 && dy != 0) {
        // A diagonal step happens only when both coordinates can move.
        if (InGrid(x, y)) state.col = x, state.row = y;
        return;
    }
    if (InGrid(x, y)) state.col = x, state.row = y;
}

}  // namespace

void PixelPen(uint8_t key) {
    if (state.flashState == kDarkPlaneShown) return;
    for (const PenStep& step : kPenSteps) {
        if (step.key != key) continue;
        SetPixel(state.col, state.row, key == kBackspace ? 0 : (state.colour & 0x0F));
        StepCursor(step.dx, step.dy);
        return;
    }
}

}  // namespace editor
