// Help screen, the quit and erase questions, undo, and the spacebar character, end to end.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness.h"

namespace {

using testing_support::ExpectGolden;
using testing_support::RunScript;
using testing_support::ScriptRun;

// Blank(80) is the expected value for a whole empty row, since Row with no column or length is
// compared with all 80 characters.
std::string Blank(int count) { return std::string(count, ' '); }

// The row holds text from col on.
void ExpectRowStarts(const ScriptRun& run, int row, const std::string& text, int col = 1) {
    // Reads exactly as many cells as text has, so what follows goes unchecked. Expected texts such
    // as "ABC " end in a blank to show that nothing was written after the C.
    EXPECT_EQ(run.Row(row, col, static_cast<int>(text.size())), text) << "row " << row;
}

// Char and Attr take the column first, while Row takes the row first; swapping them here would
// read wrong cells once a column passes 25.
bool PageIsBlank(const ScriptRun& run, uint8_t attr) {
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            if (run.Char(col, row) != ' ' || run.Attr(col, row) != attr) return false;
    return true;
}

TEST(HelpScreen, F1ShowsTheRows) {
    auto run = RunScript("\"AB\" F1");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("help_screen", run.text);
    ExpectRowStarts(run, 1, " klim 1");
    // The title bar's colour must cover the whole row, blank cells included, so all 80 attributes
    // are checked and not just those under the text.
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(run.Attr(col, 1), 0x1F) << col;
    EXPECT_EQ(run.Row(2), Blank(80));
    ExpectRowStarts(run, 3, "  Arrows : Move                       Any other : Write to screen");
    ExpectRowStarts(run, 13,
                    "   Alt-C : Copy screen block to buffer      F10 : Rejustify Current Line");
    ExpectRowStarts(run, 16,
                    "   Alt-Q : Place Transparent Block   Ctrl-F1:F5 : Quick block/line modes");
    ExpectRowStarts(run, 23, "   Alt-= : Toggle Flashing                Alt-H : Gradient palette");
    EXPECT_EQ(run.Attr(4, 23), 0x0F);
    EXPECT_EQ(run.Row(24), Blank(80));
    EXPECT_EQ(run.Row(25), Blank(80));
}

TEST(HelpScreen, AnyKeyRestoresTheScreen) {
    auto run = RunScript("\"AB\" F1 \"x\" \"C\"");  // x closes the help and is not typed
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectRowStarts(run, 1, "ABC ");
    EXPECT_EQ(run.Row(3), Blank(80));
    // A, B and C fill columns 1 to 3, so the cursor is on 4. Had x been typed as well as closing
    // the help, it would be on 5.
    EXPECT_EQ(run.StateValue("cursor.col"), 4);
}

TEST(HelpScreen, TypeAheadIsThrownAway) {
    auto waiting = RunScript("\"AB\" F1 ahead:\"xy\"");  // both thrown away: the help stays
    ASSERT_EQ(waiting.exitCode, 0) << waiting.errors;
    // Row 3 still shows the help's text. If x or y had closed the help, this row would be blank
    // again.
    EXPECT_EQ(waiting.Row(3, 1, 14), "  Arrows : Mov");

    auto run = RunScript("\"AB\" F1 ahead:\"xy\" \"z\" \"C\"");  // z closes it
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectRowStarts(run, 1, "ABC ");
}

TEST(HelpScreen, KeysThrownAwayAreRecorded) {
    // Recording starts after F8 Enter and ends with the last F8, which is not itself part of the
    // macro's count.
    auto run = RunScript("F8 Enter F1 ahead:\"xy\" \"z\" F8");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // F1, x, y, z: every key read while recording, also the discarded ones.
    EXPECT_NE(run.state.find("\"macros\":[{\"count\":4,"), std::string::npos) << run.state;
}

// The undo copy is taken before each typed character, so one F6 takes back B but not A. F6
// exchanges the page with that copy: a second F6 brings B back instead of going on to remove A.
TEST(Undo, TypingThenF6ThenF6) {
    auto once = RunScript("\"A\" \"B\" F6");
    ASSERT_EQ(once.exitCode, 0) << once.errors;
    ExpectGolden("undo_once", once.text);
    EXPECT_EQ(once.Row(1, 1, 3), "A  ");

    auto twice = RunScript("\"A\" \"B\" F6 F6");
    ASSERT_EQ(twice.exitCode, 0) << twice.errors;
    EXPECT_EQ(twice.Row(1, 1, 3), "AB ");
}

TEST(Undo, CursorKeysLeaveTheUndoCopyAlone) {
    // The copy must still be the one taken before B when F6 comes. If a cursor key, Esc, F1 or the
    // key that closes the help refreshed it, F6 would show AB and not A.
    auto run = RunScript("\"AB\" Left Left Down Up Right Home End PgDn PgUp Esc F1 \"x\" F6");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectRowStarts(run, 1, "A  ");
}

TEST(Undo, OtherKeysTakeASnapshotEvenWhenTheyDoNothing) {
    // Without a snapshot at Ctrl-B, F6 would go back to the page before B and show A. With it, the
    // copy already holds AB and F6 changes nothing visible.
    auto run = RunScript("\"AB\" Ctrl-B F6");  // Ctrl-B does nothing but is snapshotted
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectRowStarts(run, 1, "AB ");
}

TEST(Undo, FirstKeyF6ShowsTheEmptyPage) {
    auto run = RunScript("F6");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // With no earlier key to take a snapshot, F6 shows the copy's starting content. That has to be
    // blanks in 0x0F; zero bytes would fail both comparisons.
    EXPECT_TRUE(PageIsBlank(run, 0x0F));
}

TEST(EraseScreen, QuestionOnThePromptBar) {
    auto run = RunScript("\"AB\" Alt-E");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("erase_question", run.text);
    EXPECT_EQ(run.Row(25, 3, 50), "Are you sure you want to clear the screen ?  [N]  ");
    EXPECT_EQ(run.Attr(3, 25), 0x1E);
    EXPECT_EQ(run.Attr(1, 25), 0x1F);
    // The bar takes two rows: half blocks in row 24 form its upper edge, and the question is in
    // row 25. Both must be restored when it closes.
    EXPECT_EQ(run.Char(40, 24), 0xDC);
    EXPECT_EQ(run.Attr(40, 24), 0x09);
}

TEST(EraseScreen, YesClearsToTheCurrentColourAndF6BringsItBack) {
    auto erased = RunScript("\"AB\" Alt-E \"y\"");
    ASSERT_EQ(erased.exitCode, 0) << erased.errors;
    EXPECT_TRUE(PageIsBlank(erased, 0x0F));

    auto back = RunScript("\"AB\" Alt-E \"y\" F6");
    ASSERT_EQ(back.exitCode, 0) << back.errors;
    EXPECT_EQ(back.Row(1, 1, 3), "AB ");
    // The undo copy must hold the page without the question bar, or F6 would bring the bar back
    // along with the text.
    EXPECT_EQ(back.Row(25), Blank(80));
}

TEST(EraseScreen, NoOrEnterKeepsTheScreenAndF6ChangesNothing) {
    // Enter accepts the [N] offered in the question, so it must act just like typing n.
    for (const char* answer : {"\"n\"", "Enter"}) {
        SCOPED_TRACE(answer);
        // Alt-E refreshes the undo copy even when the answer is no. F6 therefore shows AB again;
        // with the older copy it would drop the B.
        auto run = RunScript(std::string("\"AB\" Alt-E ") + answer + " F6");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ExpectRowStarts(run, 1, "AB ");
        EXPECT_EQ(run.Row(24), Blank(80));
        EXPECT_EQ(run.Row(25), Blank(80));
    }
}

TEST(QuitQuestion, YesQuitsEnterAndNoDoNot) {
    auto asked = RunScript("\"AB\" Alt-X");
    ASSERT_EQ(asked.exitCode, 0) << asked.errors;
    ExpectRowStarts(asked, 25, "Are you sure you want to quit ?  [N]  ", 3);

    auto quit = RunScript("\"AB\" Alt-X \"y\" \"C\"");  // the C is never read
    ASSERT_EQ(quit.exitCode, 0) << quit.errors;
    EXPECT_EQ(quit.StateValue("quit"), 1);
    EXPECT_EQ(quit.Row(1, 1, 3), "AB ");  // the dump shows the page as it was
    EXPECT_EQ(quit.Row(25), Blank(80));

    // Esc does not close this question; the N after it does. If Esc closed it, N would be typed
    // and row 1 would read ABNC, not ABC.
    for (const char* answer : {"\"n\"", "Enter", "Esc \"N\""}) {
        SCOPED_TRACE(answer);
        // The C typed after the answer shows that the editor reads keys again and that the answer
        // itself did not reach the page.
        auto kept = RunScript(std::string("\"AB\" Alt-X ") + answer + " \"C\"");
        ASSERT_EQ(kept.exitCode, 0) << kept.errors;
        EXPECT_EQ(kept.StateValue("quit"), 0);
        EXPECT_EQ(kept.Row(1, 1, 4), "ABC ");
        EXPECT_EQ(kept.Row(25), Blank(80));
    }
}

TEST(Spacebar, PromptShowsTheCurrentCode) {
    auto run = RunScript("\"AB\" F3");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("spacebar_prompt", run.text);
    ExpectRowStarts(run, 25, "  Enter ASCII number : 32 ");
    EXPECT_EQ(run.Attr(3, 25), 0x1E);
    // The fixed text fills columns 1 to 23, so column 24 is the first digit of 32. The entry field
    // has its own colour, 0x1F, against 0x1E for the prompt.
    EXPECT_EQ(run.Attr(24, 25), 0x1F);
}

TEST(Spacebar, Answers) {
    // spacebar is the code kept in the editor's state afterwards, and typed is the character that
    // the Space key then writes.
    struct SpacebarCase {
        const char* keys;
        long spacebar;
        uint8_t typed;
    };
    // Accepted numbers keep their low byte: 300 is 0x12C and leaves 0x2C, which is 44. A leading $
    // marks hexadecimal, so $41 is 65. Refused or cancelled entries leave the starting code, 32;
    // -1 is refused, not wrapped to 255.
    const SpacebarCase cases[] = {
        {"F3 \"300\" Enter Space", 44, ','},  // the low byte of a 16-bit number
        {"F3 \"0\" Enter Space", 0, 0},
        {"F3 \"$41\" Enter Space", 65, 'A'},
        {"F3 \"177\" Enter Space", 177, 0xB1},
        {"F3 \"abc\" Enter Space", 32, ' '},      // not a number: unchanged
        {"F3 Ctrl-Y Enter Space", 32, ' '},       // empty
        {"F3 \"65\" Esc Space", 32, ' '},         // cancelled
        {"F3 \"-1\" Enter Space", 32, ' '},       // not a 16-bit number
        {"F3 \"9999\" Enter Space", 0xE7, 0xE7},  // three characters fit: 999 is 0x3E7
    };
    for (const SpacebarCase& c : cases) {
        SCOPED_TRACE(c.keys);
        // AB occupies columns 1 and 2, so the character written by the final Space is found in
        // column 3.
        auto run = RunScript(std::string("\"AB\" ") + c.keys);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.StateValue("spacebar"), c.spacebar);
        EXPECT_EQ(run.Char(3, 1), c.typed);
        EXPECT_EQ(run.Row(25), Blank(80));  // the screen came back
    }
}

}  // namespace
