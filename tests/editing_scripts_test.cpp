// End-to-end editing through key scripts: the screen a user would see, as golden files, plus
// the cells and cursor each behaviour names.
#include <gtest/gtest.h>

#include "tests/harness.h"

namespace {

using testing_support::ExpectGolden;
using testing_support::RunScript;

TEST(EditingScripts, TypingInColourWrapsAtTheRowEnd) {
    auto run = RunScript(R"(
        "Hello, world" Enter
        Alt-U                    # colour under the cursor: the blank of row 2 (0x0F)
        End "XY"                 # X at column 80, Y wraps to column 1 of row 3
        PgDn End "!"             # column 80 of row 25: the cursor stays on row 25
        "z"
    )");
    // ASSERT ends the test here, so a failed script reports its own errors instead of a golden
    // mismatch.
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("editing_typing", run.text);
    EXPECT_EQ(run.Row(1, 1, 12), "Hello, world");
    EXPECT_EQ(run.Char(80, 2), 'X');
    EXPECT_EQ(run.Char(1, 3), 'Y');
    EXPECT_EQ(run.Char(80, 25), '!');
    EXPECT_EQ(run.Char(1, 25), 'z');
    // The ! at column 80 sends the cursor to column 1 of row 25, so z lands there and leaves the
    // cursor at column 2.
    EXPECT_EQ(run.StateValue("cursor.col"), 2);
    EXPECT_EQ(run.StateValue("cursor.row"), 25);
}

TEST(EditingScripts, CursorMovesAndTheBorrowedCursorCell) {
    // The cursor flashes on a full block; the dump shows the block as it is.
    auto run = RunScript(R"("█" Left Down Down Right Right Up Tab Tab "x" Home PgUp)");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("editing_cursor", run.text);
    EXPECT_EQ(run.Char(1, 1), 0xDB);
    EXPECT_EQ(run.Attr(1, 1), 0x0F);
    // After the block the cursor goes Left to 1,1, twice Down and twice Right to 3,3, then Up to
    // 3,2. The tabs stop at columns 5 and 10, where x is typed.
    EXPECT_EQ(run.Char(10, 2), 'x');
    EXPECT_EQ(run.StateValue("cursor.col"), 1);
    EXPECT_EQ(run.StateValue("cursor.row"), 1);
}

TEST(EditingScripts, InsertAndDeleteGroups) {
    auto run = RunScript(R"(
        "AB CD  EF" Home Ins           # row 1: blank, A, B, blank, C, D, blank, E, F
        Down Home "AB CD  EF" Home Del # row 2: B, blank, C, D, blank, blank, blank, E, F
        Down Home "0123456789" Home Ctrl-Right Ctrl-Right
        Down Home "0123456789" Home Ctrl-Left
    )");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("editing_insert_delete", run.text);
    // E stays at column 8 in rows 1 and 2. The double blank ends the moving group, so Ins uses up
    // one of its blanks and Del adds one.
    EXPECT_EQ(run.Row(1, 1, 9), " AB CD EF");
    EXPECT_EQ(run.Row(2, 1, 9), "B CD   EF");
    // The Ctrl keys move the whole row instead of a group: two pushes put the 0 at column 3, one
    // pull drops it.
    EXPECT_EQ(run.Row(3, 1, 12), "  0123456789");
    EXPECT_EQ(run.Row(4, 1, 10), "123456789 ");
}

TEST(EditingScripts, WordMoves) {
    auto run = RunScript(R"(
        "one two three" Down Home "   four"
        PgUp Home Ctrl-F "1"        # onto "two": 1 replaces t
        Ctrl-F Ctrl-F "2"           # past "three": just after it
        Ctrl-A Ctrl-A "3"           # back two words: to "three2", then to "1wo"
        End Ctrl-F "4"              # from blanks at the row end to row 2's first word
    )");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("editing_word_moves", run.text);
    // The 1 is gone because the 3 was typed over it at column 5. The 2 touches three, so the way
    // back takes three2 as one word.
    EXPECT_EQ(run.Row(1, 1, 15), "one 3wo three2 ");
    EXPECT_EQ(run.Row(2, 1, 8), "   4our ");
    EXPECT_EQ(run.StateValue("cursor.col"), 5);
    EXPECT_EQ(run.StateValue("cursor.row"), 2);
}

TEST(EditingScripts, ShiftingTheScreen) {
    auto run = RunScript(R"(
        "abcdef" Down Home "ghijkl" Down Home "mnopqr"
        PgUp Home Right Right
        Shift+KP6                  # columns 3.. move right on every row
        Down Shift+KP2             # rows 2.. move down
        Shift+KP8 Shift+KP8        # rows 3.. move up twice: row 2 is lost
        Right Shift+KP4            # columns 5.. move left on every row: column 4 is lost
        PgDn Shift+KP8             # on row 25 only row 25 blanks
    )");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("editing_shifting", run.text);
    EXPECT_EQ(run.Row(1, 1, 7), "ab def ");
    // mnopqr becomes "mn opqr" in row 3, goes down to row 4, comes up twice to row 2 over the lost
    // ghijkl, then loses the o at column 4.
    EXPECT_EQ(run.Row(2, 1, 7), "mn pqr ");
    EXPECT_EQ(run.Row(3, 1, 7), "       ");
    EXPECT_EQ(run.StateValue("cursor.col"), 4);
}

TEST(EditingScripts, BlinkToggle) {
    auto run = RunScript(R"("ab" Home Alt-= Alt-= Home Alt-= End Alt-=)");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("editing_blink", run.text);
    // Alt-= flips bit 7 and steps right, so the first two presses hit columns 1 and 2, and the one
    // after Home restores column 1.
    EXPECT_EQ(run.Attr(1, 1), 0x0F);  // toggled twice
    EXPECT_EQ(run.Attr(2, 1), 0x8F);
    EXPECT_EQ(run.Attr(80, 1), 0x8F);
    EXPECT_EQ(run.StateValue("cursor.col"), 80);  // at column 80 the cursor stays
}

}  // namespace
