// Pattern fill: the region rule, the depth-first region and its order, the pattern procedure's
// inputs, machine-code bodies in the emulator (what they are given, bodies that never return or
// fault), the pattern files, and Alt-L / Shift-Alt-L end to end through key scripts with the
// shipped patterns and with a "pattern.asm" of the block copy assembled by NASM.
#include "draw/patterns.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
        EXPECT_EQ(calls[i].base, x86::kCodeOffset);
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

TEST(PatternFill, FailingProcedureLeavesThePageAsItWas) {
    FreshMachine();
    Draw({"    "}, 0x17);
    int calls = 0;
    bool filled = draw::FillRegionWith(1, 1, [&calls](const draw::PatternCall&) {
        return ++calls < 3 ? std::optional<uint16_t>(0x4E2A) : std::nullopt;
    });
    EXPECT_FALSE(filled);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(GetChar(1, 1), ' ');
    EXPECT_EQ(GetAttr(2, 1), 0x17);
}

// ---------------------------------------------------------------- machine-code bodies

using Bytes = std::vector<uint8_t>;

x86::CallResult CallBody(const Bytes& body, const draw::PatternCall& call) {
    x86::SessionPtr session = x86::OpenSession(body.data(), body.size());
    return draw::CallPatternBody(*session, call);
}

draw::PatternCall SampleCall() {
    draw::PatternCall call;
    call.x = 37;
    call.y = 19;
    call.colour = 0x4E;
    call.random = 0xA5;
    call.seedChar = 0xB1;
    call.seedAttr = 0x17;
    call.base = x86::kCodeOffset;
    call.first = true;
    return call;
}

TEST(PatternBody, IsGivenTheInputsInRegistersAndPushedWords) {
    struct Case {
        const char* what;
        Bytes body;
        uint16_t ax;
    };
    const Case kCases[] = {
        {"AX = x", {0xCB}, 37},                                          // retf
        {"BX = y", {0x89, 0xD8, 0xCB}, 19},                              // mov ax,bx
        {"CX = random, colour", {0x89, 0xC8, 0xCB}, 0xA54E},             // mov ax,cx
        {"DX = seed attribute, character", {0x89, 0xD0, 0xCB}, 0x17B1},  // mov ax,dx
        {"SI = body base", {0x89, 0xF0, 0xCB}, x86::kCodeOffset},        // mov ax,si
        // mov bp,sp; mov ax,[bp+N]; retf: the words above the far return address
        {"pushed x", {0x89, 0xE5, 0x8B, 0x46, 0x04, 0xCB}, 37},
        {"pushed y", {0x89, 0xE5, 0x8B, 0x46, 0x06, 0xCB}, 19},
        {"pushed colour word", {0x89, 0xE5, 0x8B, 0x46, 0x08, 0xCB}, 0xA54E},
        {"pushed seed word", {0x89, 0xE5, 0x8B, 0x46, 0x0A, 0xCB}, 0x17B1},
        {"pushed body base", {0x89, 0xE5, 0x8B, 0x46, 0x0C, 0xCB}, x86::kCodeOffset},
        {"pushed first", {0x89, 0xE5, 0x8B, 0x46, 0x0E, 0xCB}, 1},
        // mov dx,-1; mov ax,-8; mov cx,-2; idiv cx; retf: signed division still divides
        {"a signed division",
         {0xBA, 0xFF, 0xFF, 0xB8, 0xF8, 0xFF, 0xB9, 0xFE, 0xFF, 0xF7, 0xF9, 0xCB},
         4},
        // mov ax,[si+4]; retf; then its data: DS:SI is the body
        {"DS:SI reaches the body's data", {0x8B, 0x44, 0x04, 0xCB, '*', 0x1E}, 0x1E2A},
    };
    for (const Case& c : kCases) {
        x86::CallResult result = CallBody(c.body, SampleCall());
        EXPECT_EQ(result.end, x86::CallEnd::kReturned) << c.what;
        EXPECT_EQ(result.ax, c.ax) << c.what;
    }
}

