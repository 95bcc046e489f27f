// Tiny block mode's own keys: entering and leaving, the pixel cursor and the pixel pen.
#include <gtest/gtest.h>

#include "tests/harness.h"

namespace {

using testing_support::GotoKeys;
using testing_support::RepeatKeys;

using testing_support::ExpectGolden;
using testing_support::RunScript;

// Twelve Downs bring the cursor from text row 1 to row 13. F9 then puts it on the upper of that
// cell's two pixels, row 2 * 13 - 1 = 25.
TEST(TinyMode, EnteringAndLeavingMapsTheRow) {
    auto in = RunScript(RepeatKeys("Down", 12) + "F9");
    ASSERT_EQ(in.exitCode, 0) << in.errors;
    EXPECT_EQ(in.StateValue("tiny"), 1);
    EXPECT_EQ(in.StateValue("cursor.row"), 25);

    // The extra Down goes to pixel row 26, the lower half of text row 13, so leaving has to map
    // both 25 and 26 back to 13.
    auto out = RunScript(RepeatKeys("Down", 12) + "F9 Down F9");
    ASSERT_EQ(out.exitCode, 0) << out.errors;
    EXPECT_EQ(out.StateValue("tiny"), 0);
    EXPECT_EQ(out.StateValue("cursor.row"), 13);
}

TEST(TinyMode, ThePixelPenPaintsAndSteps) {
    // The pen paints the pixel it leaves in the foreground of the current colour (15).
    auto run = RunScript(R"(
        "x" Home                 # a character for the first pixel to paint over
        F9 "6663"                # (1..4, 1) painted, "3" steps down-right to (5, 2)
        "5" "2"                  # (5, 2) painted twice, "2" steps down to (5, 3)
        Home "9"                 # (1, 3) painted, steps up-right to (2, 2)
        Del                      # (2, 2) back to colour 0, no step
        PgDn End "1"             # (80, 50) painted; a diagonal off the grid does not move
        "8"                      # painted again, steps up to (80, 49)
    )");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("tiny_pen", run.text);
    for (int col = 1; col <= 4; ++col) {
        EXPECT_EQ(run.Char(col, 1), 0xDF) << col;  // upper pixel white, lower black
        EXPECT_EQ(run.Attr(col, 1), 0x0F) << col;
    }
    // A text row holds two pixel rows. Pixel (5, 2) is the lower half of cell (5, 1), hence 0xDC,
    // and pixel (1, 3) is the upper half of cell (1, 2), hence 0xDF.
    EXPECT_EQ(run.Char(5, 1), 0xDC);
    EXPECT_EQ(run.Char(1, 2), 0xDF);
    EXPECT_EQ(run.Char(2, 2), ' ');
    EXPECT_EQ(run.Char(80, 25), 0xDC);
    EXPECT_EQ(run.StateValue("tiny"), 1);
    EXPECT_EQ(run.StateValue("cursor.col"), 80);
    EXPECT_EQ(run.StateValue("cursor.row"), 49);
}

TEST(TinyMode, TheDarkPlaneStopsThePenButNotTheArrows) {
    // From pixel (1, 1), two pen steps and Right would end at column 4. Ending at column 2 shows
    // that the digits left the cursor alone.
    auto run = RunScript(R"(F9 F4 F4 "66" Right Down)");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("flashState"), 2);
    EXPECT_EQ(run.StateValue("cursor.col"), 2);
    EXPECT_EQ(run.StateValue("cursor.row"), 2);
}

}  // namespace
