/*
 * Drives the editing loop key by key on a page set up cell by cell, then checks characters,
 * attributes and cursor. The tests that press keys begin with FreshMachine, because page, cursor
 * and modes live in the globals state and machine::m and would carry over from the test before.
 * They then fill cells, place the cursor and call Press, which queues a key and runs one EditStep
 * for it. Rules that share the same steps are rows of a case table, with the case name printed on
 * failure.
 */
#include <gtest/gtest.h>

#include "commands/loop.h"
#include "editor/loop.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "tests/harness.h"
#include "ui/screen.h"

namespace editor {
namespace {

using testing_support::FreshMachine;

// A key word has the scan code in its high byte and the character in its low byte, 0 where the key
// has none: Ins is 0x5200, Tab is 0x0F09 with character 9.
constexpr uint16_t kIns = 0x5200, kDel = 0x5300, kCtrlLeft = 0x7300, kCtrlRight = 0x7400;
constexpr uint16_t kCtrlA = 0x1E01, kCtrlF = 0x2106, kBackspace = 0x0E08, kTab = 0x0F09;
constexpr uint16_t kEnter = 0x1C0D, kAltEquals = 0x8300;

// Writes all 80 columns, so blanks and attr replace whatever the row held before; text past column
// 80 is ignored.
void SetRow(int row, const std::string& text, uint8_t attr = 0x0F) {
    for (int col = 1; col <= 80; ++col)
        PutCell(col, row, attr, col <= static_cast<int>(text.size()) ? text[col - 1] : ' ');
}

// Trailing blanks are cut. On a blank row find_last_not_of gives npos, npos + 1 wraps to 0, and
// the result is empty.
std::string RowText(int row) {
    std::string text;
    for (int col = 1; col <= 80; ++col) text += static_cast<char>(GetChar(col, row));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Runs one pass of the editing loop per key.
void Press(std::initializer_list<uint16_t> keys) {
    // The cast is unchecked: the front end in place must be a ListFrontEnd or derive from it.
    auto& frontEnd = *static_cast<testing_support::ListFrontEnd*>(machine::m.frontEnd);
    for (uint16_t key : keys) {
        frontEnd.keys.push_back(key);
        EditStep();
    }
}

// The after text is compared with RowText, so it is written without trailing blanks.
struct RowCase {
    const char* name;
    std::string before;
    int col;
    uint16_t key;
    std::string after;
    int wantCol;
};

TEST(EditingRules, InsertAndDeleteWithinTheTextGroup) {
    // The group runs from the cursor to the first double blank after some text. In "   XY  Z" the
    // blanks before XY do not end it: Ins at column 2 moves XY to columns 5 and 6, and Z keeps
    // column 8.
    const RowCase cases[] = {
        {"Ins pushes the group up to the double blank", "AB CD  EF", 1, kIns, " AB CD EF", 1},
        {"Del pulls the group", "AB CD  EF", 1, kDel, "B CD   EF", 1},
        {"Ins on blanks before a group", "   XY  Z", 2, kIns, "    XY Z", 2},
        {"Ins on an empty row", "", 10, kIns, "", 10},
        {"Del on an empty row", "", 10, kDel, "", 10},
        {"Del at column 80 does nothing", std::string(79, ' ') + "Q", 80, kDel,
         std::string(79, ' ') + "Q", 80},
        {"Ctrl-Right pushes the whole row", "AB  CD", 1, kCtrlRight, " AB  CD", 1},
        {"Ctrl-Left pulls the whole row", "AB  CD", 1, kCtrlLeft, "B  CD", 1},
    };
    for (const RowCase& c : cases) {
        FreshMachine();
        SetRow(3, c.before);
        state.col = c.col;
        state.row = 3;
        Press({c.key});
        EXPECT_EQ(RowText(3), c.after) << c.name;
        EXPECT_EQ(state.col, c.wantCol) << c.name;
    }
}

TEST(EditingRules, InsAtColumn80BlanksItAndCtrlRightLosesColumn80) {
    FreshMachine();
    SetRow(2, std::string(79, '-') + "Q");
    state.col = 80;
    state.row = 2;
    Press({kIns});
    EXPECT_EQ(GetChar(80, 2), ' ');

    SetRow(2, std::string(80, 'x').replace(79, 1, "Z"));
    state.col = 1;
    Press({kCtrlRight});
    EXPECT_EQ(GetChar(1, 2), ' ');
    EXPECT_EQ(GetChar(80, 2), 'x');  // the Z was pushed off the row
}

TEST(EditingRules, InsertAndDeleteKeepTheAttributesWithTheirCells) {
    FreshMachine();
    SetRow(1, "AB");
    PutAttr(1, 1, 0x1E);
    PutAttr(2, 1, 0x2F);
    state.col = 1;
    state.row = 1;
    Press({kIns});
    // Characters and attributes move together: A takes 0x1E to column 2 and B takes 0x2F to column
    // 3. Del has to bring both back.
    EXPECT_EQ(GetAttr(1, 1), 0x1E);  // the blank keeps the attribute that was there
    EXPECT_EQ(GetAttr(2, 1), 0x1E);
    EXPECT_EQ(GetAttr(3, 1), 0x2F);
    Press({kDel});
    EXPECT_EQ(RowText(1), "AB");
    EXPECT_EQ(GetAttr(1, 1), 0x1E);
    EXPECT_EQ(GetAttr(2, 1), 0x2F);
}

struct CursorCase {
    const char* name;
    const char* row3;
    const char* row4;
    int col, row;
    uint16_t key;
    int wantCol, wantRow;
};

TEST(EditingRules, WordMovesTabsAndLineKeys) {
    // Words are looked for in the cursor's row first and then in one neighbouring row; with none
    // there, the cursor lands at column 1. Tab goes to the next multiple of 5, with 75 as the last
    // stop.
    const CursorCase cases[] = {
        {"word right to the next word", "one two", "", 1, 3, kCtrlF, 5, 3},
        {"word right from the last word stops after it", "one two", "", 6, 3, kCtrlF, 8, 3},
        {"word right from blanks goes to the next row's word", "one", "   four", 5, 3, kCtrlF, 4,
         4},
        {"word right from blanks onto an empty row", "one", "", 5, 3, kCtrlF, 1, 4},
        {"word left to the word start", "one two", "", 7, 3, kCtrlA, 5, 3},
        {"word left from a word start", "one two", "", 5, 3, kCtrlA, 1, 3},
        {"word left from column 1 lands after the row above's last word", "", "x", 1, 4, kCtrlA, 1,
         3},
        {"tab from 5 goes to 10", "", "", 5, 3, kTab, 10, 3},
        {"tab from 74 goes to 75", "", "", 74, 3, kTab, 75, 3},
        {"tab from 75 does nothing", "", "", 75, 3, kTab, 75, 3},
        {"tab from 1 goes to 5", "", "", 1, 3, kTab, 5, 3},
        {"enter goes to column 1 of the next row", "", "", 40, 3, kEnter, 1, 4},
        {"enter on row 25 stays on row 25", "", "", 40, 25, kEnter, 1, 25},
        {"alt-= at column 80 stays", "", "", 80, 3, kAltEquals, 80, 3},
        {"alt-= moves right", "", "", 5, 3, kAltEquals, 6, 3},
    };
    for (const CursorCase& c : cases) {
        FreshMachine();
        SetRow(3, c.row3);
        SetRow(4, c.row4);
        state.col = c.col;
        state.row = c.row;
        Press({c.key});
        EXPECT_EQ(state.col, c.wantCol) << c.name;
        EXPECT_EQ(state.row, c.wantRow) << c.name;
    }
}

TEST(EditingRules, WordLeftToTheRowAbove) {
    FreshMachine();
    SetRow(3, "ab cd");
    state.col = 1;
    state.row = 4;
    Press({kCtrlA});
    EXPECT_EQ(state.row, 3);
    EXPECT_EQ(state.col, 6);  // just after the row's last word
    // There is no column 81 to stand on after this word, so the cursor has to stay on the z.
    SetRow(3, std::string(79, ' ') + "z");
    state.col = 1;
    state.row = 4;
    Press({kCtrlA});
    EXPECT_EQ(state.col, 80);  // on a word at column 80
}

TEST(EditingRules, AnInvisibleLetterCountsAsBlankForWordMoves) {
    FreshMachine();
    SetRow(3, "ab cd ef");
    // 0x11 has the same foreground and background, which hides c and d. Word right from column 1
    // must therefore pass column 4 and stop at the e in column 7.
    PutAttr(4, 3, 0x11);
    PutAttr(5, 3, 0x11);
    state.col = 1;
    state.row = 3;
    Press({kCtrlF});
    EXPECT_EQ(state.col, 7);
}

TEST(EditingRules, TypingAndBackspace) {
    FreshMachine();
    state.col = 80;
    state.row = 25;
    Press({0x1E61});
    EXPECT_EQ(GetChar(80, 25), 'a');
    EXPECT_EQ(state.col, 1);
    EXPECT_EQ(state.row, 25);

    state.col = 1;
    state.row = 5;
    PutCell(80, 4, 0x1E, 'q');
    // Backspace at column 1 goes back to column 80 of the row above and blanks the q but keeps its
    // attribute. At 1,1 there is no cell before, so the k below survives.
    Press({kBackspace});
    EXPECT_EQ(state.col, 80);
    EXPECT_EQ(state.row, 4);
    EXPECT_EQ(GetChar(80, 4), ' ');
    EXPECT_EQ(GetAttr(80, 4), 0x1E);

    state.col = 1;
    state.row = 1;
    PutCell(1, 1, 0x0F, 'k');
    Press({kBackspace});
    EXPECT_EQ(GetChar(1, 1), 'k');
    EXPECT_EQ(state.col, 1);
}

TEST(EditingRules, TypingUsesTheCurrentColourAndTheSpacebarCharacter) {
    FreshMachine();
    SetColour(0x4E);
    state.spacebar = 0xB0;
    Press({0x1E41, 0x3920});
    EXPECT_EQ(GetChar(1, 1), 'A');
    EXPECT_EQ(GetAttr(1, 1), 0x4E);
    EXPECT_EQ(GetChar(2, 1), 0xB0);
    EXPECT_EQ(state.col, 3);
}

TEST(EditingRules, ScreenShifting) {
    struct ShiftCase {
        int digit;
        int col, row;
        const char* row1;   // row 1 after
        const char* row24;  // row 24 after
        const char* row25;  // row 25 after
    };
    // Digits 6 and 4 move columns in all rows: at column 2, 4 drops the b, y and q. Digits 2 and 8
    // move rows from the cursor's row on: at row 24, 2 pushes pq off the page and 8 pulls it over
    // xyz. On row 25 both just blank the row.
    const ShiftCase cases[] = {
        {6, 2, 1, "a bc", "x yz", "p q"}, {4, 2, 1, "ac", "xz", "p"},
        {2, 1, 24, "abc", "", "xyz"},     {8, 1, 24, "abc", "pq", ""},
        {2, 1, 25, "abc", "xyz", ""},     {8, 1, 25, "abc", "xyz", ""},
        {5, 1, 1, "abc", "xyz", "pq"},  // other digits do nothing
    };
    for (const ShiftCase& c : cases) {
        FreshMachine();
        SetRow(1, "abc");
        SetRow(24, "xyz");
        SetRow(25, "pq");
        SetColour(0x1E);
        state.col = c.col;
        state.row = c.row;
        machine::m.shiftFlags = machine::kLeftShift;
        // Digit 6 gives 0x4736. The high byte is 0x47 for all digits here, so these cases pass
        // only if the character picks the command.
        Press({static_cast<uint16_t>(0x4700 | ('0' + c.digit))});
        EXPECT_EQ(RowText(1), c.row1) << "Shift-" << c.digit;
        EXPECT_EQ(RowText(24), c.row24) << "Shift-" << c.digit;
        EXPECT_EQ(RowText(25), c.row25) << "Shift-" << c.digit;
        EXPECT_EQ(state.col, c.col);
    }
}

TEST(EditingRules, NewBlanksOfAShiftAreInTheCurrentColour) {
    FreshMachine();
    SetColour(0x1E);
    state.col = 3;
    state.row = 1;
    machine::m.shiftFlags = machine::kRightShift;
    Press({0x4D36});  // Shift-6
    // Row 10 is far from the cursor's row, which shows that the new column runs down the page.
    // Column 4 holds the cell that was at column 3.
    EXPECT_EQ(GetAttr(3, 10), 0x1E);
    EXPECT_EQ(GetAttr(4, 10), 0x0F);
    Press({0x5032});  // Shift-2
    EXPECT_EQ(GetAttr(40, 1), 0x1E);
}

TEST(EditingRules, WithGradientModeOnShiftedDigitsAreGradientCommands) {
    FreshMachine();
    SetRow(3, "abc");
    state.gradientMode = 0x8F;
    state.row = 3;
    machine::m.shiftFlags = machine::kLeftShift;
    // With gradient mode on, 1 and 7 act on the low end of the gradient and 3 and 9 on the high
    // end.
    Press({0x5032, 0x4F31, 0x4737, 0x4737, 0x5133, 0x4939});
    EXPECT_EQ(RowText(3), "abc");     // Shift-2 did not shift the screen
    EXPECT_EQ(state.gradientLow, 3);  // 1 stays 1, then raised twice
    EXPECT_EQ(state.gradientHigh, 5);
}

TEST(EditingRules, BlinkToggleAndColourBelowCursor) {
    FreshMachine();
    PutCell(1, 1, 0x9E, 'x');
    Press({kAltEquals});
    EXPECT_EQ(GetAttr(1, 1), 0x1E);
    // Alt-= has moved the cursor to column 2, so it is put back on the x.
    state.col = 1;
    Press({0x1600});  // Alt-U
    EXPECT_EQ(state.colour, 0x1E);
    EXPECT_EQ(ui::console::textAttr, 0x1E);
    EXPECT_EQ(state.gradientMode, 0);
    state.gradientMode = 0x8F;
    PutCell(1, 1, 0x2A, 'x');
    Press({0x1600});
    // Bit 7 marks the mode as on and the other bits take the picked colour: 0x80 | 0x2A is 0xAA.
    // With the mode at 0, Alt-U above left it at 0.
    EXPECT_EQ(state.gradientMode, 0xAA);
}

TEST(EditingRules, EscSwitchesQuickLinesAndGradientsOff) {
    FreshMachine();
    Press({0x6000});  // Ctrl-F3
    EXPECT_EQ(state.quickLineSet, 3);
    Press({0x2300});  // Alt-H
    EXPECT_EQ(state.gradientMode, 0x8F);
    Press({0x011B});
    EXPECT_EQ(state.quickLineSet, 0);
    EXPECT_EQ(state.gradientMode, 0);
    Press({0x6000, 0x6700});  // Ctrl-F3, Ctrl-F10
    EXPECT_EQ(state.quickLineSet, 0);
}

TEST(EditingRules, F9EntersTinyModeOnTheUpperPixel) {
    FreshMachine();
    state.row = 7;
    Press({0x4300});
    EXPECT_TRUE(state.tiny);
    // Tiny mode has two pixel rows to a text row, so row 7 covers 13 and 14, and the upper one is
    // 2 * 7 - 1.
    EXPECT_EQ(state.row, 13);
}

TEST(EditingRules, CursorKeysStopAtTheEdges) {
    FreshMachine();
    Press({0x4800, 0x4B00});  // Up, Left at 1,1
    EXPECT_EQ(state.col, 1);
    EXPECT_EQ(state.row, 1);
    Press({0x4F00, 0x5100, 0x4D00, 0x5000});  // End, PgDn, Right, Down
    EXPECT_EQ(state.col, 80);
    EXPECT_EQ(state.row, 25);
    Press({0x4700, 0x4900});  // Home, PgUp
    EXPECT_EQ(state.col, 1);
    EXPECT_EQ(state.row, 1);
}

TEST(EditingRules, UndoSnapshotIsSkippedForCursorKeysAndEsc) {
    // Besides the cursor keys and Esc, the list holds F1, F6 and F7 (0x3B, 0x40, 0x41). A word
    // with a character is passed on with scan code 0, so Esc becomes {0x1B, 0}.
    const uint16_t skipped[] = {0x3B00, 0x4000, 0x4100, 0x4700, 0x4800, 0x4900,
                                0x4B00, 0x4D00, 0x4F00, 0x5000, 0x5100, 0x011B};
    for (uint16_t word : skipped)
        EXPECT_TRUE(SkipsUndoSnapshot({static_cast<uint8_t>(word & 0xFF),
                                       static_cast<uint8_t>((word & 0xFF) ? 0 : word >> 8)}))
            << std::hex << word;
    EXPECT_FALSE(SkipsUndoSnapshot({'a', 0}));
    EXPECT_FALSE(SkipsUndoSnapshot({0, 0x52}));  // Ins
    EXPECT_FALSE(SkipsUndoSnapshot({0, 0x54}));  // Shift-F1
}

}  // namespace
}  // namespace editor
