// Line drawing mode and the quick line sets end to end: key scripts, the screens they leave,
// and the cells, cursor and state that each behaviour names.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness.h"

namespace {

using testing_support::GotoKeys;
using testing_support::RepeatKeys;

using testing_support::ExpectGolden;
using testing_support::RunScript;

// Keys that move the editor's cursor from anywhere to (col, row).
TEST(LineDrawingScripts, CornerAtColumn13) {
    auto run = RunScript(GotoKeys(10, 5) + "Alt-D Right Right Right Down Down Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("lines_corner", run.text);
    EXPECT_EQ(run.Row(5, 10, 4), "\xC4\xC4\xC4\xBF");
    EXPECT_EQ(run.Char(13, 6), 0xB3);
    EXPECT_EQ(run.Char(13, 7), ' ');  // the cell where the cursor rests is not drawn
    EXPECT_EQ(run.Attr(13, 5), 0x0F);
    EXPECT_EQ(run.StateValue("cursor.col"), 13);
    EXPECT_EQ(run.StateValue("cursor.row"), 7);
}

TEST(LineDrawingScripts, StraightLineStopsBeforeTheLastCell) {
    auto run = RunScript(GotoKeys(10, 3) + "Alt-D" + RepeatKeys("Right", 10) + "Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(3, 10, 10), std::string(10, '\xC4'));
    EXPECT_EQ(run.Char(20, 3), ' ');
    EXPECT_EQ(run.Char(9, 3), ' ');
}

TEST(LineDrawingScripts, CrossingSingleAndDoubleLines) {
    auto run = RunScript(
        // A single vertical line at column 20, crossed by a single line.
        GotoKeys(20, 2) + "Alt-D" + RepeatKeys("Down", 6) + "Enter" + GotoKeys(15, 5) + "Alt-D" +
        RepeatKeys("Right", 10) + "Enter" +
        // A double vertical line at column 40, crossed by a single and a double line.
        GotoKeys(40, 2) + "Alt-D \"2\"" + RepeatKeys("Down", 6) + "Enter" + GotoKeys(35, 4) + "Alt-D" +
        RepeatKeys("Right", 10) + "Enter" + GotoKeys(35, 6) + "Alt-D \"2\"" + RepeatKeys("Right", 10) +
        "Enter" +
        // Style 3: double across, single down.
        GotoKeys(60, 3) + "Alt-D \"3\" Right Right Down Down Enter" +
        // Style 4: single across, double down.
        GotoKeys(60, 10) + "Alt-D \"4\" Right Right Down Down Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("lines_crossings", run.text);
    EXPECT_EQ(run.Char(20, 5), 0xC5);
    EXPECT_EQ(run.Char(20, 4), 0xB3);
    EXPECT_EQ(run.Char(40, 4), 0xD7);
    EXPECT_EQ(run.Char(40, 6), 0xCE);
    EXPECT_EQ(run.Char(40, 5), 0xBA);
    EXPECT_EQ(run.Row(3, 60, 3), "\xCD\xCD\xB8");
    EXPECT_EQ(run.Char(62, 4), 0xB3);
    EXPECT_EQ(run.Row(10, 60, 3), "\xC4\xC4\xB7");
    EXPECT_EQ(run.Char(62, 11), 0xBA);
}

TEST(LineDrawingScripts, ErasingLinesAndOneArmOfACross) {
    std::string cross10 = GotoKeys(10, 10) + "Alt-D" + RepeatKeys("Right", 21) + "Enter" + GotoKeys(20, 8) +
                          "Alt-D" + RepeatKeys("Down", 5) + "Enter";
    std::string cross15 = GotoKeys(10, 15) + "Alt-D" + RepeatKeys("Right", 21) + "Enter" + GotoKeys(20, 13) +
                          "Alt-D" + RepeatKeys("Down", 5) + "Enter";
    auto run = RunScript(cross10 + cross15 +
                         // Erase along the whole of row 10, and one arm of the cross on row 15.
                         GotoKeys(10, 10) + "Alt-D \"e\"" + RepeatKeys("Right", 21) + "Enter" +
                         GotoKeys(20, 15) + "Alt-D \"E\" Right Enter" +
                         // A single line right of a letter and a shade.
                         GotoKeys(10, 22) + "\"A\xE2\x96\x91\" Alt-D Down Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("lines_erasing", run.text);
    std::string erased = run.Row(10, 10, 21);
    EXPECT_EQ(erased, std::string(10, ' ') + "\xB3" + std::string(10, ' '));
    EXPECT_EQ(run.Char(20, 9), 0xB3);
    EXPECT_EQ(run.Char(20, 11), 0xB3);
    EXPECT_EQ(run.Char(20, 15), 0xB4);  // the cross without its right arm
    EXPECT_EQ(run.Char(21, 15), 0xC4);  // the erasing cursor rested here
    EXPECT_EQ(run.Row(22, 10, 3), "A\xB0\xB3");
}

TEST(LineDrawingScripts, EdgesDrawingOffAndErasingStyles) {
    auto run = RunScript(
        "Alt-D Up Up Left Enter"  // row 1, column 1: nothing is drawn, the cursor stays
        + GotoKeys(5, 3) + "Alt-D \"d\" Right Right \"d\" Right Right Enter"  // off, then on again
        + GotoKeys(5, 5) +
        "Alt-D \"e\" \"2\" Right Right \"e\" \"d\" \"d\" Right Right Enter");  // erasing, then
                                                                               // double
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Char(1, 1), ' ');
    EXPECT_EQ(run.Row(3, 5, 5), "  \xC4\xC4 ");
    // After "e" and "2" the mode draws double lines; "e" erases again and saves style 2, which
    // "d" brings back before drawing goes off.
    EXPECT_EQ(run.Row(5, 5, 5), "\xCD\xCD\xCD\xCD ");
    EXPECT_EQ(run.StateValue("cursor.col"), 9);
    EXPECT_EQ(run.StateValue("cursor.row"), 5);
}

TEST(LineDrawingScripts, StyleMessage) {
    auto run = RunScript(GotoKeys(10, 5) + "Alt-D \"2\"");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(25, 67, 14), " Double Lines ");
    EXPECT_EQ(run.Attr(67, 25), 0x4E);
    EXPECT_EQ(run.Attr(80, 25), 0x4E);
}

TEST(LineDrawingScripts, HelpOverlayUntilAKeyIsThere) {
    auto shown = RunScript(GotoKeys(80, 21) + "\"Z\"" + GotoKeys(30, 10) + "Alt-D Right F1");
    ASSERT_EQ(shown.exitCode, 0) << shown.errors;
    ExpectGolden("lines_help", shown.text);
    EXPECT_EQ(shown.Row(21, 1, 21), " Line Drawing : Keys ");
    EXPECT_EQ(shown.Attr(1, 21), 0x4E);
    EXPECT_EQ(shown.Attr(79, 21), 0x4E);
    EXPECT_EQ(shown.Char(80, 21), 'Z');  // the lines end at column 79
    EXPECT_EQ(shown.Attr(1, 22), 0x0F);
    EXPECT_EQ(shown.Row(23, 48, 23), "D : Toggle Line Drawing");
    EXPECT_EQ(shown.Row(24, 48, 18), "E : Toggle Erasing");
    EXPECT_EQ(shown.Row(25, 44, 25), "ENTER : Exit Line Drawing");
    EXPECT_EQ(shown.Row(25, 1, 26), "          2 : Double Lines");

    // The key that ends the overlay is then read by the mode as usual.
    auto after = RunScript(GotoKeys(30, 10) + "Alt-D Right F1 Right Enter");
    ASSERT_EQ(after.exitCode, 0) << after.errors;
    EXPECT_EQ(after.Row(21, 1, 20), std::string(20, ' '));
    EXPECT_EQ(after.Row(10, 30, 3), "\xC4\xC4 ");
}

TEST(QuickLineScripts, SetOneTypesLineCharacters) {
    auto run = RunScript("Ctrl-F1 \"q\" \"k\" \"1\" \"w\" \"E\" Space \"-\"");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("quick_lines_set1", run.text);
    EXPECT_EQ(run.Row(1, 1, 6), "\xDA\xC2\xBF \xC4 ");
    EXPECT_EQ(run.StateValue("cursor.col"), 6);
    EXPECT_EQ(run.StateValue("quickLineSet"), 1);
    // The help box waits at the right bottom while the next key is read.
    EXPECT_EQ(run.Char(50, 15), 0xDB);
    EXPECT_EQ(run.Attr(50, 15), 0x14);
    EXPECT_EQ(run.Row(16, 52, 18), " Q: \xDA  W: \xC2  E: \xBF ");
    EXPECT_EQ(run.Attr(52, 16), 0x1F);
    EXPECT_EQ(run.Row(20, 52, 18), "       Minus: \xC4   ");
    EXPECT_EQ(run.Char(72, 15), 0xDC);  // the thin shadow
    EXPECT_EQ(run.Attr(72, 15), 0x08);
}

struct PlacementCase {
    int col, row;
    int boxCol, boxRow;
};

TEST(QuickLineScripts, HelpBoxKeepsAwayFromTheCursor) {
    const PlacementCase cases[] = {
        {40, 12, 50, 15}, {41, 13, 10, 3}, {1, 25, 50, 3}, {80, 1, 10, 15}};
    for (const PlacementCase& c : cases) {
        auto run = RunScript(GotoKeys(c.col, c.row) + "Ctrl-F4");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.Char(c.boxCol, c.boxRow), 0xDB) << c.col << "," << c.row;
        EXPECT_EQ(run.Char(c.boxCol + 21, c.boxRow + 8), 0xDB) << c.col << "," << c.row;
        EXPECT_EQ(run.Row(c.boxRow + 1, c.boxCol + 2, 5), " Q: \xD6") << c.col << "," << c.row;
        EXPECT_EQ(run.Row(c.boxRow + 6, c.boxCol + 16, 1), "\xBA");
        EXPECT_EQ(run.Char(c.boxCol + 1, c.boxRow + 9), 0xDF);  // shadow row
    }
}

TEST(QuickLineScripts, SpaceTypesASpaceWhateverTheSpacebarCharacter) {
    auto run = RunScript("\"xx\" Home F3 \"177\" Enter Ctrl-F1 Space Esc Space");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("spacebar"), 177);
    EXPECT_EQ(run.Row(1, 1, 2), " \xB1");
}

TEST(QuickLineScripts, EscAndCtrlF10EndTheSet) {
    auto run = RunScript("Ctrl-F2 \"q\" Esc \"q\" Ctrl-F5 \"qs\" Ctrl-F10 \"s\" Ctrl-F3 \"d\"");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1, 1, 6), "\xC9q\xDB\xFEs\xB5");
    EXPECT_EQ(run.StateValue("quickLineSet"), 3);
    auto off = RunScript("Ctrl-F1 \"q\" Esc");
    ASSERT_EQ(off.exitCode, 0) << off.errors;
    EXPECT_EQ(off.StateValue("quickLineSet"), 0);
    EXPECT_EQ(off.Char(50, 15), ' ');  // no help box once the set is off
}

}  // namespace
