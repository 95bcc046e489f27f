// Colour tools: the replace and cycle rules, the border families and line styles, the shade and
// toggle walks on boxes drawn in place, and the tools end to end through key scripts.
#include <gtest/gtest.h>

#include <string>

#include "commands/loop.h"
#include "draw/colours.h"
#include "editor/loop.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "tests/harness.h"

namespace {

using draw::CellLook;
using draw::Family;
using editor::GetAttr;
using editor::GetChar;
using editor::PutCell;
using editor::state;
using testing_support::ExpectGolden;
using testing_support::FreshMachine;
using testing_support::GotoKeys;
using testing_support::RepeatKeys;
using testing_support::RunOnImage;
using testing_support::RunScript;

// ---------------------------------------------------------------- replace colour

struct ReplaceCase {
    // Mode 0 compares the whole attribute, mode 1 replaces a foreground colour wherever it occurs,
    // and mode 2 replaces a background colour.
    int mode;
    // Both are full attributes, and the mode decides which part counts. Mode 2 takes the old
    // colour from the background of `from` but the new one from the foreground of `to`, so 0x1E
    // and 0x0C mean 1 becomes 12.
    uint8_t from, to;
    CellLook before, after;
    const char* what;
};
// A background holds just 0 to 7, so in mode 2 a bright new colour has to move into the foreground
// where the character allows it. A blank in 0x1E becomes a full block in 12 over 14 & 7 = 6,
// giving 0x6C, and half blocks are mirrored to keep their picture. A letter can't be inverted, so
// its background gets 12 & 7 = 4.
const ReplaceCase kReplaceCases[] = {
    {0, 0x1E, 0x4F, {'A', 0x1E}, {'A', 0x4F}, "the exact attribute is replaced"},
    {0, 0x1E, 0x4F, {'A', 0x9E}, {'A', 0x9E}, "the same colours blinking stay"},
    {0, 0x1E, 0x4F, {'A', 0x1F}, {'A', 0x1F}, "another attribute stays"},
    {1, 0x14, 0x02, {'A', 0x14}, {'A', 0x12}, "foreground 4 becomes 2"},
    {1, 0x14, 0x02, {'A', 0x41}, {'A', 0x21}, "background 4 becomes 2 too"},
    {1, 0x14, 0x02, {'A', 0xC4}, {'A', 0x22}, "both at once, and the blink goes"},
    {1, 0x14, 0x02, {'A', 0x94}, {'A', 0x92}, "a replaced foreground keeps the blink"},
    {1, 0x14, 0x02, {'A', 0x17}, {'A', 0x17}, "other colours stay"},
    {2, 0x1E, 0x0C, {' ', 0x1E}, {0xDB, 0x6C}, "a blank turns into a full block"},
    {2, 0x1E, 0x0C, {0x00, 0x17}, {0xDB, 0x7C}, "so does a NUL"},
    {2, 0x1E, 0x0C, {0xFF, 0x90}, {0xDB, 0x0C}, "and 0xFF, losing the blink"},
    {2, 0x1E, 0x0C, {'A', 0x1E}, {'A', 0x4E}, "a letter gets background 4"},
    {2, 0x1E, 0x0C, {0xDD, 0x1E}, {0xDE, 0x6C}, "a left half turns right"},
    {2, 0x1E, 0x0C, {0xDE, 0x1E}, {0xDD, 0x6C}, "a right half turns left"},
    {2, 0x1E, 0x0C, {0xDC, 0x1E}, {0xDF, 0x6C}, "a lower half turns upper"},
    {2, 0x1E, 0x0C, {0xDF, 0x1E}, {0xDC, 0x6C}, "an upper half turns lower"},
    {2, 0x1E, 0x0C, {'A', 0x41}, {'A', 0x4C}, "foreground 1 is the old colour as well"},
    {2, 0x1E, 0x0C, {' ', 0x11}, {0xDB, 0x4C}, "a cell all in the old colour"},
    {2, 0x1E, 0x03, {'A', 0x9E}, {'A', 0x3E}, "a dark colour becomes the background"},
    {2, 0x1E, 0x03, {'A', 0x2E}, {'A', 0x2E}, "another background stays"},
};

TEST(ReplaceColourRule, CellsByMode) {
    for (const ReplaceCase& c : kReplaceCases)
        EXPECT_EQ(draw::ReplacedCell(c.mode, c.from, c.to, c.before), c.after) << c.what;
}

// ---------------------------------------------------------------- cycle colours

struct CycleCase {
    uint8_t colour;
    // The number of bands across and down. A cell's shade is its column band plus its row band,
    // modulo 3: with Kx 2 and Ky 3, the second column band of the third row gives 1 + 2 = 3, which
    // is bright again.
    int kx, ky;
    const char* rows[3];  // foregrounds of a 6 x 3 rectangle: b bright, m middle, d dark
};
const CycleCase kCycleCases[] = {
    {0x07, 1, 1, {"bbbbbb", "bbbbbb", "bbbbbb"}}, {0x07, 3, 1, {"bbmmdd", "bbmmdd", "bbmmdd"}},
    {0x07, 1, 3, {"bbbbbb", "mmmmmm", "dddddd"}}, {0x07, 3, 3, {"bbmmdd", "mmddbb", "ddbbmm"}},
    {0x07, 2, 3, {"bbbmmm", "mmmddd", "dddbbb"}},
};

TEST(CycleColoursRule, BandsRunFromBrightToDark) {
    // Both corners are inside, so this is 6 x 3 cells. It starts away from the screen's corner,
    // which shows that bands are counted from the rectangle's own edge.
    const editor::Rect r{5, 2, 10, 4};
    for (const CycleCase& c : kCycleCases) {
        // The bright bit is masked off, so 4 and 12 share one triple. The cases use background 0,
        // so the expected attribute is the bare shade.
        const draw::ShadeTriple& t = draw::kShadeTriples[c.colour & 7];
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x) {
                char band = c.rows[y - r.y1][x - r.x1];
                uint8_t want = band == 'b' ? t.bright : band == 'm' ? t.middle : t.dark;
                EXPECT_EQ(draw::CycledAttr(c.colour, r, c.kx, c.ky, x, y), want)
                    << "Kx " << c.kx << " Ky " << c.ky << " at " << x << "," << y;
            }
    }
}

