// Gradients: the palette and fill levels, the region rule, fills over whole regions drawn in
// place, and the gradient mode, its keys and the block fill end to end through key scripts.
#include "draw/gradients.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "tests/harness.h"

namespace {

using editor::GetAttr;
using editor::GetChar;
using editor::PutCell;
using editor::state;
using testing_support::ExpectGolden;
using testing_support::FreshMachine;
using testing_support::GotoKeys;
using testing_support::RepeatKeys;
using testing_support::RunOnImage;
using testing_support::RunScript;

// ---------------------------------------------------------------- levels

TEST(GradientLevels, Characters) {
    // Levels count from 1, so level - 1 picks the character: 1 is a blank, 2 to 4 are the shades
    // and 5 is the full block.
    const uint8_t kChars[] = {0x20, 0xB0, 0xB1, 0xB2, 0xDB};
    for (int level = draw::kLowestLevel; level <= draw::kHighestLevel; ++level)
        EXPECT_EQ(draw::LevelChar(level), kChars[level - 1]) << level;
}

struct PaletteCase {
    int low, high;
    const char* levels;  // the ten steps
};
// Step i holds low + i * (high - low) / 9, rounded to the nearest level. For 2..4, step 2 adds 4/9
// and stays at 2, while step 3 adds 6/9 and becomes 3.
const PaletteCase kPaletteCases[] = {
    {1, 5, "1122334455"}, {1, 2, "1111122222"},  // from halfway on, the end level
    {2, 4, "2223333444"}, {3, 3, "3333333333"}, {4, 5, "4444455555"},
};

TEST(GradientLevels, PaletteSteps) {
    for (const PaletteCase& c : kPaletteCases) {
        std::string levels;
        for (int i = 0; i < draw::kPaletteSteps; ++i)
            levels += static_cast<char>('0' + draw::PaletteLevel(i, c.low, c.high));
        EXPECT_EQ(levels, c.levels) << c.low << ".." << c.high;
    }
}

// Levels along a region 9 cells long, from its first row or column to its last.
struct DirectionCase {
    int direction;
    int low, high;
    const char* levels;
};
// Nine cells have eight gaps between them, so cell i is i * (high - low) / 8 from the start: half
// a level a cell for 1..5. For 2..3 the fifth cell is exactly 0.5 away, which gives 3 downwards
// and 2 upwards.
const DirectionCase kDirectionCases[] = {
    {2, 1, 5, "122334455"},  // offsets 0, 0.5, 1, 1.5 ... rounded half away from zero
    {8, 1, 5, "544332211"},  // E less the same rounded offsets
    {6, 1, 5, "122334455"},  // to the right as downwards
    {4, 1, 5, "544332211"},  // to the left as upwards
    {2, 2, 3, "222233333"},  // the halfway cell rounds up
    {8, 2, 3, "333322222"},  // and here down from E
    {6, 4, 4, "444444444"},  // S = E: every cell that level
    {4, 4, 4, "444444444"},  // in either direction
};

TEST(GradientLevels, FillDirections) {
    for (const DirectionCase& c : kDirectionCases) {
        bool vertical = c.direction == 2 || c.direction == 8;
        // Bounds takes the first and last column, then the first and last row. The tested axis
        // runs from 5 to 13, nine cells; the other one is held at 35.
        draw::Bounds bounds = vertical ? draw::Bounds{30, 40, 5, 13} : draw::Bounds{5, 13, 30, 40};
        std::string levels;
        for (int i = 0; i < 9; ++i) {
            int x = vertical ? 35 : 5 + i, y = vertical ? 5 + i : 35;
            levels +=
                static_cast<char>('0' + draw::FillLevel(c.direction, x, y, bounds, c.low, c.high));
        }
        EXPECT_EQ(levels, c.levels) << "direction " << c.direction;
        // Across the direction the level does not change.
        int x = vertical ? 40 : 9, y = vertical ? 9 : 40;
        EXPECT_EQ(draw::FillLevel(c.direction, x, y, bounds, c.low, c.high), c.levels[4] - '0');
    }
}

// With one row or column the distance between the ends is zero, so there is nothing to spread the
// range over. Down and right then give the low level, up and left the high one.
TEST(GradientLevels, ASingleRowOrColumnTakesTheTailOrTheHead) {
    const draw::Bounds row{10, 20, 7, 7}, column{15, 15, 3, 9};
    EXPECT_EQ(draw::FillLevel(2, 12, 7, row, 2, 4), 2);
    EXPECT_EQ(draw::FillLevel(8, 12, 7, row, 2, 4), 4);
    EXPECT_EQ(draw::FillLevel(6, 15, 5, column, 2, 4), 2);
    EXPECT_EQ(draw::FillLevel(4, 15, 5, column, 2, 4), 4);
}

struct RegionCase {
    uint8_t ch, attr, seed;
    bool inside;
    const char* what;
};
// An attribute has the foreground in its low four bits, the background in bits 4 to 6 and blinking
// in bit 7. A shade must match the whole byte. A blank shows no foreground, so background and
// blink decide. A full block hides its background, so 0x4E matches 0x1E by the foreground E.
const RegionCase kRegionCases[] = {
    {0xB1, 0x1E, 0x1E, true, "a shade of the same attribute"},
    {0xB0, 0x1F, 0x1E, false, "a shade of another foreground"},
    {0xB2, 0x9E, 0x1E, false, "a shade blinking"},
    {0x20, 0x1F, 0x1E, true, "a blank on the same background"},
    {0x00, 0x17, 0x1E, true, "a NUL on the same background"},
    {0xFF, 0x10, 0x1E, true, "0xFF on the same background"},
    {0x20, 0x9E, 0x1E, false, "a blank blinking"},
    {0x20, 0x2E, 0x1E, false, "a blank on another background"},
    {0xDB, 0x4E, 0x1E, true, "a full block of the same foreground"},
    {0xDB, 0x1F, 0x1E, false, "a full block of another foreground"},
    {'A', 0x1E, 0x1E, false, "a letter"},
    {0xDC, 0x1E, 0x1E, false, "a half block"},
};

TEST(GradientRegion, WhichCellsBelong) {
    for (const RegionCase& c : kRegionCases)
        EXPECT_EQ(draw::InGradientRegion(c.ch, c.attr, c.seed), c.inside) << c.what;
}

// ---------------------------------------------------------------- fills in place

constexpr uint8_t kGradientColour = 0x1E;

// Bit 7 of gradientMode is the on flag and the low seven bits are the colour, so 0x1E is stored as
// 0x9E. This has to follow FreshMachine, which replaces the whole editor state and leaves the
// range at 1..5.
void FreshGradient() {
    FreshMachine();
    state.gradientMode = kGradientColour | 0x80;
}

void FillAll(uint8_t ch, uint8_t attr) {
    for (int y = 1; y <= editor::kRows; ++y)
        for (int x = 1; x <= editor::kColumns; ++x) PutCell(x, y, attr, ch);
}

TEST(GradientFillInPlace, TheWholePageIsOneRegion) {
    FreshGradient();
    FillAll(' ', 0x07);
    editor::GradientFill(40, 12, 2);
    for (int y = 1; y <= editor::kRows; ++y) {
        // Integer form of 1 + (y - 1) * 4 / 24 with halves rounded up. Row 3 gives 1 + 40 / 48 =
        // 1, row 4 gives 1 + 48 / 48 = 2 and row 25 gives 5.
        int level = 1 + (2 * (y - 1) * 4 + 24) / 48;
        for (int x = 1; x <= editor::kColumns; ++x) {
            ASSERT_EQ(GetChar(x, y), draw::LevelChar(level)) << x << "," << y;
            ASSERT_EQ(GetAttr(x, y), kGradientColour);
        }
    }
}

TEST(GradientFillInPlace, FourConnectedOnlyAndNeverBlinking) {
    FreshGradient();
    state.gradientMode = 0x9C | 0x80;
    FillAll('.', 0x07);
    for (int x = 10; x <= 14; ++x) PutCell(x, 5, 0x87, ' ');  // blinking blanks on black
    PutCell(15, 6, 0x87, ' ');                                // touches only at a corner
    PutCell(16, 5, 0x07, ' ');                                // not blinking
    // Starts in the middle of the strip, so the region has to grow both ways. The seed blinks too,
    // which is why the blinking blanks match it.
    editor::GradientFill(12, 5, 6);
    EXPECT_EQ(GetChar(10, 5), 0x20);
    EXPECT_EQ(GetChar(11, 5), 0xB0);
    EXPECT_EQ(GetChar(12, 5), 0xB1);
    EXPECT_EQ(GetChar(13, 5), 0xB2);
    EXPECT_EQ(GetChar(14, 5), 0xDB);
    EXPECT_EQ(GetAttr(12, 5), 0x1C);
    EXPECT_EQ(GetAttr(15, 6), 0x87);
    EXPECT_EQ(GetAttr(16, 5), 0x07);
}

// The starting cell has to pass the region rule itself. Both seeds have blanks of the same
// background beside them, so a fill without that check would spread over the page.
TEST(GradientFillInPlace, ASeedOutsideItsRegionDoesNothing) {
    FreshGradient();
    FillAll(' ', 0x07);
    PutCell(5, 5, 0x07, 'A');
    PutCell(6, 5, 0x07, 0xDC);
    editor::PageCopy before;
    editor::CopyScreenTo(before);
    editor::GradientFill(5, 5, 2);
    editor::GradientFill(6, 5, 2);
    editor::PageCopy after;
    editor::CopyScreenTo(after);
    EXPECT_EQ(after, before);
}

TEST(GradientFillInPlace, AFilledAreaFillsAgain) {
    // The shades of a gradient keep the gradient's attribute, and its blanks and full blocks
    // its background and foreground, so the same area is found again.
    FreshGradient();
    FillAll('.', 0x07);
    for (int y = 3; y <= 11; ++y)
        for (int x = 20; x <= 30; ++x) PutCell(x, y, 0x10, ' ');
    // The first fill turns the blanks into shades of 0x1E, with level 3 at the seed. The second
    // starts from that shade and has to find the same 11 by 9 cells.
    editor::GradientFill(25, 7, 2);
    editor::GradientFill(25, 7, 6);
    // Row 3 was level 1 throughout after the downward fill. Now column 21 gives 1 + 18 / 20 = 1
    // and column 22 gives 1 + 26 / 20 = 2.
    for (int x = 20; x <= 30; ++x)
        EXPECT_EQ(GetChar(x, 3), draw::LevelChar(1 + (2 * (x - 20) * 4 + 10) / 20)) << x;
    EXPECT_EQ(GetChar(19, 3), '.');
}

TEST(GradientRange, KeysMoveTheLevelsWithinBounds) {
    FreshGradient();
    struct Step {
        int digit, low, high;
    };
    // The steps build on one another. 7 raises the low level and 1 lowers it; 9 raises the high
    // level and 3 lowers it. The range can shrink to one level, as at 2..2, where 3 and 7 no
    // longer move anything; 5 is not a range key.
    const Step kSteps[] = {{9, 1, 5}, {1, 1, 5}, {7, 2, 5}, {3, 2, 4}, {3, 2, 3}, {3, 2, 2},
                           {3, 2, 2}, {7, 2, 2}, {1, 1, 2}, {9, 1, 3}, {5, 1, 3}};
    for (const Step& s : kSteps) {
        editor::MoveGradientRange(s.digit);
        EXPECT_EQ(state.gradientLow, s.low) << "after " << s.digit;
        EXPECT_EQ(state.gradientHigh, s.high) << "after " << s.digit;
    }
}

// ---------------------------------------------------------------- end to end

// A page to start a script from, loaded as a native image.
struct Page {
    std::string bytes;
    Page(uint8_t ch, uint8_t attr) {
        for (int i = 0; i < editor::kColumns * editor::kRows; ++i) {
            bytes += static_cast<char>(ch);
            bytes += static_cast<char>(attr);
        }
    }
    // Corners count from 1 and belong to the rectangle. This edits the image, so it has to happen
    // before the page is passed to a run.
    void Fill(int x1, int y1, int x2, int y2, uint8_t ch, uint8_t attr) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) {
                bytes[editor::CellOffset(x, y)] = static_cast<char>(ch);
                bytes[editor::CellOffset(x, y) + 1] = static_cast<char>(attr);
            }
    }
};

