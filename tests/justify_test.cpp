// Justification: the type chosen on Alt-J, F10 re-aligning the cursor's row by it, and Alt-W
// clearing the characters nobody can see.
#include "blocks/justify.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/harness.h"

using namespace std::string_literals;

namespace {

using testing_support::ExpectGolden;
using testing_support::RunScript;
using testing_support::ScriptRun;
using testing_support::WriteFile;

std::string Blank(int count) { return std::string(count, ' '); }

// An 80-column row holding text from col on.
std::string RowWith(const std::string& text, int col) {
    // Columns count from 1 and string positions from 0. The text replaces as many blanks as it has
    // characters, so the row stays 80 long as long as the text ends by column 80.
    std::string row = Blank(80);
    row.replace(col - 1, text.size(), text);
    return row;
}

struct RejustifyCase {
    std::string row;
    char type;
    std::string after;
};

// Built by count, because a "\0" literal turned into a string would be empty. It must be defined
// before the table below, which uses it during initialisation.
const std::string kNul(1, '\0');

// Centring starts at (80 - length) div 2 + 1 and right alignment at 81 - length: for HELLO these
// are 38 and 76. Blanks and control characters before the text are removed for L, C and R. NULs
// after it survive L, but C and R drop them before measuring, so HELLO with two NULs still centres
// at 38.
const RejustifyCase kRejustifyCases[] = {
    {RowWith("HELLO", 20), 'C', RowWith("HELLO", 38)},
    {RowWith("HELLO", 20), 'L', RowWith("HELLO", 1)},
    {RowWith("HELLO", 20), 'R', RowWith("HELLO", 76)},
    {RowWith("HELLO", 20), 'J', RowWith("HELLO", 20)},  // J and U leave the row alone
    {RowWith("HELLO", 20), 'U', RowWith("HELLO", 20)},
    {Blank(80), 'C', Blank(80)},
    {Blank(80), 'L', Blank(80)},
    {Blank(80), 'R', Blank(80)},
    {RowWith("AB  CD", 7), 'C', RowWith("AB  CD", 38)},  // inner blanks stay
    {RowWith("AB  CD", 7), 'L', RowWith("AB  CD", 1)},
    {RowWith("AB  CD", 7), 'R', RowWith("AB  CD", 75)},
    {RowWith("HELLO" + kNul + kNul, 30), 'L', RowWith("HELLO" + kNul + kNul, 1)},
    {RowWith("HELLO" + kNul + kNul, 30), 'C', RowWith("HELLO", 38)},
    {RowWith("HELLO" + kNul + kNul, 30), 'R', RowWith("HELLO", 76)},
    {RowWith(kNul + "\x01\x1F" + "HI", 10), 'L', RowWith("HI", 1)},  // controls go in front
    {RowWith("HI\x01", 10), 'R', RowWith("HI", 79)},
    {RowWith("ODD", 1), 'C', RowWith("ODD", 39)},  // (80 - 3) div 2 + 1
    {RowWith("X", 80), 'L', RowWith("X", 1)},
    {RowWith("X", 1), 'R', RowWith("X", 80)},
    {RowWith("\xDB\xB0", 5), 'R', RowWith("\xDB\xB0", 79)},  // graphics characters are text
    {std::string(80, 'W'), 'C', std::string(80, 'W')},
    {std::string(80, 'W'), 'R', std::string(80, 'W')},
};

TEST(Rejustify, EachTypeOnVariedRows) {
    for (const RejustifyCase& c : kRejustifyCases) {
        std::string after = blocks::Rejustify(c.row, c.type);
        // The result goes back into a screen row, so it must keep its 80 characters whatever the
        // type.
        ASSERT_EQ(after.size(), 80u);
        EXPECT_EQ(after, c.after) << c.type << " on [" << c.row << "]";
    }
}

TEST(WipeOut, InvisibleMeansDimForegroundOnTheSameBackground) {
    struct Case {
        uint8_t attr;
        bool invisible;
    };
    // The foreground must equal background bits 4 to 6, with the blink bit ignored. So 0xF7, 7 on
    // 7 with blink, is invisible, but 0x99 is bright 9 on background 1 and can be seen, as can
    // 0x88, dark grey on black.
    const Case cases[] = {{0x11, true},  {0x00, true},  {0x77, true},  {0xF7, true},
                          {0x99, false}, {0x70, false}, {0x88, false}, {0x07, false}};
    for (const Case& c : cases) EXPECT_EQ(blocks::Invisible(c.attr), c.invisible) << int(c.attr);
}

// A native image: blank in 0x07, with text on a row in its own attribute.
struct Painted {
    // Row and column count from 1, as on the screen.
    int row, col;
    std::string text;
    uint8_t attr;
};

std::string Page(std::initializer_list<Painted> painted) {
    std::string image;
    // 2000 cells of two bytes make the 4000-byte image, with no header before the first cell.
    for (int i = 0; i < 2000; ++i) image += std::string{' ', '\x07'};
    for (const Painted& p : painted)
        for (size_t i = 0; i < p.text.size(); ++i) {
            // Two bytes per cell in row order: row 5, column 20 starts at (4 * 80 + 19) * 2 = 678.
            // Text running past column 80 would go on in the next row.
            size_t at = ((p.row - 1) * 80 + p.col - 1 + i) * 2;
            image[at] = p.text[i];
            image[at + 1] = static_cast<char>(p.attr);
        }
    return image;
}

// The page is loaded from a file named on the command line before the keys are played, so tests
// can start with colours and control characters that are awkward to type.
ScriptRun RunOnPage(const std::string& keys, const std::string& page) {
    return RunScript(keys, {"PAGE.BIN"},
                     [&](const std::string& dir) { WriteFile(dir + "/PAGE.BIN", page); });
}

std::string Down(int rows) {
    std::string keys;
    // The blank after each Down separates it from whatever keys the caller appends. The cursor
    // starts in row 1, so Down(4) puts it in row 5.
    for (int i = 0; i < rows; ++i) keys += "Down ";
    return keys;
}

TEST(ChooseJustification, PromptOnRowTwentyFive) {
    auto run = RunScript("\"ABC\" Alt-J");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("justify_prompt", run.text);
    const std::string prompt =
        "Justify Type : (J)ustified  (L)eft  (R)ight  (U)njustified  (C)entered ";
    EXPECT_EQ(run.Row(25, 3, static_cast<int>(prompt.size())), prompt);
    EXPECT_EQ(run.Attr(3, 25), 0x1E);
    // The half block in row 24 is the upper edge of the prompt bar, which the later tests expect
    // to be gone once an answer is given.
    EXPECT_EQ(run.Char(1, 24), 0xDC);
    EXPECT_EQ(run.Row(1, 1, 3), "ABC");
}

// Each answer, and Esc, announces the type then in force.
struct AnswerCase {
    const char* keys;
    const char* justify;
    const char* message;
};
// With no configuration file the type starts as U, which is why Esc announces Unjustified. In the
// last case x and q leave the prompt waiting, and L then answers it.
const AnswerCase kAnswerCases[] = {
    {"\"C\"", "C", "Centered"},
    {"\"j\"", "J", "Justified"},  // letters are taken in either case
    {"\"l\"", "L", "Left Justified"},
    {"\"R\"", "R", "Right Justified"},
    {"\"U\"", "U", "Unjustified"},
    {"Esc", "U", "Unjustified"},
    {"\"x\" \"q\" \"L\"", "L", "Left Justified"},  // other keys are not answers
};

TEST(ChooseJustification, AnswersAndTheirMessages) {
    for (const AnswerCase& c : kAnswerCases) {
        auto run = RunScript(std::string("Alt-J ") + c.keys);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        std::string message = std::string(" ") + c.message + " ";
        // The message, with a blank on each side, ends in column 80. " Centered " has 10
        // characters and starts at 79 - 10 + 2 = 71.
        int col = 79 - static_cast<int>(message.size()) + 2;
        EXPECT_EQ(run.Row(25, col, static_cast<int>(message.size())), message) << c.keys;
        // The prompt covered rows 24 and 25, but the message needs row 25 alone, so row 24 must
        // already be restored while the message is up.
        EXPECT_EQ(run.Row(24), Blank(80)) << "the prompt bar is gone";
        EXPECT_NE(run.state.find(std::string("\"justify\":\"") + c.justify + "\""),
                  std::string::npos)
            << c.keys << " " << run.state;
    }
}

TEST(ChooseJustification, MessageScreens) {
    auto centred = RunScript("\"ABC\" Alt-J \"C\"");
    ASSERT_EQ(centred.exitCode, 0) << centred.errors;
    ExpectGolden("justify_centred_message", centred.text);

    // The wait lets the first message disappear, so the one on the screen at the end comes from
    // Esc and proves that R was kept.
    auto kept = RunScript("Alt-J \"R\" wait:2000 Alt-J Esc");  // Esc keeps R and says so
    ASSERT_EQ(kept.exitCode, 0) << kept.errors;
    ExpectGolden("justify_esc_message", kept.text);
    EXPECT_EQ(kept.Row(25, 64, 17), " Right Justified ");
}

TEST(ChooseJustification, MessageGoesAwayAndTheScreenIsBack) {
    // D is typed after the wait: it has to land in column 4, directly after ABC, and the cells
    // under the message must be blank again.
    auto run = RunScript("\"ABC\" Alt-J \"C\" wait:2000 \"D\"");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1, 1, 5), "ABCD ");
    EXPECT_EQ(run.Row(25), Blank(80));
}

