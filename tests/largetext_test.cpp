// Large text: font set files read back and refused, glyph lookup, placement, colour modes,
// transparency and shadows drawn in place, and typing large text end to end through key
// scripts with the shipped font sets.
#include "draw/largetext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "tests/harness.h"
#include "tests/shipped_data.h"

namespace {

namespace fs = std::filesystem;
using editor::GetAttr;
using editor::GetChar;
using editor::PutCell;
using editor::state;
using testing_support::ExpectGolden;
using testing_support::FreshMachine;
using testing_support::GotoKeys;
using testing_support::RunScript;
using testing_support::ScriptRun;
using testing_support::WriteFile;

// ---------------------------------------------------------------- building font files

struct TestGlyph {
    uint8_t ch, width, height, baseline;
    int8_t xOffset, extraAdvance;
    std::string cells;  // character, attribute pairs
};

std::vector<uint8_t> FontBytes(const std::string& title, uint8_t mode, uint8_t caseFlag,
                               uint8_t lineHeight, const std::vector<TestGlyph>& glyphs) {
    std::vector<uint8_t> out = {static_cast<uint8_t>(title.size())};
    out.insert(out.end(), title.begin(), title.end());
    auto count = static_cast<uint16_t>(glyphs.size());
    for (uint8_t b : {mode, caseFlag, lineHeight, uint8_t{0}, static_cast<uint8_t>(count & 0xFF),
                      static_cast<uint8_t>(count >> 8)})
        out.push_back(b);
    size_t position = 1;
    for (const TestGlyph& g : glyphs) {
        auto size = static_cast<uint16_t>(g.cells.size());
        for (uint8_t b : {g.ch, g.width, g.height, g.baseline, static_cast<uint8_t>(g.xOffset),
                          static_cast<uint8_t>(g.extraAdvance), static_cast<uint8_t>(size & 0xFF),
                          static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(position & 0xFF),
                          static_cast<uint8_t>(position >> 8)})
            out.push_back(b);
        position += size;
    }
    for (const TestGlyph& g : glyphs) out.insert(out.end(), g.cells.begin(), g.cells.end());
    return out;
}

draw::FontSet Parsed(const std::vector<uint8_t>& bytes) {
    static draw::FontSet font;
    EXPECT_TRUE(draw::ParseFontSet(bytes, font));
    return font;
}

// A 2 x 2 glyph of '#' in attribute 0x4E hanging from the cursor.
const TestGlyph kSquare = {'#', 2, 2, 1, 0, 0, std::string("#\x4E#\x4E#\x4E#\x4E")};

// ---------------------------------------------------------------- reading font sets

TEST(FontSetFile, FieldsReadBack) {
    std::vector<TestGlyph> glyphs = {kSquare,
                                     {'A', 1, 2, 2, -1, 3,
                                      std::string("a\x01"
                                                  "b\x02")}};
    draw::FontSet font = Parsed(FontBytes("Two", 'C', 1, 7, glyphs));
    EXPECT_EQ(font.title, "Two");
    EXPECT_EQ(font.mode, draw::ColourMode::kColour);
    EXPECT_EQ(font.caseFlag, 1);
    EXPECT_EQ(font.lineHeight, 7);
    ASSERT_EQ(font.count, 2);
    const draw::GlyphEntry& a = font.entries[1];
    EXPECT_EQ(a.ch, 'A');
    EXPECT_EQ(a.width, 1);
    EXPECT_EQ(a.height, 2);
    EXPECT_EQ(a.baseline, 2);
    EXPECT_EQ(a.xOffset, -1);
    EXPECT_EQ(a.extraAdvance, 3);
    EXPECT_EQ(a.dataSize, 4);
    EXPECT_EQ(a.dataPos, 9);
    EXPECT_EQ(font.data[8], 'a');
    EXPECT_EQ(font.data[11], 2);
}

TEST(FontSetFile, ColourModeBytes) {
    struct Case {
        uint8_t code;
        draw::ColourMode mode;
    };
    const Case kCases[] = {{0, draw::ColourMode::kMono},    {'M', draw::ColourMode::kMono},
                           {1, draw::ColourMode::kColour},  {'C', draw::ColourMode::kColour},
                           {'B', draw::ColourMode::kBlend}, {2, draw::ColourMode::kNone},
                           {'m', draw::ColourMode::kNone}};
    for (const Case& c : kCases) EXPECT_EQ(draw::ModeOfByte(c.code), c.mode) << int(c.code);
}

TEST(FontSetFile, NoGlyphsWhenTheCountIsNotPositive) {
    std::vector<uint8_t> bytes = FontBytes("Empty", 0, 0, 1, {});
    bytes[7] = 0xFF;  // count -1
    bytes[8] = 0xFF;
    draw::FontSet font = Parsed(bytes);
    EXPECT_EQ(font.count, 0);
    EXPECT_EQ(draw::FindGlyph(font, 'A'), nullptr);
}

TEST(FontSetFile, RefusesFilesShorterThanTheirFieldsOrTooLarge) {
    std::vector<uint8_t> good = FontBytes("Cut", 0, 0, 3, {kSquare, kSquare});
    draw::FontSet font;
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(
            draw::ParseFontSet(std::vector<uint8_t>(good.begin(), good.begin() + length), font))
            << length;
    EXPECT_TRUE(draw::ParseFontSet(good, font));

    std::vector<TestGlyph> many(draw::kMaxGlyphs + 1, {'x', 1, 1, 1, 0, 0, std::string("x\x07")});
    EXPECT_FALSE(draw::ParseFontSet(FontBytes("Many", 0, 0, 1, many), font));
    many.pop_back();
    EXPECT_TRUE(draw::ParseFontSet(FontBytes("Many", 0, 0, 1, many), font));

    std::string big(draw::kMaxGlyphData + 2, 'x');
    EXPECT_FALSE(draw::ParseFontSet(FontBytes("Big", 0, 0, 1, {{'x', 1, 1, 1, 0, 0, big}}), font));

    std::vector<uint8_t> outside = FontBytes("Out", 0, 0, 1, {kSquare});
    outside[1 + 3 + 6 + 8] = 2;  // data position 2: the last cell lies beyond the data
    EXPECT_FALSE(draw::ParseFontSet(outside, font));
}

TEST(FontSetFile, ShippedFontSetsReadBackAndCoverPrintableAscii) {
    int sets = 0;
    for (const auto& file : fs::directory_iterator(KLIM_DATA_DIR)) {
        if (file.path().extension() != ".SET") continue;
        ++sets;
        static draw::FontSet font;
        ASSERT_TRUE(draw::LoadFontSet(file.path().string(), font)) << file.path();
        EXPECT_FALSE(font.title.empty());
        EXPECT_LE(font.title.size(), 20u) << file.path();  // the picker shows 20 characters
        EXPECT_GE(font.lineHeight, font.entries[0].height) << file.path();
        for (int ch = 'A'; ch <= 'Z'; ++ch) {
            EXPECT_NE(draw::FindGlyph(font, static_cast<uint8_t>(ch)), nullptr)
                << file.path() << ch;
            EXPECT_EQ(draw::FindGlyph(font, static_cast<uint8_t>(ch)),
                      draw::FindGlyph(font, static_cast<uint8_t>(ch - 'A' + 'a')));
        }
        for (const char* ch = "0123456789 !.,:-+?/()"; *ch; ++ch)
            EXPECT_NE(draw::FindGlyph(font, static_cast<uint8_t>(*ch)), nullptr)
                << file.path() << *ch;
    }
    EXPECT_GE(sets, 2);
}

TEST(FontSetFile, ShippedFontSetsCoverEveryPrintableCharacter) {
    for (const char* name :
         {"/BLOCKS.SET", "/SMALL.SET", "/SUNSET.SET", "/LINES.SET", "/SHADED.SET"}) {
        static draw::FontSet font;
        ASSERT_TRUE(draw::LoadFontSet(std::string(KLIM_DATA_DIR) + name, font)) << name;
        for (int ch = 32; ch <= 126; ++ch)
            EXPECT_NE(draw::FindGlyph(font, static_cast<uint8_t>(ch)), nullptr) << name << ch;
    }
}

// ---------------------------------------------------------------- glyph lookup

TEST(LargeTextGlyphs, CaseRules) {
    std::vector<TestGlyph> glyphs = {{'b', 1, 1, 1, 0, 0, std::string("1\x07")},
                                     {'B', 1, 1, 1, 0, 0, std::string("2\x07")},
                                     {'a', 1, 1, 1, 0, 0, std::string("3\x07")}};
    struct Case {
        uint8_t caseFlag;
        uint8_t typed;
        int entry;  // -1 none
    };
    const Case kCases[] = {
        {0, 'b', 0}, {0, 'B', 0},  // either case: the first stored for B or b
        {0, 'a', 2}, {0, 'A', 2},  {1, 'b', 0},  {1, 'B', 1},  // exact
        {1, 'a', 2}, {1, 'A', -1}, {0, 'c', -1},
    };
    for (const Case& c : kCases) {
        draw::FontSet font = Parsed(FontBytes("Case", 0, c.caseFlag, 1, glyphs));
        const draw::GlyphEntry* e = draw::FindGlyph(font, c.typed);
        EXPECT_EQ(e ? static_cast<int>(e - font.entries.data()) : -1, c.entry)
            << int(c.caseFlag) << " " << c.typed;
    }
}

TEST(LargeTextGlyphs, BlendTable) {
    struct Case {
        uint8_t t, q, h, result;
    };
    const Case kCases[] = {
        {0x00, 0x4E, 0x10, 0x10}, {0x07, 0x4E, 0x10, 0x14}, {0x0F, 0x4E, 0x10, 0x1E},
        {0x70, 0x4E, 0x10, 0x41}, {0x7F, 0x4E, 0x10, 0x4E}, {0x1F, 0x4E, 0x10, 0x10},
        {0x07, 0xCE, 0x90, 0x94},  // the blink of q is not its background
    };
    for (const Case& c : kCases)
        EXPECT_EQ(draw::BlendAttr(c.t, c.q, c.h), c.result) << std::hex << int(c.t);
}

// ---------------------------------------------------------------- drawing glyphs

struct PlaceCase {
    int x, y;
    int8_t xOffset;
    uint8_t baseline;
    int spacing;
    bool drawn;
    int left, top;  // where the glyph's top-left cell lands when drawn
    int advancedX;
};
const PlaceCase kPlaceCases[] = {
    {10, 5, 0, 1, 0, true, 10, 5, 13},   // hangs from the cursor; width 2 and one extra column
    {10, 5, 1, 2, 0, true, 9, 4, 12},    // one column to the left, baseline on the second row
    {10, 5, -2, 1, 2, true, 12, 5, 17},  // offset right; the letter spacing adds
    {79, 5, 0, 1, 0, true, 79, 5, 82},   // the last column is still on the screen
    {80, 5, 0, 1, 0, false, 0, 0, 83},   // past column 80: not drawn, the cursor moves on
    {1, 5, 1, 1, 0, false, 0, 0, 3},     // left of column 1
    {10, 1, 0, 2, 0, false, 0, 0, 13},   // above row 1
    {10, 25, 0, 1, -5, false, 0, 0, 8},  // below row 25; negative spacing goes back
    {10, 24, 0, 1, 0, true, 10, 24, 13},
};

TEST(LargeTextDrawing, PlacementAndAdvance) {
    for (const PlaceCase& c : kPlaceCases) {
        FreshMachine();
        state.letterSpacing = c.spacing;
        TestGlyph g = kSquare;
        g.xOffset = c.xOffset;
        g.baseline = c.baseline;
        g.extraAdvance = 1;
        draw::FontSet font = Parsed(FontBytes("Place", 1, 0, 3, {g}));
        editor::PageCopy before;
        editor::CopyScreenTo(before);
        int x = c.x;
        ASSERT_TRUE(draw::DrawGlyph(font, '#', x, c.y));
        EXPECT_EQ(x, c.advancedX) << c.x << "," << c.y;
        if (!c.drawn) {
            editor::PageCopy after;
            editor::CopyScreenTo(after);
            EXPECT_EQ(after, before) << c.x << "," << c.y;
            continue;
        }
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                EXPECT_EQ(GetChar(c.left + dx, c.top + dy), '#') << c.x << "," << c.y;
                EXPECT_EQ(GetAttr(c.left + dx, c.top + dy), 0x4E);
            }
        EXPECT_NE(GetChar(c.left - 1, c.top), '#');
        EXPECT_NE(GetChar(c.left, c.top + 2), '#');
    }
}