// The gradient colour comes from the current colour: 1E taken from the cell at (1, 1).
Page DottedPage() {
    // Dots belong to no gradient region, so they wall in the blank areas that the tests cut out of
    // the page.
    Page p('.', 0x07);
    p.Fill(1, 1, 1, 1, 'c', kGradientColour);
    return p;
}

// Whether rows 1..24 show the page: the editing loop's palette is on row 25.
::testing::AssertionResult AboveThePalette(const testing_support::ScriptRun& run,
                                           const Page& page) {
    const size_t bytes = (editor::kRows - 1) * editor::kRowBytes;
    if (std::string(run.screen.begin(), run.screen.begin() + bytes) == page.bytes.substr(0, bytes))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the page changed";
}

// Alt-U takes the colour of the cell under the cursor and Alt-H switches the mode on. The trailing
// blank keeps Alt-H apart from the tokens that callers append.
std::string GradientOn() { return GotoKeys(1, 1) + "Alt-U Alt-H "; }

// The levels of a column of cells, as digits.
std::string ColumnLevels(const testing_support::ScriptRun& run, int x, int y1, int y2) {
    // A cell with none of the five characters reads as 0. Attributes are not looked at, so an
    // untouched blank reads as 1, just like a filled cell of the lowest level.
    std::string levels;
    for (int y = y1; y <= y2; ++y) {
        int level = 0;
        for (int l = draw::kLowestLevel; l <= draw::kHighestLevel; ++l)
            if (run.Char(x, y) == draw::LevelChar(l)) level = l;
        levels += static_cast<char>('0' + level);
    }
    return levels;
}