TEST(PatternBody, BodiesThatDoNotReturnAreStopped) {
    struct Case {
        const char* what;
        Bytes body;
        x86::CallEnd end;
    };
    const Case kCases[] = {
        {"loops forever", {0xEB, 0xFE}, x86::CallEnd::kTooLong},                    // jmp $
        {"divides by zero", {0x31, 0xC9, 0xF6, 0xF1, 0xCB}, x86::CallEnd::kFault},  // div cl
        {"asks DOS", {0xB4, 0x4C, 0xCD, 0x21, 0xCB}, x86::CallEnd::kFault},         // int 21h
        {"has an unknown opcode", {0x0F, 0xFF, 0xCB}, x86::CallEnd::kFault},
        // Divisions the emulator would otherwise do on the host, and trap there.
        {"divides the smallest word dividend by -1",  // mov dx,8000h; xor ax,ax; mov cx,-1; idiv cx
         {0xBA, 0x00, 0x80, 0x31, 0xC0, 0xB9, 0xFF, 0xFF, 0xF7, 0xF9, 0xCB},
         x86::CallEnd::kFault},
        {"divides the smallest double word by -1",  // the same with 32-bit registers
         {0x66, 0xBA, 0, 0, 0, 0x80, 0x66, 0x31, 0xC0, 0x66, 0xB9, 0xFF, 0xFF, 0xFF, 0xFF, 0x66,
          0xF7, 0xF9, 0xCB},
         x86::CallEnd::kFault},
        {"adjusts by zero", {0xD4, 0x00, 0xCB}, x86::CallEnd::kFault},  // aam 0
        {"enters protected mode",  // mov eax,cr0; or al,1; mov cr0,eax
         {0x0F, 0x20, 0xC0, 0x0C, 0x01, 0x0F, 0x22, 0xC0, 0xCB},
         x86::CallEnd::kFault},
        {"halts", {0xF4, 0xCB}, x86::CallEnd::kFault},
        {"reads the keyboard port", {0xE4, 0x60, 0xCB}, x86::CallEnd::kPort},  // in al,60h
        {"writes the speaker port", {0xE6, 0x61, 0xCB}, x86::CallEnd::kPort},  // out 61h,al
    };
    for (const Case& c : kCases) EXPECT_EQ(CallBody(c.body, SampleCall()).end, c.end) << c.what;
}

// Work is counted in real steps: each repetition of a string instruction is one, and no run of
// prefixes makes an instruction longer than 15 bytes.
TEST(PatternBody, WorkIsBoundedInRealSteps) {
    struct Case {
        const char* what;
        Bytes body;
        x86::CallEnd end;
    };
    Bytes prefixRun(51, 0xF3);  // rep rep ... retf
    prefixRun.push_back(0xCB);
    Bytes fourteen(14, 0x2E);  // cs: cs: ... mov ax,bx; retf
    fourteen.insert(fourteen.end(), {0x89, 0xD8, 0xCB});
    Bytes fifteen(15, 0x2E);
    fifteen.insert(fifteen.end(), {0x89, 0xD8, 0xCB});
    const Case kCases[] = {
        {"51 repeat prefixes", prefixRun, x86::CallEnd::kFault},
        {"15 prefixes", fifteen, x86::CallEnd::kFault},
        {"14 prefixes", fourteen, x86::CallEnd::kReturned},
        // mov cx,FFFFh; rep lodsb; jmp back: every lodsb counts
        {"repeated loads of 64 KiB",
         {0xB9, 0xFF, 0xFF, 0xF3, 0xAC, 0xEB, 0xF9},
         x86::CallEnd::kTooLong},
        // mov ecx,-1; a32 rep stosb: four thousand million stores, refused before the first
        {"a 32-bit count",
         {0x66, 0xB9, 0xFF, 0xFF, 0xFF, 0xFF, 0x67, 0xF3, 0xAA, 0xCB},
         x86::CallEnd::kTooLong},
        // mov cx,1000h; rep lodsb; retf: a short repeat still returns
        {"a short repeat", {0xB9, 0x00, 0x10, 0xF3, 0xAC, 0xCB}, x86::CallEnd::kReturned},
        // mov cx,FFFFh; repne scasb; retf: a scan is charged its whole count, which fits
        {"a scan of 64 KiB", {0xB9, 0xFF, 0xFF, 0xF2, 0xAE, 0xCB}, x86::CallEnd::kReturned},
    };
    for (const Case& c : kCases) EXPECT_EQ(CallBody(c.body, SampleCall()).end, c.end) << c.what;
}