TEST(RejustifyLine, HelloMovesAndTheRestTurnsBlank) {
    const std::string page = Page({{5, 20, "HELLO", 0x07}, {6, 3, "below", 0x07}});
    struct Case {
        const char* type;
        int col;
    };
    for (Case c : {Case{"C", 38}, Case{"L", 1}, Case{"R", 76}}) {
        // F10 is sent straight after the answer, with no wait, so the row must come out right even
        // though the type's message has just been shown.
        auto run = RunOnPage(Down(4) + "Alt-J \"" + c.type + "\" F10", page);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.Row(5), RowWith("HELLO", c.col)) << c.type;
        EXPECT_EQ(run.Row(6), RowWith("below", 3)) << "other rows stay";
        EXPECT_EQ(run.StateValue("cursor.row"), 5);
        // The cursor stays in column 1 and does not follow the text to its new place.
        EXPECT_EQ(run.StateValue("cursor.col"), 1);
    }
}

TEST(RejustifyLine, ColoursStayWhereTheyWere) {
    // A red word on blue in columns 10..13, rejustified to the right.
    const std::string page = Page({{3, 10, "WORD", 0x14}});
    auto run = RunOnPage(Down(2) + "Alt-J \"R\" wait:2000 F10", page);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("justify_colours_stay", run.text);
    EXPECT_EQ(run.Row(3, 77, 4), "WORD");
    EXPECT_EQ(run.Row(3, 10, 4), "    ");
    // Only characters move. Columns 10 to 13 keep red on blue although they are now blank, and the
    // word takes on the 0x07 of columns 77 to 80.
    for (int col = 10; col <= 13; ++col) EXPECT_EQ(run.Attr(col, 3), 0x14) << col;
    for (int col = 77; col <= 80; ++col) EXPECT_EQ(run.Attr(col, 3), 0x07) << col;
}

