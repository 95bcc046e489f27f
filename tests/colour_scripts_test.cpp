// The colour picker, the ASCII chart, the flash mode and the blink and colour keys, end to end
// through key scripts: golden screens plus the cells and state each behaviour names.
#include <gtest/gtest.h>

#include <string>

#include "tests/cell_look.h"
#include "tests/harness.h"

namespace {

using namespace std::string_literals;
using testing_support::ExpectGolden;
using testing_support::LookOf;
using testing_support::RunScript;
using testing_support::ScriptRun;

// The picker opens at column 50, row 7; grid cell (f, b) lies at (51 + f, 8 + b).
int GridCol(int fore) { return 51 + fore; }
int GridRow(int back) { return 8 + back; }

// These are the glyphs the turning marker goes through. Tests that care where the marker stands,
// and not how far it has turned, use this instead of comparing one glyph.
bool IsMarker(uint8_t ch) { return ch == 0xC4 || ch == 0x5C || ch == 0xB3 || ch == 0x2F; }

TEST(ColourPickerScripts, OpenPickerShowsTheGridAndTheMarker) {
    // From 0x0F: Right wraps to foreground 0 of background 1, Right again, then Down; the
    // marker comes back once no key follows.
    auto run = RunScript("Alt-A Right Right Down wait:1");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("colour_picker_open", run.text);
    EXPECT_EQ(run.Char(50, 7), 0xD5);
    // The grid is 16 by 8 cells from (51, 8), so the frame closes one cell beyond it, at 51 + 16 =
    // 67 and 8 + 8 = 16.
    EXPECT_EQ(run.Char(67, 16), 0xBE);
    // Row takes the row first, then the column and length, whereas Char and Attr take the column
    // first.
    EXPECT_EQ(run.Row(7, 51, 16), " Change  Colour ");
    EXPECT_EQ(run.Attr(51, 7), 0x4E);
    EXPECT_EQ(run.Attr(50, 7), 0x1F);
    for (int b = 0; b < 8; ++b) {
        for (int f = 0; f < 16; ++f) {
            // The selected cell holds the marker in place of 0xFE, so it is checked after the
            // loop.
            if (f == 1 && b == 2) continue;
            EXPECT_EQ(run.Char(GridCol(f), GridRow(b)), 0xFE) << f << "," << b;
            // A cell is drawn in the colour it stands for. The largest, 7 * 16 + 15 = 0x7F, leaves
            // the blink bit clear.
            EXPECT_EQ(run.Attr(GridCol(f), GridRow(b)), b * 16 + f) << f << "," << b;
        }
    }
    // Moving keys advance the marker too: three keys and one wait bring it to the same glyph as
    // four waits do in kMarkerScripts.
    EXPECT_EQ(run.Char(GridCol(1), GridRow(2)), 0x2F);
    EXPECT_EQ(run.Attr(GridCol(1), GridRow(2)), 0x21);
    EXPECT_EQ(run.StateValue("colour"), 0x0F) << "nothing chosen yet";
}

TEST(ColourPickerScripts, SelectionWrapsOverAllCells) {
    auto right = RunScript("Alt-A PgDn End Right wait:1");  // from 15 on 7 to 0 on 0
    ASSERT_EQ(right.exitCode, 0) << right.errors;
    ExpectGolden("colour_picker_wrap", right.text);
    EXPECT_TRUE(IsMarker(right.Char(GridCol(0), GridRow(0))));
    // Colour 0 on 0 hides the marker from the eye, so the test reads the character and attribute
    // bytes, not the look.
    EXPECT_EQ(right.Attr(GridCol(0), GridRow(0)), 0x00);
    // The cell the selection has just left must get its plain glyph back.
    EXPECT_EQ(right.Char(GridCol(15), GridRow(7)), 0xFE);

    auto left = RunScript("Alt-A PgUp Home Left wait:1");  // from 0 on 0 to 15 on 7
    ASSERT_EQ(left.exitCode, 0) << left.errors;
    EXPECT_TRUE(IsMarker(left.Char(GridCol(15), GridRow(7))));
    EXPECT_EQ(left.Attr(GridCol(15), GridRow(7)), 0x7F);
    EXPECT_EQ(left.Char(GridCol(0), GridRow(0)), 0xFE);
}

struct MarkerScript {
    const char* keys;
    // The cell where the selection should end up; ch is the character expected there, which is
    // 0xFE while the marker is hidden.
    int fore, back;
    uint8_t ch;
};

// The picker draws the marker as it opens, then looks at the keyboard before each turn: a
// selection that has just moved shows no marker until a look finds no key.
const MarkerScript kMarkerScripts[] = {
    {"Alt-A", 15, 0, 0xC4},
    {"Alt-A wait:1", 15, 0, 0xC4},
    {"Alt-A wait:1 wait:1", 15, 0, 0x5C},
    {"Alt-A wait:1 wait:1 wait:1 wait:1", 15, 0, 0x2F},
    {"Alt-A wait:1 wait:1 wait:1 wait:1 wait:1", 15, 0, 0xC4},
    {"Alt-A Right", 0, 1, 0xFE},
    {"Alt-A Right wait:1", 0, 1, 0x5C},
    {"Alt-A \"q\"", 15, 0, 0xC4},
    {"Alt-A \"q\" wait:1", 15, 0, 0x5C},
};

TEST(ColourPickerScripts, MarkerTurnsOnlyWhileNoKeyIsThere) {
    for (const MarkerScript& c : kMarkerScripts) {
        auto run = RunScript(c.keys);
        ASSERT_EQ(run.exitCode, 0) << c.keys << run.errors;
        EXPECT_EQ(run.Char(GridCol(c.fore), GridRow(c.back)), c.ch) << c.keys;
        EXPECT_EQ(run.Attr(GridCol(c.fore), GridRow(c.back)), c.back * 16 + c.fore) << c.keys;
        // Testing fore alone is enough because the rows with fore 15 all have back 0. A new row
        // with 15 on another background would need back tested here as well.
        EXPECT_EQ(run.Char(GridCol(15), GridRow(0)), c.fore == 15 ? c.ch : 0xFE) << c.keys;
    }
}

struct PickScript {
    const char* why;
    const char* keys;
    long colour;
};

// A second Alt-A opens on the colour chosen before, which the wrap cases rely on. In the last case
// Down gives 0x1F, blinking makes it 0x9F, and the picker opens on 15 of 1, so Right wraps to 0 of
// 2, which is 0x20.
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
        // The extra letter shows that the choice reaches typed text, and not just the reported
        // state.
        auto run = RunScript(std::string(c.keys) + " \"x\"");
        ASSERT_EQ(run.exitCode, 0) << c.why << run.errors;
        EXPECT_EQ(run.StateValue("colour"), c.colour) << c.why;
        // The letter just typed lies one column left of the cursor. Its column differs between
        // scripts, since the last one has typed text already.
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
    // 0x0F with the blink bit 0x80 added; the letter typed next must carry the whole attribute.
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
    // The s suffix keeps the whole six characters; a plain literal would end at the zero byte.
    EXPECT_EQ(run.Row(3, 4, 6), "  0 \0 "s);
    EXPECT_EQ(run.Row(3, 46, 6), "  7 \x07 ");  // code 7 shows its glyph in row 3
    // Code 7 starts at column 46 with three columns of number and a space, so its glyph is at
    // column 50.
    EXPECT_EQ(run.Attr(50, 3), 0x0F);
    // Twelve codes of six columns fit a row: 252 / 12 = 21 with no remainder, so 252 opens row 3 +
    // 21 = 24 at column 4.
    EXPECT_EQ(run.Row(24, 4, 24), "252 \xFC 253 \xFD 254 \xFE 255 \xFF ");
    EXPECT_EQ(run.Row(25, 50, 29), "Press <Return> to continue...");
    EXPECT_EQ(run.Attr(50, 25), 0x09);
    EXPECT_EQ(run.Char(1, 25), ' ');
    EXPECT_EQ(run.Attr(1, 25), 0x0F) << "cleared in the current colour";
}

