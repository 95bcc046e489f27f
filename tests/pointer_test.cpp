// The page pointer that every front end shares: the cell under a pixel, the line a drag runs
// along, and the keys a press, a drag and a release make.
#include "frontend/pointer.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/state.h"
#include "editor/status.h"
#include "tests/harness.h"

namespace {

using frontend::LineSteps;
using frontend::PagePointer;
using frontend::PageSpot;
using frontend::PointerKeys;
using frontend::SpotAtPixel;

// Each code holds the BIOS scan code in the high byte and the character in the low byte: Tab is
// scan code 0F with character 9, while the arrows have no character.
constexpr uint16_t kLeft = 0x4B00, kRight = 0x4D00, kUp = 0x4800, kDown = 0x5000;
constexpr uint16_t kHome = 0x4700, kPgUp = 0x4900, kTab = 0x0F09, kEnter = 0x1C0D;
constexpr uint16_t kAltC = 0x2E00, kAltM = 0x3200;

TEST(PointerGeometry, TheCellUnderAPixel) {
    struct Case {
        int x, y;
        PageSpot spot;
    };
    // With cells of 8 by 16 pixels, y 7 is still in the upper half of row 1 and y 8 is in its
    // lower half. Negative pixels round down, not towards zero: y -17 is two cells above row 1, so
    // row -1, with 15 pixel rows left over, hence the lower half.
    const Case cases[] = {
        {0, 0, {1, 1, false}},      {8, 7, {2, 1, false}},       {8, 8, {2, 1, true}},
        {639, 399, {80, 25, true}}, {640, 400, {81, 26, false}}, {-1, -1, {0, 0, true}},
        {-8, -17, {0, -1, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpotAtPixel(c.x, c.y, 8, 16), c.spot) << c.x << "," << c.y;
        EXPECT_EQ(frontend::InPage(c.spot), c.x >= 0 && c.y >= 0 && c.x < 640 && c.y < 400);
    }
}

TEST(PointerGeometry, ALineReachesItsEndOneNeighbourAtATime) {
    struct Case {
        int fromCol, fromRow, toCol, toRow;
        size_t steps;
    };
    // A diagonal step counts once, so the number of steps is the larger of the two distances: 1,1
    // to 4,3 is 3 columns and 2 rows, thus 3 steps. A line to its own start has none.
    const Case cases[] = {{2, 1, 4, 1, 2}, {4, 1, 2, 1, 2}, {1, 1, 4, 3, 3},
                          {5, 5, 5, 1, 4}, {3, 3, 3, 3, 0}, {10, 2, 1, 9, 9}};
    for (const Case& c : cases) {
        std::vector<frontend::LineStep> steps = LineSteps(c.fromCol, c.fromRow, c.toCol, c.toRow);
        EXPECT_EQ(steps.size(), c.steps);
        int col = c.fromCol, row = c.fromRow;
        for (const frontend::LineStep& step : steps) {
            EXPECT_LE(std::abs(step.dc) + std::abs(step.dr), 2);
            EXPECT_NE(std::abs(step.dc) + std::abs(step.dr), 0);
            col += step.dc;
            row += step.dr;
        }
        EXPECT_EQ(col, c.toCol);
        EXPECT_EQ(row, c.toRow);
    }
}

// Feeds pointer reports to one PagePointer and compares the keys it returns; the keys are not
// played into an editor. Press, Move and Release share the button mask, so a test has to call them
// in the order a hand would.
class PagePointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::FreshMachine();
        editor::state.col = 1;
        editor::state.row = 1;
        AtEditingLoop();
    }
    // The editing loop note is kept outside the fixture, so it is cleared here lest it carry over
    // into later tests.
    void TearDown() override { editor::NoteEditingLoopReads(false); }

    // The editing loop waits for its next command.
    static void AtEditingLoop() {
        editor::NoteEditingLoopReads(true);
        editor::NoteAtRest();
    }

    // The mask already includes the new button when the report is made; the last field names that
    // button.
    std::vector<uint16_t> Press(int button, int col, int row) {
        held_ |= 1 << button;
        return pointer_.Report({{col, row}, held_, button}).keys;
    }
    std::vector<uint16_t> Move(int col, int row) {
        return pointer_.Report({{col, row}, held_, -1}).keys;
    }
    // A release carries -1 like a move, so only the bit missing from the mask tells the two apart.
    std::vector<uint16_t> Release(int button, int col, int row) {
        held_ &= ~(1 << button);
        return pointer_.Report({{col, row}, held_, -1}).keys;
    }