TEST(LargeTextDrawing, NoGlyphNoAdvance) {
    FreshMachine();
    draw::FontSet font = Parsed(FontBytes("One", 0, 0, 3, {kSquare}));
    int x = 10;
    EXPECT_FALSE(draw::DrawGlyph(font, 'Q', x, 5));
    EXPECT_EQ(x, 10);
}

// One glyph cell g/t drawn over a screen cell d/a with the current colour q.
struct CellCase {
    const char* what;
    uint8_t mode, g, t, d, a, q;
    uint8_t ch, attr;  // the cell afterwards
};
const CellCase kCellCases[] = {
    {"mono takes the background and the current foreground", 0, 'X', 0x4E, 'o', 0x17, 0x2C, 'X',
     0x1C},
    {"mono over a full block of colour 4", 0, 'X', 0x4E, 0xDB, 0x34, 0x0E, 'X', 0x4E},
    {"mono lower half over an upper half", 0, 0xDC, 0x0F, 0xDF, 0x35, 0x0E, 0xDC, 0x5E},
    {"mono upper half over an upper half", 0, 0xDF, 0x0F, 0xDF, 0x35, 0x0E, 0xDF, 0x3E},
    {"mono keeps blink from the background", 0, 'X', 0x0F, ' ', 0x97, 0x0A, 'X', 0x9A},
    {"colour takes the glyph's own", 1, 'X', 0x4E, 'o', 0x17, 0x2C, 'X', 0x4E},
    {"blend 0x0F: background and current foreground", 'B', 'X', 0x0F, 'o', 0x17, 0x2C, 'X', 0x1C},
    {"blend 0x70: current background, old background as foreground", 'B', 'X', 0x70, 'o', 0x17,
     0x2C, 'X', 0x21},
    {"mode 2 leaves attributes", 2, 'X', 0x4E, 'o', 0x17, 0x2C, 'X', 0x17},
    {"a space on black is a hole", 0, ' ', 0x07, 'o', 0x17, 0x2C, 'o', 0x17},
    {"a space on a background is drawn", 1, ' ', 0x40, 'o', 0x17, 0x2C, ' ', 0x40},
    {"other characters on black are drawn", 1, 'X', 0x00, 'o', 0x17, 0x2C, 'X', 0x00},
};