TEST(CycleColoursRule, ShadesOfTheColourOnItsBackground) {
    // Three cells in three bands give one cell per shade, so x alone selects bright, middle or
    // dark.
    const editor::Rect r{1, 1, 3, 1};
    EXPECT_EQ(draw::CycledAttr(0x1C, r, 3, 1, 1, 1), 0x1C);  // red: bright 12
    EXPECT_EQ(draw::CycledAttr(0x1C, r, 3, 1, 2, 1), 0x14);  // middle 4
    EXPECT_EQ(draw::CycledAttr(0x1C, r, 3, 1, 3, 1), 0x18);  // dark 8
    EXPECT_EQ(draw::CycledAttr(0xE6, r, 3, 1, 1, 1), 0x6E);  // brown, the blink bit dropped
    EXPECT_EQ(draw::CycledAttr(0x00, r, 3, 1, 3, 1), 0x08);  // black: dark grey
}

// ---------------------------------------------------------------- families and styles

struct FamilyCase {
    Family family;
    const char* chars;
};
// Within the corner rows the characters follow the order of the styles in kStyles. The None row
// holds the four crosses, a blank, a letter, a full block and a shade; the blank after \xD8 also
// ends that escape, which would otherwise take in the A.
const FamilyCase kFamilyCases[] = {
    {Family::Vertical, "\xB3\xBA"},
    {Family::Horizontal, "\xC4\xCD"},
    {Family::TopLeft, "\xDA\xC9\xD5\xD6"},
    {Family::TopRight, "\xBF\xBB\xB8\xB7"},
    {Family::BottomLeft, "\xC0\xC8\xD4\xD3"},
    {Family::BottomRight, "\xD9\xBC\xBE\xBD"},
    {Family::TeeUp, "\xC1\xCA\xCF\xD0"},
    {Family::TeeDown, "\xC2\xCB\xD1\xD2"},
    {Family::TeeRight, "\xC3\xCC\xC6\xC7"},
    {Family::TeeLeft, "\xB4\xB9\xB5\xB6"},
    {Family::None, "\xC5\xCE\xD7\xD8 A\xDB\xB0"},
};

TEST(BorderFamilies, EveryCharacterItsFamily) {
    // The strings end at their NUL, so character 0 itself is not tried. The cast to uint8_t keeps
    // codes above 0x7F from turning negative where char is signed.
    for (const FamilyCase& c : kFamilyCases)
        for (const char* p = c.chars; *p != 0; ++p)
            EXPECT_EQ(draw::BorderFamily(static_cast<uint8_t>(*p)), c.family)
                << "character " << int(static_cast<uint8_t>(*p));
}

// A style's characters: top-left, top-right, bottom-left, bottom-right, horizontal, vertical.
const char* const kStyles[] = {
    "\xDA\xBF\xC0\xD9\xC4\xB3",
    "\xC9\xBB\xC8\xBC\xCD\xBA",
    "\xD5\xB8\xD4\xBE\xCD\xB3",
    "\xD6\xB7\xD3\xBD\xC4\xBA",
};
// Entry i names the piece at index i of a kStyles string, so the two orders must change together.
constexpr Family kStyleOrder[] = {Family::TopLeft,     Family::TopRight,   Family::BottomLeft,
                                  Family::BottomRight, Family::Horizontal, Family::Vertical};