    PagePointer pointer_;
    // Bit 0 is the left button and bit 1 the right.
    int held_ = 0;
};

TEST_F(PagePointerTest, AClickOnlyMovesTheCursor) {
    EXPECT_EQ(Press(0, 3, 2), (std::vector<uint16_t>{kRight, kRight, kDown}));
    EXPECT_TRUE(Release(0, 3, 2).empty());
}

TEST_F(PagePointerTest, ALeftDragMarksFromThePressedCellAsAltCDoes) {
    EXPECT_EQ(Press(0, 5, 5),
              (std::vector<uint16_t>{kRight, kRight, kRight, kRight, kDown, kDown, kDown, kDown}));
    // Left of and below the pressed cell: the second corner grows down, the first goes left.
    EXPECT_EQ(Move(3, 7),
              (std::vector<uint16_t>{kAltC, kHome, kPgUp, kDown, kDown, kTab, kLeft, kLeft}));
    // Right of it again: the second corner grows right, the first comes back, the second
    // shrinks up.
    EXPECT_EQ(Move(6, 6), (std::vector<uint16_t>{kTab, kRight, kTab, kRight, kRight, kTab, kUp}));
    EXPECT_EQ(Release(0, 6, 6), (std::vector<uint16_t>{kEnter}));
}

TEST_F(PagePointerTest, ARightDragTakesTheCursorThereAndMovesAsAltMDoes) {
    EXPECT_TRUE(Press(1, 3, 2).empty());
    EXPECT_TRUE(Release(1, 3, 2).empty());  // a right click does nothing
    EXPECT_TRUE(Press(1, 3, 2).empty());
    // The cursor keys held back at the press come only now, ahead of Alt-M.
    EXPECT_EQ(Move(4, 2),
              (std::vector<uint16_t>{kRight, kRight, kDown, kAltM, kHome, kPgUp, kRight}));
    // The release is one column past the last move, so the block is stretched before Enter ends
    // the marking.
    EXPECT_EQ(Release(1, 5, 2), (std::vector<uint16_t>{kRight, kEnter}));
}

TEST_F(PagePointerTest, ADragOutsideThePageMarksToItsEdge) {
    editor::state.col = 79;
    editor::state.row = 25;
    Press(0, 80, 25);
    // 81,27 is brought back to 80,25, the pressed cell itself, so no marking starts yet.
    EXPECT_EQ(Move(81, 27), std::vector<uint16_t>{});
    EXPECT_EQ(Move(79, 26), (std::vector<uint16_t>{kAltC, kHome, kPgUp, kTab, kLeft}));
    EXPECT_EQ(Release(0, 79, 26), (std::vector<uint16_t>{kEnter}));
}

TEST_F(PagePointerTest, NoMarkingOutsideTheEditingLoop) {
    // A tool reads the command key (a box being drawn, the marking itself): a click still
    // moves its cursor, a drag marks nothing.
    editor::NoteEditingLoopReads(false);
    editor::NoteAtRest();
    EXPECT_EQ(Press(0, 2, 1), std::vector<uint16_t>{kRight});
    EXPECT_TRUE(Move(4, 3).empty());
    EXPECT_TRUE(Release(0, 4, 3).empty());
    EXPECT_TRUE(Press(1, 2, 1).empty());
    EXPECT_TRUE(Move(4, 3).empty());
}

TEST_F(PagePointerTest, TinyBlockModePaintsAndMarksNothing) {
    editor::state.tiny = true;
    AtEditingLoop();
    constexpr uint16_t kPaint = 0x0635;
    EXPECT_EQ(Press(0, 2, 1), std::vector<uint16_t>{kRight});
    // Column 3 in the lower half of row 1 is pixel row 2, one diagonal step from the press. The
    // pressed pixel is painted first, once the drag begins.
    PointerKeys moved = pointer_.Report({{3, 1, true}, held_, -1});
    EXPECT_EQ(moved.keys, (std::vector<uint16_t>{kPaint, kRight, kDown, kPaint}));
    EXPECT_TRUE(moved.withoutShift);
    EXPECT_TRUE(Release(0, 3, 1).empty());
    EXPECT_TRUE(Press(1, 5, 5).empty());
    EXPECT_TRUE(Move(6, 6).empty());
}

}  // namespace
