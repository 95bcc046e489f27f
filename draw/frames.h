// Frames in seven styles with seven kinds of shadow (Alt-F), and the framed help boxes that
// the menus and the quick line sets show.
#pragma once

#include <cstdint>

namespace draw {

enum FrameStyle {
    kLineAtTop = 1,
    kThinLine = 2,
    kThickLine = 3,
    kSingleLine = 4,  // styles 4 to 7 are drawn in box characters
    kDoubleDownLines = 5,
    kDoubleAcrossLines = 6,
    kDoubleLine = 7,
};
constexpr int kFrameStyles = 7;
constexpr int kShadowKinds = 7;

enum ShadowKind {
    kNoShadow = 0,
    kThinShadow = 1,
    kVagueShadow = 2,
    kHalfShadow = 3,
    kThickShadow = 4,
    kSolidShadow = 5,
    kTransparentShadow = 6,
};

// One frame of the given style, top row `row`, left column `col`, columns col..col+width-1
// and rows row..row+height, filled in attr; then the shadow of the current shadow settings.
void PaintFrame(int style, int row, int col, int width, int height, uint8_t attr);

// Stretches a frame of the given style from the cursor and writes it on Enter.
void PlaceFrame(int style);

// The program's own help box: a thin-lined frame with a thin dark grey shadow, whatever the
// user's shadow settings are.
constexpr int kHelpBoxWidth = 22;
constexpr int kHelpBoxHeight = 8;
void PaintHelpBox(int row, int col);

}  // namespace draw

// The entry procedures the key tables call.
namespace editor {

void ChooseFrame();

}  // namespace editor
