// Pattern fill: the region rule, the depth-first region and its order, the pattern procedure's
// inputs, the tile patterns and their files, and Alt-L / Shift-Alt-L end to end through key
// scripts with the shipped patterns.
#include "draw/patterns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/screen.h"
#include "editor/state.h"
#include "tests/harness.h"
#include "tests/shipped_data.h"

namespace {

namespace fs = std::filesystem;
using editor::GetAttr;
using editor::GetChar;
using editor::PutCell;
using testing_support::CopyShippedData;
using testing_support::ExpectGolden;
using testing_support::FreshMachine;
using testing_support::GotoKeys;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::ScriptRun;
using testing_support::WriteFile;

// ---------------------------------------------------------------- region rule

TEST(PatternRegion, SeedClasses) {
    struct Case {
        uint8_t ch, attr;
        int seedClass;
    };
    const Case kCases[] = {
        {0xB0, 0x1E, draw::kShadeSeed}, {0xB2, 0x07, draw::kShadeSeed},
        {0xDB, 0x04, draw::kShadeSeed}, {0x20, 0x17, draw::kBlankSeed},
        {0x00, 0x17, draw::kBlankSeed}, {0xFF, 0x17, draw::kBlankSeed},
        {0xB3, 0x17, draw::kLineSeed},  {0xDA, 0x17, draw::kLineSeed},
        {'A', 0x1E, draw::kTextSeed},   {0xDC, 0x1E, draw::kTextSeed},
        {'A', 0x11, draw::kBlankSeed},   // foreground = background: shows nothing, a space
        {0xDB, 0x80, draw::kBlankSeed},  // blink with black on black
    };
    for (const Case& c : kCases)
        EXPECT_EQ(draw::SeedClass(draw::SeedChar(c.ch, c.attr)), c.seedClass)
            << std::hex << int(c.ch) << " " << int(c.attr);
}

struct RuleCase {
    uint8_t seedChar, seedAttr, ch, attr;
    bool inside;
};
const RuleCase kRuleCases[] = {
    // a shade seed: exactly its attribute, blanks, shades and full blocks
    {0xB1, 0x1E, 0xB0, 0x1E, true},
    {0xB1, 0x1E, 0x20, 0x1E, true},
    {0xB1, 0x1E, 0xDB, 0x1E, true},
    {0xB1, 0x1E, 0xB0, 0x1F, false},
    {0xB1, 0x1E, 'A', 0x1E, false},
    {0xB1, 0x1E, 0xC4, 0x1E, false},
    // a blank seed: blanks of the same background and full blocks of that foreground
    {0x20, 0x17, 0x20, 0x1F, true},
    {0x20, 0x17, 0xDB, 0x01, true},
    {0x20, 0x17, 0xDB, 0x41, true},
    {0x20, 0x17, 'A', 0x1F, false},
    {0x20, 0x17, 0xB0, 0x17, false},
    {0x20, 0x17, 0x20, 0x97, false},  // blink differs
    // a line seed: everything of its visible colour
    {0xC4, 0x17, 0xB3, 0x1E, true},
    {0xC4, 0x17, 'A', 0x1E, true},
    {0xC4, 0x17, 0xC4, 0x27, false},
    // a text seed: everything of its visible colour but lines
    {'A', 0x1E, 'B', 0x17, true},
    {'A', 0x1E, 0x20, 0x10, true},
    {'A', 0x1E, 0xDB, 0x01, true},
    {'A', 0x1E, 0xC4, 0x1E, false},
};

TEST(PatternRegion, RuleTable) {
    for (const RuleCase& c : kRuleCases)
        EXPECT_EQ(draw::InFillRegion(c.seedChar, c.seedAttr, c.ch, c.attr), c.inside)
            << std::hex << int(c.seedChar) << "/" << int(c.seedAttr) << " " << int(c.ch) << "/"
            << int(c.attr);
}

// ---------------------------------------------------------------- regions on screens

// Draws rows of text from (1, 1): every character its own cell, in attr, unless a row's
// character is listed in colours as "c=AA".
void Draw(const std::vector<std::string>& rows, uint8_t attr, int col = 1, int row = 1) {
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            PutCell(col + static_cast<int>(c), row + static_cast<int>(r), attr,
                    static_cast<uint8_t>(rows[r][c]));
}

// The region as a picture of the rows given: '#' for a cell taken, '.' otherwise.
std::vector<std::string> RegionPicture(int col, int row, int width, int height) {
    draw::FillRegion region;
    draw::CollectFillRegion(col, row, region);
    std::vector<std::string> picture(height, std::string(width, '.'));
    for (int i = 0; i < region.count; ++i) {
        int x = region.cells[i] % 80, y = region.cells[i] / 80;
        if (x < width && y < height) picture[y][x] = '#';
    }
    return picture;
}

struct RegionCase {
    const char* name;
    int col, row;
    std::vector<std::string> expected;
};

// A blue page with a frame, text inside and outside it, and a patch of other colours.
void DrawScene() {
    Draw(std::vector<std::string>(6, std::string(12, ' ')), 0x17);
    Draw({"\xDA\xC4\xC4\xC4\xC4\xBF", "\xB3HI  \xB3", "\xB3    \xB3", "\xC0\xC4\xC4\xC4\xC4\xD9"},
         0x1F, 2, 2);
    Draw({"AB"}, 0x1E, 9, 2);
    PutCell(10, 5, 0x01, 0xDB);  // a full block showing blue
    PutCell(11, 5, 0x41, 0xDB);  // and one whose background differs
    PutCell(12, 6, 0x27, ' ');   // a green blank
}

TEST(PatternRegion, RegionsOfAScene) {
    const RegionCase kCases[] = {
        {"blank: up to letters and lines, through blue blocks",
         1,
         1,
         {"############", "#......#..##", "#......#####", "#......#####", "#......#####",
          "###########."}},
        {"blank inside the frame",
         4,
         4,
         {"............", "............", "....##......", "..####......", "............",
          "............"}},
        {"letter: through letters and blanks, stopped by lines",
         3,
         3,
         {"............", "............", "..####......", "..####......", "............",
          "............"}},
        {"line: through everything blue",
         2,
         2,
         {"############", "############", "############", "############", "############",
          "###########."}},
    };
    for (const RegionCase& c : kCases) {
        FreshMachine();
        DrawScene();
        EXPECT_EQ(RegionPicture(c.col, c.row, 12, 6), c.expected) << c.name;
    }
}

TEST(PatternRegion, ShadeSeedTakesOnlyItsAttribute) {
    FreshMachine();
    Draw({"\xB1\xB1 \xDB\xB0",
          "\xB1"
          "A\xB1\xB1\xB1"},
         0x1E);
    PutCell(5, 1, 0x1F, 0xB0);  // a shade of another attribute
    EXPECT_EQ(RegionPicture(1, 1, 6, 2), (std::vector<std::string>{"####..", "#.###."}));
}

TEST(PatternRegion, WholePageAndDepthFirstOrder) {
    FreshMachine();
    draw::FillRegion region;
    draw::CollectFillRegion(40, 13, region);
    ASSERT_EQ(region.count, 2000);
    // Right first, to the edge; left is taken there, so down, and along the next row leftwards,
    // as the recursion would go.
    EXPECT_EQ(region.cells[0], 12 * 80 + 39);
    EXPECT_EQ(region.cells[1], 12 * 80 + 40);
    EXPECT_EQ(region.cells[40], 12 * 80 + 79);
    EXPECT_EQ(region.cells[41], 13 * 80 + 79);
    EXPECT_EQ(region.cells[42], 13 * 80 + 78);
    EXPECT_EQ(region.cells[120], 13 * 80 + 0);
    EXPECT_EQ(region.cells[121], 14 * 80 + 0);
}

// ---------------------------------------------------------------- the fill and its calls

TEST(PatternFill, CallsTheProcedureOncePerCellWithItsInputs) {
    FreshMachine();
    editor::SetColour(0x4E);
    Draw({"   X", "  X ", "XXX "}, 0x17);
    PutCell(2, 1, 0x17, 0xFF);
    std::vector<draw::PatternCall> calls;
    draw::FillRegionWith(2, 1, [&calls](const draw::PatternCall& call) {
        calls.push_back(call);
        return static_cast<uint16_t>(0x80FF);  // a cell that would belong to no region
    });
    ASSERT_EQ(calls.size(), 5u);
    const int kOrder[][2] = {{2, 1}, {3, 1}, {1, 1}, {1, 2}, {2, 2}};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].x, kOrder[i][0]) << i;
        EXPECT_EQ(calls[i].y, kOrder[i][1]) << i;
        EXPECT_EQ(calls[i].first, i == 0) << i;
        EXPECT_EQ(calls[i].colour, 0x4E);
        EXPECT_EQ(calls[i].seedChar, 0xFF);
        EXPECT_EQ(calls[i].seedAttr, 0x17);
        EXPECT_EQ(calls[i].body, draw::pattern.body.data());
        EXPECT_EQ(GetChar(calls[i].x, calls[i].y), 0xFF);
        EXPECT_EQ(GetAttr(calls[i].x, calls[i].y), 0x80);
    }
    EXPECT_EQ(GetChar(4, 1), 'X');
    EXPECT_EQ(GetAttr(5, 1), 0x0F);  // beyond the drawn rows: another background
}