// The palette's row depends on the cursor: it is on row 25 with the cursor on row 1, and on row 1
// with the cursor on row 13.
TEST(GradientScripts, ThePaletteShowsWhileTheModeIsOn) {
    auto top = RunOnImage(DottedPage().bytes, GradientOn());
    ASSERT_EQ(top.exitCode, 0) << top.errors;
    ExpectGolden("gradients_palette_bottom", top.text);
    // The literal is split before the 5 because a hex escape takes in the hex digits that follow
    // it. Column 10 holds the low level, columns 11 to 20 the ten steps and column 21 the high
    // level.
    EXPECT_EQ(top.Row(25),
              "Gradient:1  \xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB"
              "5 Shift-Home/End:Start Shift-PgUp/PgDn:End Shift-Arrows:Fill");
    EXPECT_EQ(top.Attr(1, 25), 0x0F);
    EXPECT_EQ(top.Attr(10, 25), 0x0F);
    EXPECT_EQ(top.Attr(11, 25), kGradientColour);
    EXPECT_EQ(top.Attr(20, 25), kGradientColour);
    EXPECT_EQ(top.StateValue("gradient.mode"), 0x9E);

    auto low =
        RunOnImage(DottedPage().bytes, GradientOn() + GotoKeys(5, 13) + "Shift+KP7 Shift+KP3");
    ASSERT_EQ(low.exitCode, 0) << low.errors;
    ExpectGolden("gradients_palette_top", low.text);
    EXPECT_EQ(low.Row(1, 10, 12),
              "2\xB0\xB0\xB0\xB1\xB1\xB1\xB1\xB2\xB2\xB2"
              "4");
    EXPECT_EQ(low.Row(25), std::string(80, '.'));
    EXPECT_EQ(low.StateValue("gradient.low"), 2);
    EXPECT_EQ(low.StateValue("gradient.high"), 4);
}