TEST(BorderStyles, CharactersOfEachStyle) {
    // Styles count from 1 while kStyles counts from 0, hence the style - 1 here and in the helpers
    // below.
    for (int style = 1; style <= draw::kBorderStyles; ++style)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(draw::StyleChar(style, kStyleOrder[i]),
                      static_cast<uint8_t>(kStyles[style - 1][i]))
                << "style " << style << " piece " << i;
    // A T-piece belongs to no style, and 0 says so.
    EXPECT_EQ(draw::StyleChar(1, Family::TeeUp), 0);
}

// ---------------------------------------------------------------- walks on boxes

constexpr int kX1 = 10, kY1 = 5, kX2 = 20, kY2 = 9;
// It differs from the page's 07 in its background, so a cell changed by mistake outside the box or
// left out on it shows up in the attribute checks.
constexpr uint8_t kBoxAttr = 0x17;

// A fresh machine whose page is blank in 07.
void FreshPage() {
    FreshMachine();
    for (int y = 1; y <= editor::kRows; ++y)
        for (int x = 1; x <= editor::kColumns; ++x) PutCell(x, y, 0x07, ' ');
}

void DrawBoxInStyle(int style, uint8_t attr = kBoxAttr) {
    const char* s = kStyles[style - 1];
    auto put = [attr](int x, int y, char ch) { PutCell(x, y, attr, static_cast<uint8_t>(ch)); };
    // The edges run strictly between the corners, which are put separately at the end.
    for (int x = kX1 + 1; x < kX2; ++x) {
        put(x, kY1, s[4]);
        put(x, kY2, s[4]);
    }
    for (int y = kY1 + 1; y < kY2; ++y) {
        put(kX1, y, s[5]);
        put(kX2, y, s[5]);
    }
    put(kX1, kY1, s[0]);
    put(kX2, kY1, s[1]);
    put(kX1, kY2, s[2]);
    put(kX2, kY2, s[3]);
}

// The character that the box of DrawBoxInStyle has at (x, y) in style.
uint8_t BoxChar(int style, int x, int y) {
    const char* s = kStyles[style - 1];
    bool top = y == kY1, bottom = y == kY2, left = x == kX1, right = x == kX2;
    // The index follows the order of a style string: 0 or 2 for top or bottom, plus 0 or 1 for
    // left or right. Bottom-right is 2 + 1 = 3.
    if ((top || bottom) && (left || right)) return s[(top ? 0 : 2) + (left ? 0 : 1)];
    // This holds for border cells; a cell inside the box would get the vertical character, so
    // callers test OnBorder first.
    return static_cast<uint8_t>(top || bottom ? s[4] : s[5]);
}

bool OnBorder(int x, int y) {
    // The range tests are needed because x == kX1 alone is true for the whole screen column, above
    // and below the box as well.
    return (x == kX1 || x == kX2 || y == kY1 || y == kY2) && x >= kX1 && x <= kX2 && y >= kY1 &&
           y <= kY2;
}

// Whether every border cell of the box shows style's character.
::testing::AssertionResult BoxInStyle(int style) {
    for (int y = kY1; y <= kY2; ++y)
        for (int x = kX1; x <= kX2; ++x)
            if (OnBorder(x, y) && GetChar(x, y) != BoxChar(style, x, y))
                return ::testing::AssertionFailure()
                       << "cell " << x << "," << y << " is not in style " << style;
    return ::testing::AssertionSuccess();
}

enum Edge { kTop, kRight, kBottom, kLeft, kTopRight, kBottomLeft, kTopLeft, kBottomRight };

Edge EdgeOf(int x, int y) {
    // Corners come first, as a corner also satisfies the tests for a plain edge. The last line
    // takes whatever is left as the right side, so the cell must lie on the border.
    if (x == kX2 && y == kY1) return kTopRight;
    if (x == kX1 && y == kY2) return kBottomLeft;
    if (x == kX1 && y == kY1) return kTopLeft;
    if (x == kX2 && y == kY2) return kBottomRight;
    if (y == kY1) return kTop;
    if (y == kY2) return kBottom;
    return x == kX1 ? kLeft : kRight;
}

// Attributes of the box after a shade walk: light for the top and left, dark for the bottom and
// right, middle for the top-right and bottom-left corners (or the edge colours without one).
::testing::AssertionResult Shaded(uint8_t light, uint8_t dark, int middle) {
    for (int y = kY1; y <= kY2; ++y)
        for (int x = kX1; x <= kX2; ++x) {
            if (!OnBorder(x, y)) continue;
            int want = 0;
            switch (EdgeOf(x, y)) {
                case kTop:
                case kLeft:
                case kTopLeft: want = light; break;
                case kBottom:
                case kRight:
                case kBottomRight: want = dark; break;
                // `middle` is an int so that -1 can mean no middle shade, as 0 is a valid
                // attribute. Without one, the top-right corner goes with the right edge and the
                // bottom-left corner with the left edge.
                case kTopRight: want = middle >= 0 ? middle : dark; break;
                case kBottomLeft: want = middle >= 0 ? middle : light; break;
            }
            if (GetAttr(x, y) != want)
                return ::testing::AssertionFailure() << "cell " << x << "," << y << " has "
                                                     << int(GetAttr(x, y)) << ", wanted " << want;
        }
    return ::testing::AssertionSuccess();
}