TEST(RejustifyLine, UnjustifiedAndJustifiedLeaveTheRow) {
    const std::string page = Page({{1, 20, "  HELLO  ", 0x07}});
    // The plain F10 covers the type in force when none has been chosen; it must leave the row
    // alone just as J and U do.
    for (const char* keys : {"F10", "Alt-J \"J\" F10", "Alt-J \"U\" F10"}) {
        auto run = RunOnPage(keys, page);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // The two blanks at the start of the painted text put the H in column 22. Any trimming or
        // shifting of the row would move it.
        EXPECT_EQ(run.Row(1), RowWith("HELLO", 22)) << keys;
    }
}

TEST(RejustifyLine, NulsAfterTheTextStayOnlyWhenLeft) {
    // The s suffix keeps the embedded NULs; a plain literal would end after AB.
    const std::string text = "AB\0\0CD\0\0"s;
    const std::string page = Page({{25, 40, text, 0x07}});
    auto left = RunOnPage("PgDn Alt-J \"L\" F10", page);
    ASSERT_EQ(left.exitCode, 0) << left.errors;
    // All eight characters move to column 1, including the two NULs at the end.
    EXPECT_EQ(left.Row(25), RowWith(text, 1));
    auto centred = RunOnPage("PgDn Alt-J \"C\" F10", page);
    ASSERT_EQ(centred.exitCode, 0) << centred.errors;
    // The NULs at the end are dropped but those inside stay, leaving six characters: (80 - 6) div
    // 2 + 1 = 38.
    EXPECT_EQ(centred.Row(25), RowWith("AB\0\0CD"s, 38));
}

