// Frames and shadows: the painted cells of every style and shadow kind, the placement with its
// corner rules, and the frame and shadow menus end to end.
#include "draw/frames.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/screen.h"
#include "editor/state.h"
#include "tests/harness.h"
#include "ui/screen.h"

namespace {

using testing_support::GotoKeys;
using testing_support::RepeatKeys;

using editor::GetAttr;
using editor::GetChar;
using editor::PutCell;
using editor::state;
using testing_support::ExpectGolden;
using testing_support::FreshMachine;
using testing_support::RunScript;

// Width counts columns, but height counts the steps from the top row to the bottom row. This frame
// covers columns 10 to 15 and rows 5 to 8, four rows in all.
constexpr int kRow = 5, kCol = 10, kWidth = 6, kHeight = 3;
// The three attributes differ, so a cell's colour tells whether frame, shadow or neither painted
// it.
constexpr uint8_t kFrameAttr = 0x1E, kShadow = 0x08, kBackAttr = 0x07;

// Pictures: '#' full block, '^' upper half, '_' lower half, '.' the background, 'k' the
// case's shade; line characters are written as they are.
uint8_t PictureChar(char c, uint8_t shade) {
    switch (c) {
        case '#': return 0xDB;
        case '^': return 0xDF;
        case '_': return 0xDC;
        case 'k': return shade;
        default: return static_cast<uint8_t>(c);
    }
}

// Dots make untouched cells differ from the blanks that a frame paints inside itself.
void FillBackground() {
    for (int y = 1; y <= editor::kRows; ++y)
        for (int x = 1; x <= editor::kColumns; ++x) PutCell(x, y, kBackAttr, '.');
}

// Compares the cells from (kCol, kRow) on with the picture rows.
template <size_t N>
void ExpectPicture(const char* const (&rows)[N], uint8_t shade, const std::string& what) {
    // N comes from the array passed in, 4 rows for the styles and 5 for the shadows; a picture row
    // ends at its terminating zero.
    for (size_t r = 0; r < N; ++r) {
        std::string want, got;
        for (size_t c = 0; rows[r][c] != 0; ++c) {
            want += static_cast<char>(PictureChar(rows[r][c], shade));
            got +=
                static_cast<char>(GetChar(kCol + static_cast<int>(c), kRow + static_cast<int>(r)));
        }
        EXPECT_EQ(got, want) << what << ", row " << r;
    }
}

struct StyleCase {
    int style;
    const char* rows[4];
};
// Style 1 has a line at the top only, yet its other three rows are blanks and not dots: the frame
// clears its whole area.
const StyleCase kStyleCases[] = {
    {1, {"^^^^^^", "      ", "      ", "      "}},
    {2, {"#^^^^#", "#    #", "#    #", "#____#"}},
    {3, {"######", "##  ##", "##  ##", "######"}},
    {4, {"\xDA\xC4\xC4\xC4\xC4\xBF", "\xB3    \xB3", "\xB3    \xB3", "\xC0\xC4\xC4\xC4\xC4\xD9"}},
    {5, {"\xD6\xC4\xC4\xC4\xC4\xB7", "\xBA    \xBA", "\xBA    \xBA", "\xD3\xC4\xC4\xC4\xC4\xBD"}},
    {6, {"\xD5\xCD\xCD\xCD\xCD\xB8", "\xB3    \xB3", "\xB3    \xB3", "\xD4\xCD\xCD\xCD\xCD\xBE"}},
    {7, {"\xC9\xCD\xCD\xCD\xCD\xBB", "\xBA    \xBA", "\xBA    \xBA", "\xC8\xCD\xCD\xCD\xCD\xBC"}},
};

TEST(PaintFrame, EveryStyle) {
    for (const StyleCase& c : kStyleCases) {
        FreshMachine();
        editor::SetColour(kFrameAttr);
        // Without this a shadow would overwrite the dots that are checked to the right of the
        // frame and below it.
        state.shadowKind = draw::kNoShadow;
        FillBackground();
        draw::PaintFrame(c.style, kRow, kCol, kWidth, kHeight, kFrameAttr);
        ExpectPicture(c.rows, 0, "style " + std::to_string(c.style));
        for (int y = kRow; y <= kRow + kHeight; ++y) {
            EXPECT_EQ(GetAttr(kCol, y), kFrameAttr) << c.style;
            // Column kCol + 3 lies inside the frame, so the blanks there must have the frame
            // colour too.
            EXPECT_EQ(GetAttr(kCol + 3, y), kFrameAttr) << c.style;
            EXPECT_EQ(GetChar(kCol + kWidth, y), '.') << c.style;  // nothing right of the frame
        }
        EXPECT_EQ(GetChar(kCol, kRow + kHeight + 1), '.') << c.style;
    }
}

TEST(PaintFrame, LineFramesKeepTheirCharactersForLaterPopUps) {
    FreshMachine();
    draw::PaintFrame(7, kRow, kCol, kWidth, kHeight, 0x0F);
    EXPECT_EQ(ui::frameChars.topLeft, 0xC9);
    EXPECT_EQ(ui::frameChars.vertical, 0xBA);
    // Style 2 is built from blocks and must leave ui::frameChars alone, so the corner checked next
    // is still the double one from style 7.
    draw::PaintFrame(2, kRow, kCol, kWidth, kHeight, 0x0F);
    EXPECT_EQ(ui::frameChars.bottomRight, 0xBC);
}

// A thick frame narrower than its two sides is solid in its middle rows.
TEST(PaintFrame, NarrowThickFramesAreSolid) {
    // The sides of style 3 are two columns thick each and need four columns. At widths 2 and 3
    // they overlap, and must not spill past either edge, so the cells on both sides are checked.
    for (int width : {2, 3}) {
        FreshMachine();
        state.shadowKind = draw::kNoShadow;
        FillBackground();
        draw::PaintFrame(3, kRow, kCol, width, kHeight, kFrameAttr);
        for (int y = kRow; y <= kRow + kHeight; ++y) {
            for (int x = kCol; x < kCol + width; ++x) EXPECT_EQ(GetChar(x, y), 0xDB) << width;
            EXPECT_EQ(GetChar(kCol + width, y), '.') << width;
            EXPECT_EQ(GetChar(kCol - 1, y), '.') << width;
        }
    }
}

// The pictures are two columns wider and one row taller than the frame, which is as far as the
// largest shadow reaches.
struct ShadowCase {
    int kind;
    uint8_t shade;
    const char* rows[5];   // columns kCol..kCol+7, rows kRow..kRow+4
    const char* attrs[5];  // 'A' frame, 'S' shadow colour, '.' untouched
};
// The thin shadow is one column wide, starts with a lower half block beside the top row and ends
// in upper half blocks from the frame's second column on. Kinds 2 to 5 are two columns wide, start
// one row below the top and two columns in from the left, and differ in their shade alone. Kind 6
// covers the same cells as those but changes just the attributes.
const ShadowCase kShadowCases[] = {
    {0,
     0,
     {"#^^^^#..", "#    #..", "#    #..", "#____#..", "........"},
     {"AAAAAA..", "AAAAAA..", "AAAAAA..", "AAAAAA..", "........"}},
    {1,
     0,
     {"#^^^^#_.", "#    ##.", "#    ##.", "#____##.", ".^^^^^^."},
     {"AAAAAAS.", "AAAAAAS.", "AAAAAAS.", "AAAAAAS.", ".SSSSSS."}},
    {2,
     0xB0,
     {"#^^^^#..", "#    #kk", "#    #kk", "#____#kk", "..kkkkkk"},
     {"AAAAAA..", "AAAAAASS", "AAAAAASS", "AAAAAASS", "..SSSSSS"}},
    {3,
     0xB1,
     {"#^^^^#..", "#    #kk", "#    #kk", "#____#kk", "..kkkkkk"},
     {"AAAAAA..", "AAAAAASS", "AAAAAASS", "AAAAAASS", "..SSSSSS"}},
    {4,
     0xB2,
     {"#^^^^#..", "#    #kk", "#    #kk", "#____#kk", "..kkkkkk"},
     {"AAAAAA..", "AAAAAASS", "AAAAAASS", "AAAAAASS", "..SSSSSS"}},
    {5,
     0xDB,
     {"#^^^^#..", "#    #kk", "#    #kk", "#____#kk", "..kkkkkk"},
     {"AAAAAA..", "AAAAAASS", "AAAAAASS", "AAAAAASS", "..SSSSSS"}},
    // Transparent: the covered cells keep their characters and take the shadow colour.
    {6,
     0,
     {"#^^^^#..", "#    #..", "#    #..", "#____#..", "........"},
     {"AAAAAA..", "AAAAAASS", "AAAAAASS", "AAAAAASS", "..SSSSSS"}},
};

TEST(PaintFrame, EveryShadowKind) {
    for (const ShadowCase& c : kShadowCases) {
        FreshMachine();
        state.shadowKind = c.kind;
        state.shadowColour = kShadow;
        FillBackground();
        draw::PaintFrame(2, kRow, kCol, kWidth, kHeight, kFrameAttr);
        ExpectPicture(c.rows, c.shade, "kind " + std::to_string(c.kind));
        for (int r = 0; r < 5; ++r) {
            for (int col = 0; col < 8; ++col) {
                char a = c.attrs[r][col];
                // A dot in attrs stands for the background attribute, so a shadow that colours too
                // many cells fails as well.
                uint8_t want = a == 'A' ? kFrameAttr : a == 'S' ? kShadow : kBackAttr;
                EXPECT_EQ(GetAttr(kCol + col, kRow + r), want)
                    << "kind " << c.kind << " at " << col << "," << r;
            }
        }
    }
}

TEST(PaintFrame, HelpBoxPutsTheUsersShadowBack) {
    FreshMachine();
    // The user's shadow is set to a kind and colour that the help box does not use, so settings
    // left over from the box would show up in the last two checks.
    state.shadowKind = draw::kSolidShadow;
    state.shadowColour = 3;
    draw::PaintHelpBox(3, 10);
    EXPECT_EQ(GetChar(10, 3), 0xDB);
    EXPECT_EQ(GetAttr(10, 3), 0x14);
    // The box starts at column 10 and is 22 columns wide, which puts the shadow column at 32. A
    // thin shadow begins with a lower half block beside the top row.
    EXPECT_EQ(GetChar(32, 3), 0xDC);  // thin shadow in dark grey
    EXPECT_EQ(GetAttr(32, 3), 0x08);
    EXPECT_EQ(state.shadowKind, draw::kSolidShadow);
    EXPECT_EQ(state.shadowColour, 3);
}

// Records the background of the cursor cell at every look at the keyboard.
struct CursorSpy : testing_support::ListFrontEnd {
    std::string backgrounds;
    // The cell is noted before the base class gets its turn, and the call to the base class must
    // stay so that the empty queue is still handled as in ListFrontEnd.
    void LookAtEmptyQueue() override {
        // The high four bits of the attribute are the background; 2, green, is stored as the
        // character '2'.
        backgrounds += static_cast<char>('0' + (GetAttr(state.col, state.row) >> 4));
        ListFrontEnd::LookAtEmptyQueue();
    }
};

TEST(PlaceFrame, CursorIsGreenWhileTheFrameIsStretched) {
    FreshMachine();
    CursorSpy spy;
    // This has to follow FreshMachine, so that the spy is the front end in use when PlaceFrame
    // reads its keys.
    machine::m.frontEnd = &spy;
    state.col = 10;
    state.row = 5;
    spy.keys = {0x4D00, 0x5000, 0x1C0D};
    draw::PlaceFrame(4);
    // Without this check, an empty record would pass the comparison below, as it equals a string
    // of no characters.
    ASSERT_FALSE(spy.backgrounds.empty());
    EXPECT_EQ(spy.backgrounds, std::string(spy.backgrounds.size(), '2'));
    EXPECT_FALSE(state.indicators.boxFrame);
    // The smallest frame has width 2 and height 1; Right and Down make it 3 by 2. The cursor ends
    // at column 10 + 3 + 1 and row 5 + 2 + 1, on the shadow's row and one column past a thin
    // shadow.
    EXPECT_EQ(state.col, 14);
    EXPECT_EQ(state.row, 8);
    EXPECT_EQ(GetChar(10, 5), 0xDA);
    EXPECT_EQ(GetChar(12, 7), 0xD9);  // width 3, height 2
}

// ---- End to end ----

// Rows 1..24 typed full of letters, so that frames and shadows show what they cover.
char BackgroundChar(int col, int row) { return static_cast<char>('a' + (col + row) % 26); }
// The text needs no Enter, because typing past column 80 goes on in the next row. The letters
// change from cell to cell along rows and columns, so a cell moved by one shows up.
std::string TypedBackground() {
    std::string keys = "\"";
    for (int row = 1; row <= 24; ++row)
        for (int col = 1; col <= 80; ++col) keys += BackgroundChar(col, row);
    return keys + "\" ";
}

TEST(FrameScripts, StyleTwoAtOnceWithTheInitialShadow) {
    // Enter straight after the style number takes the smallest frame: columns 10 and 11, rows 5
    // and 6. The initial shadow is thin and has colour 8.
    auto run = RunScript(GotoKeys(10, 5) + "Alt-F \"2\" Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(5, 10, 3), "\xDB\xDB\xDC");
    EXPECT_EQ(run.Row(6, 10, 3), "\xDB\xDB\xDB");
    EXPECT_EQ(run.Row(7, 10, 4), " \xDF\xDF ");
    EXPECT_EQ(run.Attr(10, 5), 0x0F);
    EXPECT_EQ(run.Attr(12, 5), 0x08);
    EXPECT_EQ(run.Attr(11, 7), 0x08);
    EXPECT_EQ(run.StateValue("cursor.col"), 13);
    EXPECT_EQ(run.StateValue("cursor.row"), 7);
}

struct Placed {
    int col, row;
};
// With its shadow a frame of width 8 and height 4 reaches from x to x + 9 and from y to y + 5.
// Steps of 20 columns and 10 rows keep the seven apart.
constexpr Placed kPlaces[draw::kFrameStyles] = {{2, 2},  {22, 2},  {42, 2}, {62, 2},
                                                {2, 12}, {22, 12}, {42, 12}};
constexpr uint8_t kTopLeft[draw::kFrameStyles] = {0xDF, 0xDB, 0xDB, 0xDA, 0xD6, 0xD5, 0xC9};
// Indexed by style - 1, like kTopLeft. Style 1 has no sides, so a blank is expected there.
constexpr uint8_t kLeftSide[draw::kFrameStyles] = {' ', 0xDB, 0xDB, 0xB3, 0xBA, 0xB3, 0xBA};
// Indexed by shadow kind. The zeros belong to kinds 0, 1 and 6, which have their own cases in the
// test and never look here.
constexpr uint8_t kShades[draw::kShadowKinds] = {0, 0, 0xB0, 0xB1, 0xB2, 0xDB, 0};

// Each run sets one shadow kind, with colour kind + 1, and places a frame of every style,
// stretched to width 8 and height 4.
TEST(FrameScripts, EveryStyleWithEveryShadowKind) {
    for (int kind = 0; kind < draw::kShadowKinds; ++kind) {
        // The menu numbers start at 1 and the kinds at 0, so kind + 1 is typed for the kind as
        // well as for the colour. Picking a kind leads back to the frame menu, which Esc then
        // closes.
        std::string keys = TypedBackground() + "Alt-F \"S\" Alt-" + std::to_string(kind + 1) + " \"" +
                           std::to_string(kind + 1) + "\" Esc ";
        for (int style = 1; style <= draw::kFrameStyles; ++style) {
            const Placed& p = kPlaces[style - 1];
            // From the smallest size, 2 by 1, six steps right give width 8 and three steps down
            // give height 4.
            keys += GotoKeys(p.col, p.row) + "Alt-F \"" + std::to_string(style) + "\"" +
                    RepeatKeys("Right", 6) + RepeatKeys("Down", 3) + "Enter";
        }
        auto run = RunScript(keys);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ExpectGolden("frames_shadow_" + std::to_string(kind), run.text);
        // The kind and colour are set once and must still hold after all seven frames.
        EXPECT_EQ(run.StateValue("shadow.kind"), kind);
        uint8_t colour = static_cast<uint8_t>(kind + 1);
        EXPECT_EQ(run.StateValue("shadow.colour"), colour);
        for (int style = 1; style <= draw::kFrameStyles; ++style) {
            int x = kPlaces[style - 1].col, y = kPlaces[style - 1].row;
            std::string where = "kind " + std::to_string(kind) + " style " + std::to_string(style);
            EXPECT_EQ(run.Char(x, y), kTopLeft[style - 1]) << where;
            EXPECT_EQ(run.Char(x, y + 1), kLeftSide[style - 1]) << where;
            // This cell held a letter before, so the blank proves that the frame cleared its
            // inside.
            EXPECT_EQ(run.Char(x + 3, y + 2), ' ') << where;
            EXPECT_EQ(run.Attr(x + 3, y + 2), 0x0F) << where;
            // Width 8, height 4: the shadow column is x + 8, the shadow row y + 5.
            uint8_t side = run.Char(x + 8, y + 2), beyond = run.Char(x + 9, y + 2);
            // belowLeft tells the shadow shapes apart: the bottom row of a thin shadow starts at x
            // + 1, that of the wider ones at x + 2.
            uint8_t below = run.Char(x + 5, y + 5), belowLeft = run.Char(x + 1, y + 5);
            switch (kind) {
                case draw::kNoShadow:
                    EXPECT_EQ(side, BackgroundChar(x + 8, y + 2)) << where;
                    EXPECT_EQ(below, BackgroundChar(x + 5, y + 5)) << where;
                    EXPECT_EQ(run.Attr(x + 8, y + 2), 0x0F) << where;
                    break;
                case draw::kThinShadow:
                    EXPECT_EQ(run.Char(x + 8, y), 0xDC) << where;
                    EXPECT_EQ(side, 0xDB) << where;
                    EXPECT_EQ(beyond, BackgroundChar(x + 9, y + 2)) << where;
                    EXPECT_EQ(below, 0xDF) << where;
                    EXPECT_EQ(belowLeft, 0xDF) << where;
                    EXPECT_EQ(run.Attr(x + 8, y + 2), colour) << where;
                    break;
                // The letters must show through, so the colour alone gives the shadow away. The
                // cells at x + 1 below and beside the top row lie outside it and keep 0x0F.
                case draw::kTransparentShadow:
                    EXPECT_EQ(side, BackgroundChar(x + 8, y + 2)) << where;
                    EXPECT_EQ(beyond, BackgroundChar(x + 9, y + 2)) << where;
                    EXPECT_EQ(below, BackgroundChar(x + 5, y + 5)) << where;
                    EXPECT_EQ(run.Attr(x + 9, y + 2), colour) << where;
                    EXPECT_EQ(run.Attr(x + 5, y + 5), colour) << where;
                    EXPECT_EQ(run.Attr(x + 1, y + 5), 0x0F) << where;
                    EXPECT_EQ(run.Attr(x + 8, y), 0x0F) << where;
                    break;
                // Kinds 2 to 5 have the same shape, so one case serves them all and kShades
                // supplies the character.
                default:
                    EXPECT_EQ(side, kShades[kind]) << where;
                    EXPECT_EQ(beyond, kShades[kind]) << where;
                    EXPECT_EQ(below, kShades[kind]) << where;
                    EXPECT_EQ(belowLeft, BackgroundChar(x + 1, y + 5)) << where;
                    EXPECT_EQ(run.Attr(x + 9, y + 2), colour) << where;
                    break;
            }
        }
    }
}

TEST(FrameScripts, FrameMenu) {
    // The script ends with the menu open, so the dump is the menu itself.
    auto run = RunScript(GotoKeys(40, 12) + "Alt-F");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("frames_menu", run.text);
    EXPECT_EQ(run.Row(1, 32, 17), "Choose Frame Type");
    EXPECT_EQ(run.Attr(1, 1), 0x4E);
    EXPECT_EQ(run.Char(1, 2), 0xDF);
    EXPECT_EQ(run.Attr(1, 2), 0x0C);
    EXPECT_EQ(run.Char(1, 3), 0xFA);
    EXPECT_EQ(run.Attr(1, 3), 0x0B);
    EXPECT_EQ(run.Row(5, 5, 16), " [1] Line at top");
    EXPECT_EQ(run.Row(5, 32, 16), " [5] Mixed Lines");
    EXPECT_EQ(run.Row(18, 60, 18), "or type \"S\" to get");
    EXPECT_EQ(run.Attr(60, 18), 0x1F);
    EXPECT_EQ(run.Row(25, 1, 42), "  Enter a frame number or [S]hadow Options");
    EXPECT_EQ(run.Attr(1, 25), 0x1E);

    // Any other key only redraws the menu.
    auto other = RunScript(GotoKeys(40, 12) + "Alt-F \"x\" Tab");
    ASSERT_EQ(other.exitCode, 0) << other.errors;
    // The whole dumps are compared, so a trace of the ignored keys anywhere in them would fail.
    EXPECT_EQ(other.text, run.text);
}

TEST(FrameScripts, ShadowMenu) {
    // A small s has to open the shadow menu too; the other scripts type a capital.
    auto run = RunScript(GotoKeys(40, 12) + "Alt-F \"s\"");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("frames_shadow_menu", run.text);
    EXPECT_EQ(run.Row(5, 5, 13), "[1] No Shadow");
    EXPECT_EQ(run.Row(15, 32, 15), "[7] Transparent");
    EXPECT_EQ(run.Row(16, 32, 12), "      shadow");
    EXPECT_EQ(run.Row(19, 60, 18), "[ALT] and a number");
    EXPECT_EQ(run.Row(25, 1, 50), "  Enter a Shadow number or Alt-Number for a colour");
    // The preview of the solid shadow at column 30, row 9 has its shadow at columns 50 and 51.
    EXPECT_EQ(run.Char(50, 11), 0xDB);
    EXPECT_EQ(run.Attr(50, 11), 0x08);
}

TEST(FrameScripts, ShadowMenuAltThreeThenEsc) {
    // The 5 picks kind 4 and returns to the frame menu, so S has to be typed again before Alt-3.
    // Esc then goes back one level, to the frame menu and not to the page.
    auto run = RunScript("Alt-F \"S\" \"5\" \"S\" Alt-3 Esc");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("frames_shadow_alt3_esc", run.text);  // back in the frame menu
    EXPECT_EQ(run.StateValue("shadow.kind"), 4);
    EXPECT_EQ(run.StateValue("shadow.colour"), 3);
    // The previews show the thick shadow in the new colour.
    EXPECT_EQ(run.Char(23, 6), 0xB2);
    EXPECT_EQ(run.Attr(23, 6), 0x03);
    EXPECT_EQ(run.Row(25, 1, 42), "  Enter a frame number or [S]hadow Options");

    auto colours = RunScript("Alt-F \"S\" Alt-9 Esc Esc");  // Alt-9 sets nothing
    // 8 is the colour set at the start, so the refused Alt-9 left it as it was.
    EXPECT_EQ(colours.StateValue("shadow.colour"), 8);
    // Alt-0 must count as a real choice, black, and replace the 8 set just before it.
    auto black = RunScript("Alt-F \"S\" Alt-8 Alt-0 \"1\" Esc");
    EXPECT_EQ(black.StateValue("shadow.colour"), 0);
    EXPECT_EQ(black.StateValue("shadow.kind"), 0);
}

TEST(FrameScripts, EscLeavesTheScreenAsItWas) {
    auto menu = RunScript("\"hello\" Alt-F Esc");
    ASSERT_EQ(menu.exitCode, 0) << menu.errors;
    EXPECT_EQ(menu.Row(1, 1, 6), "hello ");
    // The menu paints 0xDF in row 2, so blanks here show that the page came back.
    EXPECT_EQ(menu.Row(2, 1, 80), std::string(80, ' '));
    auto placing = RunScript(GotoKeys(10, 5) + "Alt-F \"4\" Right Right Esc");
    ASSERT_EQ(placing.exitCode, 0) << placing.errors;
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(placing.Row(row), std::string(80, ' ')) << row;
    // Esc removes the frame but leaves the cursor where the stretching put it. Two steps right
    // made the width 4, so the column is 10 + 4 + 1.
    EXPECT_EQ(placing.StateValue("cursor.col"), 15);
    EXPECT_EQ(placing.StateValue("cursor.row"), 7);
}

TEST(FrameScripts, FirstCornerWithEnd) {
    // The five steps right make the frame 7 wide, columns 10 to 16. Tab changes to the first
    // corner, and End moves it right until the smallest width is left, at column 15.
    auto run = RunScript(GotoKeys(10, 5) + "Alt-F \"4\"" + RepeatKeys("Right", 5) + "Tab End Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(5, 14, 4), " \xDA\xBF\xDC");
    EXPECT_EQ(run.Row(6, 15, 2), "\xC0\xD9");
    // With the first corner active the cursor ends on that corner and not past the shadow.
    EXPECT_EQ(run.StateValue("cursor.col"), 15);
    EXPECT_EQ(run.StateValue("cursor.row"), 5);
}

TEST(FrameScripts, CornersAtTheScreenEdges) {
    // The smallest frame needs its two columns, the shadow column and one more for the cursor, so
    // column 77 is the last it can start in. By rows it is 23, with the shadow in row 25. Hence
    // 80,25 becomes 77,23 and 79,3 becomes 77,3.
    auto run = RunScript(GotoKeys(80, 25) + "Alt-F \"2\" Enter" + GotoKeys(79, 3) + "Alt-F \"7\" Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Both frames moved back onto the page at the smallest size.
    EXPECT_EQ(run.Row(23, 76, 5), " \xDB\xDB\xDC ");
    EXPECT_EQ(run.Row(24, 76, 5), " \xDB\xDB\xDB ");
    EXPECT_EQ(run.Row(25, 76, 5), "  \xDF\xDF ");
    EXPECT_EQ(run.Row(3, 77, 4), "\xC9\xBB\xDC ");
    EXPECT_EQ(run.Row(4, 77, 3), "\xC8\xBC\xDB");
    EXPECT_EQ(run.Row(5, 78, 2), "\xDF\xDF");
    // Nothing wrapped into the next rows.
    EXPECT_EQ(run.Row(4, 1, 10), std::string(10, ' '));
    EXPECT_EQ(run.Row(24, 1, 10), std::string(10, ' '));
    EXPECT_EQ(run.StateValue("cursor.col"), 80);
    EXPECT_EQ(run.StateValue("cursor.row"), 5);
    // Stretching stops at the edges.
    auto stretched = RunScript(GotoKeys(77, 23) + "Alt-F \"3\" Right Down PgDn End Enter");
    // A frame started at 77,23 already has its cursor at 80,25, so none of the four moves may make
    // it larger.
    EXPECT_EQ(stretched.StateValue("cursor.col"), 80);
    EXPECT_EQ(stretched.StateValue("cursor.row"), 25);
}

TEST(FrameScripts, NarrowThickFrames) {
    // Two steps down make the height 3, rows 5 to 8. The first frame keeps width 2 and the second
    // gets 3, both too narrow for two thick sides.
    auto run = RunScript(GotoKeys(10, 5) + "Alt-F \"3\" Down Down Enter" + GotoKeys(30, 5) +
                         "Alt-F \"3\" Right Down Down Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("frames_narrow_thick", run.text);
    for (int row = 5; row <= 8; ++row) {
        // The column after the frame is its thin shadow: a lower half block beside the top row,
        // full blocks below.
        EXPECT_EQ(run.Row(row, 10, 3), std::string(2, '\xDB') + (row == 5 ? "\xDC" : "\xDB"));
        EXPECT_EQ(run.Attr(12, row), 0x08) << row;  // the shadow column keeps its colour
        EXPECT_EQ(run.Row(row, 30, 3), std::string(3, '\xDB'));
        // The second frame covers columns 30 to 32, so its shadow column is 33.
        EXPECT_EQ(run.Attr(33, row), 0x08) << row;
    }
}

}  // namespace