TEST(GradientScripts, RangeKeysStopAtTheirLimits) {
    // Shift+KP9 and Shift+KP1 find the range at its limits already. Four of the five Shift+KP3
    // take the high level from 5 to 1; the fifth is held by the low level, and Shift+KP7 by the
    // high one.
    auto run = RunOnImage(DottedPage().bytes, GradientOn() + "Shift+KP9 Shift+KP1" +
                                                  RepeatKeys("Shift+KP3", 5) + "Shift+KP7");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("gradient.low"), 1);
    EXPECT_EQ(run.StateValue("gradient.high"), 1);
    EXPECT_EQ(run.Row(25, 10, 12), "1" + std::string(10, ' ') + "1");
}

TEST(GradientScripts, ShiftDownFillsNineRowsInsteadOfShifting) {
    Page p = DottedPage();
    // Nine rows give half a level a row. Reading the outermost columns, 10 and 19, checks the full
    // width, and the dots beside the area that the fill stops there.
    p.Fill(10, 5, 19, 13, ' ', 0x07);
    auto run = RunOnImage(p.bytes, GradientOn() + GotoKeys(14, 8) + "Shift+KP2");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("gradients_fill_down", run.text);
    EXPECT_EQ(ColumnLevels(run, 10, 5, 13), "122334455");
    EXPECT_EQ(ColumnLevels(run, 19, 5, 13), "122334455");
    EXPECT_EQ(run.Attr(10, 5), kGradientColour);
    EXPECT_EQ(run.Char(10, 4), '.');
    EXPECT_EQ(run.Char(20, 5), '.');
    EXPECT_EQ(run.Char(1, 1), 'c');  // nothing shifted
}

struct ScriptDirectionCase {
    const char* key;
    // One of the two is zero: a nonzero x picks a column to read downwards, otherwise y picks a
    // row.
    int x, y;
    const char* levels;  // along row 5 (columns 10..18) or column 10 (rows 5..13)
};
const ScriptDirectionCase kScriptDirectionCases[] = {
    {"Shift+KP8", 10, 0, "544332211"},
    {"Shift+KP6", 0, 5, "122334455"},
    {"Shift+KP4", 0, 5, "544332211"},
};