TEST(PatternBody, MemoryLastsFromCellToCell) {
    // inc byte [si+9]; mov al,[si+9]; mov ah,7; retf; the counter
    const Bytes body = {0xFE, 0x44, 0x09, 0x8A, 0x44, 0x09, 0xB4, 0x07, 0xCB, 0x00};
    x86::SessionPtr session = x86::OpenSession(body.data(), body.size());
    for (uint16_t n = 1; n <= 3; ++n)
        EXPECT_EQ(draw::CallPatternBody(*session, SampleCall()).ax, 0x0700 + n);
}

// The tiles of data/sources/patterns.ini, as the shipped routine must give them.
struct ShippedTile {
    const char* file;
    int x, y;
    uint16_t cell;  // with the sample call's colour 0x4E and seed attribute 0x17
};
const ShippedTile kShippedTiles[] =
    {
        {"BRICKS.PAT", 1, 1, 0x47DF},   {"BRICKS.PAT", 8, 2, 0x47B3},
        {"BRICKS.PAT", 12, 4, 0x47B3},  {"CHECKS.PAT", 1, 1, 0x4EDB},
        {"CHECKS.PAT", 3, 1, 0x4E20},   {"CHECKS.PAT", 80, 25, 0x4E20},
        {"GRID.PAT", 5, 1, 0x17C5},     {"GRID.PAT", 2, 2, 0x1720},
        {"DIAMONDS.PAT", 2, 1, 0x05DB}, {"DIAMONDS.PAT", 1, 1, 0x0DDC},
        {"STARS.PAT", 9, 9, 0x1020},  // random 0xA5: choice 5 of 16, a blank sky
        {"NOISE.PAT", 9, 9, 0x4EB1},  // choice 4 of 7
};

TEST(PatternBody, ShippedRoutineRepeatsItsTile) {
    for (const ShippedTile& t : kShippedTiles) {
        draw::Pattern read;
        ASSERT_TRUE(draw::ReadPatternFile(std::string(KLIM_DATA_DIR "/") + t.file, read));
        x86::SessionPtr session = x86::OpenSession(read.body.data(), read.size);
        draw::PatternCall call = SampleCall();
        call.x = t.x;
        call.y = t.y;
        x86::CallResult result = draw::CallPatternBody(*session, call);
        EXPECT_EQ(result.end, x86::CallEnd::kReturned) << t.file;
        EXPECT_EQ(result.ax, t.cell)
            << t.file << " " << t.x << "," << t.y << std::hex << " " << result.ax;
    }
}

TEST(PatternBody, ShippedPatternsReturnForEveryCell) {
    for (const auto& file : fs::directory_iterator(KLIM_DATA_DIR)) {
        if (file.path().extension() != ".PAT") continue;
        draw::Pattern read;
        ASSERT_TRUE(draw::ReadPatternFile(file.path().string(), read)) << file.path();
        x86::SessionPtr session = x86::OpenSession(read.body.data(), read.size);
        draw::PatternCall call = SampleCall();
        int returned = 0;
        for (call.y = 1; call.y <= editor::kRows; ++call.y)
            for (call.x = 1; call.x <= editor::kColumns; ++call.x) {
                call.random = static_cast<uint8_t>(call.x * 7 + call.y * 13);
                returned += draw::CallPatternBody(*session, call).end == x86::CallEnd::kReturned;
            }
        EXPECT_EQ(returned, editor::kColumns * editor::kRows) << file.path();
    }
}

// ---------------------------------------------------------------- pattern files

