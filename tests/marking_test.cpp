// Rectangle marking: the remembered size, the corner rules at the edges, the outline's colours
// and the pixel form's doubled heights, in process; and a marking in progress end to end.
#include "blocks/marking.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/keys.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "tests/harness.h"

namespace {

using editor::Rect;
using testing_support::ExpectGolden;
using testing_support::FreshMachine;
using testing_support::RunScript;

// Scan code in the high byte, ASCII in the low one. The low bytes of Enter and Esc, 13 and 27, are
// what MarkRectangle returns to tell how the marking ended.
constexpr uint16_t kHome = 0x4700, kLeft = 0x4B00, kRight = 0x4D00, kEnd = 0x4F00, kDown = 0x5000,
                   kUp = 0x4800, kTab = 0x0F09, kEnter = 0x1C0D, kEsc = 0x011B;

bool SameRect(const Rect& a, const Rect& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

struct MarkCase {
    const char* why;
    // Sizes are differences between the corners, not numbers of cells: 0 is one cell, and 3 is
    // four columns.
    int lastW, lastH;  // remembered size before the marking
    Rect start;        // the corners the caller passes
    std::vector<uint16_t> keys;
    uint8_t ended;
    Rect after;
    int storedW, storedH;
};

// In the case cut at the edges, 75 + 10 and 23 + 5 pass the screen's limits, so the corner stops
// at (80, 25) and the size stored is 5 by 2, what was really shown. Tab changes which corner the
// arrows move, so Left and Up then enlarge the rectangle.
const MarkCase kMarkCases[] = {
    {"the first marking is one cell", 0, 0, {5, 5, 5, 5}, {kEnter}, 13, {5, 5, 5, 5}, 0, 0},
    {"three Rights make it four wide",
     0,
     0,
     {5, 5, 5, 5},
     {kRight, kRight, kRight, kEnter},
     13,
     {5, 5, 8, 5},
     3,
     0},
    {"the remembered size starts the next one",
     3,
     0,
     {20, 10, 20, 10},
     {kEnter},
     13,
     {20, 10, 23, 10},
     3,
     0},
    {"a remembered size is cut at the edges",
     10,
     5,
     {75, 23, 75, 23},
     {kEnter},
     13,
     {75, 23, 80, 25},
     5,
     2},
    {"Left at x2 = x1 does nothing", 0, 0, {9, 9, 9, 9}, {kLeft, kEnter}, 13, {9, 9, 9, 9}, 0, 0},
    {"Home makes it one column wide",
     5,
     2,
     {10, 10, 10, 10},
     {kHome, kEnter},
     13,
     {10, 10, 10, 12},
     0,
     2},
    {"End with the top-left corner makes it one column wide at the right",
     5,
     0,
     {10, 10, 10, 10},
     {kTab, kEnd, kEnter},
     13,
     {15, 10, 15, 10},
     0,
     0},
    {"Tab then Up grows the top",
     0,
     0,
     {10, 10, 10, 10},
     {kTab, kUp, kLeft, kEnter},
     13,
     {9, 9, 10, 10},
     1,
     1},
    {"Esc stores the size on the screen",
     0,
     0,
     {10, 10, 10, 10},
     {kRight, kRight, kDown, kEsc},
     27,
     {10, 10, 12, 11},
     2,
     1},
    {"ordinary keys move nothing",
     0,
     0,
     {10, 10, 10, 10},
     {'6', 'x', kEnter},
     13,
     {10, 10, 10, 10},
     0,
     0},
};

TEST(Marking, CornersAndRememberedSize) {
    for (const MarkCase& c : kMarkCases) {
        auto& front = FreshMachine();
        editor::state.lastRectW = c.lastW;
        editor::state.lastRectH = c.lastH;
        front.keys.assign(c.keys.begin(), c.keys.end());
        // MarkRectangle writes the result into its argument, so it gets a copy and the table stays
        // unchanged.
        Rect r = c.start;
        EXPECT_EQ(blocks::MarkRectangle(r), c.ended) << c.why;
        EXPECT_TRUE(SameRect(r, c.after))
            << c.why << ": " << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2;
        EXPECT_EQ(editor::state.lastRectW, c.storedW) << c.why;
        EXPECT_EQ(editor::state.lastRectH, c.storedH) << c.why;
        // The cursor is left at the top-left corner of the result, even when Tab and the arrows
        // have moved that corner away from the start.
        EXPECT_EQ(editor::state.col, c.after.x1) << c.why;
        EXPECT_EQ(editor::state.row, c.after.y1) << c.why;
        EXPECT_FALSE(editor::state.indicators.blockMarking) << c.why;
    }
}

TEST(Marking, LeavesTheScreenAsItWas) {
    auto& front = FreshMachine();
    // The bytes vary from cell to cell in both character and attribute, so a cell restored from
    // the wrong place or with only one of its bytes would show in the comparison.
    for (int i = 0; i < editor::kScreenBytes; ++i)
        editor::Screen()[i] = static_cast<uint8_t>(i * 7);
    editor::PageCopy before;
    editor::CopyScreenTo(before);
    // These keys move both corners, so outlines of several sizes have to be taken off again.
    front.keys = {kRight, kDown, kTab, kLeft, kEnter};
    Rect r{30, 12, 30, 12};
    blocks::MarkRectangle(r);
    EXPECT_EQ(std::memcmp(before.data(), editor::Screen(), editor::kScreenBytes), 0);
}

TEST(Marking, OutlineTakesTheShimmerColourAsBackground) {
    FreshMachine();
    for (int y = 1; y <= editor::kRows; ++y)
        for (int x = 1; x <= editor::kColumns; ++x) editor::PutCell(x, y, 0x9E, 'o');
    machine::AdvanceTime(0.01);
    machine::QueueKey(kEnter);  // one pass, then the waiting key stops it
    blocks::ShowRectangleOutline({3, 4, 7, 6});
    // The colour depends on the tick counter, so it is worked out from the same clock after the
    // call. The cells keep their foreground 0x0E, while the old background and the blink bit of
    // 0x9E give way.
    uint8_t shimmer = machine::FastTicks() & 7;
    uint8_t outline = static_cast<uint8_t>(shimmer * 16 + 0x0E);
    for (int x = 3; x <= 7; ++x) {
        EXPECT_EQ(editor::GetAttr(x, 4), outline);
        EXPECT_EQ(editor::GetAttr(x, 6), outline);
    }
    EXPECT_EQ(editor::GetAttr(3, 5), outline);
    EXPECT_EQ(editor::GetAttr(7, 5), outline);
    EXPECT_EQ(editor::GetAttr(5, 5), 0x9E);  // inside
    EXPECT_EQ(editor::GetAttr(2, 4), 0x9E);  // outside
    EXPECT_EQ(editor::GetChar(3, 4), 'o');   // characters stay
    EXPECT_FALSE(machine::QueueEmpty());     // the key is left for the reader
}

TEST(Marking, OutlineStaysWithinTheScreen) {
    FreshMachine();
    // Holds the rest of the page's memory after the 25 visible rows, where a write to row 26 or 27
    // would land.
    std::vector<uint8_t> beyond(machine::WorkingScreen() + editor::kScreenBytes,
                                machine::WorkingScreen() + machine::kPageBytes);
    uint8_t firstRow = editor::GetAttr(1, 1);
    machine::QueueKey(kEnter);
    // The rectangle passes the right and the bottom edge. Without a limit on columns, column 81 of
    // row 24 would be written as column 1 of row 25, which is why that cell is compared below.
    blocks::ShowRectangleOutline({78, 24, 82, 27});
    EXPECT_TRUE(
        std::equal(beyond.begin(), beyond.end(), machine::WorkingScreen() + editor::kScreenBytes));
    EXPECT_EQ(editor::GetAttr(1, 1), firstRow);
    EXPECT_EQ(editor::GetAttr(1, 25), firstRow);
}

TEST(Marking, FillWithBlanks) {
    FreshMachine();
    for (int x = 1; x <= 10; ++x) editor::PutCell(x, 3, 0x4E, 'z');
    blocks::FillRectangleWithBlanks({2, 3, 4, 3}, 0x1E);
    EXPECT_EQ(editor::GetChar(1, 3), 'z');
    for (int x = 2; x <= 4; ++x) {
        EXPECT_EQ(editor::GetChar(x, 3), ' ');
        EXPECT_EQ(editor::GetAttr(x, 3), 0x1E);
    }
    EXPECT_EQ(editor::GetChar(5, 3), 'z');
    // With x2 left of x1 the rectangle holds no cells, and the corners must not be swapped to make
    // it one.
    blocks::FillRectangleWithBlanks({6, 3, 5, 3}, 0x1E);  // empty: nothing happens
    EXPECT_EQ(editor::GetChar(6, 3), 'z');
}

struct PixelMarkCase {
    const char* why;
    int lastW, lastH;
    // There is no start rectangle here: the marking begins at the cursor, whose row counts pixels
    // from 1 to 50.
    int col, row;  // tiny block cursor
    std::vector<uint16_t> keys;
    Rect after;
    int storedW, storedH;
};

// Heights are remembered in text rows and doubled for pixels: 3 becomes an offset of 6, so row 10
// reaches row 16. Storing halves and rounds down, so an offset of 7 is still 3. In the cut case 48
// + 6 stops at 50, and the remaining offset of 2 is stored as 1.
const PixelMarkCase kPixelMarkCases[] = {
    {"three text rows of height are seven pixels", 0, 3, 10, 10, {kEnter}, {10, 10, 10, 16}, 0, 3},
    {"an offset of seven pixels stores three rows",
     0,
     3,
     10,
     10,
     {kDown, kEnter},
     {10, 10, 10, 17},
     0,
     3},
    {"the height is cut at pixel row 50", 2, 3, 79, 48, {kEnter}, {79, 48, 80, 50}, 1, 1},
    {"Down reaches row 50", 0, 0, 5, 49, {kDown, kDown, kDown, kEnter}, {5, 49, 5, 50}, 0, 0},
    {"Tab moves the first corner", 0, 0, 5, 5, {kTab, kUp, kUp, kLeft, kEsc}, {4, 3, 5, 5}, 1, 1},
};

TEST(Marking, PixelRectangleDoublesHeights) {
    for (const PixelMarkCase& c : kPixelMarkCases) {
        auto& front = FreshMachine();
        editor::state.tiny = true;
        editor::state.col = c.col;
        editor::state.row = c.row;
        editor::state.lastRectW = c.lastW;
        editor::state.lastRectH = c.lastH;
        editor::CopyScreenTo(editor::screenCopy);
        front.keys.assign(c.keys.begin(), c.keys.end());
        // The rectangle goes in empty, so its corners must come from the cursor and the remembered
        // size.
        Rect r{};
        blocks::MarkPixelRectangle(r);
        EXPECT_TRUE(SameRect(r, c.after))
            << c.why << ": " << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2;
        EXPECT_EQ(editor::state.lastRectW, c.storedW) << c.why;
        EXPECT_EQ(editor::state.lastRectH, c.storedH) << c.why;
        EXPECT_EQ(editor::state.col, c.col) << c.why;  // the cursor does not move
        EXPECT_EQ(editor::state.row, c.row) << c.why;
        EXPECT_FALSE(editor::state.indicators.blockMarking) << c.why;
    }
}

TEST(MarkingScripts, OutlineWhileMarking) {
    // The script ends without Enter or Esc, so the dump shows the outline itself. Three Rights and
    // two Downs from (1, 1) put the opposite corner at (4, 3).
    auto run = RunScript("\"Marked text\" Home Alt-C Right Right Right Down Down");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("marking_outline", run.text);
    EXPECT_EQ(run.Row(1, 1, 11), "Marked text");
    // The outline shows one background colour on its cells and leaves the inside alone.
    uint8_t outline = run.Attr(1, 1);
    for (int x = 1; x <= 4; ++x) EXPECT_EQ(run.Attr(x, 1), outline) << x;
    EXPECT_EQ(run.Attr(1, 2), outline);
    EXPECT_EQ(run.Attr(4, 3), outline);
    EXPECT_EQ(run.Attr(2, 2), 0x0F);
    EXPECT_EQ(run.Attr(5, 1), 0x0F);
    // The outline's colour depends on the time of the dump, so only its foreground has a fixed
    // value.
    EXPECT_EQ(outline & 0x0F, 0x0F);
}

TEST(MarkingScripts, SizeIsRememberedAcrossMarkings) {
    // The first marking stores 3 by 0. The second starts on row 3 with that width, Down adds one
    // row, and Esc stores the size too, giving 3 by 1 with the cursor at the top-left corner.
    auto run = RunScript("Alt-C Right Right Right Enter Esc Down Down Alt-C Down Esc");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("lastRect.w"), 3);
    EXPECT_EQ(run.StateValue("lastRect.h"), 1);
    EXPECT_EQ(run.StateValue("cursor.col"), 1);
    EXPECT_EQ(run.StateValue("cursor.row"), 3);
}

}  // namespace