// The key handler takes its starting cell from the cursor in `state`, so the cursor has to be set
// before the call.
void PressAltI(int x, int y) {
    state.col = x;
    state.row = y;
    editor::ShadeBorderKey();
}

struct ShadeStart {
    int x, y;
    bool raised;
};
// One start in the middle of each edge and one at each corner. The two turning corners, top-right
// and bottom-left, count as raised.
const ShadeStart kShadeStarts[] = {
    {15, kY1, true},  {kX1, 7, true},   {kX1, kY1, true}, {kX2, kY1, true},
    {kX1, kY2, true}, {15, kY2, false}, {kX2, 7, false},  {kX2, kY2, false},
};

TEST(ShadeBorderWalk, RaisedFromTheTopAndLeftSunkFromTheBottomAndRight) {
    for (int style = 1; style <= draw::kBorderStyles; ++style)
        for (const ShadeStart& s : kShadeStarts) {
            // A walk recolours the box, so each start gets a new page and box; otherwise the
            // result of an earlier walk could hide a cell that this one missed.
            FreshPage();
            DrawBoxInStyle(style);
            PressAltI(s.x, s.y);
            SCOPED_TRACE("style " + std::to_string(style) + " from " + std::to_string(s.x) + "," +
                         std::to_string(s.y));
            // The shades 15, 8 and 7 are laid over background 1, giving 0x1F, 0x18 and 0x17. A
            // sunk box swaps light and dark, and the middle shade stays on the same two corners.
            if (s.raised)
                EXPECT_TRUE(Shaded(0x1F, 0x18, 0x17));
            else
                EXPECT_TRUE(Shaded(0x18, 0x1F, 0x17));
            EXPECT_TRUE(BoxInStyle(style));  // characters stay
        }
}

TEST(ShadeBorderWalk, WithoutAMiddleShadeTheCornersTakeTheEdgeColours) {
    FreshPage();
    // The order is light, dark, middle, and a 0 in the third place means that there is no middle
    // shade. It is set after FreshPage so that the fresh machine can't undo it.
    state.shades = {0x0E, 0x04, 0x00};
    DrawBoxInStyle(1);
    PressAltI(15, kY1);
    EXPECT_TRUE(Shaded(0x1E, 0x14, -1));
}

TEST(ShadeBorderWalk, OnlyTheForegroundsOfTheShadesCount) {
    FreshPage();
    // The backgrounds C, 3 and 7 differ from the box's 5 on purpose. Foregrounds E, 4 and 2 over
    // that 5 give 0x5E, 0x54 and 0x52.
    state.shades = {0xCE, 0x34, 0x72};
    DrawBoxInStyle(2, 0x57);
    PressAltI(kX1, 7);
    EXPECT_TRUE(Shaded(0x5E, 0x54, 0x52));
}

TEST(ShadeBorderWalk, ALineEndingInALetterTurnsBackAndStops) {
    FreshPage();
    for (int x = 10; x < 30; ++x) PutCell(x, 3, 0x07, 0xC4);
    PutCell(30, 3, 0x07, 'X');
    PressAltI(20, 3);
    // The walk starts at column 20, so light cells on both sides of it show that it ran one way,
    // met the letter and came back along the rest of the line.
    for (int x = 10; x < 30; ++x) EXPECT_EQ(GetAttr(x, 3), 0x0F) << x;
    EXPECT_EQ(GetAttr(30, 3), 0x07);
    EXPECT_EQ(GetAttr(9, 3), 0x07);
}

TEST(ShadeBorderWalk, ABranchOffATeeIsVisitedAndTakesTheOtherShade) {
    FreshPage();
    DrawBoxInStyle(1);
    PutCell(15, kY1, kBoxAttr, 0xC2);  // a T down on the top edge, with a stub into the box
    PutCell(15, kY1 + 1, kBoxAttr, 0xB3);
    PutCell(15, kY1 + 2, kBoxAttr, 0xB3);
    PressAltI(12, kY1);
    EXPECT_TRUE(Shaded(0x1F, 0x18, 0x17));
    // The top edge is light, but the stub gets the dark shade, 8 on background 1. The walk also
    // has to return to the T and finish the box, which the Shaded check above shows.
    EXPECT_EQ(GetAttr(15, kY1 + 1), 0x18);
    EXPECT_EQ(GetAttr(15, kY1 + 2), 0x18);
    EXPECT_EQ(GetAttr(15, kY1 + 3), 0x07);
}