TEST(LargeTextDrawing, ColourModesAndHoles) {
    for (const CellCase& c : kCellCases) {
        FreshMachine();
        editor::SetColour(c.q);
        PutCell(10, 5, c.a, c.d);
        std::string cell = {static_cast<char>(c.g), static_cast<char>(c.t)};
        draw::FontSet font = Parsed(FontBytes("Cell", c.mode, 0, 1, {{'#', 1, 1, 1, 0, 0, cell}}));
        int x = 10;
        draw::DrawGlyph(font, '#', x, 5);
        EXPECT_EQ(GetChar(10, 5), c.ch) << c.what;
        EXPECT_EQ(GetAttr(10, 5), c.attr) << c.what;
    }
}

struct ShadowCase {
    const char* what;
    uint8_t mode;
    uint8_t under, underAttr;  // the cell the shadow falls on
    uint8_t attr;              // the shadow cell's attribute afterwards
};
const ShadowCase kShadowCases[] = {
    {"mono: background kept, shadow colour as foreground", 0, 'o', 0x17, 0x13},
    {"colour: the same", 1, 'o', 0x97, 0x93},
    {"over a full block the block's colour is the background", 1, 0xDB, 0x06, 0x63},
    {"blend of 0x0F takes the shadow colour", 'B', 'o', 0x17, 0x13},
    {"mode 2 leaves it", 2, 'o', 0x17, 0x17},
};