TEST(PatternFill, BlinkingSeedFillsItsRegionOnce) {
    FreshMachine();
    Draw({"    "}, 0x80);
    int calls = 0;
    draw::FillRegionWith(1, 1, [&calls](const draw::PatternCall&) {
        ++calls;
        return static_cast<uint16_t>(0x80FF);
    });
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(GetAttr(5, 1), 0x0F);
}

TEST(PatternFill, SeedWhoseCellBreaksItsOwnRuleFillsNothing) {
    FreshMachine();
    Draw({"AAAA"}, 0x11);  // blue on blue: taken as a space, but 'A' is no blank
    int calls = 0;
    draw::FillRegionWith(1, 1, [&calls](const draw::PatternCall&) { return ++calls, 0; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(GetChar(1, 1), 'A');
}

// ---------------------------------------------------------------- tile patterns

std::string Body(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(TilePattern, CellsRepeatAndTakeTheirColourRule) {
    // 2 x 2 tile, two choices: A B / (random) C
    std::vector<uint8_t> body = {'T', 2,    2,   0,    2, 'x',  0x1A, 'y', 0x1B,
                                 'A', 0x41, 'B', 0x42, 0, 0x43, 'C',  0x44};
    ASSERT_TRUE(draw::IsTileBody(body.data(), body.size()));
    draw::PatternCall call;
    call.body = body.data();
    call.colour = 0x5F;
    call.seedAttr = 0x6E;
    struct Case {
        int rule, x, y, random;
        uint16_t cell;
    };
    const Case kCases[] = {
        {0, 1, 1, 0, 0x4141}, {0, 2, 1, 0, 0x4242}, {0, 3, 3, 0, 0x4141}, {0, 4, 2, 0, 0x4443},
        {0, 1, 2, 0, 0x1A78}, {0, 1, 2, 7, 0x1B79}, {1, 2, 1, 0, 0x5F42}, {2, 80, 25, 0, 0x6E42},
    };
    for (const Case& c : kCases) {
        body[3] = static_cast<uint8_t>(c.rule);
        call.x = c.x;
        call.y = c.y;
        call.random = static_cast<uint8_t>(c.random);
        EXPECT_EQ(draw::TileCell(call), c.cell) << c.rule << " " << c.x << "," << c.y;
    }
}

TEST(TilePattern, BodiesThisProgramCannotRun) {
    const std::vector<std::vector<uint8_t>> kBodies = {
        {},                                    // empty
        {0x55, 0x8B, 0xEC, 0x8B, 0x46, 0x06},  // machine code
        {'T', 0, 1, 0, 0},                     // no width
        {'T', 81, 1, 0, 0},                    // wider than the page
        {'T', 1, 1, 3, 0, 'A', 7},             // unknown colour rule
        {'T', 2, 1, 0, 0, 'A', 7},             // shorter than its tile
    };
    for (const auto& body : kBodies) EXPECT_FALSE(draw::IsTileBody(body.data(), body.size()));
}

TEST(FillPatternFile, ShippedPatternsReadBack) {
    int patterns = 0;
    for (const auto& file : fs::directory_iterator(KLIM_DATA_DIR)) {
        if (file.path().extension() != ".PAT") continue;
        ++patterns;
        draw::Pattern read;
        ASSERT_EQ(draw::ReadPatternFile(file.path().string(), read), draw::PatternRead::kRead)
            << file.path();
        std::string bytes = ReadFile(file.path().string());
        size_t title = static_cast<uint8_t>(bytes[0]);
        EXPECT_GE(title, 1u) << file.path();
        EXPECT_LE(title, 20u) << file.path();  // the picker shows 20 characters
        EXPECT_EQ(read.size, bytes.size() - 1 - title);
        EXPECT_EQ(Body(std::vector<uint8_t>(read.body.begin(), read.body.begin() + read.size)),
                  bytes.substr(1 + title));
    }
    EXPECT_GE(patterns, 4);
}

TEST(FillPatternFile, FirstKilobyteOfTheBodyCounts) {
    std::string dir = testing_support::FreshTempDir();
    std::string body(
        "T\x01\x01\x00\x00"
        "A\x07",
        7);
    WriteFile(dir + "/LONG.PAT", std::string("\x04Long") + body + std::string(2000, 'z'));
    draw::Pattern read;
    ASSERT_EQ(draw::ReadPatternFile(dir + "/LONG.PAT", read), draw::PatternRead::kRead);
    EXPECT_EQ(read.size, draw::kMaxPatternBody);
    EXPECT_EQ(read.body[draw::kMaxPatternBody - 1], 'z');
}

TEST(FillPatternFile, UnreadableFilesLeaveThePatternAlone) {
    std::string dir = testing_support::FreshTempDir();
    WriteFile(dir + "/SHORT.PAT", "\x09Short");  // shorter than its title claims
    WriteFile(dir + "/CODE.PAT",
              "\x04"
              "Code\x55\x8B\xEC");  // a body of machine code
    WriteFile(dir + "/EMPTY.PAT", "");
    draw::Pattern kept;
    kept.loaded = true;
    kept.size = 3;
    kept.body[0] = 'k';
    struct Case {
        const char* name;
        draw::PatternRead result;
    };
    const Case kCases[] = {{"/SHORT.PAT", draw::PatternRead::kUnreadable},
                           {"/CODE.PAT", draw::PatternRead::kUnknownBody},
                           {"/EMPTY.PAT", draw::PatternRead::kUnreadable},
                           {"/MISSING.PAT", draw::PatternRead::kUnreadable},
                           {"", draw::PatternRead::kUnreadable}};
    for (const Case& c : kCases) {
        draw::Pattern p = kept;
        EXPECT_EQ(draw::ReadPatternFile(c.name[0] ? dir + c.name : dir, p), c.result) << c.name;
        EXPECT_EQ(p.size, 3u);
        EXPECT_EQ(p.body[0], 'k');
    }
}

// ---------------------------------------------------------------- key scripts

// A page: blue background, a white frame from (5, 3) to (30, 10) with a title inside, and a
// red block at (60, 15) to (64, 17).
std::string Scene() {
    return testing_support::PageImage([](int col, int row) {
        uint8_t ch = ' ', attr = 0x17;
        bool frameRow = row == 3 || row == 10, frameCol = col == 5 || col == 30;
        bool inFrame = col >= 5 && col <= 30 && row >= 3 && row <= 10;
        if (inFrame && frameRow) ch = 0xC4;
        if (inFrame && frameCol) ch = 0xB3;
        if (row == 3 && col == 5) ch = 0xDA;
        if (row == 3 && col == 30) ch = 0xBF;
        if (row == 10 && col == 5) ch = 0xC0;
        if (row == 10 && col == 30) ch = 0xD9;
        if (inFrame) attr = 0x1F;
        if (row == 6 && col >= 12 && col <= 16) ch = static_cast<uint8_t>("TITLE"[col - 12]);
        if (col >= 60 && col <= 64 && row >= 15 && row <= 17) attr = 0x4F;
        return std::pair<uint8_t, uint8_t>(ch, attr);
    });
}

ScriptRun RunOnScene(const std::string& keys) {
    return RunScript(keys, {"PAGE.BIN"}, [](const std::string& dir) {
        CopyShippedData(dir);
        WriteFile(dir + "/PAGE.BIN", Scene());
    });
}

TEST(PatternScripts, BricksAroundTheFrame) {
    ScriptRun run = RunOnScene("Shift+Alt-L \"BRICKS.PAT\" Enter " + GotoKeys(40, 5) + "Alt-L");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("pattern_bricks", run.text);
    // Outside the frame: the brick tile from column 1, row 1.
    EXPECT_EQ(run.Char(1, 1), 0xDF);
    EXPECT_EQ(run.Attr(1, 1), 0x47);
    EXPECT_EQ(run.Char(8, 2), 0xB3);
    EXPECT_EQ(run.Char(4, 4), 0xB3);
    EXPECT_EQ(run.Char(41, 2), 0x20);
    // The frame, the text inside it and the red block are left alone.
    EXPECT_EQ(run.Char(5, 3), 0xDA);
    EXPECT_EQ(run.Attr(10, 5), 0x1F);
    EXPECT_EQ(run.Row(6, 12, 5), "TITLE");
    EXPECT_EQ(run.Attr(62, 16), 0x4F);
    EXPECT_EQ(run.Attr(80, 25), 0x47);
}

TEST(PatternScripts, ChecksInsideTheFrameOverTheText) {
    // On a letter: the frame's lines stop the fill, the text is filled over.
    ScriptRun run = RunOnScene("Alt-A Right Right Enter Shift+Alt-L \"CHECKS.PAT\" Enter " +
                               GotoKeys(13, 6) + "Alt-L");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("pattern_checks_in_frame", run.text);
    EXPECT_EQ(run.Char(7, 4), 0xDB);  // tile cell (2, 1): the even rows are "  ██"
    EXPECT_EQ(run.Char(13, 6), 0x20);
    EXPECT_EQ(run.Row(6, 12, 5), "\xDB  \xDB\xDB");
    EXPECT_EQ(run.Attr(13, 6), run.StateValue("colour"));
    EXPECT_EQ(run.Char(5, 6), 0xB3);
    EXPECT_EQ(run.Char(31, 6), 0x20);
    EXPECT_EQ(run.Attr(31, 6), 0x17);
}

TEST(PatternScripts, NothingLoadedDoesNothing) {
    ScriptRun run = RunOnScene("Alt-L");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(std::string(run.screen.begin(), run.screen.end()), Scene());
}

TEST(PatternScripts, FailedLoadsKeepTheLoadedPattern) {
    // Cancel, a file too short for its title, a body this program cannot run, and a picker
    // without memory: each leaves the checks in place.
    const char* kFailures[] = {
        "Shift+Alt-L Esc",
        "Shift+Alt-L \"SHORT.PAT\" Enter",
        "Shift+Alt-L \"CODE.PAT\" Enter",
        "heap:100 Shift+Alt-L",
    };
    for (const char* failure : kFailures) {
        std::string keys = std::string("Shift+Alt-L \"CHECKS.PAT\" Enter ") + failure + " Alt-L";
        ScriptRun run = RunScript(keys, {}, [](const std::string& dir) {
            CopyShippedData(dir);
            WriteFile(dir + "/SHORT.PAT", "\x30Short");
            WriteFile(dir + "/CODE.PAT", std::string("\x04"
                                                     "Code\x55\x8B\xEC\x8B\x46\x06",
                                                     11));
        });
        ASSERT_EQ(run.exitCode, 0) << failure << run.errors;
        EXPECT_EQ(run.Row(1, 1, 4), "\xDB\xDB  ") << failure;
        EXPECT_EQ(run.Row(25, 1, 4), "\xDB\xDB  ") << failure;
        EXPECT_EQ(run.Row(24, 77, 4), "  \xDB\xDB") << failure;
    }
}

TEST(PatternScripts, PickerListsPatternsByTitle) {
    ScriptRun run = RunScript("Shift+Alt-L", {}, CopyShippedData);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::string text = run.text;
    for (const char* title : {"Bricks", "Checks", "Diamonds", "Starry Sky"})
        EXPECT_NE(text.find(title), std::string::npos) << title;
}

TEST(PatternScripts, FailedLoadsSaySo) {
    struct Case {
        const char* keys;
        const char* message;
    };
    const Case kCases[] = {
        {"Shift+Alt-L \"SHORT.PAT\" Enter", " ERROR : FILE NOT FOUND OR DISK READ ERROR "},
        {"Shift+Alt-L \"GONE.PAT\" Enter", " ERROR : FILE NOT FOUND OR DISK READ ERROR "},
        {"Shift+Alt-L \"CODE.PAT\" Enter", " Not a fill pattern this program can run "},
    };
    for (const Case& c : kCases) {
        ScriptRun run = RunScript(c.keys, {}, [](const std::string& dir) {
            WriteFile(dir + "/SHORT.PAT", "\x30Short");
            WriteFile(dir + "/CODE.PAT", std::string("\x04"
                                                     "Code\x55\x8B\xEC",
                                                     8));
        });
        ASSERT_EQ(run.exitCode, 0) << c.keys << run.errors;
        std::string message = c.message;
        EXPECT_EQ(
            run.Row(25, 81 - static_cast<int>(message.size()), static_cast<int>(message.size())),
            message)
            << c.keys;
    }
}

}  // namespace
