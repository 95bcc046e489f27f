/*
 * Plays short byte strings through ImportTextFile and compares chosen screen cells and the final
 * cursor with tables of expected values. The Import helper is the common path: it resets the
 * machine, writes the bytes to a temporary file, clears the screen and then plays the file, and
 * the tests read the outcome from the global page and console. Small builders put together escape
 * sequences, SAUCE records and comment blocks for the tables. Parameter extraction, trailer
 * detection and base names are also tested directly, without a screen. The missing-file test
 * changes the global conversion state as well, and puts it back itself.
 */
#include "blocks/import.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/screen.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "tests/harness.h"
#include "ui/screen.h"

namespace blocks {
namespace {

using editor::GetAttr;
using editor::GetChar;
using testing_support::FreshMachine;
using testing_support::FreshTempDir;
using testing_support::WriteFile;

// Adds the ESC [ introducer, so Esc("1;31m") is a complete colour sequence, and Esc("[") is one
// whose final byte is a second bracket.
std::string Esc(const std::string& sequence) { return "\x1b[" + sequence; }

std::string Repeat(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

// A SAUCE record with this many comment lines.
std::string SauceRecord(int comments, const char* id = "SAUCE00") {
    // The replacements below are exactly as long as what they replace, so the record keeps its
    // fixed size, on which finding it from the end of the file depends.
    std::string record(kSauceRecordBytes, ' ');
    // The seven characters are the five of SAUCE and a two-digit version, so passing SAUCE99
    // changes nothing but the version.
    record.replace(0, 7, id);
    record.replace(7, 14, "\x1b[31mTitle\x1b[2J");  // would show (or clear) if it were played
    // The comment count is a single binary byte at offset 104, not a digit; for 0 it is a NUL.
    record[104] = static_cast<char>(comments);
    return record;
}

std::string CommentBlock(int lines) {
    return "COMNT" + std::string(lines * kSauceCommentLineBytes, 'c');
}

// Imports bytes on a fresh screen as get screen does: cleared in 0x0F, cursor at the top left.
void Import(const std::string& bytes) {
    FreshMachine();
    std::string path = FreshTempDir() + "/case.ans";
    WriteFile(path, bytes);
    // Clear paints in textAttr, so the colour must be set first. It is also the colour in which
    // the played text starts, hence the many 0x0F values expected below.
    ui::console::textAttr = 0x0F;
    ui::console::Clear();
    ImportTextFile(path);
}

struct Cell {
    int col, row;
    uint8_t ch, attr;
};

// Only the listed cells are compared, so a case must name the blank cells it cares about. An empty
// list checks the cursor alone.
struct ImportCase {
    const char* what;
    std::string bytes;
    std::vector<Cell> cells;
    int col, row;  // the cursor afterwards
};

const uint8_t kBlank = ' ';

// The numbers show which line ended up in which row. With 30 lines, row 24 keeps L24, while row 25
// is overwritten until it holds L30.
std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "L" + std::to_string(i) + "\r\n";
    return text;
}

// Filler CRs in the block boundary cases leave the cursor in column 1 while pushing the sequence
// across the edge: after kReadBlockBytes - 1 of them, ESC is the last byte of its block and [ the
// first of the next. For SAUCE99, ESC[2J ends 21 bytes into the record and homes the cursor. The
// other 107 bytes fill cells from there, so the count at offset 104 lands on cell 84, column 4 of
// row 2, and the cursor stops at column 28.
const ImportCase kImportCases[] = {
    {"lines past 25 overwrite row 25",
     NumberedLines(30),
     {{1, 24, 'L', 0x0F}, {2, 24, '2', 0x0F}, {3, 24, '4', 0x0F}, {3, 25, '0', 0x0F}},
     1,
     25},
    {"a long line wraps",
     std::string(85, 'x'),
     {{80, 1, 'x', 0x0F}, {5, 2, 'x', 0x0F}, {6, 2, kBlank, 0x0F}},
     6,
     2},
    {"the last cell is overwritten",
     Esc("25;80H") + "ABC",
     {{80, 25, 'C', 0x0F}, {79, 25, kBlank, 0x0F}},
     80,
     25},
    {"CR on the last cell goes to column 1",
     Esc("25;80H") + "A\rq",
     {{1, 25, 'q', 0x0F}, {80, 25, 'A', 0x0F}},
     2,
     25},
    {"LF on row 25 stays", Esc("25;5H") + "\nz", {{5, 25, 'z', 0x0F}}, 6, 25},
    {"ESC[2J clears in the import colour",
     "ab" + Esc("41m") + Esc("2J") + "c",
     {{1, 1, 'c', 0x4F}, {2, 1, kBlank, 0x4F}, {80, 25, kBlank, 0x4F}},
     2,
     1},
    {"ESC[J and ESC[1J do nothing",
     "ab" + Esc("J") + Esc("1J"),
     {{1, 1, 'a', 0x0F}, {2, 1, 'b', 0x0F}},
     3,
     1},
    {"ESC[5;10H", Esc("5;10H") + "X", {{10, 5, 'X', 0x0F}}, 11, 5},
    {"ESC[5H", Esc("3;3H") + Esc("5H") + "Y", {{1, 5, 'Y', 0x0F}}, 2, 5},
    {"ESC[H", Esc("9;9H") + Esc("H") + "h", {{1, 1, 'h', 0x0F}}, 2, 1},
    {"ESC[F", Esc("9;9H") + Esc("F") + "f", {{1, 1, 'f', 0x0F}}, 2, 1},
    {"positions off the screen leave the cursor",
     Esc("3;4H") + Esc("0;5H") + Esc("26;1H") + Esc("1;81H") + Esc("1;0H") + "x",
     {{4, 3, 'x', 0x0F}},
     5,
     3},
    {"ESC[A moves up one row", Esc("3;7H") + Esc("A") + "u", {{7, 2, 'u', 0x0F}}, 8, 2},
    {"ESC[0A does not move", Esc("3;7H") + Esc("0A") + "u", {{7, 3, 'u', 0x0F}}, 8, 3},
    {"ESC[9A stops at row 1", Esc("3;7H") + Esc("9A"), {}, 7, 1},
    {"ESC[30B stops at row 25", Esc("10;7H") + Esc("30B"), {}, 7, 25},
    {"ESC[B moves down one row", Esc("10;7H") + Esc("B"), {}, 7, 11},
    {"ESC[C and ESC[90C",
     Esc("1;5H") + Esc("C") + "r" + Esc("90C") + "R",
     {{6, 1, 'r', 0x0F}, {80, 1, 'R', 0x0F}},
     1,
     2},
    {"ESC[D and ESC[90D",
     Esc("1;5H") + Esc("D") + "l" + Esc("90D") + "L",
     {{4, 1, 'l', 0x0F}, {1, 1, 'L', 0x0F}},
     2,
     1},
    {"bold red", Esc("1;31m") + "R", {{1, 1, 'R', 0x0C}}, 2, 1},
    {"red then bold", Esc("31;1m") + "R", {{1, 1, 'R', 0x0C}}, 2, 1},
    {"ESC[0m gives 0x07", Esc("1;31m") + Esc("0m") + "W", {{1, 1, 'W', 0x07}}, 2, 1},
    {"ESC[m changes nothing", Esc("1;31m") + Esc("m") + "R", {{1, 1, 'R', 0x0C}}, 2, 1},
    {"bold black is dark grey", Esc("1;30m") + "g", {{1, 1, 'g', 0x08}}, 2, 1},
    {"backgrounds keep the foreground",
     Esc("32;44m") + "a" + Esc("47m") + "b",
     {{1, 1, 'a', 0x12}, {2, 1, 'b', 0x72}},
     3,
     1},
    {"4, 7 and 9 set whole colours",
     Esc("4m") + "u" + Esc("7m") + "r" + Esc("9m") + "n",
     {{1, 1, 'u', 0x01}, {2, 1, 'r', 0x70}, {3, 1, 'n', 0x00}},
     4,
     1},
    {"blinking black on black",
     Esc("5m") + Esc("30;40m") + "AB",
     {{1, 1, 'A', 0x80}, {2, 1, 'B', 0x80}},
     3,
     1},
    {"blink comes back after a foreground",
     Esc("5;31m") + "a" + Esc("0m") + "b",
     {{1, 1, 'a', 0x84}, {2, 1, 'b', 0x07}},
     3,
     1},
    {"a background keeps blink",
     Esc("5m") + "a" + Esc("41m") + "b",
     {{1, 1, 'a', 0x8F}, {2, 1, 'b', 0xCF}},
     3,
     1},
    {"unknown renditions do nothing", Esc("2;3;8;38;48;99m") + "a", {{1, 1, 'a', 0x0F}}, 2, 1},
    {"ESC[s and ESC[u",
     "ab" + Esc("s") + Esc("10;10H") + "x" + Esc("u") + "y",
     {{3, 1, 'y', 0x0F}, {10, 10, 'x', 0x0F}},
     4,
     1},
    {"ESC[u without ESC[s", Esc("5;5H") + Esc("u") + "z", {{1, 1, 'z', 0x0F}}, 2, 1},
    {"ESC[6n goes to the saved cell",
     Esc("4;4H") + Esc("s") + "abc" + Esc("6n") + "x",
     {{4, 4, 'x', 0x0F}, {5, 4, 'b', 0x0F}},
     5,
     4},
    {"ESC[5n does nothing", "abc" + Esc("5n") + "x", {{4, 1, 'x', 0x0F}}, 5, 1},
    {"ESC[K clears to the end of the row",
     "abcdef" + Esc("1;3H") + Esc("41m") + Esc("K"),
     {{1, 1, 'a', 0x0F},
      {2, 1, 'b', 0x0F},
      {3, 1, kBlank, 0x4F},
      {80, 1, kBlank, 0x4F},
      {1, 2, kBlank, 0x0F}},
     3,
     1},
    {"300 counts as 44", Esc("1;300H") + "X", {{44, 1, 'X', 0x0F}}, 45, 1},
    {"unknown final bytes do nothing",
     "a" + Esc("2;2Z") + Esc("?25h") + Esc("[") + "b",
     {{1, 1, 'a', 0x0F}, {2, 1, 'b', 0x0F}},
     3,
     1},
    {"ESC without [ shows both bytes", "\x1bX", {{1, 1, 0x1B, 0x0F}, {2, 1, 'X', 0x0F}}, 3, 1},
    {"ESC at the end of the file shows", "a\x1b", {{1, 1, 'a', 0x0F}, {2, 1, 0x1B, 0x0F}}, 3, 1},
    {"an unfinished sequence does nothing", "a" + Esc("1;31"), {{2, 1, kBlank, 0x0F}}, 2, 1},
    {"SUB is ignored",
     "a\x1a"
     "b",
     {{2, 1, 'b', 0x0F}},
     3,
     1},
    {"BS moves left, TAB and NUL show",
     std::string("ab\bc\t\0", 6),
     {{1, 1, 'a', 0x0F}, {2, 1, 'c', 0x0F}, {3, 1, 0x09, 0x0F}, {4, 1, 0x00, 0x0F}},
     5,
     1},
    {"BEL shows nothing", "a\ab", {{2, 1, 'b', 0x0F}}, 3, 1},
    {"the 255-character parameter text drops the rest",
     Esc("3;3H") + Esc(std::string(254, ';') + "5;10H"),
     {},
     1,
     1},
    {"parameters past the hundredth are ignored",
     Esc(Repeat("1;", 100) + "31m") + "a",
     {{1, 1, 'a', 0x0F}},
     2,
     1},
    {"a sequence across the block boundary",
     std::string(kReadBlockBytes - 2, '\r') + Esc("1;31m") + "R",
     {{1, 1, 'R', 0x0C}},
     2,
     1},
    {"ESC and [ split by the block boundary",
     std::string(kReadBlockBytes - 1, '\r') + Esc("44m") + "B",
     {{1, 1, 'B', 0x1F}},
     2,
     1},
    {"a SAUCE record is not played",
     "hi\x1a" + SauceRecord(0),
     {{3, 1, kBlank, 0x0F}, {1, 1, 'h', 0x0F}},
     3,
     1},
    {"nor its comment block",
     "hi\x1a" + CommentBlock(2) + SauceRecord(2),
     {{3, 1, kBlank, 0x0F}, {1, 2, kBlank, 0x0F}},
     3,
     1},
    {"a SAUCE record without SUB", "hi" + SauceRecord(0), {{3, 1, kBlank, 0x0F}}, 3, 1},
    // Played, the record's ESC[31m and ESC[2J act, and its comment count shows as a NUL.
    {"an unknown SAUCE version is played",
     "hi\x1a" + SauceRecord(0, "SAUCE99"),
     {{1, 1, kBlank, 0x04}, {4, 2, 0x00, 0x04}},
     28,
     2},
};

TEST(Import, PlaysBytesAsTheTerminalWould) {
    for (const ImportCase& c : kImportCases) {
        SCOPED_TRACE(c.what);
        // Import resets the machine for each case, so cases do not depend on their order or on the
        // colour and position left by the one before.
        Import(c.bytes);
        for (const Cell& cell : c.cells) {
            EXPECT_EQ(GetChar(cell.col, cell.row), cell.ch) << "at " << cell.col << "," << cell.row;
            EXPECT_EQ(GetAttr(cell.col, cell.row), cell.attr)
                << "at " << cell.col << "," << cell.row;
        }
        // The cursor is checked even where no cell is listed; for the pure movement cases this is
        // the whole test.
        EXPECT_EQ(ui::console::Column(), c.col);
        EXPECT_EQ(ui::console::Row(), c.row);
    }
}

TEST(Import, AnEmptyFileLeavesAClearedScreen) {
    // The blanks come from the clear in the helper, so this checks that playing zero bytes leaves
    // cells and colours untouched.
    Import("");
    for (int row = 1; row <= editor::kRows; ++row)
        for (int col = 1; col <= editor::kColumns; ++col) {
            // ASSERT stops at the first wrong cell, where EXPECT could report up to 2000 of them.
            ASSERT_EQ(GetChar(col, row), ' ');
            ASSERT_EQ(GetAttr(col, row), 0x0F);
        }
}

TEST(Import, TheScreenNeverScrolls) {
    // A full line wraps to the next row and its CR LF moves one further, so the thirty lines soon
    // reach row 25 and stay there. The 3000 b's then fill that row and go on overwriting its last
    // cell. A single scroll would bring the empty row 2 to the top, and the a in the corner would
    // be gone.
    Import(Repeat(std::string(80, 'a') + "\r\n", 30) + Repeat("b", 3000));
    EXPECT_EQ(GetChar(1, 1), 'a');
    EXPECT_EQ(GetChar(1, 25), 'b');
    EXPECT_EQ(GetChar(80, 25), 'b');
}

TEST(Import, AFileThatCannotBeOpenedStopsTheProgram) {
    FreshMachine();
    // conversion is global, so it is reset before the import to show that the failure was set by
    // this call, and again at the end so that later tests do not see it.
    editor::conversion = editor::Conversion{};
    ImportTextFile(FreshTempDir() + "/missing.ans");
    EXPECT_TRUE(editor::state.quit);
    EXPECT_TRUE(editor::conversion.failed);
    std::string shown;
    // Reads 17 characters, just up to the opening bracket, because the temporary path after it
    // differs between runs.
    ui::ReadCharsAt(17, 1, 1, shown);
    EXPECT_EQ(shown, " *** Input File [");
    editor::conversion = editor::Conversion{};
}

// text is what follows ESC [, up to and including the final byte; values are the numbers expected
// from it.
struct ParameterCase {
    const char* text;
    std::vector<int> values;
};

// Values are kept modulo 256: 300 gives 44, 65536 gives 0 and 257 gives 1. An empty field adds
// nothing, so "1;;31m" has two values and not a zero between them. A and D without digits default
// to 1, while m and E give no values. Digits with no byte after them, as in "12", are not counted.
const ParameterCase kParameterCases[] = {
    {"A", {1}},
    {"D", {1}},
    {"0A", {0}},
    {"5;10H", {5, 10}},
    {";5H", {5}},
    {"1;;31m", {1, 31}},
    {"300m", {44}},
    {"m", {}},
    {"?25h", {25}},
    {"E", {}},
    {"12", {}},
    {"1;2;3;4;5m", {1, 2, 3, 4, 5}},
    {"65536;257H", {0, 1}},
    {"x7y8z", {7, 8}},
};

TEST(Import, ExtractsEveryRunOfDigitsBeforeTheFinalByte) {
    for (const ParameterCase& c : kParameterCases) {
        SCOPED_TRACE(c.text);
        Parameters p = ExtractParameters(c.text);
        // A wrong count has to end the test here, since the loop below indexes the expected values
        // by p.count.
        ASSERT_EQ(p.count, static_cast<int>(c.values.size()));
        for (int i = 0; i < p.count; ++i) EXPECT_EQ(p.values[i], c.values[i]);
    }
    // 150 numbers are cut off at kMaxParameters; the surplus is dropped without failing the call.
    EXPECT_EQ(ExtractParameters(Repeat("7;", 150) + "m").count, kMaxParameters);
}

// trailer is the number of bytes at the end of the file that are not to be played, or 0 when no
// valid record is found.
struct SauceCase {
    const char* what;
    std::string bytes;
    size_t trailer;
};

// A SUB directly before the trailer counts as part of it. Three comment lines add 5 + 3 * 64 and
// the SUB one more, 198 bytes on top of the record. If comments are announced but the COMNT marker
// is not there, the record and SUB alone are counted, so that artwork is not cut off.
const SauceCase kSauceCases[] = {
    {"none", "plain text", 0},
    {"record only", "art" + SauceRecord(0), kSauceRecordBytes},
    {"SUB and record", "art\x1a" + SauceRecord(0), kSauceRecordBytes + 1},
    {"the whole file", SauceRecord(0), kSauceRecordBytes},
    {"comments", "art\x1a" + CommentBlock(3) + SauceRecord(3), kSauceRecordBytes + 5 + 3 * 64 + 1},
    {"comments announced but absent", "art\x1a" + SauceRecord(2), kSauceRecordBytes + 1},
    {"wrong version", "art\x1a" + SauceRecord(0, "SAUCE01"), 0},
    {"too short", std::string("SAUCE00"), 0},
};

TEST(Import, FindsTheSauceTrailer) {
    for (const SauceCase& c : kSauceCases) {
        SCOPED_TRACE(c.what);
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(SauceTrailerBytes(bytes, c.bytes.size()), c.trailer);
    }
}

struct NameCase {
    const char* path;
    const char* name;
};

// Dots in directory names must not end the name: "~/v0.1/art.ans" gives art. Within the last
// component the first dot decides, so "a.b.c" gives a and not a.b.
const NameCase kNameCases[] = {
    {"/screens/LOGO.BIN", "LOGO"},
    {"OLD.DIR/LOGO.BIN", "LOGO"},
    {"logo", "logo"},
    {"~/v0.1/art.ans", "art"},
    {"a.b.c", "a"},
    {"", ""},
    {"./x.ans", "x"},
};

TEST(Import, BaseNameIsTheLastComponentUpToItsFirstDot) {
    for (const NameCase& c : kNameCases) EXPECT_EQ(BaseName(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace blocks