TEST(RejustifyLine, UndoPutsTheRowBack) {
    const std::string page = Page({{1, 20, "HELLO", 0x07}});
    auto run = RunOnPage("Alt-J \"C\" F10 F6", page);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1), RowWith("HELLO", 20));
}

TEST(RejustifyLine, TypeComesFromTheConfiguration) {
    // HI is typed from column 3, away from both edges, so leaving the row alone or aligning it
    // left would give a different result.
    auto run = RunScript("Right Right \"HI\" F10", {}, [](const std::string& dir) {
        std::string record =
            "\x01\x00\x05\x00\x0F\x08\x07RU \x01\x01\x00\x00\x01\x01\x01\x31\x00\x03\x03\x00"s;
        WriteFile(dir + "/KLIM.CFG", record);
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Alt-J is never pressed, so the move to 81 - 2 = 79 shows that F10 took its type from
    // KLIM.CFG.
    EXPECT_EQ(run.Row(1), RowWith("HI", 79));
}

TEST(WipeOut, ClearsOnlyCellsThatCannotBeSeen) {
    const std::string page = Page({{2, 1, "a", 0x11},
                                   {2, 2, "b", 0x00},
                                   {2, 3, "c", 0x99},
                                   {2, 4, "d", 0x70},
                                   {2, 5, "e", 0x88},
                                   {2, 6, "f", 0xF7},
                                   {2, 7, "g", 0x07}});
    // The cursor is still in row 1 while the painted cells are in row 2, so Alt-W has to work
    // beyond the cursor's row.
    auto run = RunOnPage("Alt-W", page);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("wipeout", run.text);
    // Cleared cells hold a NUL, not a blank. The a, b and f go because their foreground matches
    // their background; the other four letters remain.
    EXPECT_EQ(run.Row(2, 1, 8), "\0\0cde\0g "s);
    // Clearing changes the character alone, so all seven attributes must be as painted, those of
    // the cleared cells included.
    const uint8_t attrs[] = {0x11, 0x00, 0x99, 0x70, 0x88, 0xF7, 0x07};
    for (int col = 1; col <= 7; ++col) EXPECT_EQ(run.Attr(col, 2), attrs[col - 1]) << col;
    // Blanks in 0x07 show nothing either, but their colours differ, so they must stay blanks and
    // not turn into NULs.
    EXPECT_EQ(run.Row(1), Blank(80)) << "blank grey cells are left as they are";
}

}  // namespace
