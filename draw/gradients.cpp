/*
 * Shades areas of the page with characters that run from a start level to an end level. A fill
 * first collects the connected cells of a region with their bounds and only then paints, because
 * painting changes the characters and attributes by which the region is recognised. GradientFill
 * shades the one region around a cell, while GradientBlockFill shades each group in a marked
 * rectangle and starts again from the saved page for every new direction. The level range and the
 * attribute lie in state, where the palette line reads them too.
 */
#include "draw/gradients.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string>

#include "blocks/marking.h"
#include "editor/keys.h"
#include "editor/rectangle.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "ui/screen.h"

namespace draw {

namespace {

constexpr uint8_t kLevelChars[] = {0x20, 0xB0, 0xB1, 0xB2, 0xDB};

// The gap after the colon is filled in by ShowGradientPalette: the start digit in column 10, ten
// shades in columns 11..20 and the end digit in column 21.
constexpr const char* kPaletteText =
    "Gradient:             Shift-Home/End:Start Shift-PgUp/PgDn:End Shift-Arrows:Fill";
constexpr uint8_t kPaletteAttr = 0x0F;
constexpr int kLastTopHalfRow = 12;  // the palette goes to row 25 while the cursor is above it
constexpr int kPaletteFirstCol = 11, kStartDigitCol = 10, kEndDigitCol = 21;
constexpr uint8_t kBlinkBit = 0x80;

constexpr int kCells = editor::kColumns * editor::kRows;

// num / den to the nearest integer, halves away from zero (num >= 0, den > 0).
int RoundedRatio(int num, int den) { return (2 * num + den) / (2 * den); }

// Cell (1, 1) has index 0. CollectRegion and PaintGradient turn an index back into x and y with %
// and /, so the three must change together.
int CellIndex(int x, int y) { return (y - 1) * editor::kColumns + (x - 1); }

// The cells of one fill region and their bounds.
struct Region {
    // Only the first count entries are valid. CollectRegion resets the count but not the array, so
    // one Region can serve many groups in turn.
    std::array<int16_t, kCells> cells;
    int count = 0;
    Bounds bounds;
};

using Taken = std::bitset<kCells>;

// Collects the cells four-connected to (x0, y0) through cells for which inside holds, each
// once, through a work list rather than recursion: a region may be the whole page.
template <typename Inside>
void CollectRegion(int x0, int y0, Inside inside, Taken& taken, Region& region) {
    std::array<int16_t, kCells> work;
    int pending = 0;
    auto offer = [&](int x, int y) {
        // OnScreen has to come first, since a position off the page has no index of its own in
        // taken.
        if (!editor::OnScreen(x, y) || taken[CellIndex(x, y)] || !inside(x, y)) return;
        // A cell is marked when it is put on the list, not when it is taken off. It can therefore
        // enter only once, however many neighbours offer it, and work cannot need more than kCells
        // entries.
        taken[CellIndex(x, y)] = true;
        work[pending++] = static_cast<int16_t>(CellIndex(x, y));
    };
    region.count = 0;
    region.bounds = {x0, x0, y0, y0};
    offer(x0, y0);
    while (pending > 0) {
        int cell = work[--pending];
        region.cells[region.count++] = static_cast<int16_t>(cell);
        int x = cell % editor::kColumns + 1, y = cell / editor::kColumns + 1;
        Bounds& b = region.bounds;
        b = {std::min(b.minX, x), std::max(b.maxX, x), std::min(b.minY, y), std::max(b.maxY, y)};
        offer(x, y - 1);
        offer(x + 1, y);
        offer(x, y + 1);
        offer(x - 1, y);
    }
}

void PaintGradient(const Region& region, int direction) {
    const editor::EditorState& s = editor::state;
    // The attribute to paint in is the low seven bits of gradientMode; bit 7 is dropped so that it
    // does not reach the page.
    auto attr = static_cast<uint8_t>(s.gradientMode & ~kBlinkBit);
    for (int i = 0; i < region.count; ++i) {
        int x = region.cells[i] % editor::kColumns + 1, y = region.cells[i] / editor::kColumns + 1;
        int level = FillLevel(direction, x, y, region.bounds, s.gradientLow, s.gradientHigh);
        editor::PutCell(x, y, attr, LevelChar(level));
    }
}

bool InRegionOf(uint8_t seed, int x, int y) {
    return InGradientRegion(editor::GetChar(x, y), editor::GetAttr(x, y), seed);
}

// Every four-connected group of cells of r in the region of seed gets its own gradient.
void FillGroups(const editor::Rect& r, uint8_t seed, int direction) {
    auto inside = [&r, seed](int x, int y) {
        return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2 && InRegionOf(seed, x, y);
    };
    // This is kept across all groups. Shades painted for one group may themselves match the seed,
    // and without the marks the scan would collect and fill them again.
    Taken taken;
    Region group;
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) {
            if (taken[CellIndex(x, y)] || !inside(x, y)) continue;
            CollectRegion(x, y, inside, taken, group);
            PaintGradient(group, direction);
        }
}


bool IsFillDirection(int digit) { return digit == 2 || digit == 4 || digit == 6 || digit == 8; }

}  // namespace