TEST(LargeTextDrawing, ShadowsFallTwoRightOneDown) {
    for (const ShadowCase& c : kShadowCases) {
        FreshMachine();
        state.textShadow = true;
        state.textShadowColour = 3;
        PutCell(12, 6, c.underAttr, c.under);
        draw::FontSet font =
            Parsed(FontBytes("Shadow", c.mode, 0, 1, {{'#', 1, 1, 1, 0, 0, std::string("X\x0F")}}));
        int x = 10;
        draw::DrawGlyph(font, '#', x, 5);
        EXPECT_EQ(GetChar(12, 6), 'X') << c.what;
        EXPECT_EQ(GetAttr(12, 6), c.attr) << c.what;
    }
}

TEST(LargeTextDrawing, LaterCellsCoverEarlierShadowsAndEdgesCastNone) {
    FreshMachine();
    state.textShadow = true;
    state.textShadowColour = 1;
    // Two rows: the shadow of (0, 0) falls on (2, 1), which the glyph's own cell covers later.
    std::string cells(
        "A\x4E"
        "\x20\x00"
        "B\x4E"
        "\x20\x00"
        "\x20\x00"
        "C\x4E",
        12);
    draw::FontSet font = Parsed(FontBytes("Cover", 1, 0, 2, {{'#', 3, 2, 1, 0, 0, cells}}));
    int x = 78;
    draw::DrawGlyph(font, '#', x, 24);
    EXPECT_EQ(GetChar(80, 25), 'C');
    EXPECT_EQ(GetAttr(80, 25), 0x4E);
    EXPECT_EQ(GetChar(79, 25), ' ');  // a hole, and B's shadow would be off the screen
    EXPECT_EQ(GetChar(79, 24), ' ');
}

