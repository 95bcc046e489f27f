// The colour picker, the ASCII chart, the flash mode and the blink and colour keys, end to end
// through key scripts: golden screens plus the cells and state each behaviour names.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness.h"

namespace {

using namespace std::string_literals;
using testing_support::ExpectGolden;
using testing_support::RunScript;
using testing_support::ScriptRun;

// The picker opens at column 50, row 7; grid cell (f, b) lies at (51 + f, 8 + b).
int GridCol(int fore) { return 51 + fore; }
int GridRow(int back) { return 8 + back; }

TEST(ColourPickerScripts, OpenPickerShowsTheGridAndTheMarker) {
    // From 0x0F: Right wraps to foreground 0 of background 1, Right again, then Down.
    auto run = RunScript("Alt-A Right Right Down");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("colour_picker_open", run.text);
    EXPECT_EQ(run.Char(50, 7), 0xD5);
    EXPECT_EQ(run.Char(67, 16), 0xBE);
    EXPECT_EQ(run.Row(7, 51, 16), " Change  Colour ");
    EXPECT_EQ(run.Attr(51, 7), 0x4E);
    EXPECT_EQ(run.Attr(50, 7), 0x1F);
    for (int b = 0; b < 8; ++b) {
        for (int f = 0; f < 16; ++f) {
            if (f == 1 && b == 2) continue;
            EXPECT_EQ(run.Char(GridCol(f), GridRow(b)), 0xFE) << f << "," << b;
            EXPECT_EQ(run.Attr(GridCol(f), GridRow(b)), b * 16 + f) << f << "," << b;
        }
    }
    uint8_t marker = run.Char(GridCol(1), GridRow(2));
    EXPECT_TRUE(marker == 0xC4 || marker == 0x5C || marker == 0xB3 || marker == 0x2F);
    EXPECT_EQ(run.Attr(GridCol(1), GridRow(2)), 0x21);
    EXPECT_EQ(run.StateValue("colour"), 0x0F) << "nothing chosen yet";
}

struct PickScript {
    const char* why;
    const char* keys;
    long colour;
};

const PickScript kPickScripts[] = {
    {"Right on 15 of 7 wraps to 0 of 0", "Alt-A PgDn End Enter Alt-A Right Enter", 0x00},
    {"Left on 0 of 0 wraps to 15 of 7", "Alt-A PgUp Home Enter Alt-A Left Enter", 0x7F},
    {"a letter neither closes nor moves", "Alt-A \"q\" Right \"Z\" Enter", 0x10},
    {"Esc after moving keeps the colour", "Alt-A Down Down Left Left Esc", 0x0F},
    {"the picker opens on the colour without blink",
     "Alt-A Down Enter \"x\" Left Alt-= Left Alt-U Alt-A Right Enter", 0x20},
};

TEST(ColourPickerScripts, WrapAndEsc) {
    for (const PickScript& c : kPickScripts) {
        auto run = RunScript(std::string(c.keys) + " \"x\"");
        ASSERT_EQ(run.exitCode, 0) << c.why << run.errors;
        EXPECT_EQ(run.StateValue("colour"), c.colour) << c.why;
        EXPECT_EQ(run.Attr(run.StateValue("cursor.col") - 1, 1), c.colour) << c.why;
        EXPECT_EQ(run.Row(7, 50, 18), std::string(18, ' ')) << c.why << ": picker closed";
    }
}

TEST(ColourPickerScripts, EscLeavesTheScreenAsItWas) {
    auto run = RunScript(R"("under the picker" Alt-A PgDn End Left Up Esc)");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("colour_picker_esc", run.text);
    EXPECT_EQ(run.Row(1, 1, 16), "under the picker");
    EXPECT_EQ(run.StateValue("colour"), 0x0F);
    EXPECT_EQ(run.StateValue("cursor.col"), 17);
}

TEST(BlinkAndColourKeys, ColourBelowCursorKeepsTheBlinkBit) {
    auto run = RunScript(R"("z" Left Alt-= Left Alt-U "w")");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("colour"), 0x8F);
    EXPECT_EQ(run.Char(1, 1), 'w');
    EXPECT_EQ(run.Attr(1, 1), 0x8F);
}

TEST(AsciiChartScripts, ChartShowsEveryCode) {
    auto run = RunScript(R"("before" F2 Esc "x" F10)");  // only Enter closes it
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("ascii_chart", run.text);
    EXPECT_EQ(run.Row(1, 35, 11), "ASCII Chart");
    EXPECT_EQ(run.Attr(1, 1), 0x1F);
    EXPECT_EQ(run.Char(1, 2), 0xDF);
    EXPECT_EQ(run.Attr(1, 2), 0x09);
    EXPECT_EQ(run.Row(3, 4, 6), "  0 \0 "s);
    EXPECT_EQ(run.Row(3, 46, 6), "  7 \x07 ");  // code 7 shows its glyph in row 3
    EXPECT_EQ(run.Attr(50, 3), 0x0F);
    EXPECT_EQ(run.Row(24, 4, 24), "252 \xFC 253 \xFD 254 \xFE 255 \xFF ");
    EXPECT_EQ(run.Row(25, 50, 29), "Press <Return> to continue...");
    EXPECT_EQ(run.Attr(50, 25), 0x09);
    EXPECT_EQ(run.Char(1, 25), ' ');
    EXPECT_EQ(run.Attr(1, 25), 0x0F) << "cleared in the current colour";
}

TEST(AsciiChartScripts, EnterPutsTheScreenBack) {
    auto before = RunScript(R"(Alt-A Down Enter "before" Down "the chart")");
    auto after = RunScript(R"(Alt-A Down Enter "before" Down "the chart" F2 "q" Enter)");
    ASSERT_EQ(after.exitCode, 0) << after.errors;
    EXPECT_EQ(after.screen, before.screen);
    EXPECT_EQ(after.StateValue("cursor.col"), before.StateValue("cursor.col"));
    EXPECT_EQ(after.StateValue("cursor.row"), before.StateValue("cursor.row"));
}

}  // namespace