TEST(ShadeBorderWalk, AWalkThatGoesRoundForEverEnds) {
    // From the corner the walk goes down into two T-pieces that keep sending it to each other
    // and never back to the start.
    FreshPage();
    // The corner leads down to (10, 6), whose T opens to the right, and (11, 6) leads back to the
    // left. With no way to the starting cell, the walk needs some other end, and reaching the
    // checks below proves that it has one.
    PutCell(10, 5, 0x07, 0xBF);
    PutCell(10, 6, 0x07, 0xC3);
    PutCell(11, 6, 0x07, 0xC2);
    PressAltI(10, 5);
    EXPECT_EQ(GetAttr(10, 5), 0x07);  // the middle shade of a turning corner
    // The shade left on these two cells depends on which pass was the last, so light and dark are
    // both accepted.
    for (int x : {10, 11}) {
        uint8_t attr = GetAttr(x, 6);
        EXPECT_TRUE(attr == 0x0F || attr == 0x08) << "cell " << x << " has " << int(attr);
    }
    EXPECT_EQ(GetAttr(10, 7), 0x07);
    EXPECT_EQ(GetAttr(12, 6), 0x07);
}

TEST(ShadeBorderWalk, ALetterAsksForTheShadesAndLeavesTheScreen) {
    auto& frontEnd = FreshMachine();
    // A letter belongs to no border family, so there is nothing to walk along and the key opens
    // the pickers instead.
    PutCell(5, 5, 0x07, 'A');
    editor::PageCopy before;
    editor::CopyScreenTo(before);
    // Each picker: one background step down, then Enter.
    for (int i = 0; i < 3; ++i) {
        frontEnd.keys.push_back(0x5000);
        frontEnd.keys.push_back(0x1C0D);
    }
    PressAltI(5, 5);
    editor::PageCopy after;
    editor::CopyScreenTo(after);
    EXPECT_EQ(after, before);
    // One background step adds 0x10 to each default shade: 0x0F, 0x08 and 0x07 become 0x1F, 0x18
    // and 0x17.
    EXPECT_EQ(state.shades[0], 0x1F);
    EXPECT_EQ(state.shades[1], 0x18);
    EXPECT_EQ(state.shades[2], 0x17);
}

void PressAltK(int x, int y) {
    state.col = x;
    state.row = y;
    editor::ToggleBorderFormatKey();
}

const int kCorners[4][2] = {{kX1, kY1}, {kX2, kY1}, {kX1, kY2}, {kX2, kY2}};

TEST(ToggleBorderFormatWalk, EveryCornerOfEveryStyleGivesTheNextStyle) {
    for (int style = 1; style <= draw::kBorderStyles; ++style)
        for (const auto& corner : kCorners) {
            FreshPage();
            DrawBoxInStyle(style);
            PressAltK(corner[0], corner[1]);
            // The styles form a ring: 1 % 4 + 1 is 2, and 4 % 4 + 1 is 1 again.
            int next = style % draw::kBorderStyles + 1;
            EXPECT_TRUE(BoxInStyle(next))
                << "from style " << style << " at corner " << corner[0] << "," << corner[1];
            for (int y = kY1; y <= kY2; ++y)
                for (int x = kX1; x <= kX2; ++x)
                    if (OnBorder(x, y)) {
                        // ASSERT ends the test at the first wrong attribute, so one bad walk does
                        // not report up to 28 border cells.
                        ASSERT_EQ(GetAttr(x, y), kBoxAttr);
                    }
        }
}

TEST(ToggleBorderFormatWalk, FourTimesComesBackToSingle) {
    FreshPage();
    DrawBoxInStyle(1);
    // The box is not redrawn between presses, so each one starts from the characters that the last
    // one left.
    for (int style : {2, 3, 4, 1}) {
        PressAltK(kX2, kY2);
        EXPECT_TRUE(BoxInStyle(style));
    }
}

// Each direction alone, from the top-left corner of a single box whose top edge has a T up at
// column 15: direction 1 goes along the top and stops at the T, direction 0 goes down and round.
struct DirectionCase {
    int direction;
    const char* top;  // row kY1, columns kX1..kX2, after the walk
    uint8_t left, right, bottomLeft;
};
// Direction 1 changes columns 10 to 14 and stops, leaving the sides and the right half of the top
// single. Direction 0 changes the left side, the bottom and the right side, then comes back along
// the top through columns 20 to 16.
const DirectionCase kDirectionCases[] = {
    {1, "\xC9\xCD\xCD\xCD\xCD\xC1\xC4\xC4\xC4\xC4\xBF", 0xB3, 0xB3, 0xC0},
    {0, "\xC9\xC4\xC4\xC4\xC4\xC1\xCD\xCD\xCD\xCD\xBB", 0xBA, 0xBA, 0xC8},
};

TEST(ToggleBorderFormatWalk, EachDirectionStopsAtATee) {
    for (const DirectionCase& c : kDirectionCases) {
        FreshPage();
        DrawBoxInStyle(1);
        PutCell(15, kY1, kBoxAttr, 0xC1);
        // The walk is called directly with the new style, 2, and a single direction, so that the
        // effect of each direction can be seen by itself.
        editor::ToggleBorderFormat(kX1, kY1, 2, c.direction);
        std::string top;
        for (int x = kX1; x <= kX2; ++x) top += static_cast<char>(GetChar(x, kY1));
        EXPECT_EQ(top, c.top) << "direction " << c.direction;
        EXPECT_EQ(GetChar(kX1, 7), c.left);
        EXPECT_EQ(GetChar(kX2, 7), c.right);
        EXPECT_EQ(GetChar(kX1, kY2), c.bottomLeft);
    }
}