// ---------------------------------------------------------------- the indicator

TEST(LargeTextLine, IndicatorIsSetWhileTheLineIsTyped) {
    auto& frontEnd = testing_support::FreshWatchedMachine("B\n");
    state.font = std::string(KLIM_DATA_DIR) + "/BLOCKS.SET";
    std::vector<bool> seen;
    frontEnd.atLook = [&seen] { seen.push_back(state.indicators.largeText); };
    editor::TypeLargeText('A');
    ASSERT_FALSE(seen.empty());
    for (bool on : seen) EXPECT_TRUE(on);
    EXPECT_FALSE(state.indicators.largeText);
    EXPECT_EQ(GetChar(1, 1), 0x20);  // A's top-left is empty
    EXPECT_EQ(GetChar(2, 1), 0xDB);
    EXPECT_EQ(GetChar(6, 1), 0xDB);  // B starts after A's four columns and one more
    EXPECT_EQ(state.col, 1);
    EXPECT_EQ(state.row, 7);
}

// ---------------------------------------------------------------- key scripts

void CopyShipped(const std::string& dir) {
    testing_support::CopyShippedData(dir);
    WriteFile(dir + "/BAD.SET",
              "\x03"
              "Bad\x00\x00\x06\x00\x05");  // five glyphs, none there
}

