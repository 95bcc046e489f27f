/*
 * Exercises the services on top of the screen: text output, saved rectangles, frames, string
 * helpers, the cursor, the keyboard and a console writer with its own cursor and colour. Most
 * results are read back from screen cells or from the fields of the shared machine, which
 * FreshMachine resets. Argument order differs between calls: WriteAt, RowText and GotoCursor take
 * the row first, while GetChar, GetAttr, the rectangle and frame calls and console::GotoXY take
 * the column first.
 */
#include <gtest/gtest.h>

#include "editor/screen.h"
#include "tests/harness.h"
#include "ui/screen.h"

namespace ui {
namespace {

using editor::GetAttr;
using editor::GetChar;
using testing_support::FreshMachine;

std::string RowText(int row, int col, int count) {
    std::string text;
    ReadCharsAt(count, row, col, text);
    return text;
}

TEST(ScreenServices, WriteAtRunsOnIntoTheNextRow) {
    FreshMachine();
    // Columns 75 to 80 take six characters, and the other four go to columns 1 to 4 of row 6.
    // Column 5 there keeps the fresh attribute 0x0F.
    WriteAt("0123456789", 5, 75, 0x1E);
    EXPECT_EQ(RowText(5, 75, 6), "012345");
    EXPECT_EQ(RowText(6, 1, 4), "6789");
    EXPECT_EQ(GetAttr(4, 6), 0x1E);
    EXPECT_EQ(GetAttr(5, 6), 0x0F);
    // Past the last cell of the screen nothing is written.
    WriteAt("ABCDE", 25, 78, 0x4F);
    EXPECT_EQ(RowText(25, 78, 3), "ABC");
}

TEST(ScreenServices, WriteCharsAtKeepsAttributesAndFillAttrKeepsCharacters) {
    FreshMachine();
    WriteAt("xxxx", 2, 1, 0x1F);
    WriteCharsAt("ab", 2, 2);
    EXPECT_EQ(RowText(2, 1, 4), "xabx");
    EXPECT_EQ(GetAttr(2, 2), 0x1F);
    // 83 cells from the start of row 2 are its 80 columns plus three of row 3, so column 4 is the
    // first one left alone.
    FillAttr(83, 2, 1, 0x70);
    EXPECT_EQ(GetAttr(80, 2), 0x70);
    EXPECT_EQ(GetAttr(3, 3), 0x70);
    EXPECT_EQ(GetAttr(4, 3), 0x0F);
    EXPECT_EQ(GetChar(2, 2), 'a');
}

TEST(ScreenServices, SaveRectTakesItsBytesFromTheHeap) {
    FreshMachine();
    WriteAt("corner", 1, 1, 0x1E);
    // A full page needs 80 * 25 * 2 = 4000 bytes, so this limit is one short. A refused save must
    // leave the rectangle empty and charge nothing; a later restore gives the 4000 bytes back and
    // empties the rectangle.
    machine::m.heapLimit = 3999;
    SavedRect whole;
    EXPECT_FALSE(SaveRect(1, 1, 80, 25, true, whole));
    EXPECT_TRUE(whole.cells.empty());
    EXPECT_EQ(machine::m.heapUsed, 0u);

    machine::m.heapLimit = 4000;
    ASSERT_TRUE(SaveRect(1, 1, 80, 25, true, whole));
    EXPECT_EQ(machine::m.heapUsed, 4000u);
    WriteAt("gone!!", 1, 1, 0x4F);
    RestoreRect(1, 1, 80, 25, true, whole);
    EXPECT_EQ(RowText(1, 1, 6), "corner");
    EXPECT_EQ(GetAttr(1, 1), 0x1E);
    EXPECT_EQ(machine::m.heapUsed, 0u);
    EXPECT_TRUE(whole.cells.empty());
}

TEST(ScreenServices, SaveAndRestoreASmallRectangle) {
    FreshMachine();
    WriteAt("abcdef", 3, 10, 0x1E);
    WriteAt("ghijkl", 4, 10, 0x2F);
    SavedRect box;
    // Both corners are inclusive. The text starts at column 10, so columns 11 to 13 hold its
    // second to fourth characters and the first stays overwritten after the restore.
    ASSERT_TRUE(SaveRect(11, 3, 13, 4, false, box));
    WriteAt("......", 3, 10, 0x07);
    WriteAt("......", 4, 10, 0x07);
    RestoreRect(11, 3, 13, 4, false, box);
    EXPECT_EQ(RowText(3, 10, 6), ".bcd..");
    EXPECT_EQ(RowText(4, 10, 6), ".hij..");
    EXPECT_EQ(GetAttr(12, 4), 0x2F);
}

TEST(ScreenServices, DrawFrameWithTitles) {
    FreshMachine();
    DrawFrame(1, 1, 10, 4, 0x1F, 0x1E, "Title");
    EXPECT_EQ(GetChar(1, 1), 0xD5);
    EXPECT_EQ(GetChar(10, 1), 0xB8);
    EXPECT_EQ(GetChar(1, 4), 0xD4);
    EXPECT_EQ(GetChar(10, 4), 0xBE);
    EXPECT_EQ(GetChar(1, 2), 0xB3);
    EXPECT_EQ(GetChar(10, 3), 0xB3);
    EXPECT_EQ(GetChar(5, 2), 0x20);  // the inside is not touched
    // Title at column1 + (w - length) div 2 = 1 + 2.
    EXPECT_EQ(RowText(1, 3, 5), "Title");
    EXPECT_EQ(GetAttr(3, 1), 0x1E);
    EXPECT_EQ(GetAttr(2, 1), 0x1F);

    // A title longer than the frame shows its first w - 2 characters from column1 + 1.
    DrawFrame(20, 5, 25, 7, 0x1F, 0x1E, "Much too long");
    EXPECT_EQ(RowText(5, 20, 6), "\xD5Much\xB8");

    // After the two sides come the corners in the order lower right, upper right, lower left,
    // upper left. Later frames use this set, so the checks of the default characters have to come
    // first.
    SetFrameChars('|', '-', '4', '3', '2', '1');
    DrawFrame(30, 10, 33, 12, 0x07, 0x07, "");
    EXPECT_EQ(RowText(10, 30, 4), "1--3");
    EXPECT_EQ(RowText(11, 30, 4), "|  |");
    EXPECT_EQ(RowText(12, 30, 4), "2--4");
}

// A count above 80 yields a single character. Centring puts the odd fill character on the right (3
// spare: 1 left, 2 right) and cuts a long text at both ends: 8 characters into 4 lose 2 on each
// side. An unknown strip mode returns the text unchanged.
TEST(ScreenServices, StringHelpers) {
    EXPECT_EQ(Replicate(0, 'x'), "");
    EXPECT_EQ(Replicate(3, 'x'), "xxx");
    EXPECT_EQ(Replicate(80, 'x').size(), 80u);
    EXPECT_EQ(Replicate(81, 'x'), "x");
    EXPECT_EQ(PadCentre("ab", 6, '.'), "..ab..");
    EXPECT_EQ(PadCentre("abc", 6, '.'), ".abc..");
    EXPECT_EQ(PadCentre("abcdefgh", 4, '.'), "cdef");
    struct StripCase {
        char mode;
        const char* in;
        const char* out;
    };
    const StripCase strips[] = {
        {'L', "  a b  ", "a b  "}, {'r', "  a b  ", "  a b"}, {'B', "  a b  ", "a b"},
        {'a', "  a b  ", "ab"},    {'B', "    ", ""},         {'L', "", ""},
        {'x', " a ", " a "},
    };
    for (const StripCase& s : strips) EXPECT_EQ(StripChars(s.mode, ' ', s.in), s.out) << s.in;
}

// A shape word holds the first scan line in its high byte and the last in its low byte. Hiding
// sets bit 5 of the start register. The cursor address counts cells from 0: 24 * 80 + 79 = 1999.
TEST(ScreenServices, CursorShapesAndPosition) {
    FreshMachine();
    CursorNormal();
    EXPECT_EQ(GetCursor().shape, 0x0607);
    CursorInsert();
    EXPECT_EQ(GetCursor().shape, 0x0507);
    CursorBlock();
    EXPECT_EQ(GetCursor().shape, 0x0007);
    CursorHide();
    EXPECT_EQ(machine::m.crtc.cursorStart, 0x20);
    GotoCursor(25, 80);
    CursorState saved = GetCursor();
    EXPECT_EQ(saved.position, (24 << 8) | 79);
    EXPECT_EQ(machine::m.crtc.cursorAddress, 1999);
    // Moves and shows the cursor first, so that SetCursor has to bring back both the position and
    // the hidden state.
    GotoCursor(1, 1);
    CursorNormal();
    SetCursor(saved);
    EXPECT_EQ(machine::m.crtc.cursorAddress, 1999);
    EXPECT_EQ(machine::m.crtc.cursorStart, 0x20);
}

// A key word with a zero low byte takes two reads: 0, then the scan code, here 0x3B = 59. Word
// 0x0000 is the exception and gives 3 in one read.
TEST(ScreenServices, ReadRawKeySplitsExtendedKeys) {
    auto& frontEnd = FreshMachine();
    frontEnd.keys = {0x3B00, 0x1E61, 0x0000};
    EXPECT_EQ(ReadRawKey(), 0);  // F1
    EXPECT_TRUE(KeyWaiting());   // its scan code is pending
    EXPECT_EQ(ReadRawKey(), 59);
    EXPECT_EQ(ReadRawKey(), 'a');
    EXPECT_EQ(ReadRawKey(), 3);  // key word 0, as after Ctrl-Break
}

TEST(ScreenServices, KeyWaitingGivesTheMachineATurnButConsumesNothing) {
    auto& frontEnd = FreshMachine();
    frontEnd.keys = {0x1E61};
    EXPECT_FALSE(KeyWaiting());  // the look at the empty queue lets the key arrive
    EXPECT_EQ(frontEnd.looks, 1);
    EXPECT_TRUE(KeyWaiting());
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(frontEnd.looks, 1);
    EXPECT_EQ(ReadRawKey(), 'a');
}

TEST(ScreenServices, BreakCheckingDecidesWhetherABreakIsRecorded) {
    FreshMachine();
    // SetBreakChecking returns the previous setting, so this also shows that a fresh machine has
    // checking on.
    EXPECT_TRUE(SetBreakChecking(false));
    machine::QueueBreak();
    EXPECT_FALSE(machine::m.breakRecorded);
    EXPECT_FALSE(SetBreakChecking(true));
    machine::QueueBreak();
    EXPECT_TRUE(machine::m.breakRecorded);
    EXPECT_EQ(ReadRawKey(), 3);
    EXPECT_EQ(ReadRawKey(), 3);
    EXPECT_FALSE(machine::m.breakRecorded);  // acted on: ignored, the program goes on
}

TEST(ScreenServices, ABreakTheKeyboardHookSwallowsIsNotRecorded) {
    FreshMachine();
    // The hook sees the break's key before it is queued, and returning true drops both the key and
    // the record.
    machine::m.keyboardHook = [](uint16_t) { return true; };  // as the showing screen saver
    machine::QueueBreak();
    EXPECT_FALSE(machine::m.breakRecorded);
    EXPECT_TRUE(machine::QueueEmpty());
    machine::m.keyboardHook = nullptr;
}

TEST(ScreenServices, WaitMsMovesTheClock) {
    FreshMachine();
    double before = machine::m.seconds;
    WaitMs(250);
    EXPECT_NEAR(machine::m.seconds - before, 0.25, 1e-9);
}

TEST(ScreenServices, OpenPromptBar) {
    FreshMachine();
    OpenPromptBar();
    for (int col = 1; col <= 80; ++col) {
        EXPECT_EQ(GetChar(col, 24), 0xDC);
        EXPECT_EQ(GetAttr(col, 24), 0x09);
        EXPECT_EQ(GetChar(col, 25), 0x20);
        EXPECT_EQ(GetAttr(col, 25), 0x1F);
    }
    EXPECT_EQ(GetAttr(1, 23), 0x0F);
}

struct ConsoleCase {
    const char* name;
    int startCol, startRow;
    std::string text;
    int wantCol, wantRow;
};

// Line feed and carriage return each move along one axis only, so starting a new line takes both.
// Column 80 has no pending wrap: the cursor is on the next row as soon as the character is
// written.
TEST(ConsoleDriver, ControlCharactersAndWrapping) {
    const ConsoleCase cases[] = {
        {"plain", 1, 1, "abc", 4, 1},
        {"backspace moves back without erasing", 5, 3, "\b\b", 3, 3},
        {"backspace stops at column 1", 1, 3, "\b", 1, 3},
        {"carriage return", 40, 3, "\r", 1, 3},
        {"line feed keeps the column", 40, 3, "\n", 40, 4},
        {"a character at column 80 wraps at once", 80, 3, "x", 1, 4},
        {"bell moves nothing", 10, 10, "\a", 10, 10},
    };
    for (const ConsoleCase& c : cases) {
        FreshMachine();
        console::GotoXY(c.startCol, c.startRow);
        console::Write(c.text);
        EXPECT_EQ(console::Column(), c.wantCol) << c.name;
        EXPECT_EQ(console::Row(), c.wantRow) << c.name;
    }
}

TEST(ConsoleDriver, ScrollsAtTheBottomInItsTextColour) {
    FreshMachine();
    WriteAt("top", 1, 1, 0x0F);
    WriteAt("second", 2, 1, 0x0F);
    console::textAttr = 0x1E;
    console::GotoXY(80, 25);
    // The write fills the last cell and then wraps, which moves all rows up by one: 'Z' ends in
    // row 24 and the new row 25 is blank in textAttr. The line feed below scrolls once more,
    // taking 'Z' to row 23.
    console::Write("Z");  // column 80 of row 25: the screen scrolls
    EXPECT_EQ(RowText(1, 1, 6), "second");
    EXPECT_EQ(GetChar(80, 24), 'Z');
    EXPECT_EQ(GetAttr(80, 24), 0x1E);
    EXPECT_EQ(GetChar(1, 25), ' ');
    EXPECT_EQ(GetAttr(1, 25), 0x1E);
    EXPECT_EQ(console::Row(), 25);
    EXPECT_EQ(console::Column(), 1);
    console::Write("\n");
    EXPECT_EQ(GetChar(80, 23), 'Z');
}

TEST(ConsoleDriver, ClearAndClearToEndOfLine) {
    FreshMachine();
    WriteAt(std::string(80, 'x'), 3, 1, 0x0F);
    console::textAttr = 0x4E;
    console::GotoXY(70, 3);
    // Clears from the cursor's own column through 80 and leaves the cursor in place, whereas Clear
    // also sends it to column 1, row 1.
    console::ClearToEndOfLine();
    EXPECT_EQ(GetChar(69, 3), 'x');
    EXPECT_EQ(GetChar(70, 3), ' ');
    EXPECT_EQ(GetAttr(80, 3), 0x4E);
    EXPECT_EQ(GetAttr(69, 3), 0x0F);
    EXPECT_EQ(console::Column(), 70);
    console::Clear();
    EXPECT_EQ(GetChar(1, 3), ' ');
    EXPECT_EQ(GetAttr(40, 12), 0x4E);
    EXPECT_EQ(console::Column(), 1);
    EXPECT_EQ(console::Row(), 1);
}

}  // namespace
}  // namespace ui