TEST(AsciiChartScripts, EnterPutsTheScreenBack) {
    // The same script without the chart gives the expected screen. Choosing 0x1F first means that
    // lost attributes would show up as well as lost characters.
    auto before = RunScript(R"(Alt-A Down Enter "before" Down "the chart")");
    auto after = RunScript(R"(Alt-A Down Enter "before" Down "the chart" F2 "q" Enter)");
    ASSERT_EQ(after.exitCode, 0) << after.errors;
    EXPECT_EQ(after.screen, before.screen);
    EXPECT_EQ(after.StateValue("cursor.col"), before.StateValue("cursor.col"));
    EXPECT_EQ(after.StateValue("cursor.row"), before.StateValue("cursor.row"));
}

// The same three codes that LookOf treats as blank; the two lists must agree.
bool IsBlankChar(int ch) { return ch == 0x00 || ch == 0x20 || ch == 0xFF; }

constexpr int kCells = 2000;
constexpr int kCombinations = 256 * 256;

// Page n of all characters in all attributes: cell i holds combination n x 2000 + i.
std::string CombinationPage(int page) {
    std::string bytes;
    for (int i = 0; i < kCells; ++i) {
        // Page 1 starts at 2000 = 0x07D0, character 0xD0 in attribute 0x07. The last page, 32,
        // runs out at cell 1535, and the remainder starts again from combination 0 to fill the
        // screen.
        int combination = (page * kCells + i) % kCombinations;
        bytes += static_cast<char>(combination & 0xFF);
        bytes += static_cast<char>(combination >> 8);
    }
    return bytes;
}

// The normal form a solid cell (blanks and the full block) comes back in.
std::string SolidNormalForm(uint8_t ch, uint8_t attr) {
    int fore = attr & 0x0F, back = (attr >> 4) & 0x07;
    int lit = ch == 0xDB ? fore : back;
    // A blinking cell shows its background in the dark phase. For blanks lit is already the
    // background, so the two phases can differ for a full block alone.
    int dark = attr & 0x80 ? back : lit;
    if (lit != dark) return {'\xDB', static_cast<char>(0x80 | back << 4 | lit)};
    // Backgrounds have three bits, so a bright colour needs the full block: 0xDB in 0x1C comes
    // back as 0xDB in 0x0C.
    if (lit >= 8) return {'\xDB', static_cast<char>(lit)};
    // A dark colour becomes the background of a space: 0xDB in 0x14 gives a space in 0x40, and a
    // blank in 0x9F gives a space in 0x10.
    return {' ', static_cast<char>(lit << 4)};
}