TEST(GradientScripts, EachArrowRunsFromStartToEnd) {
    Page p = DottedPage();
    p.Fill(10, 5, 18, 13, ' ', 0x07);
    for (const ScriptDirectionCase& c : kScriptDirectionCases) {
        auto run = RunOnImage(p.bytes, GradientOn() + GotoKeys(14, 8) + c.key);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        std::string levels;
        if (c.x != 0) {
            levels = ColumnLevels(run, c.x, 5, 13);
        } else {
            for (int x = 10; x <= 18; ++x) levels += ColumnLevels(run, x, c.y, c.y);
        }
        EXPECT_EQ(levels, c.levels) << c.key;
    }
}

TEST(GradientScripts, ASingleRowTakesTheStartDownAndTheEndUp) {
    Page p = DottedPage();
    p.Fill(10, 5, 30, 5, ' ', 0x07);
    // Narrowing to 2..4 makes the two ends 0xB0 and 0xB2, which can't be mistaken for the blanks
    // that were there before.
    std::string keys = GradientOn() + "Shift+KP7 Shift+KP3" + GotoKeys(12, 5);
    auto down = RunOnImage(p.bytes, keys + "Shift+KP2");
    auto up = RunOnImage(p.bytes, keys + "Shift+KP8");
    ASSERT_EQ(down.exitCode, 0) << down.errors;
    EXPECT_EQ(down.Row(5, 10, 21), std::string(21, '\xB0'));
    EXPECT_EQ(up.Row(5, 10, 21), std::string(21, '\xB2'));
}

TEST(GradientScripts, ASeedOnALetterDoesNothing) {
    auto run = RunOnImage(DottedPage().bytes, GradientOn() + GotoKeys(14, 8) + "Shift+KP2");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(AboveThePalette(run, DottedPage()));
}

TEST(GradientScripts, ABlinkingBlankSeedFillsItsAreaOnce) {
    Page p = DottedPage();
    p.Fill(10, 5, 14, 5, ' ', 0x87);
    // Borders the strip but differs from it by the blink bit, so it stays outside the blinking
    // seed's region.
    p.Fill(15, 5, 15, 5, ' ', 0x07);
    auto run = RunOnImage(p.bytes, GradientOn() + GotoKeys(10, 5) + "Shift+KP6");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(5, 10, 6), "\x20\xB0\xB1\xB2\xDB ");
    EXPECT_EQ(run.Attr(10, 5), kGradientColour);
    EXPECT_EQ(run.Attr(15, 5), 0x07);
}

TEST(GradientScripts, TheGradientColourFollowsTheCurrentColour) {
    Page p = DottedPage();
    p.Fill(2, 1, 2, 1, 'd', 0xC3);
    auto run = RunOnImage(p.bytes, GradientOn() + GotoKeys(2, 1) + "Alt-U");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The colour's blink bit and the on flag are both bit 7, so the mode alone can't show whether
    // the blink was dropped; the palette's 0x43 does.
    EXPECT_EQ(run.StateValue("gradient.mode"), 0xC3);
    EXPECT_EQ(run.Attr(11, 25), 0x43);  // drawn without the blink
    // A second Alt-H clears the whole byte, colour included, and gives row 25 back to the page.
    auto off = RunOnImage(p.bytes, GradientOn() + "Alt-H");
    EXPECT_EQ(off.StateValue("gradient.mode"), 0);
    EXPECT_EQ(off.Row(25), std::string(80, '.'));
}

TEST(GradientScripts, EscHidesThePaletteAndTakesNoUndoSnapshot) {
    // "x" is typed with gradient mode on; Esc takes no snapshot, so F6 still undoes the "x".
    auto esc = RunOnImage(DottedPage().bytes, GradientOn() + GotoKeys(5, 3) + "\"x\" Esc");
    ASSERT_EQ(esc.exitCode, 0) << esc.errors;
    EXPECT_EQ(esc.StateValue("gradient.mode"), 0);
    EXPECT_EQ(esc.Row(25), std::string(80, '.'));
    EXPECT_EQ(esc.Char(5, 3), 'x');
    auto undo = RunOnImage(DottedPage().bytes, GradientOn() + GotoKeys(5, 3) + "\"x\" Esc F6");
    ASSERT_EQ(undo.exitCode, 0) << undo.errors;
    EXPECT_EQ(undo.Char(5, 3), '.');
    // The palette was on this row while the "x" was typed, and undo must not bring it back.
    EXPECT_EQ(undo.Row(25), std::string(80, '.'));
}

