// Tiny-block drawing end to end: the ellipse, line, flood fill and colour replacement tools and
// the tiny block mode keys around them, as key scripts with the screens they leave and the
// pixels, cursor and settings each behaviour names.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "draw/tiny.h"
#include "editor/screen.h"
#include "tests/harness.h"

namespace {

using testing_support::GotoKeys;
using testing_support::RepeatKeys;

using testing_support::ExpectGolden;
using testing_support::FreshMachine;
using testing_support::RunScript;
using testing_support::ScriptRun;

using PixelSet = std::set<std::pair<int, int>>;

// Keys that make the current colour fg on black through the colour picker.
std::string PenColour(int fg) { return " Alt-A Home" + RepeatKeys("Right", fg) + "Enter "; }

// Puts the run's screen into the in-process machine, so that its pixels can be read.
void LoadRunScreen(const ScriptRun& run) {
    // The machine is reset first so that nothing of an earlier run or of a screen builder stays
    // behind in it.
    FreshMachine();
    // The length is checked before the copy, as memcpy would read past the end of a shorter
    // screen. A failed ASSERT leaves only this helper; the caller goes on, with the failure
    // recorded.
    ASSERT_EQ(run.screen.size(), static_cast<size_t>(editor::kScreenBytes));
    std::memcpy(editor::Screen(), run.screen.data(), editor::kScreenBytes);
}

// Every pixel of the run's screen is colour where set holds it and 0 elsewhere.
void ExpectPixels(const ScriptRun& run, const PixelSet& set, uint8_t colour) {
    LoadRunScreen(run);
    // Counts every wrong pixel, though only the first five are listed, so a page that is wrong all
    // over does not flood the log.
    int wrong = 0;
    for (int y = 1; y <= editor::kPixelRows; ++y)
        for (int x = 1; x <= editor::kColumns; ++x) {
            // With an empty set the colour argument plays no part: the whole page must then be 0.
            uint8_t want = set.count({x, y}) ? colour : 0;
            // The order of the two conditions matters: wrong is raised only once the pixel is
            // known to differ.
            if (editor::GetPixel(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(editor::GetPixel(x, y))
                              << ", not " << int(want);
        }
    EXPECT_EQ(wrong, 0);
}

// The shape comes from draw::EllipseOffsets itself, so a comparison with this set checks the
// centre, radii, angle, clipping and colour a script ends with, not the ellipse's own arithmetic.
PixelSet EllipseAt(int cx, int cy, int rx, int ry, int angle) {
    PixelSet set;
    for (draw::Pixel d : draw::EllipseOffsets(rx, ry, angle)) {
        int x = cx + d.x, y = cy + d.y;
        // Offsets are relative to the centre, so an ellipse near an edge reaches outside the grid:
        // from centre 1 an offset of -3 gives -2, which is dropped rather than moved to the edge.
        if (x >= 1 && x <= editor::kColumns && y >= 1 && y <= editor::kPixelRows)
            set.insert({x, y});
    }
    return set;
}

// Like EllipseAt, this leans on the drawing code for the shape; HalvesRoundAwayFromZero is the
// test that spells out a line's pixels by hand.
PixelSet LineSet(draw::Pixel p1, draw::Pixel p2) {
    PixelSet set;
    for (draw::Pixel p : draw::LinePixels(p1, p2)) set.insert({p.x, p.y});
    return set;
}

// An input screen built on the in-process machine, written to in.bin for the run to load.
using ScreenBuilder = std::function<void()>;

// The builder is captured by value, since the returned function is called after this one has
// returned. It starts from a fresh machine, so the file holds just what the builder drew.
std::function<void(const std::string&)> InputScreen(const ScreenBuilder& build) {
    return [build](const std::string& dir) {
        FreshMachine();
        build();
        // The length is given explicitly because the screen is binary: a zero byte in a cell would
        // otherwise end the string early.
        testing_support::WriteFile(
            dir + "/in.bin",
            std::string(reinterpret_cast<const char*>(editor::Screen()), editor::kScreenBytes));
    };
}

// The name in the list has to be the one InputScreen writes, or the run would be asked for a file
// that was not made.
ScriptRun RunOnScreen(const std::string& keys, const ScreenBuilder& build) {
    return RunScript(keys, {"in.bin"}, InputScreen(build));
}

// Vertical stripes five columns wide in the colours 0 to 15.
uint8_t StripeColour(int x) { return static_cast<uint8_t>((x - 1) / 5 % 16); }

// Columns 1 to 5 get colour 0, 6 to 10 colour 1, and so on up to 76 to 80 with colour 15. A
// column's colour follows from its number alone, so the expected pixels can be computed without
// keeping a copy of the page.
void DrawStripes() {
    for (int y = 1; y <= editor::kPixelRows; ++y)
        for (int x = 1; x <= editor::kColumns; ++x) editor::SetPixel(x, y, StripeColour(x));
}

// The pixels of the run's screen that differ from the stripes, with their colours.
std::set<std::tuple<int, int, int>> ChangedFromStripes(const ScriptRun& run) {
    // A pixel painted in the colour its stripe already has does not count as changed, so the
    // scripts use pens that differ from the stripe they replace.
    LoadRunScreen(run);
    std::set<std::tuple<int, int, int>> changed;
    for (int y = 1; y <= editor::kPixelRows; ++y)
        for (int x = 1; x <= editor::kColumns; ++x)
            if (editor::GetPixel(x, y) != StripeColour(x))
                changed.insert({x, y, editor::GetPixel(x, y)});
    return changed;
}

// The pixels of colour `from` in the stripes inside the rectangle, in colour `to`.
std::set<std::tuple<int, int, int>> Replaced(int x1, int y1, int x2, int y2, int from, int to) {
    // Both corners belong to the rectangle. For 8,5 to 11,11 and colour 1, columns 8 to 10 match
    // and column 11 is already colour 2, which leaves 3 columns by 7 rows, 21 pixels.
    std::set<std::tuple<int, int, int>> pixels;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (StripeColour(x) == from) pixels.insert({x, y, to});
    return pixels;
}

// Ellipse tool.

TEST(TinyEllipseScripts, PreviewFollowsTheKeys) {
    // The script ends with the tool still open, so the screen read back is the preview. Radii
    // start at 1 and the angle at 0: nine Rights make rx 10, three Ups make ry 4, and six Ends of
    // 5 degrees make 30.
    auto run = RunScript("F9" + GotoKeys(40, 25) + "Alt-O" + RepeatKeys("Right", 9) +
                         RepeatKeys("Up", 3) + RepeatKeys("End", 6));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("tiny_ellipse_preview", run.text);
    EXPECT_EQ(run.StateValue("ellipse.rx"), 10);
    EXPECT_EQ(run.StateValue("ellipse.ry"), 4);
    EXPECT_EQ(run.StateValue("ellipse.angle"), 30);
    ExpectPixels(run, EllipseAt(40, 25, 10, 4, 30), 15);
}

TEST(TinyEllipseScripts, EnterDrawsInThePenColour) {
    // Fourteen Rights take rx from 1 to 15, five Ups take ry to 6 and two Ends turn it by 10
    // degrees. The cursor is left at the centre, not on the curve.
    auto run = RunScript("F9" + PenColour(12) + GotoKeys(20, 20) + "Alt-O" +
                         RepeatKeys("Right", 14) + RepeatKeys("Up", 5) + "End End Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("tiny_ellipse_drawn", run.text);
    ExpectPixels(run, EllipseAt(20, 20, 15, 6, 10), 12);
    EXPECT_EQ(run.StateValue("cursor.col"), 20);
    EXPECT_EQ(run.StateValue("cursor.row"), 20);
}

TEST(TinyEllipseScripts, PixelsOffTheGridAreLeftOut) {
    // Four PgUps raise both radii from 1 to 5. The second ellipse is drawn with no size keys, so
    // it also relies on the radii lasting after the first Enter, and it runs over the right and
    // bottom edges as the first does over the left and top.
    auto run =
        RunScript("F9 Alt-O" + RepeatKeys("PgUp", 4) + "Enter" + GotoKeys(78, 49) + "Alt-O Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    PixelSet both = EllipseAt(1, 1, 5, 5, 0);
    both.merge(EllipseAt(78, 49, 5, 5, 0));
    ExpectPixels(run, both, 15);
}

TEST(TinyEllipseScripts, EscLeavesTheScreenAndKeepsTheSettings) {
    // The "5" before the tool paints pixel (10, 10), which gives Esc something to keep: the
    // preview must vanish while that pixel stays. The "6" inside the tool moves the centre instead
    // of painting.
    auto run = RunScript("F9" + GotoKeys(10, 10) + "\"5\" Alt-O Right Right Up \"6\" Esc");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectPixels(run, {{10, 10}}, 15);
    EXPECT_EQ(run.StateValue("ellipse.rx"), 3);
    EXPECT_EQ(run.StateValue("ellipse.ry"), 2);
    EXPECT_EQ(run.StateValue("cursor.col"), 11);  // the centre stays where it was moved
    EXPECT_EQ(run.StateValue("cursor.row"), 10);
}

struct EllipseKeysCase {
    const char* keys;  // after F9, at pixel (1, 1), each run ending with Esc
    // The angle is in degrees and moves in steps of 5; col and row are pixel coordinates, as the
    // cursor has in tiny block mode.
    int rx, ry, angle, col, row;
};

// Two rows traced: Up and Right make both radii 2, then PgUp, PgDn, PgUp give 3, 2, 3. From the
// corner (80, 50), "6" and "2" have no room and do nothing, then "4" and "8" lead to (79, 49).
const EllipseKeysCase kEllipseKeysCases[] = {
    {"Alt-O Home Esc", 1, 1, 355, 1, 1},  // 0 wraps to 355
    {"Alt-O Home End Esc", 1, 1, 0, 1, 1},
    {"Alt-O End End End Esc", 1, 1, 15, 1, 1},
    {"Alt-O Left Down PgDn Esc", 1, 1, 0, 1, 1},  // nothing goes below 1
    {"Alt-O Up PgDn Esc", 1, 2, 0, 1, 1},         // PgDn needs both radii above 1
    {"Alt-O Up Right PgUp PgDn PgUp Esc", 3, 3, 0, 1, 1},
    {"Alt-O Right Up End Backspace Esc", 1, 1, 0, 1, 1},
    {"Alt-O \"4\" \"8\" Esc", 1, 1, 0, 1, 1},  // the centre stays on the grid
    {"Alt-O \"6\" \"2\" \"6\" Esc", 1, 1, 0, 3, 2},
    {"PgDn End Alt-O \"6\" \"2\" \"4\" \"8\" Esc", 1, 1, 0, 79, 49},
    {"Alt-O \"x\" \"1\" Tab Esc", 1, 1, 0, 1, 1},          // other keys change nothing
    {"Alt-O Right Esc Alt-O Right Enter", 3, 1, 0, 1, 1},  // the settings last between uses
};

TEST(TinyEllipseScripts, KeysChangeRadiiAngleAndCentre) {
    for (const EllipseKeysCase& c : kEllipseKeysCases) {
        // Each row gets its own run, because the settings last between uses and would otherwise
        // carry over into the next row.
        auto run = RunScript(std::string("F9 ") + c.keys);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.StateValue("ellipse.rx"), c.rx) << c.keys;
        EXPECT_EQ(run.StateValue("ellipse.ry"), c.ry) << c.keys;
        EXPECT_EQ(run.StateValue("ellipse.angle"), c.angle) << c.keys;
        EXPECT_EQ(run.StateValue("cursor.col"), c.col) << c.keys;
        EXPECT_EQ(run.StateValue("cursor.row"), c.row) << c.keys;
    }
}

TEST(TinyEllipseScripts, RadiiStopAt80) {
    // From 1, the 79th Right reaches 80 and the last one must do nothing. If PgUp then raised ry
    // by itself, the Up after it would give 3, not 2.
    auto run = RunScript("F9 Alt-O" + RepeatKeys("Right", 80) + "PgUp Up Esc");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("ellipse.rx"), 80);
    EXPECT_EQ(run.StateValue("ellipse.ry"), 2);  // PgUp needs both radii below 80
}

// Line tool.

TEST(TinyLineScripts, HalvesRoundAwayFromZero) {
    auto run = RunScript("F9 Alt-L Right Right Right Right Down Down Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("tiny_line", run.text);
    // The line falls one row for every two columns, so its exact rows are 1, 1.5, 2, 2.5 and 3.
    // The halves become 2 and 3; rounding to the even number would put column 4 on row 2 instead.
    ExpectPixels(run, {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}}, 15);
    EXPECT_EQ(run.StateValue("cursor.col"), 5);
    EXPECT_EQ(run.StateValue("cursor.row"), 3);
}

TEST(TinyLineScripts, PreviewFollowsTheMovingPoint) {
    auto run = RunScript("F9" + GotoKeys(10, 40) + "Alt-L" + RepeatKeys("Right", 30) +
                         RepeatKeys("Up", 20));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("tiny_line_preview", run.text);
    ExpectPixels(run, LineSet({10, 40}, {40, 20}), 15);
    // The moving point is at column 40 by now, but the cursor in the state stays at the start
    // until Enter.
    EXPECT_EQ(run.StateValue("cursor.col"), 10);
}

TEST(TinyLineScripts, TabMovesTheOtherEnd) {
    // Both ends start at (10, 10). Five Rights take one to (15, 10); after Tab the keys move the
    // other, three left and two down, to (7, 12).
    auto run = RunScript("F9" + GotoKeys(10, 10) + "Alt-L" + RepeatKeys("Right", 5) + "Tab" +
                         RepeatKeys("Left", 3) + "Down Down Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectPixels(run, LineSet({7, 12}, {15, 10}), 15);
    EXPECT_EQ(run.StateValue("cursor.col"), 7);  // the cursor goes to the moving point
    EXPECT_EQ(run.StateValue("cursor.row"), 12);
}

TEST(TinyLineScripts, EscDrawsNothing) {
    auto run = RunScript("F9" + GotoKeys(10, 10) + "Alt-L" + RepeatKeys("Right", 5) + "Down Esc");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // An empty set means that the whole page must be black again, so the preview left nothing
    // behind.
    ExpectPixels(run, {}, 15);
    EXPECT_EQ(run.StateValue("cursor.col"), 10);
    EXPECT_EQ(run.StateValue("cursor.row"), 10);
}

struct LineEdgeCase {
    const char* keys;  // from pixel (40, 25)
    // Serves as the line's far end and as the place where the cursor must be after Enter.
    draw::Pixel end;
};

// In the first two rows the arrows follow the jump to the edge, so they check that a point already
// there stays on the grid.
const LineEdgeCase kLineEdgeCases[] = {
    {"End PgDn Right Down", {80, 50}},
    {"Home PgUp Left Up", {1, 1}},
    {"End PgUp", {80, 1}},
    {"Home PgDn", {1, 50}},
};

TEST(TinyLineScripts, EdgeKeysAndTheGridsEnds) {
    for (const LineEdgeCase& c : kLineEdgeCases) {
        auto run = RunScript("F9" + GotoKeys(40, 25) + "Alt-L " + c.keys + " Enter");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ExpectPixels(run, LineSet({40, 25}, c.end), 15);
        EXPECT_EQ(run.StateValue("cursor.col"), c.end.x) << c.keys;
        EXPECT_EQ(run.StateValue("cursor.row"), c.end.y) << c.keys;
    }
}

TEST(TinyLineScripts, DrawsInTheForegroundOfTheCurrentColour) {
    // In the picker, ten Rights from Home choose foreground 10 and Down moves to background 1,
    // which gives 0x1A. The line must take the 10 alone.
    auto run = RunScript("F9 Alt-A Home" + RepeatKeys("Right", 10) + "Down Enter" + GotoKeys(3, 3) +
                         "Alt-L" + RepeatKeys("Down", 6) + "Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("colour"), 0x1A);
    ExpectPixels(run, LineSet({3, 3}, {3, 9}), 10);
}

// Flood fill.

TEST(TinyFillScripts, FillsTheWholePage) {
    auto run = RunScript("F9" + PenColour(12) + GotoKeys(40, 25) + "Alt-F");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (int row = 1; row <= editor::kRows; ++row)
        for (int col = 1; col <= editor::kColumns; ++col) {
            // Cells are checked here rather than pixels: a cell with both halves in colour 12 has
            // to be stored as a full block on black. ASSERT stops at the first bad cell instead of
            // reporting them by the thousand.
            ASSERT_EQ(run.Char(col, row), editor::kFullBlock) << col << "," << row;
            ASSERT_EQ(run.Attr(col, row), 0x0C) << col << "," << row;
        }
}

TEST(TinyFillScripts, StopsAtAnOutline) {
    // Each line starts where the Enter before it left the cursor, so the four close a box: (10,
    // 5), (30, 5), (30, 15), (10, 15) and back. The pen turns to 4 only afterwards, so the outline
    // stays white.
    auto run =
        RunScript("F9" + GotoKeys(10, 5) + "Alt-L" + RepeatKeys("Right", 20) + "Enter Alt-L" +
                  RepeatKeys("Down", 10) + "Enter Alt-L" + RepeatKeys("Left", 20) + "Enter Alt-L" +
                  RepeatKeys("Up", 10) + "Enter" + PenColour(4) + GotoKeys(20, 10) + "Alt-F");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("tiny_fill_outline", run.text);
    LoadRunScreen(run);
    for (int y = 1; y <= editor::kPixelRows; ++y)
        for (int x = 1; x <= editor::kColumns; ++x) {
            // The outline lies on the bounds themselves, so the inside is strictly between them:
            // columns 11 to 29 and rows 6 to 14.
            bool inside = x > 10 && x < 30 && y > 5 && y < 15;
            bool outline = !inside && x >= 10 && x <= 30 && y >= 5 && y <= 15;
            ASSERT_EQ(editor::GetPixel(x, y), inside ? 4 : outline ? 15 : 0) << x << "," << y;
        }
}

TEST(TinyFillScripts, IntensityIsNotAnotherColour) {
    // A page of colour 1 and a pen of 9 changes nothing; a pen of 4 fills it.
    auto same = RunScript("F9" + PenColour(1) + "Alt-F" + PenColour(9) + "Alt-F");
    // Colours 1 and 9 differ only in the intensity bit, so to the fill the page already has the
    // pen's colour.
    ASSERT_EQ(same.exitCode, 0) << same.errors;
    PixelSet all;
    for (int y = 1; y <= editor::kPixelRows; ++y)
        for (int x = 1; x <= editor::kColumns; ++x) all.insert({x, y});
    ExpectPixels(same, all, 1);
    // The four sixes paint (1, 2) to (4, 2) in colour 9 and leave the cursor at (5, 2), on a pixel
    // of 1, where the fill starts.
    auto other = RunScript("F9" + PenColour(1) + "Alt-F" + PenColour(9) + "Down \"6666\"" +
                           PenColour(4) + "Alt-F");
    ASSERT_EQ(other.exitCode, 0) << other.errors;
    ExpectPixels(other, all, 4);  // the pixels of 9 are taken as well
}

// Colour replacement.

TEST(TinyReplaceScripts, ReplacesTheFullColourInsideTheRectangle) {
    // From a pixel of colour 1 across the stripes of 1 to 9: colour 9 is not colour 1.
    auto run = RunOnScreen(PenColour(12) + "F9" + GotoKeys(8, 5) + "Alt-R" +
                               RepeatKeys("Right", 40) + RepeatKeys("Down", 9) + "Enter",
                           DrawStripes);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("tiny_replace", run.text);
    // The rectangle runs to (48, 14), so it also covers columns 46 to 48 of the stripe of 9. Those
    // must stay, unlike in a flood fill, which takes 1 and 9 as the same.
    EXPECT_EQ(ChangedFromStripes(run), Replaced(8, 5, 48, 14, 1, 12));
    EXPECT_EQ(run.StateValue("lastRect.w"), 40);
    // The size is kept as the distance between the corners, with the height in text rows of two
    // pixels: 9 / 2 gives 4.
    EXPECT_EQ(run.StateValue("lastRect.h"), 4);
    EXPECT_EQ(run.StateValue("cursor.col"), 8);
    EXPECT_EQ(run.StateValue("cursor.row"), 5);
}

TEST(TinyReplaceScripts, PreviewShowsTheReplacementAndAnOutlineAroundIt) {
    // No Enter or Esc ends the script, so the preview is still up. The corners are (30, 20) and
    // (42, 31), and the outline lies one pixel outside them.
    auto run = RunOnScreen(PenColour(12) + "F9" + GotoKeys(30, 20) + "Alt-R" +
                               RepeatKeys("Right", 12) + RepeatKeys("Down", 11),
                           DrawStripes);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("tiny_replace_preview", run.text);
    auto changed = ChangedFromStripes(run);
    for (auto pixel : Replaced(30, 20, 42, 31, StripeColour(30), 12))
        EXPECT_TRUE(changed.count(pixel));
    // This half works the other way round: whatever changed must lie on the outline or inside it.
    // An outline pixel that matches its stripe is not in the set, so a complete outline is not
    // asked for here.
    for (auto [x, y, c] : changed) {
        bool outline =
            (x == 29 || x == 43 || y == 19 || y == 32) && x >= 29 && x <= 43 && y >= 19 && y <= 32;
        bool inside = x >= 30 && x <= 42 && y >= 20 && y <= 31;
        EXPECT_TRUE(outline || inside) << x << "," << y;
    }
}

TEST(TinyReplaceScripts, EscKeepsTheScreenButRemembersTheSize) {
    auto run = RunOnScreen(PenColour(12) + "F9" + GotoKeys(8, 5) + "Alt-R Right Right Right" +
                               RepeatKeys("Down", 7) + "Esc",
                           DrawStripes);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(ChangedFromStripes(run).empty());
    EXPECT_EQ(run.StateValue("lastRect.w"), 3);
    EXPECT_EQ(run.StateValue("lastRect.h"), 3);  // 7 pixel rows make 3 text rows
}

TEST(TinyReplaceScripts, StartsFromTheRememberedSize) {
    // A height offset of 3 text rows gives 6 pixel rows; the partner below keeps its colour.
    auto run = RunOnScreen(PenColour(12) + "F9" + GotoKeys(8, 5) + "Alt-R Right Right Right" +
                               RepeatKeys("Down", 7) + "Esc Alt-R Enter",
                           DrawStripes);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The first use reached row 12, seven below the start, but the remembered 3 text rows bring
    // back only six: 5 + 6 = 11.
    EXPECT_EQ(ChangedFromStripes(run), Replaced(8, 5, 11, 11, 1, 12));
    EXPECT_EQ(run.StateValue("lastRect.h"), 3);
}

struct ReplaceRectCase {
    const char* keys;  // after Alt-R at pixel (20, 20) with the given remembered size
    int x1, y1, x2, y2;
    // The size remembered after Enter, in columns and text rows. Corners (15, 16) and (20, 20) are
    // 5 columns and 4 pixel rows apart, which gives 5 and 2.
    int lastW, lastH;
};

// The keys move the second corner until Tab hands them to the first, and neither may pass the
// other. In the fourth row End and PgDn bring the first corner onto the second at (22, 20), so the
// size becomes 0 by 0.
const ReplaceRectCase kReplaceRectCases[] = {
    {"Left Up Home PgUp", 20, 20, 20, 20, 0, 0},  // the second corner stops at the first
    {"Tab Left Left Left Left Left Up Up Up Up", 15, 16, 20, 20, 5, 2},
    {"Tab Home PgUp", 1, 1, 20, 20, 19, 9},
    {"Right Right Tab End PgDn", 22, 20, 22, 20, 0, 0},
    {"End PgDn", 20, 20, 80, 50, 60, 15},
    {"Tab Right Down", 20, 20, 20, 20, 0, 0},  // the first corner stops at the second
};

TEST(TinyReplaceScripts, CornersStretchTheRectangle) {
    for (const ReplaceRectCase& c : kReplaceRectCases) {
        auto run = RunOnScreen(
            PenColour(14) + "F9" + GotoKeys(20, 20) + "Alt-R " + c.keys + " Enter", DrawStripes);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // The colour replaced is that of the starting pixel, 3 at column 20, wherever the corners
        // go. In the row that ends at (22, 20) the only pixel has colour 4, so nothing may change.
        EXPECT_EQ(ChangedFromStripes(run), Replaced(c.x1, c.y1, c.x2, c.y2, StripeColour(20), 14))
            << c.keys;
        EXPECT_EQ(run.StateValue("lastRect.w"), c.lastW) << c.keys;
        EXPECT_EQ(run.StateValue("lastRect.h"), c.lastH) << c.keys;
    }
}

TEST(TinyReplaceScripts, ARememberedSizeIsCutAtTheEdges) {
    // The first use leaves a size of 20 columns and 10 text rows. From (71, 45) that would reach
    // (91, 65), so it is cut to (80, 50).
    auto run =
        RunOnScreen(PenColour(3) + "F9" + GotoKeys(10, 10) + "Alt-R" + RepeatKeys("Right", 20) +
                        RepeatKeys("Down", 20) + "Esc" + GotoKeys(71, 45) + "Alt-R Enter",
                    DrawStripes);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ChangedFromStripes(run), Replaced(71, 45, 80, 50, StripeColour(71), 3));
    // The cut size replaces the remembered one: 80 - 71 = 9 columns, and 5 pixel rows make 2 text
    // rows.
    EXPECT_EQ(run.StateValue("lastRect.w"), 9);
    EXPECT_EQ(run.StateValue("lastRect.h"), 2);
}

// The tiny block mode keys around the tools.

TEST(TinyKeysScripts, AltUTakesThePixelColourAsForeground) {
    auto build = [] {
        // Pixel row 6 is the lower half of text row 3, the same text row the cell below is put in;
        // its space shows only background, so pixel (4, 5) reads as the 9 of 0x9F.
        editor::SetPixel(3, 6, 12);
        editor::PutCell(4, 3, 0x9F, ' ');  // a blinking background reads as colour 9
    };
    auto pixel = RunOnScreen(
        "Alt-A Home" + RepeatKeys("Right", 15) + "Down Enter F9" + GotoKeys(3, 6) + "Alt-U", build);
    ASSERT_EQ(pixel.exitCode, 0) << pixel.errors;
    // The picker set 0x1F first, so the 1 in the result shows that only the foreground was
    // exchanged.
    EXPECT_EQ(pixel.StateValue("colour"), 0x1C);
    auto blinking = RunOnScreen(
        "Alt-A Home" + RepeatKeys("Right", 15) + "Down Enter F9" + GotoKeys(4, 5) + "Alt-U", build);
    ASSERT_EQ(blinking.exitCode, 0) << blinking.errors;
    EXPECT_EQ(blinking.StateValue("colour"), 0x19);
}

TEST(TinyKeysScripts, KeysOfNormalModeOnlyDoNothing) {
    // The reference run has painted a pixel and moved the cursor, so a key that drew, undid or
    // moved would show in the text or the state.
    auto base = RunScript("F9 \"6\"");
    ASSERT_EQ(base.exitCode, 0) << base.errors;
    for (const char* key :
         {"F2", "F3", "F10", "Alt-B", "Alt-D", "Alt-T", "Alt-=", "Alt-W", "Ins"}) {
        auto run = RunScript(std::string("F9 \"6\" ") + key);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.text, base.text) << key;
        EXPECT_EQ(run.state, base.state) << key;
    }
}

TEST(TinyKeysScripts, CursorKeysTakeNoUndoSnapshot) {
    // F6 must take back the painted pixel in one go. Had a cursor key stored a snapshot of its
    // own, F6 would return to a screen that still has the pixel.
    auto arrows = RunScript("F9 \"6\" Down Right PgDn End F6");
    ASSERT_EQ(arrows.exitCode, 0) << arrows.errors;
    ExpectPixels(arrows, {}, 15);
    // Painting keys do store one each: F6 removes the pixel of the "5" at (2, 1) and leaves that
    // of the "6" at (1, 1).
    auto pen = RunScript("F9 \"6\" \"5\" F6");
    ASSERT_EQ(pen.exitCode, 0) << pen.errors;
    ExpectPixels(pen, {{1, 1}}, 15);
}

TEST(TinyKeysScripts, MacrosPlayInTheModeTheyWereRecordedIn) {
    // The pen paints before it steps, so the three sixes cover columns 1 to 3 while they are
    // recorded. Down and Home then go to (1, 2), where the replay paints the same three columns.
    auto tiny = RunScript(R"(F9 F8 Enter "666" F8 wait:2000 Down Home Shift-F1)");
    ASSERT_EQ(tiny.exitCode, 0) << tiny.errors;
    EXPECT_EQ(tiny.StateValue("tiny"), 1);
    ExpectPixels(tiny, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}, 15);
    // A macro recorded in normal mode leaves tiny block mode before it plays.
    auto normal = RunScript(R"(F8 Enter "ab" F8 wait:2000 F9 Shift-F1)");
    ASSERT_EQ(normal.exitCode, 0) << normal.errors;
    EXPECT_EQ(normal.StateValue("tiny"), 0);
    // The first "ab" was typed while recording and the second comes from the replay, as text after
    // it, though F9 had switched the mode in between.
    EXPECT_EQ(normal.Row(1, 1, 5), "abab ");
    EXPECT_EQ(normal.StateValue("cursor.row"), 1);
}

struct PenEdgeCase {
    const char* keys;  // after F9
    int x, y;          // the pixel painted and where the cursor stays
};

// The digits point as on a numeric keypad. Since painting comes before the step, a blocked step
// still leaves its pixel: at (5, 1) the "9" has room to the right but none above, so the cursor
// keeps column 5.
const PenEdgeCase kPenEdgeCases[] = {
    {"End \"6\"", 80, 1},                     // a straight step stops at the edge
    {"Right Right Right Right \"9\"", 5, 1},  // a diagonal step needs both to move
    {"PgDn Right Right \"3\"", 3, 50},
    {"\"4\"", 1, 1},
    {"PgDn End \"2\"", 80, 50},
};

TEST(TinyKeysScripts, ThePenAtTheEdges) {
    for (const PenEdgeCase& c : kPenEdgeCases) {
        auto run = RunScript(std::string("F9 ") + c.keys);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // Exactly one pixel may be set, so a pen that wrapped round the edge or painted after
        // stepping would fail here.
        ExpectPixels(run, {{c.x, c.y}}, 15);
        EXPECT_EQ(run.StateValue("cursor.col"), c.x) << c.keys;
        EXPECT_EQ(run.StateValue("cursor.row"), c.y) << c.keys;
    }
}

}  // namespace