std::string Body(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(FillPatternFile, ShippedPatternsReadBack) {
    int patterns = 0;
    for (const auto& file : fs::directory_iterator(KLIM_DATA_DIR)) {
        if (file.path().extension() != ".PAT") continue;
        ++patterns;
        draw::Pattern read;
        ASSERT_TRUE(draw::ReadPatternFile(file.path().string(), read)) << file.path();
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
    WriteFile(dir + "/LONG.PAT", std::string("\x04Long\xCB") + std::string(2000, 'z'));
    draw::Pattern read;
    ASSERT_TRUE(draw::ReadPatternFile(dir + "/LONG.PAT", read));
    EXPECT_EQ(read.size, draw::kMaxPatternBody);
    EXPECT_EQ(read.body[0], 0xCB);
    EXPECT_EQ(read.body[draw::kMaxPatternBody - 1], 'z');
}

TEST(FillPatternFile, UnreadableFilesLeaveThePatternAlone) {
    std::string dir = testing_support::FreshTempDir();
    WriteFile(dir + "/SHORT.PAT", "\x09Short");  // shorter than its title claims
    WriteFile(dir + "/EMPTY.PAT", "");
    draw::Pattern kept;
    kept.loaded = true;
    kept.size = 3;
    kept.body[0] = 'k';
    for (const char* name : {"/SHORT.PAT", "/EMPTY.PAT", "/MISSING.PAT", ""}) {
        draw::Pattern p = kept;
        EXPECT_FALSE(draw::ReadPatternFile(name[0] ? dir + name : dir, p)) << name;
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
    // Cancel, a file too short for its title, a file that is not there, and a picker without
    // memory: each leaves the checks in place.
    const char* kFailures[] = {
        "Shift+Alt-L Esc",
        "Shift+Alt-L \"SHORT.PAT\" Enter",
        "Shift+Alt-L \"GONE.PAT\" Enter",
        "heap:100 Shift+Alt-L",
    };
    for (const char* failure : kFailures) {
        std::string keys = std::string("Shift+Alt-L \"CHECKS.PAT\" Enter ") + failure + " Alt-L";
        ScriptRun run = RunScript(keys, {}, [](const std::string& dir) {
            CopyShippedData(dir);
            WriteFile(dir + "/SHORT.PAT", "\x30Short");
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

// The message a key script leaves on row 25, right-aligned as the status messages are.
std::string MessageOnRow25(const ScriptRun& run, const std::string& message) {
    int width = static_cast<int>(message.size());
    return run.Row(25, 81 - width, width);
}

TEST(PatternScripts, FailedLoadsSaySo) {
    for (const char* keys : {"Shift+Alt-L \"SHORT.PAT\" Enter", "Shift+Alt-L \"GONE.PAT\" Enter"}) {
        ScriptRun run = RunScript(
            keys, {}, [](const std::string& dir) { WriteFile(dir + "/SHORT.PAT", "\x30Short"); });
        ASSERT_EQ(run.exitCode, 0) << keys << run.errors;
        std::string message = " ERROR : FILE NOT FOUND OR DISK READ ERROR ";
        EXPECT_EQ(MessageOnRow25(run, message), message) << keys;
    }
}

TEST(PatternScripts, BodiesThatDoNotReturnEndTheFillAndSaySo) {
    struct Case {
        std::string body;
        const char* message;
    };
    const Case kCases[] = {
        {std::string("\xEB\xFE", 2), " ERROR : FILL PATTERN NEVER RETURNED "},
        {std::string("\x31\xC9\xF6\xF1\xCB", 5), " ERROR : FILL PATTERN CRASHED "},
        {std::string("\xE4\x60\xCB", 3), " ERROR : FILL PATTERN TOUCHED THE HARDWARE "},
    };
    for (const Case& c : kCases) {
        std::string keys = "Shift+Alt-L \"BAD.PAT\" Enter " + GotoKeys(40, 5) + "Alt-L";
        ScriptRun run = RunScript(keys, {"PAGE.BIN"}, [&c](const std::string& dir) {
            WriteFile(dir + "/PAGE.BIN", Scene());
            WriteFile(dir + "/BAD.PAT",
                      "\x03"
                      "Bad" +
                          c.body);
        });
        ASSERT_EQ(run.exitCode, 0) << c.message << run.errors;
        EXPECT_EQ(MessageOnRow25(run, c.message), c.message);
        std::string scene = Scene();
        EXPECT_EQ(std::string(run.screen.begin(), run.screen.begin() + 23 * 160),
                  scene.substr(0, 23 * 160))
            << c.message;
    }
}

// A fill that runs long stops at Esc or Ctrl-Break, with the page as it was and no message.
TEST(PatternScripts, LongFillStopsAtEscOrBreak) {
    // mov cx,C000h; rep lodsb; mov ax,1741h; retf: nearly half the step budget for every cell
    const std::string kSlowBody("\xB9\x00\xC0\xF3\xAC\xB8\x41\x17\xCB", 9);
    for (const char* stop : {"Esc", "Ctrl-Break"}) {
        std::string keys = "Shift+Alt-L \"SLOW.PAT\" Enter " + GotoKeys(40, 5) + "Alt-L " + stop;
        ScriptRun run = RunScript(keys, {"PAGE.BIN"}, [&kSlowBody](const std::string& dir) {
            WriteFile(dir + "/PAGE.BIN", Scene());
            WriteFile(dir + "/SLOW.PAT", "\x04Slow" + kSlowBody);
        });
        ASSERT_EQ(run.exitCode, 0) << stop << run.errors;
        EXPECT_EQ(std::string(run.screen.begin(), run.screen.end()), Scene()) << stop;
    }
}

// ---------------------------------------------------------------- pattern.asm

// A block saved with Alt-C as "pattern.asm", assembled by NASM with the shipped frame
// data/sources/pattern.inc, is a fill pattern file this program loads and fills with.
struct SavedBlockCase {
    const char* key;  // "C": characters and colours, "M": characters in the current colour
    bool ownColours;
};

TEST(PatternScripts, SavedBlockAssemblesIntoAFillPattern) {
    if (std::system("command -v nasm >/dev/null 2>&1") != 0) GTEST_SKIP() << "nasm is missing";
    // A 3 x 2 block at the top left: ABC over DEF, every cell its own colour.
    const char kBlock[] = "ABCDEF";
    const uint8_t kColours[] = {0x1E, 0x2F, 0x3A, 0x4C, 0x5B, 0x6D};
    auto blockPage = testing_support::PageImage([&](int col, int row) {
        if (col <= 3 && row <= 2) {
            int i = (row - 1) * 3 + col - 1;
            return std::pair<uint8_t, uint8_t>(kBlock[i], kColours[i]);
        }
        return std::pair<uint8_t, uint8_t>(' ', 0x07);
    });
    for (const SavedBlockCase& c : {SavedBlockCase{"C", true}, SavedBlockCase{"M", false}}) {
        ScriptRun saved =
            RunScript(std::string("Alt-C Right Right Down Enter \"") + c.key + "\"", {"PAGE.BIN"},
                      [&](const std::string& dir) { WriteFile(dir + "/PAGE.BIN", blockPage); });
        ASSERT_EQ(saved.exitCode, 0) << saved.errors;
        std::string command = "cd '" + saved.dir +
                              "' && nasm -f bin -p '" KLIM_SOURCE_DIR
                              "/data/sources/pattern.inc' -o TILE.PAT pattern.asm 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.key;
        std::string tile = ReadFile(saved.dir + "/TILE.PAT");
        EXPECT_EQ(tile.substr(0, 13), "\x0CTest Pattern");

        ScriptRun run = RunScript(
            "Alt-A Right Enter Shift+Alt-L \"TILE.PAT\" Enter " + GotoKeys(40, 13) + "Alt-L", {},
            [&](const std::string& dir) { WriteFile(dir + "/TILE.PAT", tile); });
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ExpectGolden(std::string("pattern_saved_block_") + c.key, run.text);
        uint8_t colour = static_cast<uint8_t>(run.StateValue("colour"));
        for (int y = 1; y <= editor::kRows; ++y)
            for (int x = 1; x <= editor::kColumns; ++x) {
                int i = ((y - 1) % 2) * 3 + (x - 1) % 3;
                ASSERT_EQ(run.Char(x, y), kBlock[i]) << c.key << " " << x << "," << y;
                ASSERT_EQ(run.Attr(x, y), c.ownColours ? kColours[i] : colour)
                    << c.key << " " << x << "," << y;
            }
    }
}

}  // namespace