TEST(ToggleBorderFormatWalk, OnlyCornersStartIt) {
    FreshPage();
    DrawBoxInStyle(1);
    // Column 15 of the top edge is a plain horizontal line, so the key must leave the box single.
    PressAltK(15, kY1);
    EXPECT_TRUE(BoxInStyle(1));
}

// ---------------------------------------------------------------- end to end

// A page to start a script from, loaded as a native image.
struct Page {
    std::string bytes = Blank();
    static std::string Blank() {
        std::string b;
        // Each cell takes two bytes, the character and then attribute 07, so the image is 2 *
        // kColumns * kRows bytes long.
        for (int i = 0; i < editor::kColumns * editor::kRows; ++i) b += std::string(" \x07");
        return b;
    }
    void Put(int x, int y, uint8_t ch, uint8_t attr) {
        bytes[editor::CellOffset(x, y)] = static_cast<char>(ch);
        bytes[editor::CellOffset(x, y) + 1] = static_cast<char>(attr);
    }
    void Text(int x, int y, const std::string& text, uint8_t attr) {
        for (char ch : text) Put(x++, y, static_cast<uint8_t>(ch), attr);
    }
    // It lays out the same box as DrawBoxInStyle, at the same corners, but in the image's bytes
    // instead of on the live screen.
    void Box(int style, uint8_t attr) {
        const char* s = kStyles[style - 1];
        for (int x = kX1 + 1; x < kX2; ++x) {
            Put(x, kY1, s[4], attr);
            Put(x, kY2, s[4], attr);
        }
        for (int y = kY1 + 1; y < kY2; ++y) {
            Put(kX1, y, s[5], attr);
            Put(kX2, y, s[5], attr);
        }
        Put(kX1, kY1, s[0], attr);
        Put(kX2, kY1, s[1], attr);
        Put(kX1, kY2, s[2], attr);
        Put(kX2, kY2, s[3], attr);
    }
};

// Row 3: "Cold" in 1E, "Warm" in 9E, "Pin" in 14, blanks and half blocks on 1E; the colour
// donors 4F, 0C and 02 at column 70 of rows 20..22.
Page ReplaceSample() {
    Page p;
    // The text has a trailing blank at column 9, in the same 0x1E, which lets the background mode
    // turn a blank into a block. Columns 14 and 18 stay blank in 07 as gaps.
    p.Text(5, 3, "Cold ", 0x1E);
    p.Text(10, 3, "Warm", 0x9E);
    p.Text(15, 3, "Pin", 0x14);
    p.Text(19, 3, "\xDD\xDE\xDC\xDF", 0x1E);
    p.Text(23, 3, "Bg", 0x41);
    p.Put(70, 20, 'a', 0x4F);
    p.Put(70, 21, 'b', 0x0C);
    p.Put(70, 22, 'c', 0x02);
    return p;
}

// Takes the colour of the donor on row, then runs Alt-R from (5, 3) over columns 5..26 with
// the mode keys.
std::string ReplaceKeys(int donorRow, const std::string& modeKeys) {
    return GotoKeys(70, donorRow) + "Alt-U" + GotoKeys(5, 3) + "Alt-R" + RepeatKeys("Right", 21) +
           modeKeys;
}