// Two blank areas, columns 10..14 and 20..24 on rows 5..9, and a third at 30..34 outside the
// rectangle that the block fill marks from (10, 5) to (26, 9).
Page TwoAreas() {
    Page p = DottedPage();
    p.Fill(10, 5, 14, 9, ' ', 0x07);
    // Three rows, 6 to 8, against five in the first area, so the same range needs larger steps
    // here.
    p.Fill(20, 6, 24, 8, ' ', 0x07);
    p.Fill(30, 5, 34, 9, ' ', 0x07);
    return p;
}

// Shift+KP5 starts a block at the cursor, the arrows stretch it by 16 columns and 4 rows, and
// Enter ends the marking. Later keys go to the block fill, where Enter keeps the result and Esc
// drops it.
std::string BlockFillKeys() {
    return GradientOn() + GotoKeys(10, 5) + "Shift+KP5" + RepeatKeys("Right", 16) +
           RepeatKeys("Down", 4) + "Enter ";
}

TEST(GradientScripts, BlockFillGivesEachAreaTheWholeRange) {
    auto run = RunOnImage(TwoAreas().bytes, BlockFillKeys() + "Shift+KP2 Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("gradients_block_fill", run.text);
    EXPECT_EQ(ColumnLevels(run, 10, 5, 9), "12345");
    // Levels spread over the area's own three rows, two levels a row. Spread over the five rows of
    // the rectangle, rows 6 to 8 would read 234.
    EXPECT_EQ(ColumnLevels(run, 24, 6, 8), "135");
    EXPECT_EQ(run.Char(30, 9), ' ');  // outside the rectangle
    EXPECT_EQ(run.Attr(30, 9), 0x07);
    // The stored size is the distance between the corners, 26 - 10 and 9 - 5, not the number of
    // cells.
    EXPECT_EQ(run.StateValue("lastRect.w"), 16);
    EXPECT_EQ(run.StateValue("lastRect.h"), 4);
}

TEST(GradientScripts, BlockFillTriesDirectionsAndRangesAndKeepsTheLast) {
    // Two Shift+KP3 bring the high level from 5 to 3, Shift+KP6 turns the fill to the right, and
    // "q" changes nothing.
    auto run = RunOnImage(TwoAreas().bytes,
                          BlockFillKeys() + "Shift+KP2 Shift+KP3 Shift+KP3 Shift+KP6 \"q\" Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::string row;
    for (int x = 10; x <= 14; ++x) row += ColumnLevels(run, x, 9, 9);
    // The five cells add 0, 0.5, 1, 1.5 and 2 to level 1, halves rounded up. A fill still running
    // down would give a single level along this row.
    EXPECT_EQ(row, "12233");  // 1..3 to the right, each row alike
    EXPECT_EQ(run.StateValue("gradient.high"), 3);
}

TEST(GradientScripts, BlockFillShowsItsPaletteAndEscPutsTheScreenBack) {
    // Without a closing Enter or Esc the script ends inside the block fill, so the dump holds both
    // the trial fill and the palette.
    auto shown = RunOnImage(TwoAreas().bytes, BlockFillKeys() + "Shift+KP8");
    ASSERT_EQ(shown.exitCode, 0) << shown.errors;
    ExpectGolden("gradients_block_fill_palette", shown.text);
    EXPECT_EQ(ColumnLevels(shown, 10, 5, 9), "54321");
    EXPECT_EQ(shown.Row(25, 1, 9), "Gradient:");

    // Esc inside the block fill puts the cells back and keeps the mode on, while in the editing
    // loop it turns the mode off.
    auto esc = RunOnImage(TwoAreas().bytes, BlockFillKeys() + "Shift+KP8 Esc");
    ASSERT_EQ(esc.exitCode, 0) << esc.errors;
    EXPECT_TRUE(AboveThePalette(esc, TwoAreas()));
    EXPECT_EQ(esc.StateValue("gradient.mode"), 0x9E);  // still on after the block fill

    auto markEsc =
        RunOnImage(TwoAreas().bytes, GradientOn() + GotoKeys(10, 5) + "Shift+KP5 Right Esc");
    ASSERT_EQ(markEsc.exitCode, 0) << markEsc.errors;
    EXPECT_TRUE(AboveThePalette(markEsc, TwoAreas()));
}

}  // namespace