uint8_t LevelChar(int level) { return kLevelChars[level - kLowestLevel]; }

int PaletteLevel(int i, int low, int high) {
    // For the range 1..5, step 4 gives 16 / 9, rounded to 2, so level 3; steps 0 and 9 give
    // exactly 1 and 5. It needs low <= high, as RoundedRatio takes no negative numerator.
    return low + RoundedRatio(i * (high - low), kPaletteSteps - 1);
}

bool InGradientRegion(uint8_t ch, uint8_t attr, uint8_t seed) {
    // What counts is the part of the attribute that can be seen. With seed 0x1F a blank in 0x17
    // belongs, as does a full block in 0x4F, but a shade in 0x17 does not.
    switch (ch) {
        case 0xB0:
        case 0xB1:
        case 0xB2: return attr == seed;
        case 0x00:
        case 0x20:
        case 0xFF: return (attr & 0xF0) == (seed & 0xF0);
        case 0xDB: return (attr & 0x0F) == (seed & 0x0F);
        default: return false;
    }
}

int FillLevel(int direction, int x, int y, const Bounds& bounds, int low, int high) {
    bool vertical = direction == 2 || direction == 8;
    int offset = vertical ? y - bounds.minY : x - bounds.minX;
    int extent = vertical ? bounds.maxY - bounds.minY : bounds.maxX - bounds.minX;
    // The extent is the largest offset, so the far edge gets the full range. With nine rows and
    // levels 1..5, the third row has 2 * 4 / 8 = 1: level 2 going down, 4 going up. A region one
    // cell deep has extent 0 and must not be divided by it.
    int step = extent == 0 ? 0 : RoundedRatio(offset * (high - low), extent);
    bool alongTheAxis = direction == 2 || direction == 6;  // down and right: low at the top or left
    return alongTheAxis ? low + step : high - step;
}

}  // namespace draw

namespace editor {

void ShowGradientPalette(int, int row) {
    int paletteRow = row <= draw::kLastTopHalfRow ? kRows : 1;
    ui::WriteAt(draw::kPaletteText, paletteRow, 1, draw::kPaletteAttr);
    auto attr = static_cast<uint8_t>(state.gradientMode & ~draw::kBlinkBit);
    for (int i = 0; i < draw::kPaletteSteps; ++i) {
        int level = draw::PaletteLevel(i, state.gradientLow, state.gradientHigh);
        PutCell(draw::kPaletteFirstCol + i, paletteRow, attr, draw::LevelChar(level));
    }
    ui::WriteCharsAt(std::to_string(state.gradientLow), paletteRow, draw::kStartDigitCol);
    ui::WriteCharsAt(std::to_string(state.gradientHigh), paletteRow, draw::kEndDigitCol);
}

void MoveGradientRange(int digit) {
    // Each move stops at the other end of the range or at the limit, which keeps 1 <= low <= high
    // <= 5. RoundedRatio and the index in LevelChar depend on that.
    int& low = state.gradientLow;
    int& high = state.gradientHigh;
    switch (digit) {
        case 1: low = std::max(low - 1, draw::kLowestLevel); break;
        case 7: low = std::min(low + 1, high); break;
        case 3: high = std::max(high - 1, low); break;
        case 9: high = std::min(high + 1, draw::kHighestLevel); break;
        default: break;
    }
}

void GradientFill(int col, int row, int direction) {
    uint8_t seed = GetAttr(col, row);
    auto inside = [seed](int x, int y) { return draw::InRegionOf(seed, x, y); };
    // The cell's own attribute is the seed, so this can fail only because of its character: on
    // text nothing is filled.
    if (!inside(col, row)) return;
    draw::Taken taken;
    draw::Region region;
    draw::CollectRegion(col, row, inside, taken, region);
    draw::PaintGradient(region, direction);
}

void GradientBlockFill() {
    // The starting corner is kept because the seed attribute is read there and the palette is
    // placed by its row.
    int x0 = state.col, y0 = state.row;
    ShowMessage("Block Fill");
    CopyScreenTo(screenCopy);
    Rect r{x0, y0, x0, y0};
    if (blocks::MarkRectangle(r) == blocks::kEsc) return;
    for (;;) {
        // This copy holds the latest fill without the palette line, so restoring it after the key
        // removes just the palette.
        PageCopy shown;
        CopyScreenTo(shown);
        ShowGradientPalette(x0, y0);
        Key key = ReadCommandKey();
        CopyScreenFrom(shown);
        if (key.ascii == blocks::kEnter) return;
        if (key.ascii == blocks::kEsc) {
            CopyScreenFrom(screenCopy);
            return;
        }
        if (!ui::ShiftHeld() || key.ascii < '1' || key.ascii > '9') continue;
        int digit = key.ascii - '0';
        if (!draw::IsFillDirection(digit)) {
            MoveGradientRange(digit);
            continue;
        }
        // Each fill starts from the page as it was before the first one. Otherwise the seed and
        // the groups would be read from the previous gradient.
        CopyScreenFrom(screenCopy);
        draw::FillGroups(r, GetAttr(x0, y0), digit);
    }
}

}  // namespace editor