// A page of blue with a red band over rows 4 to 8 and a grey picture cell pattern on row 12.
std::string Scene() {
    return testing_support::PageImage([](int col, int row) {
        uint8_t ch = ' ', attr = 0x17;
        if (row >= 4 && row <= 8 && col >= 20 && col <= 50) attr = 0x47;
        if (row == 12) ch = col % 2 ? 0xB1 : 0xFA;
        return std::pair<uint8_t, uint8_t>(ch, attr);
    });
}

ScriptRun RunTyping(const std::string& keys) {
    return RunScript(keys, {"PAGE.BIN"}, [](const std::string& dir) {
        CopyShipped(dir);
        WriteFile(dir + "/PAGE.BIN", Scene());
    });
}

constexpr const char* kBlocks = "Alt-T \"BLOCKS.SET\" Enter ";

TEST(LargeTextScripts, BlockLettersWithAShadow) {
    ScriptRun run = RunTyping(std::string(kBlocks) + GotoKeys(3, 3) +
                              "\"K\" Ctrl-S \"+\" \"+\" \"lim!\" Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("largetext_blocks_shadow", run.text);
    // K from (3, 3) in white on the blue background, its shadow in green two right, one down.
    EXPECT_EQ(run.Char(3, 3), 0xDB);
    EXPECT_EQ(run.Attr(3, 3), 0x1F);
    EXPECT_EQ(run.Char(5, 4), 0xDB);
    // K's own cell covers the shadow of (3, 3), a full block: the shadow's colour is behind it.
    EXPECT_EQ(run.Attr(5, 4), 0x2F);
    EXPECT_EQ(run.Char(4, 4), 0x20);
    EXPECT_EQ(run.Char(5, 8), 0xDB);  // the shadow below the last row
    EXPECT_EQ(run.Attr(5, 8), 0x12);
    // The letters over the red band take its background.
    EXPECT_EQ(run.Attr(21, 4), 0x4F);
    EXPECT_EQ(run.StateValue("cursor.col"), 3);
    EXPECT_EQ(run.StateValue("cursor.row"), 9);
    EXPECT_NE(run.state.find("\"font\":\"" + run.dir + "/BLOCKS.SET\""), std::string::npos)
        << run.state;
}

TEST(LargeTextScripts, SunsetColoursMovedSpacedAndRecoloured) {
    // Down and Right move the line, Ctrl-Right spaces it, and line fonts in mono take PgDn.
    ScriptRun run = RunTyping("Alt-T \"SUNSET.SET\" Enter " + GotoKeys(2, 14) +
                              "\"ABC\" Ctrl-Right Ctrl-Right Down Right Enter "
                              "Alt-T Alt-T \"LINES.SET\" Enter " +
                              GotoKeys(2, 2) + "\"hello\" PgDn End Shift+Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("largetext_sunset_lines", run.text);
    // Sunset: row colours 0E 0E 06 0C 04 on black; started at (3, 15) after the moves.
    EXPECT_EQ(run.Char(3, 15), 0x20);
    EXPECT_EQ(run.Char(4, 15), 0xDB);
    EXPECT_EQ(run.Attr(4, 15), 0x0E);
    EXPECT_EQ(run.Attr(3, 18), 0x0C);
    EXPECT_EQ(run.Attr(3, 19), 0x04);
    // Letters 4 wide, one extra column and two of spacing: B starts at column 10.
    EXPECT_EQ(run.Char(10, 15), 0xDB);
    EXPECT_EQ(run.Char(9, 15), 0x20);
    // PgDn: white + 1 wraps to black; End: black background + 1 is blue. The line font is
    // mono: the page's background and the current foreground.
    EXPECT_EQ(run.Char(2, 2), 0xB3);
    EXPECT_EQ(run.Attr(2, 2), 0x10);
    EXPECT_EQ(run.StateValue("colour"), 0x10);
    // Shift+Enter: after the last glyph, with the spacing of 2 kept.
    EXPECT_EQ(run.StateValue("cursor.row"), 2);
    EXPECT_EQ(run.StateValue("cursor.col"), 2 + 5 * 6);
}

struct EdgeCase {
    const char* what;
    const char* keys;  // after choosing the block letters, at (startCol, 10)
    bool screenUnchanged;
    int col, row;
    int startCol = 10;
};
const EdgeCase kEdgeCases[] = {
    {"Backspace on one character ends the line", "\"A\" Backspace", true, 10, 10},
    {"Esc takes the whole line away", "\"AB\" Esc", true, 10, 10},
    {"Esc after moving keeps the line start", "\"AB\" Right Right Esc", true, 12, 10},
    {"Shift+Enter stays after the last glyph", "\"AB\" Shift+Enter", false, 20, 10},
    {"Enter goes down by the line height", "\"AB\" Enter", false, 10, 16},
    {"a character without a glyph ends the line at once", "\"\\xE1\"", true, 10, 10},
    {"'+' first changes the shadow colour and ends the line", "\"+\"", true, 10, 10},
    {"past column 80 nothing is drawn but the cursor moves on", "\"AB\" Shift+Enter", true, 80, 10,
     78},
    {"a glyph below row 25 is not drawn; Enter stops at row 25",
     "Down Down Down Down Down Down Down Down Down Down Down Down Down \"A\" Enter", true, 10, 25},
};

TEST(LargeTextScripts, EdgeCases) {
    for (const EdgeCase& c : kEdgeCases) {
        ScriptRun run = RunTyping(std::string(kBlocks) + GotoKeys(c.startCol, 10) + c.keys);
        ASSERT_EQ(run.exitCode, 0) << c.what << run.errors;
        EXPECT_EQ(std::string(run.screen.begin(), run.screen.end()) == Scene(), c.screenUnchanged)
            << c.what;
        EXPECT_EQ(run.StateValue("cursor.col"), c.col) << c.what;
        EXPECT_EQ(run.StateValue("cursor.row"), c.row) << c.what;
    }
}

struct LineKeyCase {
    const char* keys;  // typed after an I at (10, 10), before Enter
    int col, row;      // where the I's top-left block lands
    uint8_t attr;      // its attribute
    long colour;       // the current colour afterwards
};
const LineKeyCase kLineKeyCases[] = {
    {"", 10, 10, 0x1F, 0x0F},
    {"Up", 10, 9, 0x1F, 0x0F},
    {"Down", 10, 11, 0x1F, 0x0F},
    {"Left", 9, 10, 0x1F, 0x0F},
    {"Right Right", 12, 10, 0x1F, 0x0F},
    {"PgUp", 10, 10, 0x1E, 0x0E},              // foreground - 1
    {"Home", 10, 10, 0x1F, 0x7F},              // background - 1 wraps to 7; mono keeps the page's
    {"Alt-A Left Enter", 10, 10, 0x1E, 0x0E},  // the colour picker
    {"F2 Ins", 10, 10, 0x1F, 0x0F},            // keys without a meaning here change nothing
    {"Alt-T \"BAD.SET\" Enter", 10, 10, 0x1F, 0x0F},  // an unreadable set: the blocks go on
};

TEST(LargeTextScripts, KeysWithinTheLineRedrawIt) {
    for (const LineKeyCase& c : kLineKeyCases) {
        ScriptRun run =
            RunTyping(std::string(kBlocks) + GotoKeys(10, 10) + "\"I\" " + c.keys + " Enter");
        ASSERT_EQ(run.exitCode, 0) << c.keys << run.errors;
        EXPECT_EQ(run.Row(c.row, c.col - 1, 5), " \xDB\xDB\xDB ") << c.keys;
        EXPECT_EQ(run.Attr(c.col, c.row), c.attr) << c.keys;
        EXPECT_EQ(run.StateValue("colour"), c.colour) << c.keys;
        int drawn = 0;  // one I only: the line was redrawn from its background
        for (uint8_t cell : run.screen) drawn += cell == 0xDB;
        EXPECT_EQ(drawn, 9) << c.keys;
    }
}

TEST(LargeTextScripts, ShadedBlocksBlendTheCurrentColours) {
    // Yellow on red: the blocks take the foreground, their shade the background, both over
    // the page's blue.
    ScriptRun run = RunTyping("Alt-T \"SHADED.SET\" Enter " + GotoKeys(10, 10) +
                              "\"I\" End End End End PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn "
                              "PgDn PgDn PgDn PgDn PgDn PgDn PgDn Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("colour"), 0x4E);
    EXPECT_EQ(run.Row(10, 10, 4), "\xDB\xDB\xDB ");
    EXPECT_EQ(run.Attr(10, 10), 0x1E);
    EXPECT_EQ(run.Row(11, 10, 4), " \xDB\xB2\xB2");
    EXPECT_EQ(run.Attr(12, 11), 0x14);
    EXPECT_EQ(run.Attr(10, 11), 0x17);  // a hole
}

TEST(LargeTextScripts, PlusFirstThenAShadowInTheNewColour) {
    ScriptRun run = RunTyping(std::string(kBlocks) + GotoKeys(10, 10) + "\"+\" \"I\" Ctrl-S Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Char(10, 10), 0xDB);
    EXPECT_EQ(run.Attr(12, 11), 0x11);  // shadow colour 1 on the blue background
}

TEST(LargeTextScripts, HolesLetThePictureShowThrough) {
    ScriptRun run = RunTyping(std::string(kBlocks) + GotoKeys(1, 11) + "\"O\" Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(12, 1, 4), "\xDB\xFA\xB1\xDB");  // O's middle row: block, holes, block
    EXPECT_EQ(run.Row(11, 1, 4), " \xDB\xDB ");
    EXPECT_EQ(run.Attr(2, 12), 0x17);
}

TEST(LargeTextScripts, ToggleChoosesAndClearsTheFont) {
    struct Case {
        const char* keys;
        const char* font;  // the end of the font name, "" for off
    };
    const Case kCases[] = {
        {"Alt-T Esc", ""},
        {"Alt-T \"LINES.SET\" Enter", "/LINES.SET"},
        {"Alt-T \"LINES.SET\" Enter Alt-T", ""},
        {"heap:100 Alt-T", ""},  // the picker has no memory: large text stays off
    };
    for (const Case& c : kCases) {
        ScriptRun run = RunTyping(c.keys);
        ASSERT_EQ(run.exitCode, 0) << c.keys << run.errors;
        std::string font = c.font[0] ? run.dir + c.font : "";
        EXPECT_NE(run.state.find("\"font\":\"" + font + "\""), std::string::npos) << c.keys;
        EXPECT_EQ(std::string(run.screen.begin(), run.screen.end()), Scene()) << c.keys;
    }
}

TEST(LargeTextScripts, AnotherFontWithinTheLine) {
    ScriptRun run = RunTyping(std::string(kBlocks) + GotoKeys(5, 5) +
                              "\"A\" Alt-T \"LINES.SET\" Enter \"B\" Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(5, 5, 8), "\xDA\xC4\xBF \xC2\xC4\xBF ");  // A and B in lines
    EXPECT_EQ(run.Row(6, 5, 4), "\xC3\xC4\xB4 ");
    EXPECT_EQ(run.StateValue("cursor.row"), 9);
}

TEST(LargeTextScripts, UnreadableFontStartsNoLine) {
    ScriptRun run = RunTyping("Alt-T \"BAD.SET\" Enter " + GotoKeys(10, 10) + "\"A\" wait:2000");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(std::string(run.screen.begin(), run.screen.end()), Scene());
    EXPECT_EQ(run.StateValue("cursor.col"), 10);
    EXPECT_NE(run.state.find("BAD.SET"), std::string::npos);
}

TEST(LargeTextScripts, NoMemoryForTheGlyphAreaEndsTheProgram) {
    ScriptRun run = RunTyping(std::string(kBlocks) + "heap:0 \"A\"");
    EXPECT_EQ(run.exitCode, draw::kNoGlyphMemoryExit) << run.errors;
}

}  // namespace
