// The arm table and the joining of line characters, the fallbacks, erasing, the quick line
// sets, and the cursor colour while line drawing runs.
#include "commands/loop.h"
#include "draw/lines.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/loop.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "tests/harness.h"

namespace draw {
namespace {

using editor::GetChar;
using editor::PutCell;
using testing_support::FreshMachine;

constexpr int kX = 40, kY = 12;  // the cell being drawn, well inside the screen

std::string Pattern(const ArmPattern& arms) { return std::string(arms.data(), arms.size()); }

// A neighbour in direction d whose arm towards the cell has the given digit.
uint8_t NeighbourPointingBack(Direction d, char digit) {
    bool vertical = d == kUp || d == kDown;
    if (digit == '1') return vertical ? 0xB3 : 0xC4;
    if (digit == '2') return vertical ? 0xBA : 0xCD;
    return ' ';
}

void PutNeighbour(Direction d, uint8_t ch) {
    const int dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
    PutCell(kX + dx[d], kY + dy[d], 0x07, ch);
}

// Characters whose arms can be read off their glyphs.
struct GlyphCase {
    uint8_t ch;
    const char* arms;
};
const GlyphCase kGlyphCases[] = {
    {0xB3, "1010"}, {0xC4, "0101"}, {0xBA, "2020"}, {0xCD, "0202"}, {0xC5, "1111"}, {0xCE, "2222"},
    {0xD7, "2121"}, {0xD8, "1212"}, {0xDA, "0110"}, {0xBF, "0011"}, {0xC0, "1100"}, {0xD9, "1001"},
    {0xC9, "0220"}, {0xBC, "2002"}, {0xB8, "0012"}, {0xD6, "0120"}, {0xC2, "0111"}, {0xCA, "2202"},
    {0xB5, "1012"}, {0xC7, "2120"}, {'A', "0000"},  {0xB0, "0000"}, {0xB2, "0000"}, {0xDB, "0000"},
    {0x20, "0000"}, {0x00, "0000"}, {0xFF, "0000"},
};

TEST(ArmTable, ArmsAreThoseOfTheGlyphs) {
    for (const GlyphCase& c : kGlyphCases) EXPECT_EQ(Pattern(ArmsOf(c.ch)), c.arms) << int(c.ch);
}

TEST(ArmTable, EveryPatternOccursOnceAndLooksUpItsCharacter) {
    for (int ch = kFirstLineChar; ch <= kLastLineChar; ++ch)
        EXPECT_EQ(CharWithArms(ArmsOf(static_cast<uint8_t>(ch))), ch) << ch;
    EXPECT_EQ(CharWithArms({'0', '0', '0', '0'}), 0);
    EXPECT_EQ(CharWithArms({'1', '1', '0', '2'}), 0);  // no character mixes these
}

// Every character of the table comes out of drawing when its neighbours point at the cell
// with its arms, whichever of its arms is the one being drawn.
TEST(ArmTable, DrawingJoinsEveryPattern) {
    for (int ch = kFirstLineChar; ch <= kLastLineChar; ++ch) {
        ArmPattern arms = ArmsOf(static_cast<uint8_t>(ch));
        for (int drawn = kUp; drawn <= kLeft; ++drawn) {
            if (arms[drawn] == '0') continue;
            FreshMachine();
            for (int d = kUp; d <= kLeft; ++d)
                if (d != drawn)
                    PutNeighbour(Direction(d), NeighbourPointingBack(Direction(d), arms[d]));
            int style = arms[drawn] == '1' ? kSingle : kDouble;
            EXPECT_EQ(JoiningChar(kX, kY, Direction(drawn), style), ch)
                << "character " << ch << " drawn towards " << drawn;
        }
    }
}

struct EffectiveCase {
    int style;
    Direction d;
    int effective;
};
const EffectiveCase kEffectiveCases[] = {
    {kSingleDouble, kUp, kSingle},   {kSingleDouble, kDown, kSingle},
    {kSingleDouble, kLeft, kDouble}, {kSingleDouble, kRight, kDouble},
    {kDoubleSingle, kUp, kDouble},   {kDoubleSingle, kDown, kDouble},
    {kDoubleSingle, kLeft, kSingle}, {kDoubleSingle, kRight, kSingle},
    {kSingle, kLeft, kSingle},       {kDouble, kUp, kDouble},
    {kErasing, kRight, kErasing},
};

TEST(LineStyles, EffectiveStyleByDirection) {
    for (const EffectiveCase& c : kEffectiveCases)
        EXPECT_EQ(EffectiveStyle(c.style, c.d), c.effective) << c.style << " " << c.d;
}

struct FallbackCase {
    const char* what;
    uint8_t up, right, down, left;  // the neighbours
    Direction d;
    int style;
    uint8_t want;
};
const FallbackCase kFallbackCases[] = {
    {"alone, single up", ' ', ' ', ' ', ' ', kUp, kSingle, 0xB3},
    {"alone, single right", ' ', ' ', ' ', ' ', kRight, kSingle, 0xC4},
    {"alone, single down", ' ', ' ', ' ', ' ', kDown, kSingle, 0xB3},
    {"alone, single left", ' ', ' ', ' ', ' ', kLeft, kSingle, 0xC4},
    {"alone, double up", ' ', ' ', ' ', ' ', kUp, kDouble, 0xBA},
    {"alone, double right", ' ', ' ', ' ', ' ', kRight, kDouble, 0xCD},
    {"alone, double down", ' ', ' ', ' ', ' ', kDown, kDouble, 0xBA},
    {"alone, double left", ' ', ' ', ' ', ' ', kLeft, kDouble, 0xCD},
    {"alone, erasing", ' ', ' ', ' ', ' ', kLeft, kErasing, 0x20},
    {"style 3 right is double", ' ', ' ', ' ', ' ', kRight, kSingleDouble, 0xCD},
    {"style 4 down is double", ' ', ' ', ' ', ' ', kDown, kDoubleSingle, 0xBA},
    // Single up and double left have no character with a single right arm.
    {"no such mix", 0xB3, ' ', ' ', 0xCD, kRight, kSingle, 0xC4},
    {"letters have no arms", 'A', 'B', 'C', 'D', kRight, kSingle, 0xC4},
    {"shades have no arms", 0xB0, 0xB1, 0xB2, 0xDB, kUp, kDouble, 0xBA},
    // Neighbours whose arms point elsewhere add nothing.
    {"arms pointing away", 0xC4, 0xB3, 0xC4, 0xB3, kDown, kSingle, 0xB3},
};

TEST(LineStyles, FallbacksWhereNoCharacterJoins) {
    for (const FallbackCase& c : kFallbackCases) {
        FreshMachine();
        PutNeighbour(kUp, c.up);
        PutNeighbour(kRight, c.right);
        PutNeighbour(kDown, c.down);
        PutNeighbour(kLeft, c.left);
        EXPECT_EQ(JoiningChar(kX, kY, c.d, c.style), c.want) << c.what;
    }
}

TEST(LineStyles, CellsOffTheScreenHaveNoArms) {
    FreshMachine();
    EXPECT_EQ(JoiningChar(1, 1, kRight, kSingle), 0xC4);
    PutCell(2, 1, 0x07, 0xC4);
    EXPECT_EQ(JoiningChar(1, 1, kDown, kSingle), 0xDA);
    PutCell(79, 25, 0x07, 0xCD);
    EXPECT_EQ(JoiningChar(80, 25, kUp, kDouble), 0xBC);
}

// Erasing across a cross: the arm erased goes, the others stay.
struct EraseCase {
    uint8_t up, right, down, left;
    Direction d;
    uint8_t want;
};
const EraseCase kEraseCases[] = {
    {0xB3, 0xC4, 0xB3, 0xC4, kRight, 0xB4},  // cross loses its right arm
    {0xB3, 0xC4, 0xB3, 0xC4, kLeft, 0xC3},
    {0xB3, 0xC4, 0xB3, 0xC4, kUp, 0xC2},
    {0xB3, 0xC4, 0xB3, 0xC4, kDown, 0xC1},
    {0xB3, 0xC4, 0xB3, ' ', kRight, 0xB3},  // the left arm was erased before: straight piece
    {0xBA, 0xC4, 0xBA, ' ', kRight, 0xBA},  // across a double vertical line
    {' ', 0xC4, ' ', ' ', kRight, 0x20},    // the first cell of a line
    {' ', ' ', ' ', 0xC4, kRight, 0x20},    // the end of a line: nothing joins, a space
};

TEST(LineStyles, ErasingAcrossACross) {
    for (const EraseCase& c : kEraseCases) {
        FreshMachine();
        PutNeighbour(kUp, c.up);
        PutNeighbour(kRight, c.right);
        PutNeighbour(kDown, c.down);
        PutNeighbour(kLeft, c.left);
        EXPECT_EQ(JoiningChar(kX, kY, c.d, kErasing), c.want) << int(c.want);
    }
}

struct QuickCase {
    int set;
    uint8_t key;
    uint8_t want;
};
const QuickCase kQuickCases[] = {
    {1, 'q', 0xDA}, {1, 'Q', 0xDA}, {1, 'k', 0},    {1, '1', 0},    {1, ' ', 0x20}, {1, 's', 0xC5},
    {1, 'c', 0xD9}, {2, 'q', 0xC9}, {2, 's', 0xCE}, {2, '/', 0xBA}, {3, 'w', 0xD1}, {3, '-', 0xCD},
    {3, '+', 0xB3}, {4, 'e', 0xB7}, {4, '-', 0xC4}, {4, 'x', 0xD0}, {5, 'q', 0xDB}, {5, 's', 0xFE},
    {5, 'c', 0xB0}, {5, '-', 0xF9}, {5, '+', 0xFA}, {0, 'q', 0},    {6, 'q', 0},
};

TEST(QuickLineSets, TranslateQuickKey) {
    for (const QuickCase& c : kQuickCases)
        EXPECT_EQ(editor::TranslateQuickKey(c.set, c.key), c.want) << c.set << " " << c.key;
}

TEST(QuickLineSets, SpaceTypesASpaceWhateverTheSpacebarCharacter) {
    auto& frontEnd = FreshMachine();
    editor::state.spacebar = 0xB1;
    editor::state.quickLineSet = 1;
    frontEnd.keys = {0x3920};
    editor::EditStep();
    EXPECT_EQ(GetChar(1, 1), 0x20);
    EXPECT_EQ(editor::state.col, 2);
    editor::state.quickLineSet = 0;
    frontEnd.keys = {0x3920};
    editor::EditStep();
    EXPECT_EQ(GetChar(2, 1), 0xB1);
}

// Records the background of the cursor cell at every look at the keyboard.
struct CursorSpy : testing_support::ListFrontEnd {
    std::string backgrounds;
    void LookAtEmptyQueue() override {
        backgrounds +=
            static_cast<char>('0' + (editor::GetAttr(editor::state.col, editor::state.row) >> 4));
        ListFrontEnd::LookAtEmptyQueue();
    }
};

TEST(LineDrawingMode, CursorIsRedWhileItRuns) {
    FreshMachine();
    CursorSpy spy;
    machine::m.frontEnd = &spy;
    spy.keys = {0x4D00, 0x4D00, 0x1C0D};
    editor::RunLineDrawing();
    ASSERT_FALSE(spy.backgrounds.empty());
    EXPECT_EQ(spy.backgrounds, std::string(spy.backgrounds.size(), '4'));
    EXPECT_FALSE(editor::state.indicators.lineDrawing);
    EXPECT_EQ(editor::state.col, 3);
}

}  // namespace
}  // namespace draw