TEST(FlashModeScripts, ThreePressesKeepTheLookOfEveryCell) {
    // Rounds up, so that the partly filled last page is included: 65536 combinations take 33
    // pages.
    constexpr int kPages = (kCombinations + kCells - 1) / kCells;
    for (int page = 0; page < kPages; ++page) {
        std::string image = CombinationPage(page);
        // Home lets the last message go before the dump.
        auto run = RunScript("F4 F4 F4 Home", {"SCREEN.BIN"}, [&](const std::string& dir) {
            testing_support::WriteFile(dir + "/SCREEN.BIN", image);
        });
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // The comparison below needs the merged screen, so the third press must have brought the
        // state back to 0.
        ASSERT_EQ(run.StateValue("flashState"), 0);
        for (int i = 0; i < kCells; ++i) {
            // Stored as uint8_t because a plain char may be signed, and codes from 0x80 up would
            // then compare as negative.
            uint8_t ch = image[i * 2], attr = image[i * 2 + 1];
            uint8_t gotCh = run.screen[i * 2], gotAttr = run.screen[i * 2 + 1];
            std::string cell = "char " + std::to_string(ch) + " attr " + std::to_string(attr);
            ASSERT_EQ(LookOf(gotCh, gotAttr), LookOf(ch, attr)) << cell;
            std::string got = {static_cast<char>(gotCh), static_cast<char>(gotAttr)};
            bool solid = IsBlankChar(ch) || ch == 0xDB;
            bool halfBlock = ch == 0xDC || ch == 0xDF;
            // With equal colours both halves look alike: 0xDC in 0x91 is blue on blue, so 0xDF
            // would look the same.
            bool oneColourBlinking = (attr & 0x80) && (attr & 0x0F) == ((attr >> 4) & 7);
            if (solid) {
                ASSERT_EQ(got, SolidNormalForm(ch, attr)) << cell;
            } else if (!(halfBlock && oneColourBlinking)) {  // those may swap halves, same look
                ASSERT_EQ(got, image.substr(i * 2, 2)) << cell << ": other characters stay";
            }
        }
    }
}

struct FlashStepCase {
    const char* keys;
    long state;
};

TEST(FlashModeScripts, StatesAndMessages) {
    const FlashStepCase cases[] = {{"F4", 1}, {"F4 F4", 2}, {"F4 F4 F4", 0}, {"F4 F4 F4 F4", 1}};
    for (const FlashStepCase& c : cases) {
        auto run = RunScript(c.keys);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.StateValue("flashState"), c.state) << c.keys;
    }
    // The message shows while the program waits after the press.
    auto run = RunScript("F4 F4");
    // Twelve characters from column 69 end at column 80, the right edge of the last row.
    EXPECT_EQ(run.Row(25, 69, 12), " Dark Plane ");
    EXPECT_EQ(run.Attr(69, 25), 0x4E);
}

TEST(FlashModeScripts, EditingBothPlanesMakesBlinkingCells) {
    // The first line fills columns 1, 2 and 4, and the second fills 5 and 6 in 0x0C. On the dark
    // plane the spaces land on columns 1 and 2, two Rights skip 3 and 4, and the second C meets
    // the first at column 5.
    auto run = RunScript(R"(
        "A" Alt-A Left Left Left Enter "█" Right "B"   # a letter and a block of 12 on 0
        "Cc"                                          # the same letter, other colours
        F4                                            # bright plane: edit nothing more
        F4 Home                                       # dark plane: as it was, blink off
        Alt-A Down Home Enter "  "                    # spaces on blue under A and the block
        Right Right "C"                               # C on blue where the bright C is 12
        F4 "x"                                        # typing goes on after the merge
    )");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("flash_planes", run.text);
    EXPECT_EQ(run.StateValue("flashState"), 0);
    EXPECT_EQ(run.Char(1, 1), 'A');
    // 0x80 for blink, blue 1 as background and the bright plane's 15 as foreground make 0x9F.
    EXPECT_EQ(run.Attr(1, 1), 0x9F) << "A blinks over the dark plane's blue";
    EXPECT_EQ(run.Char(2, 1), 0xDB);
    EXPECT_EQ(run.Attr(2, 1), 0x9C) << "block of 12 lit, blue dark";
    EXPECT_EQ(run.Char(5, 1), 'C');
    EXPECT_EQ(run.Attr(5, 1), 0x0C) << "same letter: the bright plane's colours, no blink";
    EXPECT_EQ(run.Char(6, 1), 'x');
    // The x replaces the c at column 6 in 0x10, the colour chosen on the dark plane, which
    // outlasts the merge.
    EXPECT_EQ(run.Attr(6, 1), 0x10);
}

}  // namespace
