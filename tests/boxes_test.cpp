// Boxes (Alt-B) and the corner stretching they share with frames and markings: the stretch
// table in process, the live preview and each fill end to end.
#include "draw/boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/rectangle.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "tests/harness.h"

namespace {

using editor::Corner;
using editor::Rect;
using editor::StretchLimits;
using testing_support::ExpectGolden;
using testing_support::RunScript;

// PC keyboard scan codes, which travel in the high byte of a key word: 77 is 0x4D, so Right is the
// 0x4D00 in the indicator test's key list below.
constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                  kPgDn = 81, kF1 = 59;

// Rects are written x1, y1, x2, y2 with both corners inside the area, so {5, 5, 9, 9} is five
// columns by five rows. The checks print why, since the loop over the table gives no other clue to
// the failing row.
struct StretchCase {
    const char* why;
    Corner active;
    uint8_t scan;
    StretchLimits limits;
    Rect before, after;
};

// The first two numbers are the least distance between the corners, in columns and then rows, and
// the third is the last row. With 3 and 2 a frame keeps x2 - x1 >= 3 and y2 - y1 >= 2, so four
// columns by three rows, while 0 lets a box shrink to a single cell.
constexpr StretchLimits kBox{0, 0, 25};
constexpr StretchLimits kFrame{3, 2, 25};
constexpr StretchLimits kPixels{0, 0, 50};

// Arrows move the active corner by one step and the other four keys jump to its limit. That limit
// is the screen edge on the outer side and the opposite corner, less the least distance, on the
// inner side: for a frame from column 5 to 20, first End gives x1 = 20 - 3 = 17, and second Home
// gives x2 = 5 + 3 = 8.
const StretchCase kStretchCases[] = {
    {"second Up", Corner::Second, kUp, kBox, {5, 5, 9, 9}, {5, 5, 9, 8}},
    {"second Up stops at the first row", Corner::Second, kUp, kBox, {5, 5, 9, 5}, {5, 5, 9, 5}},
    {"second Down stops at row 25", Corner::Second, kDown, kBox, {5, 5, 9, 25}, {5, 5, 9, 25}},
    {"second Left stops at the first column",
     Corner::Second,
     kLeft,
     kBox,
     {5, 5, 5, 9},
     {5, 5, 5, 9}},
    {"second Right stops at column 80", Corner::Second, kRight, kBox, {5, 5, 80, 9}, {5, 5, 80, 9}},
    {"second Right", Corner::Second, kRight, kBox, {5, 5, 9, 9}, {5, 5, 10, 9}},
    {"second Home onto the first column", Corner::Second, kHome, kBox, {5, 5, 9, 9}, {5, 5, 5, 9}},
    {"second End to column 80", Corner::Second, kEnd, kBox, {5, 5, 9, 9}, {5, 5, 80, 9}},
    {"second PgUp onto the first row", Corner::Second, kPgUp, kBox, {5, 5, 9, 9}, {5, 5, 9, 5}},
    {"second PgDn to row 25", Corner::Second, kPgDn, kBox, {5, 5, 9, 9}, {5, 5, 9, 25}},
    {"first Up", Corner::First, kUp, kBox, {5, 5, 9, 9}, {5, 4, 9, 9}},
    {"first Up stops at row 1", Corner::First, kUp, kBox, {5, 1, 9, 9}, {5, 1, 9, 9}},
    {"first Down stops at the second row", Corner::First, kDown, kBox, {5, 9, 9, 9}, {5, 9, 9, 9}},
    {"first Left stops at column 1", Corner::First, kLeft, kBox, {1, 5, 9, 9}, {1, 5, 9, 9}},
    {"first Right", Corner::First, kRight, kBox, {5, 5, 9, 9}, {6, 5, 9, 9}},
    {"first Right stops at the second column",
     Corner::First,
     kRight,
     kBox,
     {9, 5, 9, 9},
     {9, 5, 9, 9}},
    {"first Home to column 1", Corner::First, kHome, kBox, {5, 5, 9, 9}, {1, 5, 9, 9}},
    {"first End onto the second column", Corner::First, kEnd, kBox, {5, 5, 9, 9}, {9, 5, 9, 9}},
    {"first PgUp to row 1", Corner::First, kPgUp, kBox, {5, 5, 9, 9}, {5, 1, 9, 9}},
    {"first PgDn onto the second row", Corner::First, kPgDn, kBox, {5, 5, 9, 9}, {5, 9, 9, 9}},
    {"other keys move nothing", Corner::Second, kF1, kBox, {5, 5, 9, 9}, {5, 5, 9, 9}},
    {"frame: second Home keeps four columns",
     Corner::Second,
     kHome,
     kFrame,
     {5, 5, 20, 9},
     {5, 5, 8, 9}},
    {"frame: second Left stops at four columns",
     Corner::Second,
     kLeft,
     kFrame,
     {5, 5, 8, 9},
     {5, 5, 8, 9}},
    {"frame: first End keeps four columns",
     Corner::First,
     kEnd,
     kFrame,
     {5, 5, 20, 9},
     {17, 5, 20, 9}},
    {"frame: first Down stops at three rows",
     Corner::First,
     kDown,
     kFrame,
     {5, 7, 20, 9},
     {5, 7, 20, 9}},
    {"frame: second PgUp keeps three rows",
     Corner::Second,
     kPgUp,
     kFrame,
     {5, 5, 20, 20},
     {5, 5, 20, 7}},
    {"pixels: second PgDn to row 50", Corner::Second, kPgDn, kPixels, {5, 5, 9, 9}, {5, 5, 9, 50}},
    {"pixels: second Down past row 25",
     Corner::Second,
     kDown,
     kPixels,
     {5, 5, 9, 25},
     {5, 5, 9, 26}},
};

TEST(StretchCorner, Table) {
    for (const StretchCase& c : kStretchCases) {
        // MoveCorner changes the rectangle in place, so it works on a copy of the constant table
        // row.
        Rect r = c.before;
        editor::MoveCorner(r, c.active, c.scan, c.limits);
        // All four coordinates are compared, so a key that also shifts the passive corner fails
        // here.
        EXPECT_EQ(r.x1, c.after.x1) << c.why;
        EXPECT_EQ(r.y1, c.after.y1) << c.why;
        EXPECT_EQ(r.x2, c.after.x2) << c.why;
        EXPECT_EQ(r.y2, c.after.y2) << c.why;
    }
}

TEST(BoxFill, Choices) {
    const uint8_t expected[] = {0x20, 0xB0, 0xB1, 0xB2, 0xDB};
    for (int digit = 0; digit < 5; ++digit)
        EXPECT_EQ(draw::BoxFillChar('0' + digit), expected[digit]);
    // Zero means that the digit has no character of its own. '5' and the unknown '6' both give it,
    // so the return value alone does not tell Other from a wrong key.
    EXPECT_EQ(draw::BoxFillChar('5'), 0) << "Other is asked for";
    EXPECT_EQ(draw::BoxFillChar('6'), 0);
}

// Records the cursor cell's attribute at every look while a key reader's cursor shows.
class CursorWatch : public testing_support::ListFrontEnd {
public:
    std::vector<uint8_t> cursorAttrs;
    void LookAtEmptyQueue() override {
        // The attribute is read before the base class has its look, so nothing done there can
        // alter what is recorded. Looks without a borrowed cursor are left out.
        if (machine::m.borrowed.active)
            cursorAttrs.push_back(editor::GetAttr(editor::state.col, editor::state.row));
        ListFrontEnd::LookAtEmptyQueue();
    }
};

TEST(BoxIndicator, CursorIsGreenWhileStretching) {
    testing_support::FreshMachine();
    CursorWatch watch;
    machine::m.frontEnd = &watch;
    editor::state.col = 10;
    editor::state.row = 5;
    // In order: fill 4, Right, Down, Enter. From (10, 5) this stretches the box to (11, 6), where
    // the cursor has to end up.
    watch.keys = {'4', 0x4D00, 0x5000, 0x1C0D};
    editor::DrawBox();
    // Four keys are queued but three looks are expected: choosing the fill with '4' leaves no
    // record, and Right, Down and Enter leave one each.
    ASSERT_EQ(watch.cursorAttrs.size(), 3u) << "one look for each stretching key";
    // The high half of the attribute is the background, so 0x20 is black on green.
    for (uint8_t attr : watch.cursorAttrs) EXPECT_EQ(attr, 0x20);
    EXPECT_FALSE(editor::state.indicators.boxFrame);
    EXPECT_EQ(editor::GetChar(11, 6), 0xDB);
    EXPECT_EQ(editor::state.col, 11);
    EXPECT_EQ(editor::state.row, 6);
}

// Box k of the fills script covers columns 2 + 6k to 4 + 6k of rows 2 and 3.
TEST(BoxScripts, EachFill) {
    // Each line draws one box and walks to the next start: from (2, 2) the keys Right Right Down
    // end at (4, 3), then Up and four times Right lead to (8, 2), which is six columns further on.
    // In the last line "x" and "9" are no choices, so the prompt has to wait for "4".
    auto run = RunScript(R"(
        Alt-A Down End Left Enter             # yellow on blue
        Down Right
        Alt-B "0" Right Right Down Enter Up Right Right Right Right
        Alt-B "1" Right Right Down Enter Up Right Right Right Right
        Alt-B "2" Right Right Down Enter Up Right Right Right Right
        Alt-B "3" Right Right Down Enter Up Right Right Right Right
        Alt-B "x" "9" "4" Right Right Down Enter Up Right Right Right Right
    )");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("boxes_fills", run.text);
    const uint8_t fills[] = {0x20, 0xB0, 0xB1, 0xB2, 0xDB};
    for (int k = 0; k < 5; ++k) {
        for (int y = 2; y <= 3; ++y) {
            for (int x = 2 + 6 * k; x <= 4 + 6 * k; ++x) {
                EXPECT_EQ(run.Char(x, y), fills[k]) << x << "," << y;
                // 0x1E is yellow on blue, picked in the first script line. Checking it matters
                // most for fill 0, whose character is a blank and could not be told from an
                // untouched cell.
                EXPECT_EQ(run.Attr(x, y), 0x1E) << x << "," << y;
            }
            // Untouched cells still have 0x0F, so a box that is one column or row too large shows
            // up here and in the two checks after the loop.
            EXPECT_EQ(run.Attr(5 + 6 * k, y), 0x0F) << "nothing right of box " << k;
        }
        EXPECT_EQ(run.Attr(2 + 6 * k, 1), 0x0F) << "nothing above box " << k;
        EXPECT_EQ(run.Attr(2 + 6 * k, 4), 0x0F) << "nothing below box " << k;
    }
    // The walk after the fifth box also moves on by six columns, hence 2 + 5 * 6 = 32.
    EXPECT_EQ(run.StateValue("cursor.col"), 32);
    EXPECT_EQ(run.StateValue("cursor.row"), 2);
}

TEST(BoxScripts, PromptAndPreview) {
    // The script stops with the prompt still open, so the dump shows the prompt bar itself.
    auto prompt = RunScript("Right Alt-B");
    ASSERT_EQ(prompt.exitCode, 0) << prompt.errors;
    ExpectGolden("boxes_prompt", prompt.text);
    EXPECT_EQ(prompt.Row(25, 1, 13), " Fill Type : ");
    // Row takes row, first column and width: the 13 characters of the label fill columns 1 to 13,
    // and the 40 characters of the choices follow from column 14.
    EXPECT_EQ(prompt.Row(25, 14, 40),
              "0    1 \xB0\xB0   2 \xB1\xB1   3 \xB2\xB2   4 \xDB\xDB   5 Other");
    EXPECT_EQ(prompt.Attr(1, 25), 0x1E);
    EXPECT_EQ(prompt.Attr(60, 25), 0x1F);
    EXPECT_EQ(prompt.Char(1, 24), 0xDC);
    EXPECT_EQ(prompt.Attr(1, 24), 0x09);

    // There is no Enter at the end, so the dump catches the box while it is being stretched. "ab"
    // lands in columns 2 and 3 of row 2 and Left puts the cursor on the b, so the box runs from
    // (3, 2) to (5, 4) and covers the b but not the a.
    auto preview = RunScript(R"(Right Down "ab" Left Alt-B "2" Right Right Down Down)");
    ASSERT_EQ(preview.exitCode, 0) << preview.errors;
    ExpectGolden("boxes_preview", preview.text);
    for (int y = 2; y <= 4; ++y)
        for (int x = 3; x <= 5; ++x) EXPECT_EQ(preview.Char(x, y), 0xB1) << x << "," << y;
    EXPECT_EQ(preview.Char(2, 2), 'a') << "left of the box";
    EXPECT_EQ(preview.Row(24, 1, 3), "   ") << "the prompt line is gone";
    EXPECT_EQ(preview.StateValue("cursor.col"), 5);
    EXPECT_EQ(preview.StateValue("cursor.row"), 4);
}

// One script with the state it must leave behind. The keys start from an empty page with the
// cursor at (1, 1).
struct BoxScript {
    const char* why;
    const char* keys;
    const char* drawnRow1;  // row 1, columns 1 to 6, afterwards
    long col, row;          // the cursor afterwards
};

// After "abcdef" the cursor is in column 7, and Left Left puts it on the e in column 5. The
// expected text is split after \xDB because f is a hex digit and would otherwise be read as part
// of the escape. In the last case the box starts at column 4, Tab makes the first corner active
// and Left takes it to column 3, where Esc leaves the cursor.
const BoxScript kBoxScripts[] = {
    {"4 and Enter at once: one block at the cursor", R"("abcdef" Left Left Alt-B "4" Enter)",
     "abcd\xDB"
     "f",
     5, 1},
    {"Esc at the fill prompt", R"("abcdef" Left Left Alt-B "x" Esc)", "abcdef", 5, 1},
    {"Esc while stretching: screen as before, cursor at the active corner",
     R"("abcdef" Home Right Right Right Alt-B "4" Down Down Right Tab Left Esc)", "abcdef", 3, 1},
};

TEST(BoxScripts, EdgeCases) {
    for (const BoxScript& c : kBoxScripts) {
        auto run = RunScript(c.keys);
        ASSERT_EQ(run.exitCode, 0) << c.why << run.errors;
        EXPECT_EQ(run.Row(1, 1, 6), c.drawnRow1) << c.why;
        EXPECT_EQ(run.StateValue("cursor.col"), c.col) << c.why;
        EXPECT_EQ(run.StateValue("cursor.row"), c.row) << c.why;
        // The stretched box of the last case reached down to row 3, so a blank row 2 shows that
        // its preview was taken back.
        EXPECT_EQ(run.Row(2, 1, 80), std::string(80, ' ')) << c.why;
    }
}

TEST(BoxScripts, RightAtColumn80FillsOneColumn) {
    // End puts the cursor in column 80, where Right has no room, so just Down takes effect and the
    // box is one column by two rows.
    auto run = RunScript(R"(End Alt-B "3" Right Down Enter)");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Char(80, 1), 0xB2);
    EXPECT_EQ(run.Char(80, 2), 0xB2);
    EXPECT_EQ(run.Char(79, 1), ' ');
    EXPECT_EQ(run.StateValue("cursor.col"), 80);
    EXPECT_EQ(run.StateValue("cursor.row"), 2);
}