TEST(ColourToolScripts, ReplaceColourModeZeroReplacesOnlyTheExactAttribute) {
    auto run = RunOnImage(ReplaceSample().bytes, ReplaceKeys(20, "Enter"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("colour_tools_replace_attr", run.text);
    for (int x = 5; x <= 9; ++x) EXPECT_EQ(run.Attr(x, 3), 0x4F) << x;
    EXPECT_EQ(run.Attr(10, 3), 0x9E);  // the same colours blinking stay
    EXPECT_EQ(run.Attr(15, 3), 0x14);
    EXPECT_EQ(run.Attr(22, 3), 0x4F);
    EXPECT_EQ(run.Attr(23, 3), 0x41);
    EXPECT_EQ(run.Attr(27, 3), 0x07);
    EXPECT_EQ(run.Row(3, 5, 4), "Cold");
    // The width is the distance between the corners, 26 - 5 = 21, not the number of columns, so a
    // single row has height 0.
    EXPECT_EQ(run.StateValue("lastRect.w"), 21);
    EXPECT_EQ(run.StateValue("lastRect.h"), 0);
}

TEST(ColourToolScripts, ReplaceColourBackgroundWithABrightColour) {
    // Each plus moves one mode on, from 0 to 2. The Right after them widens the area once more,
    // which is why the width at the end is 22.
    auto run = RunOnImage(ReplaceSample().bytes, ReplaceKeys(21, "\"++\" Right Enter"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("colour_tools_replace_background", run.text);
    EXPECT_EQ(run.Char(9, 3), 0xDB);  // the blank after "Cold"
    EXPECT_EQ(run.Attr(9, 3), 0x6C);
    EXPECT_EQ(run.Char(5, 3), 'C');
    EXPECT_EQ(run.Attr(5, 3), 0x4E);
    EXPECT_EQ(run.Attr(10, 3), 0x4E);  // blinking background replaced, the blink gone
    EXPECT_EQ(run.Row(3, 19, 4), "\xDE\xDD\xDF\xDC");
    EXPECT_EQ(run.Attr(19, 3), 0x6C);
    EXPECT_EQ(run.Attr(23, 3), 0x4C);  // foreground 1 becomes 12 too
    EXPECT_EQ(run.StateValue("lastRect.w"), 22);
}

TEST(ColourToolScripts, ReplaceColourForegroundBackwardsFromModeZero) {
    // From the 14 cells: foreground 4 becomes 2 wherever it is, backgrounds included.
    auto run =
        RunOnImage(ReplaceSample().bytes, GotoKeys(70, 22) + "Alt-U" + GotoKeys(15, 3) + "Alt-R" +
                                              RepeatKeys("Right", 8) + "\"--\" Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Two minuses go from mode 0 round to 2 and then to 1. The old colour comes from the cell
    // where Alt-R starts, 0x14, and the new one from the donor 0x02.
    EXPECT_EQ(run.Attr(15, 3), 0x12);
    EXPECT_EQ(run.Attr(23, 3), 0x21);
    EXPECT_EQ(run.Attr(19, 3), 0x1E);
}

TEST(ColourToolScripts, ReplaceColourPreviewAndEsc) {
    // Without an Enter or Esc the script stops while the tool is still open, so the first run
    // captures the preview.
    std::string keys = ReplaceKeys(20, "\"+\" Down");
    auto preview = RunOnImage(ReplaceSample().bytes, keys);
    ASSERT_EQ(preview.exitCode, 0) << preview.errors;
    ExpectGolden("colour_tools_replace_preview", preview.text);
    EXPECT_EQ(preview.Attr(5, 3), 0x1F);      // mode 1: foreground 14 becomes 15 at once
    EXPECT_EQ(preview.Attr(4, 2) & 0x80, 0);  // the outline runs one cell outside
    auto esc = RunOnImage(ReplaceSample().bytes, keys + " Esc");
    ASSERT_EQ(esc.exitCode, 0) << esc.errors;
    Page unchanged = ReplaceSample();
    // The whole page is compared, so the outline must be gone as well as the previewed colours.
    EXPECT_EQ(std::string(esc.screen.begin(), esc.screen.end()), unchanged.bytes);
    // Esc drops the colours but keeps the size of the area for the next use, including the extra
    // row from Down.
    EXPECT_EQ(esc.StateValue("lastRect.w"), 21);
    EXPECT_EQ(esc.StateValue("lastRect.h"), 1);
}

TEST(ColourToolScripts, ReplaceColourStartsFromTheLastSizeAndTabMovesTheFirstCorner) {
    // The first Alt-R leaves a width of 2, so the second opens on columns 6 to 8. Tab hands the
    // movement to the first corner and Left takes it to 5, which makes the width 3.
    auto run = RunOnImage(ReplaceSample().bytes, GotoKeys(70, 20) + "Alt-U" + GotoKeys(6, 3) +
                                                     "Alt-R Right Right Esc Alt-R Tab Left Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (int x = 5; x <= 8; ++x) EXPECT_EQ(run.Attr(x, 3), 0x4F) << x;
    EXPECT_EQ(run.Attr(9, 3), 0x1E);
    EXPECT_EQ(run.StateValue("lastRect.w"), 3);
}

// A 6 x 3 block of letters in 07 from (30, 10), and the colour donor 1C at (70, 20).
Page CycleSample() {
    Page p;
    for (int y = 10; y <= 12; ++y) p.Text(30, y, "abcdef", 0x07);
    p.Put(70, 20, 'r', 0x1C);
    return p;
}

std::string CycleKeys(const std::string& bandKeys) {
    return GotoKeys(70, 20) + "Alt-U" + GotoKeys(30, 10) + "Alt-Z" + RepeatKeys("Right", 5) +
           RepeatKeys("Down", 2) + bandKeys;
}

std::string AttrRow(const testing_support::ScriptRun& run, int y) {
    std::string row;
    for (int x = 30; x <= 35; ++x) row += "0123456789ABCDEF"[run.Attr(x, y) & 0x0F];
    // The low nibble, the foreground, becomes one hex digit, so a row reads like "CC4488". The
    // background is left out and needs its own check.
    return row;
}

struct CycleScriptCase {
    const char* bands;
    const char* rows[3];
};
// Minus steps the bands across and plus the bands down, each going 3, 1, 2, 3. So "-+" gives 1 by
// 1, while "--" goes from 3 through 1 to 2 across and leaves 3 down. For the donor's red, bright
// is C, middle 4 and dark 8.
const CycleScriptCase kCycleScriptCases[] = {
    {"Enter", {"CC4488", "4488CC", "88CC44"}},         // three by three
    {"\"-+\" Enter", {"CCCCCC", "CCCCCC", "CCCCCC"}},  // one by one: all bright
    {"\"+\" Enter", {"CC4488", "CC4488", "CC4488"}},   // three columns, one row band
    {"\"--\" Enter", {"CCC444", "444888", "888CCC"}},  // two columns, three rows
};

TEST(ColourToolScripts, CycleColoursBands) {
    for (const CycleScriptCase& c : kCycleScriptCases) {
        auto run = RunOnImage(CycleSample().bytes, CycleKeys(c.bands));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        for (int y = 10; y <= 12; ++y) EXPECT_EQ(AttrRow(run, y), c.rows[y - 10]) << c.bands;
        EXPECT_EQ(run.Attr(30, 10) & 0xF0, 0x10) << "the background of the current colour";
        EXPECT_EQ(run.Row(10, 30, 6), "abcdef");
        EXPECT_EQ(run.Attr(36, 10), 0x07);
    }
}

TEST(ColourToolScripts, CycleColoursGoldenAndTheBandsStay) {
    auto run = RunOnImage(CycleSample().bytes,
                          CycleKeys("\"+\" Enter") + GotoKeys(30, 10) + "Alt-Z Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("colour_tools_cycle", run.text);
    // Had the second run gone back to three row bands, this middle row would read "4488CC".
    EXPECT_EQ(AttrRow(run, 11), "CC4488");  // Ky stayed 1 for the second run
}

TEST(ColourToolScripts, ShadeBorderOnTheTopEdge) {
    Page p;
    p.Box(1, 0x17);
    auto run = RunOnImage(p.bytes, GotoKeys(15, kY1) + "Alt-I");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("colour_tools_shade_raised", run.text);
    // One cell is sampled on each edge, then the two corners where light and dark meet.
    EXPECT_EQ(run.Attr(12, kY1), 0x1F);
    EXPECT_EQ(run.Attr(kX1, 7), 0x1F);
    EXPECT_EQ(run.Attr(12, kY2), 0x18);
    EXPECT_EQ(run.Attr(kX2, 7), 0x18);
    EXPECT_EQ(run.Attr(kX2, kY1), 0x17);
    EXPECT_EQ(run.Attr(kX1, kY2), 0x17);
}

TEST(ColourToolScripts, ShadeBorderOnALetterAsksForTheShades) {
    Page p;
    p.Put(15, 7, 'A', 0x07);
    auto run = RunOnImage(p.bytes, GotoKeys(15, 7) + "Alt-I Down Enter Down Down Enter Esc");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(std::string(run.screen.begin(), run.screen.end()), p.bytes);
    // The first picker goes one row down from 0x0F to 0x1F, which is 31, and the second two rows
    // down from 0x08 to 0x28, which is 40. Esc in the third keeps its 7.
    EXPECT_NE(run.state.find("\"shades\":[31,40,7]"), std::string::npos) << run.state;
}

TEST(ColourToolScripts, ToggleBorderFormatFourTimes) {
    Page p;
    p.Box(1, 0x17);
    p.Put(15, kY2, 0xC2, 0x17);  // a T down on the bottom edge, with a stub, stops both walks
    p.Put(15, kY2 + 1, 0xB3, 0x17);
    std::string keys = GotoKeys(kX1, kY1) + "Alt-K";
    auto once = RunOnImage(p.bytes, keys);
    ASSERT_EQ(once.exitCode, 0) << once.errors;
    ExpectGolden("colour_tools_toggle_tee", once.text);
    EXPECT_EQ(once.Row(kY1, kX1, 11), "\xC9" + std::string(9, '\xCD') + "\xBB");
    // Both halves of the bottom edge are double around an unchanged T, which takes both walks: one
    // comes down the left side, the other across the top and down the right side.
    EXPECT_EQ(once.Row(kY2, kX1, 11), "\xC8\xCD\xCD\xCD\xCD\xC2\xCD\xCD\xCD\xCD\xBC");
    // Three more presses make four in all, which brings the box back to single.
    auto four = RunOnImage(p.bytes, keys + " Alt-K Alt-K Alt-K");
    EXPECT_EQ(four.Row(kY1, kX1, 11), "\xDA" + std::string(9, '\xC4') + "\xBF");
    EXPECT_EQ(four.Char(kX2, 7), 0xB3);
    EXPECT_EQ(four.Char(15, kY2), 0xC2);
    // The stub hangs below the T where the walks stop, so it keeps its single line.
    EXPECT_EQ(once.Char(15, kY2 + 1), 0xB3);
    EXPECT_EQ(four.Attr(kX1, kY1), 0x17);
}

}  // namespace
