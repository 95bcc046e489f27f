/*
 * Checks a text screen of 80 by 25 cells and the 80 by 50 pixel view that packs two pixels into
 * each cell with half-block characters. Coordinates are column first and start at 1. Tests write
 * through the put and set calls, then read back through the getters, the raw bytes or a copy of
 * the whole page. They share one machine, so each test resets it with FreshMachine before touching
 * the screen.
 */
#include <gtest/gtest.h>

#include "editor/screen.h"
#include "tests/harness.h"

namespace editor {
namespace {

using testing_support::FreshMachine;

TEST(CellAccessors, OutsideTheScreenReadsZeroAndWritesNothing) {
    FreshMachine();
    PutCell(1, 1, 0x1E, 'A');
    PageCopy before;
    CopyScreenTo(before);
    // One step past each edge, then two corners. Whole pages are compared because an unchecked
    // position can land on a real cell: (81, 1) would work out to offset 160, which is cell (1,
    // 2).
    const int outside[][2] = {{0, 1}, {81, 1}, {1, 0}, {1, 26}, {0, 0}, {81, 26}};
    for (auto [x, y] : outside) {
        EXPECT_EQ(GetChar(x, y), 0) << x << "," << y;
        EXPECT_EQ(GetAttr(x, y), 0) << x << "," << y;
        PutAttr(x, y, 0x4F);
        PutCell(x, y, 0x4F, 'Z');
    }
    PageCopy after;
    CopyScreenTo(after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(GetChar(1, 1), 'A');
    EXPECT_EQ(GetAttr(1, 1), 0x1E);
}

TEST(CellAccessors, CellsLieRowMajorAtTheirOffsets) {
    FreshMachine();
    PutCell(80, 25, 0x4E, 'Z');
    PutCell(3, 2, 0x1F, 'Q');
    // The offset is ((y - 1) * 80 + x - 1) * 2, character before attribute: (80, 25) gives 1999 *
    // 2 = 3998 and (3, 2) gives 82 * 2 = 164.
    EXPECT_EQ(Screen()[3998], 'Z');
    EXPECT_EQ(Screen()[3999], 0x4E);
    EXPECT_EQ(Screen()[160 + 4], 'Q');
    EXPECT_EQ(Screen()[160 + 5], 0x1F);
    PutAttr(3, 2, 0x70);
    EXPECT_EQ(GetChar(3, 2), 'Q');
    EXPECT_EQ(GetAttr(3, 2), 0x70);
}

struct VisibleCase {
    uint8_t ch, attr;
    bool visible;
};

// The foreground is the low four bits and the background only bits 4 to 6, so 0x99 compares 9 with
// 1. The blank characters 0x00, 0x20 and 0xFF stay invisible even when the colours differ.
TEST(CellAccessors, CellVisible) {
    const VisibleCase cases[] = {
        {'A', 0x11, false},  // foreground equals background
        {'A', 0x19, true},   // foreground 9 differs from background 1
        {0xFF, 0x1E, false}, {0x20, 0x1E, false}, {0x00, 0x1E, false},
        {'A', 0x99, true},   // blink does not take part: background 1, foreground 9
        {'A', 0x88, true},   // bright foreground 8 on background 0
        {'A', 0x80, false},  // black on black, blinking
        {0xDB, 0x07, true},
    };
    FreshMachine();
    for (const VisibleCase& c : cases) {
        PutCell(5, 5, c.attr, c.ch);
        EXPECT_EQ(CellVisible(5, 5), c.visible) << int(c.ch) << " " << int(c.attr);
    }
}

struct PixelCase {
    uint8_t ch, attr;  // the cell before
    int y;             // pixel row written (odd: upper half)
    uint8_t colour;
    uint8_t wantCh, wantAttr;
};

// Bright colours fit only the foreground, so the half block is chosen to put them there. With 0xDF
// and 0x0A the upper pixel is 10; setting the lower to 12 gives 0xDC with foreground 12 and
// background 10 - 8 = 2, hence 0x2C.
TEST(Pixels, SetPixelEncodesBothHalves) {
    const PixelCase cases[] = {
        {'A', 0x1E, 1, 12, 0xDF, 0x1C},  // partner reads as background 1
        {'A', 0x1E, 2, 12, 0xDC, 0x1C},
        {0xDF, 0x0A, 2, 12, 0xDC, 0x2C},  // partner bright green loses its intensity
        {0xDC, 0x0A, 1, 12, 0xDF, 0x2C},
        {0x20, 0x30, 1, 3, 0x20, 0x30},   // both halves colour 3
        {0xDB, 0x0E, 2, 14, 0xDB, 0x0E},  // both halves colour 14
        {0xDC, 0x3E, 1, 14, 0xDB, 0x0E},  // partner already 14
        {0x20, 0x00, 1, 5, 0xDC, 0x50},   // dark colour on top: the partner keeps the foreground
        {0x20, 0x00, 2, 5, 0xDF, 0x50},
        {0xDB, 0x0C, 1, 2, 0xDC, 0x2C},  // partner 12 stays the foreground in full colour
    };
    for (const PixelCase& c : cases) {
        FreshMachine();
        PutCell(10, 1, c.attr, c.ch);
        SetPixel(10, c.y, c.colour);
        EXPECT_EQ(GetChar(10, 1), c.wantCh) << "case " << int(c.ch) << "/" << c.y;
        EXPECT_EQ(GetAttr(10, 1), c.wantAttr) << "case " << int(c.ch) << "/" << c.y;
        EXPECT_EQ(GetPixel(10, c.y), c.colour);
    }
}

// Equal halves collapse into one character: 3 fits the background and becomes a space, while 14
// needs the foreground and becomes a full block. Pixel rows 49 and 50 share cell row 25.
TEST(Pixels, BothPixelsOfACellToTheSameColour) {
    FreshMachine();
    SetPixel(1, 1, 3);
    SetPixel(1, 2, 3);
    EXPECT_EQ(GetChar(1, 1), 0x20);
    EXPECT_EQ(GetAttr(1, 1), 0x30);
    SetPixel(2, 49, 14);
    SetPixel(2, 50, 14);
    EXPECT_EQ(GetChar(2, 25), 0xDB);
    EXPECT_EQ(GetAttr(2, 25), 0x0E);
}

TEST(Pixels, GetPixelReadsTheEncodingTable) {
    struct ReadCase {
        uint8_t ch, attr;
        uint8_t upper, lower;
    };
    const ReadCase cases[] = {
        {0xDB, 0x1C, 0x0C, 0x0C}, {0xDF, 0x1C, 0x0C, 0x01}, {0xDC, 0x1C, 0x01, 0x0C},
        {0x20, 0x9F, 9, 9},  // the blink bit reads back as part of the background
        {'A', 0x4E, 4, 4},
    };
    FreshMachine();
    for (const ReadCase& c : cases) {
        PutCell(7, 3, c.attr, c.ch);
        EXPECT_EQ(GetPixel(7, 5), c.upper) << int(c.ch);
        EXPECT_EQ(GetPixel(7, 6), c.lower) << int(c.ch);
    }
}

TEST(Pixels, OutsideThePixelScreen) {
    FreshMachine();
    PageCopy before;
    CopyScreenTo(before);
    const int outside[][2] = {{0, 1}, {81, 1}, {1, 0}, {1, 51}};
    for (auto [x, y] : outside) {
        EXPECT_EQ(GetPixel(x, y), 0);
        SetPixel(x, y, 12);
    }
    PageCopy after;
    CopyScreenTo(after);
    EXPECT_EQ(before, after);
}

TEST(Pixels, FlashPixelFrameStopsAtAKeyWithoutReadingIt) {
    auto& frontEnd = FreshMachine();
    frontEnd.keys = {0x1E61};
    FlashPixelFrame(2, 2, 6, 5);
    // Ends the test if the key was consumed, since front() on an empty queue is undefined.
    ASSERT_FALSE(machine::QueueEmpty());
    EXPECT_EQ(machine::m.keys.front(), 0x1E61);
    // The outline was drawn in pixels: corners and edges, not the inside.
    EXPECT_NE(GetChar(2, 1), 0x20);
    EXPECT_EQ(GetPixel(4, 3), 0);
}

TEST(PageCopies, CopyRestoreAndExchange) {
    FreshMachine();
    PutCell(1, 1, 0x0F, 'A');
    CopyScreenTo(undoCopy);
    PutCell(2, 1, 0x0F, 'B');
    // The exchange swaps both pages: the first call moves 'B' into undoCopy, the second brings it
    // back.
    ExchangeScreen(undoCopy);
    EXPECT_EQ(GetChar(2, 1), 0x20);
    ExchangeScreen(undoCopy);
    EXPECT_EQ(GetChar(2, 1), 'B');
    CopyScreenTo(screenCopy);
    PutCell(1, 1, 0x0F, 'Z');
    CopyScreenFrom(screenCopy);
    EXPECT_EQ(GetChar(1, 1), 'A');
}

}  // namespace
}  // namespace editor
