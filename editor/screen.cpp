/*
 * Reads and writes the working page as two-byte character cells counted from 1, and lays a pixel
 * grid twice as tall over the same cells with half-block characters. Cell and pixel reads off the
 * screen give 0 and writes there are dropped, while the whole-page copies move raw bytes. A pixel
 * write first decodes the other half of its cell, then rewrites the cell whole.
 */
#include "editor/screen.h"

#include <algorithm>
#include <cstring>

#include "editor/keys.h"
#include "platform/vga.h"
#include "ui/screen.h"

namespace editor {

PageCopy helpImage{};

uint8_t GetChar(int x, int y) { return OnScreen(x, y) ? ScreenToRead()[CellOffset(x, y)] : 0; }

uint8_t GetAttr(int x, int y) { return OnScreen(x, y) ? ScreenToRead()[CellOffset(x, y) + 1] : 0; }

void PutAttr(int x, int y, uint8_t attr) {
    if (OnScreen(x, y)) ScreenCell(x, y)[1] = attr;
}

void PutCell(int x, int y, uint8_t attr, uint8_t ch) {
    if (!OnScreen(x, y)) return;
    uint8_t* cell = ScreenCell(x, y);
    cell[1] = attr;
    cell[0] = ch;
}

bool CellVisible(int x, int y) {
    uint8_t ch = GetChar(x, y);
    uint8_t attr = GetAttr(x, y);
    if (vga::BlankGlyph(ch)) return false;
    return vga::Foreground(attr) != vga::Background(attr);
}

namespace {

// Two pixel rows share a cell row: y 5 is the upper and y 6 the lower half of row 3.
bool UpperPixel(int y) { return y % 2 == 1; }
int PixelCellRow(int y) { return (y + 1) / 2; }
bool OnPixelScreen(int x, int y) { return x >= 1 && x <= kColumns && y >= 1 && y <= kPixelRows; }

// Colour of the upper or lower half of a cell holding ch in attr.
uint8_t HalfColour(uint8_t ch, uint8_t attr, bool upper) {
    switch (ch) {
        case kFullBlock: return attr & 0x0F;
        case kUpperHalf: return upper ? attr & 0x0F : attr >> 4;
        case kLowerHalf: return upper ? attr >> 4 : attr & 0x0F;
        // Letters and blanks count as plain background, so setting a pixel over text erases the
        // character.
        default: return attr >> 4;
    }
}

}  // namespace

uint8_t GetPixel(int x, int y) {
    if (!OnPixelScreen(x, y)) return 0;
    int row = PixelCellRow(y);
    return HalfColour(GetChar(x, row), GetAttr(x, row), UpperPixel(y));
}

void SetPixel(int x, int y, uint8_t colour) {
    if (!OnPixelScreen(x, y)) return;
    int row = PixelCellRow(y);
    bool upper = UpperPixel(y);
    uint8_t partner = HalfColour(GetChar(x, row), GetAttr(x, row), !upper);
    uint8_t ch, attr;
    if (colour >= 8) {
        if (partner == colour) {
            ch = kFullBlock;
            attr = colour;
        } else {
            // A bright colour has to be the foreground, as the background gets only three bits
            // here. A bright partner turns dark: 12 above 9 gives attribute 0x1C.
            attr = colour + (partner & 7) * 16;
            ch = upper ? kUpperHalf : kLowerHalf;
        }
    } else if (partner == colour) {
        ch = kBlank;
        attr = colour * 16;
    } else {
        // A dark colour goes in the background, so the partner keeps all four bits: 2 above 14
        // gives 0x2E with the lower half block.
        attr = (colour & 7) * 16 + partner;
        ch = upper ? kLowerHalf : kUpperHalf;
    }
    PutCell(x, row, attr, ch);
}

// What lay under the outline is not put back on return.
void FlashPixelFrame(int x1, int y1, int x2, int y2) {
    for (;;) {
        uint8_t colour = machine::FastTicks() & 7;
        for (int x = x1; x <= x2; ++x) {
            SetPixel(x, y1, colour);
            SetPixel(x, y2, colour);
        }
        for (int y = y1 + 1; y <= y2 - 1; ++y) {
            SetPixel(x1, y, colour);
            SetPixel(x2, y, colour);
        }
        if (ui::KeyWaiting() || MacroKeyPending()) return;
    }
}

void CopyScreenTo(PageCopy& copy) { std::memcpy(copy.data(), ScreenToRead(), kScreenBytes); }

void CopyScreenFrom(const PageCopy& copy) { std::memcpy(Screen(), copy.data(), kScreenBytes); }

void ExchangeScreen(PageCopy& copy) { std::swap_ranges(copy.begin(), copy.end(), Screen()); }

}  // namespace editor