TEST(BoxScripts, TabHomePgUpFillsToTheStart) {
    // The box starts at (5, 4). Tab hands the keys to the first corner, Home and PgUp send it to
    // (1, 1), and the fill then covers columns 1 to 5 of rows 1 to 4.
    auto run = RunScript(R"(Down Down Down Right Right Right Right Alt-B "1" Tab Home PgUp Enter)");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("boxes_tab_home_pgup", run.text);
    for (int y = 1; y <= 4; ++y) {
        for (int x = 1; x <= 5; ++x) EXPECT_EQ(run.Char(x, y), 0xB0) << x << "," << y;
        EXPECT_EQ(run.Char(6, y), ' ');
    }
    EXPECT_EQ(run.Char(1, 5), ' ');
}

TEST(BoxScripts, OtherFillsWithTheTypedCharacterUpperCased) {
    // "5" leads to a second prompt that takes the fill character, and only then does stretching
    // begin, from (2, 1) to (4, 2).
    auto run = RunScript(R"(Right Alt-B "5" "a" Right Right Down Enter)");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("boxes_other", run.text);
    for (int y = 1; y <= 2; ++y)
        for (int x = 2; x <= 4; ++x) EXPECT_EQ(run.Char(x, y), 'A') << x << "," << y;
    EXPECT_EQ(run.Char(1, 1), ' ');
    EXPECT_EQ(run.StateValue("cursor.col"), 4);
}

TEST(BoxScripts, OtherPromptAndItsEsc) {
    auto asking = RunScript(R"(Alt-B "5")");
    ASSERT_EQ(asking.exitCode, 0) << asking.errors;
    ExpectGolden("boxes_other_prompt", asking.text);
    EXPECT_EQ(asking.Row(25, 3, 33), "Enter character to fill box with ");
    EXPECT_EQ(asking.Attr(3, 25), 0x1E);

    auto before = RunScript(R"("abc" Left)");
    // The raw string passes \x01 on as four characters, so it is the script reader that turns it
    // into a key. Comparing the whole screen with a run that never opened the prompt shows that
    // nothing is left behind, wherever it might be.
    auto cancelled = RunScript(R"("abc" Left Alt-B "5" "\x01" Esc)");
    ASSERT_EQ(cancelled.exitCode, 0) << cancelled.errors;
    EXPECT_EQ(cancelled.screen, before.screen);
    EXPECT_EQ(cancelled.StateValue("cursor.col"), 3);
    EXPECT_EQ(cancelled.StateValue("cursor.row"), 1);
}

}  // namespace
