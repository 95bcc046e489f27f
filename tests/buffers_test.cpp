// Block buffers: the mirror and turn exchange tables, transparency, and end to end copying,
// moving, placing, mirroring and turning of cell and pixel blocks, running out of memory and
// the pattern file.
#include "blocks/buffers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "editor/screen.h"
#include "tests/harness.h"

namespace {

using testing_support::GotoKeys;
using testing_support::RepeatKeys;

using testing_support::ExpectGolden;
using testing_support::FreshMachine;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::ScriptRun;
using testing_support::WriteFile;

// ---- exchange tables ----

uint8_t At(std::string_view table, size_t p) { return static_cast<uint8_t>(table[p]); }

// A mirror table is one string of 2 * pairs characters that is read from both ends: the partner of
// the character at p stands at size - 1 - p. For 19 pairs, position 0 goes with 37 and position 18
// with 19.
struct MirrorTable {
    const char* name;
    std::string_view text;
    uint8_t (*partner)(uint8_t);
    size_t pairs;
};

const MirrorTable kMirrorTables[] = {
    {"horizontal", blocks::kHorizontalMirror, blocks::HorizontalPartner, 19},
    {"vertical", blocks::kVerticalMirror, blocks::VerticalPartner, 16},
};

// Checks the strings and the lookup functions against each other. The pairs written out further
// down check that the entries themselves are right.
TEST(ExchangeTables, MirrorPartnersGoBothWays) {
    for (const MirrorTable& t : kMirrorTables) {
        ASSERT_EQ(t.text.size(), 2 * t.pairs) << t.name;
        for (size_t p = 0; p < t.text.size(); ++p) {
            uint8_t ch = At(t.text, p), partner = At(t.text, t.text.size() - 1 - p);
            // A character paired with itself would be a wasted entry, as characters that are not
            // listed already map to themselves.
            EXPECT_NE(ch, partner) << t.name << " " << p;
            EXPECT_EQ(t.partner(ch), partner) << t.name << " " << int(ch);
            // find gives the first place of a character, which equals p just when it has not
            // occurred earlier. A second entry would make its partner ambiguous.
            EXPECT_EQ(t.text.find(t.text[p]), p) << t.name << ": listed twice " << int(ch);
        }
        for (int ch = 0; ch < 256; ++ch) {
            uint8_t c = static_cast<uint8_t>(ch);
            // Mirroring twice must give back the character for all 256 codes, or a block mirrored
            // to and fro would not look as it did before.
            EXPECT_EQ(t.partner(t.partner(c)), c) << t.name << " " << ch;
            if (t.text.find(static_cast<char>(c)) == std::string_view::npos) {
                EXPECT_EQ(t.partner(c), c) << t.name << " " << ch;
            }
        }
    }
}

// A quarter turn is not its own inverse, so unlike the mirrors it needs two strings: kTurnFrom[p]
// becomes kTurnTo[p] counter-clockwise, and the clockwise turn reads them the other way.
TEST(ExchangeTables, QuarterTurnsComeBack) {
    ASSERT_EQ(blocks::kTurnFrom.size(), 44u);
    ASSERT_EQ(blocks::kTurnTo.size(), 44u);
    for (size_t p = 0; p < blocks::kTurnFrom.size(); ++p) {
        EXPECT_EQ(blocks::TurnCounterClockwise(At(blocks::kTurnFrom, p)), At(blocks::kTurnTo, p));
        EXPECT_EQ(blocks::TurnClockwise(At(blocks::kTurnTo, p)), At(blocks::kTurnFrom, p));
        // Each source must also be a result. Otherwise a chain of turns would reach a character
        // that cannot be turned any further and would not close after four steps.
        EXPECT_NE(blocks::kTurnTo.find(blocks::kTurnFrom[p]), std::string_view::npos) << p;
    }
    for (int ch = 0; ch < 256; ++ch) {
        uint8_t c = static_cast<uint8_t>(ch), ccw = c, cw = c;
        // The listed characters form rings of four or two: 0xDA, 0xC0, 0xD9, 0xBF and back to
        // 0xDA, or 0xC4 and 0xB3 in turn. Four steps therefore come back to the start in either
        // direction.
        for (int turn = 0; turn < 4; ++turn) {
            ccw = blocks::TurnCounterClockwise(ccw);
            cw = blocks::TurnClockwise(cw);
        }
        EXPECT_EQ(ccw, c) << ch;
        EXPECT_EQ(cw, c) << ch;
        EXPECT_EQ(blocks::TurnClockwise(blocks::TurnCounterClockwise(c)), c) << ch;
        if (blocks::kTurnFrom.find(static_cast<char>(c)) == std::string_view::npos) {
            EXPECT_EQ(blocks::TurnCounterClockwise(c), c) << ch;
        }
    }
}

struct Exchange {
    const char* why;
    uint8_t (*exchange)(uint8_t);
    uint8_t from, to;
};

// Both mirrors together make a half turn: '/' becomes '\\' upside down and then '/' again left to
// right. The order matters for characters listed in just one table or paired differently in the
// two.
uint8_t HalfTurn(uint8_t ch) { return blocks::HorizontalPartner(blocks::VerticalPartner(ch)); }

const Exchange kExchanges[] = {
    {"top-left corner turns into bottom-left", blocks::TurnCounterClockwise, 0xDA, 0xC0},
    {"horizontal line turns upright", blocks::TurnCounterClockwise, 0xC4, 0xB3},
    {"T down turns into T right", blocks::TurnCounterClockwise, 0xC2, 0xC3},
    {"lower half turns into right half", blocks::TurnCounterClockwise, 0xDC, 0xDE},
    {"upper half turns into left half", blocks::TurnCounterClockwise, 0xDF, 0xDD},
    {"slash keeps its look on a half turn", HalfTurn, '/', '/'},
    {"slash mirrors into backslash", blocks::HorizontalPartner, '/', '\\'},
    {"comma mirrors upside down into a quote", blocks::VerticalPartner, ',', '\''},
    {"letters stay", blocks::HorizontalPartner, 'A', 'A'},
};

TEST(ExchangeTables, NamedExchanges) {
    for (const Exchange& e : kExchanges) EXPECT_EQ(e.exchange(e.from), e.to) << e.why;
}

// Every pair written out on its own, apart from the tables' texts, so that a wrong entry shows.
struct Pair {
    uint8_t from, to;
};

// Each pair is listed once and stands for both directions, so these 19 rows cover 38 characters.
const Pair kHorizontalPairs[] = {
    {0x27, 0x60}, {0x7B, 0x7D}, {0x5B, 0x5D}, {0x28, 0x29}, {0x3E, 0x3C},
    {0x2F, 0x5C}, {0xDA, 0xBF}, {0xC3, 0xB4}, {0xC0, 0xD9}, {0xD5, 0xB8},
    {0xC6, 0xB5}, {0xD4, 0xBE}, {0xC9, 0xBB}, {0xCC, 0xB9}, {0xC8, 0xBC},
    {0xD6, 0xB7}, {0xC7, 0xB6}, {0xD3, 0xBD}, {0xDD, 0xDE},
};

// A character can have another partner here than in the horizontal list: 0x27 goes with 0x2C
// upside down but with 0x60 left to right.
const Pair kVerticalPairs[] = {
    {0x2C, 0x27}, {0x5F, 0x7E}, {0x2F, 0x5C}, {0xDA, 0xC0}, {0xC2, 0xC1}, {0xD9, 0xBF},
    {0xD5, 0xD4}, {0xD1, 0xCF}, {0xB8, 0xBE}, {0xC9, 0xC8}, {0xCA, 0xCB}, {0xBB, 0xBC},
    {0xD3, 0xD6}, {0xD0, 0xD2}, {0xB7, 0xBD}, {0xDC, 0xDF},
};

// These pairs have a direction, from before to after a counter-clockwise turn, so each of the 44
// characters appears once on the left and once on the right.
const Pair kCounterClockwisePairs[] = {
    {0x2F, 0x5C}, {0x5C, 0x2F}, {0xDA, 0xC0}, {0xC4, 0xB3}, {0xC2, 0xC3}, {0xBF, 0xDA},
    {0xB3, 0xC4}, {0xC3, 0xC1}, {0xB4, 0xC2}, {0xC0, 0xD9}, {0xC1, 0xB4}, {0xD9, 0xBF},
    {0xC9, 0xC8}, {0xCD, 0xBA}, {0xCB, 0xCC}, {0xBB, 0xC9}, {0xBA, 0xCD}, {0xCC, 0xCA},
    {0xB9, 0xCB}, {0xC8, 0xBC}, {0xCA, 0xB9}, {0xBC, 0xBB}, {0xD5, 0xD3}, {0xD1, 0xC7},
    {0xB8, 0xD6}, {0xC6, 0xD0}, {0xB5, 0xD2}, {0xD4, 0xBD}, {0xCF, 0xB6}, {0xBE, 0xB7},
    {0xD6, 0xD4}, {0xD2, 0xC6}, {0xB7, 0xD5}, {0xC7, 0xCF}, {0xB6, 0xD1}, {0xD3, 0xBE},
    {0xD0, 0xB5}, {0xBD, 0xB8}, {0xD8, 0xD7}, {0xD7, 0xD8}, {0xDC, 0xDE}, {0xDD, 0xDC},
    {0xDE, 0xDF}, {0xDF, 0xDD},
};

// forth is checked from left to right and back from right to left. The mirrors undo themselves and
// have the same function in both places, while the quarter turn has its clockwise counterpart.
struct PairTable {
    const char* name;
    std::span<const Pair> pairs;
    uint8_t (*forth)(uint8_t);
    uint8_t (*back)(uint8_t);
    size_t changed;  // how many of the 256 characters the exchange changes
};

// The mirrors change both characters of each pair, giving 2 * 19 = 38 and 2 * 16 = 32. The turn
// has a row for each character it changes, giving 44.
const PairTable kPairTables[] = {
    {"horizontal", kHorizontalPairs, blocks::HorizontalPartner, blocks::HorizontalPartner, 38},
    {"vertical", kVerticalPairs, blocks::VerticalPartner, blocks::VerticalPartner, 32},
    {"quarter turn", kCounterClockwisePairs, blocks::TurnCounterClockwise, blocks::TurnClockwise,
     44},
};

TEST(ExchangeTables, EveryListedPair) {
    for (const PairTable& t : kPairTables) {
        for (const Pair& p : t.pairs) {
            EXPECT_EQ(t.forth(p.from), p.to) << t.name << " " << int(p.from);
            EXPECT_EQ(t.back(p.to), p.from) << t.name << " " << int(p.to);
        }
        // The loop above cannot notice an exchange that is not in the list. Counting the changed
        // characters does, since an extra entry raises the total.
        size_t changed = 0;
        for (int ch = 0; ch < 256; ++ch) changed += t.forth(static_cast<uint8_t>(ch)) != ch;
        EXPECT_EQ(changed, t.changed) << t.name;
    }
}

struct TransparencyCase {
    uint8_t ch, attr;
    bool transparent;
};

// With current colour 0x1E the transparent colour is 14.
const TransparencyCase kTransparencyCases[] = {
    {' ', 0xE0, true},  {' ', 0xEF, true},   {0x00, 0xE2, true},  {0xFF, 0xE1, true},
    {0xDB, 0x0E, true}, {0xDB, 0x1E, true},  {' ', 0x1E, false},  {' ', 0x6E, false},
    {'A', 0xE4, false}, {0xDB, 0xE1, false}, {0xB0, 0xEE, false},
};

// What counts is the colour that the cell shows. Space, 0x00 and 0xFF show their background, so
// 0xE0 is transparent while 0x1E, with 14 as its foreground, is not. A full block shows its
// foreground, so there 0x1E is transparent and 0xE1 is not. 0x6E stays opaque because all four
// background bits are compared: 6 is not 14.
TEST(Transparency, BlanksAndFullBlocksOfTheCurrentForeground) {
    for (const TransparencyCase& c : kTransparencyCases)
        EXPECT_EQ(blocks::TransparentCell(c.ch, c.attr, 0x1E), c.transparent)
            << int(c.ch) << " " << int(c.attr);
}

// ---- scripts ----

// Keys that move the editor's cursor from anywhere to (col, row) in normal mode.
// A page to start from: blanks in light grey unless put otherwise.
struct Page {
    // Two bytes for each cell, the character and then its attribute, in the layout of the text
    // screen. The same bytes serve as the file that the script run opens.
    std::string bytes;
    Page() {
        for (int i = 0; i < editor::kScreenBytes / 2; ++i) bytes += " \x07";
    }
    // Columns and rows count from 1. The offset is worked out for each character, and nothing
    // checks the range, so callers must keep the text within its row. Returning the page lets
    // calls be chained.
    Page& Put(int col, int row, const std::string& text, uint8_t attr) {
        for (size_t i = 0; i < text.size(); ++i) {
            bytes[editor::CellOffset(col + static_cast<int>(i), row)] = text[i];
            bytes[editor::CellOffset(col + static_cast<int>(i), row) + 1] = static_cast<char>(attr);
        }
        return *this;
    }
};

// Starts the script on a page of known contents, written as page.bin into the run's directory and
// passed as the argument. more can put further files into that directory; when it is left out, the
// empty function tests as false and is skipped.
ScriptRun RunOnPage(const Page& page, const std::string& keys,
                    const std::function<void(const std::string&)>& more = {}) {
    return RunScript(keys, {"page.bin"}, [&](const std::string& dir) {
        WriteFile(dir + "/page.bin", page.bytes);
        if (more) more(dir);
    });
}

// A field of buffer n (1..9) in the state's "buffers" list; -1 when missing.
long BufferValue(const ScriptRun& run, int n, const std::string& field) {
    size_t at = run.state.find("\"buffers\":[");
    // Each closing brace passed skips one buffer, so for n = 4 the search stops at the end of the
    // third and finds the field in the fourth. This relies on the buffer objects holding no nested
    // braces.
    for (int i = 1; i < n && at != std::string::npos; ++i) at = run.state.find('}', at + 1);
    if (at == std::string::npos) return -1;
    at = run.state.find("\"" + field + "\":", at);
    if (at == std::string::npos) return -1;
    // Steps over the name, its two quotes and the colon: for x1 that is 2 + 3 = 5 characters.
    at += field.size() + 3;
    if (run.state.compare(at, 4, "true") == 0) return 1;
    if (run.state.compare(at, 5, "false") == 0) return 0;
    // strtol stops at the first character that is not part of the number, so the comma or brace
    // behind the value needs no handling.
    return std::strtol(run.state.c_str() + at, nullptr, 10);
}

TEST(BlockScripts, BoxMirroredAndTurnedStaysClosed) {
    // The script gives the box in UTF-8, while the screen holds one byte for each cell, so the
    // checks below compare with codes such as 0xDA, 0xC4 and 0xBF.
    std::string box = GotoKeys(5, 5) + "\"┌─┐\"" + GotoKeys(5, 6) + "\"└─┘\"";
    auto run =
        RunScript(box + GotoKeys(5, 5) + "Alt-C Right Right Down Enter \"1\"" + GotoKeys(20, 10) +
                  "Alt-P \"1\" Home Enter" + GotoKeys(40, 10) + "Alt-P \"1\" PgUp Enter" +
                  GotoKeys(60, 10) + "Alt-P \"1\" PgDn PgDn End Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("buffers_box_turns", run.text);
    // The buffer remembers where the block was copied from, columns 5 to 7 of rows 5 and 6, and
    // keeps that through all three placings.
    EXPECT_EQ(BufferValue(run, 1, "inUse"), 1);
    EXPECT_EQ(BufferValue(run, 1, "cells"), 1);
    EXPECT_EQ(BufferValue(run, 1, "x1"), 5);
    EXPECT_EQ(BufferValue(run, 1, "y1"), 5);
    EXPECT_EQ(BufferValue(run, 1, "x2"), 7);
    EXPECT_EQ(BufferValue(run, 1, "y2"), 6);
    EXPECT_EQ(BufferValue(run, 2, "inUse"), 0);
    // Mirrored left to right: the corners swap into place.
    EXPECT_EQ(run.Row(10, 20, 3), "\xDA\xC4\xBF");
    EXPECT_EQ(run.Row(11, 20, 3), "\xC0\xC4\xD9");
    // A quarter turn counter-clockwise about the centre: two wide, three high.
    EXPECT_EQ(run.Row(9, 41, 2), "\xDA\xBF");
    // The block was laid at columns 40 to 42 of rows 10 and 11 and turns about (41, 10). Its top
    // left cell, one column left of that point, goes one row below it to (41, 11), and its 0xDA
    // becomes 0xC0.
    EXPECT_EQ(run.Row(10, 41, 2), "\xB3\xB3");
    EXPECT_EQ(run.Row(11, 41, 2), "\xC0\xD9");
    // Before the turn the preview covered columns 40 to 42, so column 40 must have been given
    // back.
    EXPECT_EQ(run.Char(40, 10), ' ');
    EXPECT_EQ(run.Char(43, 10), ' ');
    // A half turn about the centre row and a vertical mirror: the same box, one row up.
    EXPECT_EQ(run.Row(9, 60, 3), "\xDA\xC4\xBF");
    EXPECT_EQ(run.Row(10, 60, 3), "\xC0\xC4\xD9");
    EXPECT_EQ(run.Row(11, 60, 3), "   ");
    EXPECT_EQ(run.StateValue("cursor.col"), 60);
    EXPECT_EQ(run.StateValue("cursor.row"), 10);
}

TEST(BlockScripts, SlashUnderTurnsAndMirrors) {
    auto run = RunScript("\"/,\" Home Alt-C Right Enter \"1\"" + GotoKeys(5, 5) +
                         "Alt-P \"1\" PgUp PgUp Enter" + GotoKeys(5, 6) + "Alt-P \"1\" Home Enter" +
                         GotoKeys(5, 7) + "Alt-P \"1\" End Enter" + GotoKeys(5, 8) +
                         "Alt-P \"1\" PgDn Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The block turns about column 5, so the comma moves from column 6 to 4. Its look comes from
    // the two mirrors, ',' to '\'' and '\'' to '`', as the quarter turn table does not list it and
    // two quarter turns would leave it a comma.
    EXPECT_EQ(run.Row(5, 4, 2), "`/");   // a half turn about the first column keeps "/"
    // The horizontal table has no comma, so it changes its place but not its look, while '/'
    // becomes '\\'.
    EXPECT_EQ(run.Row(6, 5, 2), ",\\");  // mirrored left to right
    EXPECT_EQ(run.Row(7, 5, 2), "\\'");  // mirrored upside down
    EXPECT_EQ(run.Char(5, 8), '\\');     // a quarter clockwise turns "/" and puts "," under it
    EXPECT_EQ(run.Char(5, 9), ',');
}

TEST(BlockScripts, MoveClearsToTheCurrentColour) {
    Page page;
    // Alt-U takes the colour under the cursor, here 0x1E from the c at (1, 1). It differs from
    // both the page's 0x07 and the block's 0x4E, so the checks can tell which one the cleared
    // cells received.
    page.Put(1, 1, "c", 0x1E).Put(10, 3, "XYZ", 0x4E);
    auto run = RunOnPage(page, "Alt-U" + GotoKeys(10, 3) + "Alt-M Right Right Enter \"4\"" +
                                   GotoKeys(30, 8) + "Alt-P \"4\" Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (int x = 10; x <= 12; ++x) {
        EXPECT_EQ(run.Char(x, 3), ' ') << x;
        EXPECT_EQ(run.Attr(x, 3), 0x1E) << x;
    }
    EXPECT_EQ(run.Row(8, 30, 3), "XYZ");
    EXPECT_EQ(run.Attr(31, 8), 0x4E);
    EXPECT_EQ(BufferValue(run, 4, "inUse"), 1);
    // The buffer still gives the columns the block was taken from, 10 to 12, although it now
    // stands at 30 to 32.
    EXPECT_EQ(BufferValue(run, 4, "x2"), 12);
    EXPECT_EQ(run.StateValue("cursor.col"), 30);
    EXPECT_EQ(run.StateValue("cursor.row"), 8);
}

TEST(BlockScripts, TransparentPlacingLetsTheScreenThrough) {
    Page page;
    page.Put(1, 1, "c", 0x1E);
    // Eight cells in one row: the first four and the seventh show colour 14 alone, while the
    // fifth, sixth and eighth show something else. The rows of dots make it visible which cells
    // were written.
    page.Put(1, 5, " ", 0xE0).Put(2, 5, " ", 0xEF).Put(3, 5, "\xDB", 0x0E).Put(4, 5, "\xDB", 0x1E);
    page.Put(5, 5, " ", 0x10).Put(6, 5, "A", 0xE4).Put(7, 5, "\xFF", 0xE1).Put(8, 5, "\xDB", 0xE1);
    page.Put(1, 10, std::string(20, '.'), 0x07).Put(1, 12, std::string(20, '.'), 0x07);
    auto run = RunOnPage(page, "Alt-U" + GotoKeys(1, 5) + "Alt-C" + RepeatKeys("Right", 7) +
                                   "Enter \"1\"" + GotoKeys(5, 10) + "Alt-Q \"1\" Enter" +
                                   GotoKeys(5, 12) + "Alt-P \"1\" Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("buffers_transparent", run.text);
    // Transparent: the dots stay where the block shows only colour 14.
    EXPECT_EQ(run.Row(10, 5, 8), "....\x20\x41.\xDB");
    // A transparent cell leaves both the character and the attribute of the screen alone, so the
    // grey 0x07 of the dots survives.
    EXPECT_EQ(run.Attr(5, 10), 0x07);
    EXPECT_EQ(run.Attr(9, 10), 0x10);
    EXPECT_EQ(run.Attr(10, 10), 0xE4);
    EXPECT_EQ(run.Attr(11, 10), 0x07);
    EXPECT_EQ(run.Attr(12, 10), 0xE1);
    // Opaque: every cell is written.
    EXPECT_EQ(run.Row(12, 5, 8), "  \xDB\xDB A\xFF\xDB");
    EXPECT_EQ(run.Attr(5, 12), 0xE0);
    EXPECT_EQ(run.Attr(7, 12), 0x0E);
}

// The two edges are treated differently in time: the starting position is pulled in so that the
// whole block fits, but the arrow keys may then push it past the edge.
TEST(BlockScripts, PlacingNearTheRightEdge) {
    auto run =
        RunScript(GotoKeys(1, 2) + "\"abc\" Home Alt-C Right Right Enter \"1\"" + GotoKeys(79, 6) +
                  "Alt-P \"1\" Enter" + GotoKeys(79, 8) + "Alt-P \"1\" Right Right Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Three columns starting at 79 would need column 81, so the block starts at 78 and ends at 80.
    EXPECT_EQ(run.Row(6, 78, 3), "abc");  // pulled left so that it fits
    // This block also starts at 78, and two steps right take it to 80, where just the a is left on
    // the screen.
    EXPECT_EQ(run.Row(8, 78, 3), "  a");  // then run off the edge and cut
    // In memory the first cell of row 9 follows column 80 of row 8, so a blank here shows that the
    // part cut off did not wrap round.
    EXPECT_EQ(run.Char(1, 9), ' ');
    EXPECT_EQ(run.StateValue("cursor.col"), 80);
    EXPECT_EQ(run.StateValue("cursor.row"), 8);
}

TEST(BlockScripts, PromptShowsWhichBuffersHoldBlocks) {
    auto run = RunScript("\"ab\" Home Alt-C Right Enter \"3\" Down Alt-P");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("buffers_prompt", run.text);
    EXPECT_EQ(run.Row(25, 2, 39), " Buffer to place block from (1 to 9) : ");
    for (int n = 1; n <= 9; ++n) {
        // Each buffer takes three columns: its number at 3n + 50 and its mark at 3n + 51, so
        // buffer 1 is at 53 and 54 and buffer 9 at 77 and 78.
        EXPECT_EQ(run.Char(3 * n + 50, 25), '0' + n);
        EXPECT_EQ(run.Attr(3 * n + 50, 25), 0x1F);
        // 0xFB is the check mark of the PC character set and marks a buffer that holds a block,
        // here number 3; the empty ones have an X.
        EXPECT_EQ(run.Char(3 * n + 51, 25), n == 3 ? 0xFB : 'X') << n;
        EXPECT_EQ(run.Attr(3 * n + 51, 25), 0x13);
    }
}

TEST(BlockScripts, EmptyOrWrongBuffersAskAgain) {
    // F9 switches to pixels and back, so buffer 2 holds a pixel block by the time the editor
    // places cells. At the last prompt 5 is empty and 2 is of the wrong kind, so both are passed
    // over and 1 is taken.
    auto run = RunScript("\"ab\" Home Alt-C Right Enter \"1\" F9 Alt-C Enter \"2\" F9" +
                         GotoKeys(10, 5) + "Alt-P \"5\" \"2\" \"1\" Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(BufferValue(run, 2, "inUse"), 1);
    EXPECT_EQ(BufferValue(run, 2, "cells"), 0);
    EXPECT_EQ(run.Row(5, 10, 2), "ab");
}

TEST(BlockScripts, EscLeavesScreenAndBuffersAlone) {
    // Esc is pressed at four stages: while marking a copy, at the buffer prompt of a move, while a
    // block is being placed and at the buffer prompt for placing. The copy in between succeeds, so
    // that there is a block to place.
    auto run = RunScript(
        "\"ab\" Home Alt-C Right Esc Alt-M Right Enter Esc Alt-C Right Enter "
        "\"1\"" +
        GotoKeys(10, 5) + "Alt-P \"1\" Right Down Esc Alt-P Esc");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1, 1, 2), "ab");
    // The block was previewed here first and then at (11, 6), so both places must show the blank
    // page again.
    EXPECT_EQ(run.Row(5, 10, 4), "    ");
    EXPECT_EQ(run.Row(6, 11, 4), "    ");
    EXPECT_EQ(BufferValue(run, 1, "inUse"), 1);
    for (int n = 2; n <= 9; ++n) EXPECT_EQ(BufferValue(run, n, "inUse"), 0) << n;
    EXPECT_EQ(run.StateValue("cursor.col"), 11);  // the cursor stays where the block was
    EXPECT_EQ(run.StateValue("cursor.row"), 6);
    EXPECT_EQ(run.Row(25, 1, 80), std::string(80, ' '));
}

TEST(BlockScripts, OutOfMemoryLeavesTheBufferEmpty) {
    // A cell takes two bytes. Marking goes on from the rectangle marked before, so the copies
    // cover columns 1 to 2, 1 to 3 and 1 to 1, which gives the four, six and two bytes noted
    // beside them.
    auto run = RunScript(
        "\"abcdef\" Home heap:4 Alt-C Right Enter \"1\""  // four bytes: fits
        " Alt-C Right Enter \"1\""                        // six bytes: the old block is gone
        " Alt-C Left Left Enter \"2\""                    // two bytes: fits again
        " Down \"xyz\" Home heap:4 Alt-M Right Right Enter \"3\"");  // nothing moves
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The old block is released before room for the new one is sought. When six bytes do not fit
    // into four, buffer 1 is therefore left empty, and its memory is free for the two bytes of
    // buffer 2.
    EXPECT_EQ(BufferValue(run, 1, "inUse"), 0);
    EXPECT_EQ(BufferValue(run, 2, "inUse"), 1);
    EXPECT_EQ(BufferValue(run, 2, "x2"), 1);
    EXPECT_EQ(BufferValue(run, 3, "inUse"), 0);
    // Three cells need six bytes and four are left, so the move fails, and it must fail before the
    // source is cleared or the text would be lost.
    EXPECT_EQ(run.Row(2, 1, 3), "xyz");
    EXPECT_EQ(run.Row(1, 1, 6), "abcdef");
}

// The routine works out which byte of the figure belongs to position (x, y). idiv leaves the
// remainder in ah, so bx becomes (x - 1) mod 2 + ((y - 1) mod 1) * 2. At x = 4, y = 1 that is 1,
// the 'B', and the pattern repeats every two columns. The colour comes from the caller in
// bp.colour.
const char* kCharsOnlyPattern =
    "include pattern.inc\r\n"
    "\r\n"
    "name    'Test Pattern'\r\n"
    "begin\r\n"
    "        mov     ax,[bp.x]\r\n"
    "        dec     ax\r\n"
    "        mov     cl,2\r\n"
    "        idiv    cl\r\n"
    "        mov     bl,ah\r\n"
    "        sub     bh,bh\r\n"
    "        mov     ax,[bp.y]\r\n"
    "        dec     ax\r\n"
    "        mov     cl,1\r\n"
    "        idiv    cl\r\n"
    "        mov     al,ah\r\n"
    "        mov     cl,2\r\n"
    "        mul     cl\r\n"
    "        add     bx,ax\r\n"
    "        mov     si,[bp.base]\r\n"
    "        mov     al,[bx+si+figure-start]\r\n"
    "        mov     ah,[bp.colour]\r\n"
    "end\r\n"
    "\r\n"
    "figure  db      'AB'\r\n";

// Here each cell is a character followed by its colour, so the column is doubled by shl and a row
// takes four bytes. At x = 4, y = 1 bx is 2, which loads 'B' into al and the 7 behind it into ah.
const char* kCharsAndColoursPattern =
    "include pattern.inc\r\n"
    "\r\n"
    "name    'Test Pattern'\r\n"
    "begin\r\n"
    "        mov     ax,[bp.x]\r\n"
    "        dec     ax\r\n"
    "        mov     cl,2\r\n"
    "        idiv    cl\r\n"
    "        mov     bl,ah\r\n"
    "        sub     bh,bh\r\n"
    "        shl     bx,1\r\n"
    "        mov     ax,[bp.y]\r\n"
    "        dec     ax\r\n"
    "        mov     cl,1\r\n"
    "        idiv    cl\r\n"
    "        mov     al,ah\r\n"
    "        mov     cl,4\r\n"
    "        mul     cl\r\n"
    "        add     bx,ax\r\n"
    "        mov     si,[bp.base]\r\n"
    "        mov     al,[bx+si+figure-start]\r\n"
    "        mov     ah,[bx+si+figure-start+1]\r\n"
    "end\r\n"
    "\r\n"
    "figure  db      'A',7,'B',7\r\n";

struct PatternCase {
    const char* key;
    const char* text;
};

// M writes the characters alone and C writes them with their colours. One key is given in upper
// and the other in lower case, since both are accepted.
const PatternCase kPatternCases[] = {{"M", kCharsOnlyPattern}, {"c", kCharsAndColoursPattern}};

TEST(PatternFile, ExactTextOfATwoCellBlock) {
    for (const PatternCase& c : kPatternCases) {
        Page page;
        page.Put(1, 1, "AB", 0x07);
        auto run = RunOnPage(page, std::string("Alt-C Right Enter \"") + c.key + "\"",
                             [](const std::string& dir) {
                                 // An older and longer file is already there. If it were
                                 // overwritten without being cut, some of its 5000 characters
                                 // would remain behind the new text.
                                 WriteFile(dir + "/pattern.asm", std::string(5000, 'x'));
                             });
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(ReadFile(run.dir + "/pattern.asm"), c.text) << c.key;
        EXPECT_EQ(run.Row(25, 1, 80), std::string(80, ' ')) << c.key;  // the screen is back
        EXPECT_EQ(run.Row(1, 1, 2), "AB");
        // Saving to the pattern file is a choice of its own at the buffer prompt and fills none of
        // the numbered buffers it is checked against here.
        EXPECT_EQ(BufferValue(run, 1, "inUse"), 0);
    }
}

TEST(PatternFile, AFileThatCannotBeWrittenIsReportedAndTheScreenComesBack) {
    Page page;
    page.Put(1, 1, "AB", 0x07);
    auto run = RunOnPage(page, "Alt-C Right Enter \"M\" \"x\"", [](const std::string& dir) {
        // A directory of that name cannot be opened for writing, which makes the save fail even
        // for a user who may write to any file.
        std::filesystem::create_directory(dir + "/pattern.asm");
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::is_directory(run.dir + "/pattern.asm"));
    // The "x" after the failed save lands in column 1 as ordinary typing, which shows that the
    // editor takes keys again and that the block is no longer being marked.
    EXPECT_EQ(run.Row(1, 1, 2), "xB");  // the editor carries on at the marked corner
    EXPECT_EQ(run.Row(25, 1, 80), std::string(80, ' '));
}

TEST(PatternFile, RowsUnderThePromptBarComeFromTheWorkingScreen) {
    Page page;
    // The prompt bar covers rows 24 and 25, just where this block lies. Reading the visible screen
    // would save pieces of the prompt instead of these four cells.
    page.Put(1, 24, "PQ", 0x07).Put(1, 25, "R'", 0x1E);
    auto run = RunOnPage(page, GotoKeys(1, 24) + "Alt-C Right Down Enter \"C\"");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::string text = ReadFile(run.dir + "/pattern.asm");
    // The colours are written in decimal, so 0x1E appears as 30. The apostrophe cell is written as
    // three quotes in a row, and each row of the block has its own db line.
    EXPECT_NE(text.find("\r\nfigure  db      'P',7,'Q',7\r\n        db      'R',30,''',30\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("        mov     cl,2\r\n        idiv"), std::string::npos);
}

// The fill routine's include file, as NASM can read it: the parameters lie at bp+4 onwards.
const char* kNasmPatternInclude =
    "%macro include 1\n%endmacro\n"
    "%macro name 1\n%endmacro\n"
    "%macro begin 0\nstart:\n%endmacro\n"
    "%macro end 0\n        ret\n%endmacro\n"
    "%define bp.x bp+4\n%define bp.y bp+6\n%define bp.base bp+8\n%define bp.colour bp+10\n";

// The figure is the last thing in the source, so its bytes are expected at the very end of the
// assembled file.
struct AssembleCase {
    const char* key;
    std::string figure;  // the bytes the block's rows assemble to
};

TEST(PatternFile, AssemblesAsTheFillRoutinesInclude) {
    // The check needs an outside assembler, so the test is skipped rather than failed on a machine
    // that lacks it.
    if (std::system("command -v nasm >/dev/null 2>&1") != 0) GTEST_SKIP() << "nasm is missing";
    // The literal is split after each \x07 because a following B or C would be read as another hex
    // digit. The length of 8 is four cells of two bytes.
    const AssembleCase cases[] = {{"C", std::string("A\x07"
                                                    "B\x07"
                                                    "C\x1E"
                                                    "D\x1E",
                                                    8)},
                                  {"M", "ABCD"}};
    for (const AssembleCase& c : cases) {
        Page page;
        page.Put(1, 1, "AB", 0x07).Put(1, 2, "CD", 0x1E);
        auto run = RunOnPage(page, std::string("Alt-C Right Down Enter \"") + c.key + "\"");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        WriteFile(run.dir + "/fill.inc", kNasmPatternInclude);
        // -p reads the macros before the source. They turn its include and name lines into
        // nothing, begin into a label and end into ret, so the saved text can be assembled without
        // any change to it.
        std::string command =
            "cd '" + run.dir + "' && nasm -f bin -p fill.inc -o pattern.bin pattern.asm 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.key;
        std::string code = ReadFile(run.dir + "/pattern.bin");
        ASSERT_GE(code.size(), c.figure.size()) << c.key;
        // The length of the machine code does not matter here, because the figure is cut off from
        // the end: eight bytes for C and four for M.
        EXPECT_EQ(code.substr(code.size() - c.figure.size()), c.figure) << c.key;
    }
}

// ---- pixel blocks ----

// The colours of a dumped page's pixels, read back through the pixel accessors.
struct Pixels {
    std::array<uint8_t, editor::kColumns * editor::kPixelRows> colours{};
    explicit Pixels(const ScriptRun& run) {
        // The dump is loaded into the machine of this process so that GetPixel can decode it.
        // Making a Pixels therefore wipes whatever the test had set up in that machine before.
        FreshMachine();
        std::memcpy(machine::WorkingScreen(), run.screen.data(), editor::kScreenBytes);
        for (int y = 1; y <= editor::kPixelRows; ++y)
            for (int x = 1; x <= editor::kColumns; ++x)
                colours[(y - 1) * editor::kColumns + x - 1] = editor::GetPixel(x, y);
    }
    uint8_t At(int x, int y) const {
        bool inside = x >= 1 && x <= editor::kColumns && y >= 1 && y <= editor::kPixelRows;
        // Pixels outside the page read as 0, so Holes can look at the neighbours of an edge pixel
        // without a check of its own.
        return inside ? colours[(y - 1) * editor::kColumns + x - 1] : 0;
    }
    int Count(uint8_t colour, int x1, int y1, int x2, int y2) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += At(x, y) == colour;
        return n;
    }
    // Pixels not of colour whose four orthogonal neighbours all are.
    int Holes(uint8_t colour, int x1, int y1, int x2, int y2) const {
        // All four neighbours must have the colour, so a notch in the outline is not counted, and
        // neither is a gap of two adjoining pixels.
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += At(x, y) != colour && At(x - 1, y) == colour && At(x + 1, y) == colour &&
                     At(x, y - 1) == colour && At(x, y + 1) == colour;
        return n;
    }
};

// A page with pixels set: (x, y, colour) each.
struct PixelSpot {
    int x, y;
    uint8_t colour;
};
// Builds the page through SetPixel in this process and hands back a copy of the bytes, which stays
// valid when the next FreshMachine or Pixels reuses the screen.
Page PixelPage(const std::vector<PixelSpot>& spots) {
    FreshMachine();
    for (int y = 1; y <= editor::kPixelRows; ++y)
        for (int x = 1; x <= editor::kColumns; ++x) editor::SetPixel(x, y, 0);
    // Spots are set in the order given, so a later one at the same place replaces an earlier one.
    for (const PixelSpot& s : spots) editor::SetPixel(s.x, s.y, s.colour);
    Page page;
    page.bytes.assign(reinterpret_cast<const char*>(machine::WorkingScreen()),
                      editor::kScreenBytes);
    return page;
}

// Keys that move the tiny block cursor from anywhere to pixel (x, y).
std::string PixelGoto(int x, int y) {
    // PgUp and Home first bring the cursor to (1, 1), which makes the relative steps after them
    // lead to a fixed place: for (10, 10) nine times Down and nine times Right.
    return " PgUp Home" + RepeatKeys("Down", y - 1) + RepeatKeys("Right", x - 1);
}

// A 3 x 2 pixel block at (10, 10): 4 4 15 over 1 3 3. Only one colour is bright, since the two
// pixels of a cell cannot both be.
const std::vector<PixelSpot> kSmallBlock = {{10, 10, 4}, {11, 10, 4}, {12, 10, 15},
                                            {10, 11, 1}, {11, 11, 3}, {12, 11, 3}};
// F9 switches to pixels first, as the same Alt-C would otherwise copy cells. The marked area is
// (10, 10) to (12, 11), three pixels by two.
const std::string kCopySmallBlock =
    " F9" + PixelGoto(10, 10) + "Alt-C Right Right Down Enter \"1\"";

struct PixelPlaceCase {
    const char* why;
    const char* keys;  // after Alt-P or Alt-Q and the buffer
    bool transparent;
    std::vector<PixelSpot> expected;  // around the placing position (30, 20)
};

// Six presses make 90 degrees, so one is 15. The centre of the block laid at (30, 20) is (31, 20):
// turning clockwise takes the left neighbour (30, 20) above it to (31, 19), and (30, 21) to (30,
// 19). In the transparent case the 15 at (32, 20) is the current foreground, so the 5 beneath
// shows.
const PixelPlaceCase kPixelPlaceCases[] = {
    {"as copied",
     "Enter",
     false,
     {{30, 20, 4}, {31, 20, 4}, {32, 20, 15}, {30, 21, 1}, {31, 21, 3}, {32, 21, 3}}},
    {"mirrored left to right",
     "Home Enter",
     false,
     {{30, 20, 15}, {31, 20, 4}, {32, 20, 4}, {30, 21, 3}, {31, 21, 3}, {32, 21, 1}}},
    {"mirrored upside down",
     "End Enter",
     false,
     {{30, 20, 1}, {31, 20, 3}, {32, 20, 3}, {30, 21, 4}, {31, 21, 4}, {32, 21, 15}}},
    {"turned 90 degrees clockwise about the centre (31, 20)",
     "PgDn PgDn PgDn PgDn PgDn PgDn Enter",
     false,
     {{31, 19, 4}, {31, 20, 4}, {31, 21, 15}, {30, 19, 1}, {30, 20, 3}, {30, 21, 3}}},
    {"turned 90 degrees counter-clockwise",
     "PgUp PgUp PgUp PgUp PgUp PgUp Enter",
     false,
     {{31, 21, 4}, {31, 20, 4}, {31, 19, 15}, {32, 21, 1}, {32, 20, 3}, {32, 19, 3}}},
    {"transparent in the current foreground",
     "Enter",
     true,
     {{30, 20, 4}, {31, 20, 4}, {32, 20, 5}, {30, 21, 1}, {31, 21, 3}, {32, 21, 3}}},
    {"moved with the arrows",
     "Left Up Right Right Enter",
     false,
     {{31, 19, 4}, {32, 19, 4}, {33, 19, 15}, {31, 20, 1}, {32, 20, 3}, {33, 20, 3}}},
    {"Esc places nothing", "Right Esc", false, {{30, 20, 5}, {31, 21, 5}, {32, 20, 5}}},
};

TEST(PixelBlockScripts, CopyAndPlace) {
    std::vector<PixelSpot> spots = kSmallBlock;
    // The placing area is painted with colour 5 beforehand, so a pixel that was left alone can be
    // told from one that was written as 0.
    for (int y = 18; y <= 23; ++y)
        for (int x = 28; x <= 35; ++x) spots.push_back({x, y, 5});
    Page page = PixelPage(spots);
    for (const PixelPlaceCase& c : kPixelPlaceCases) {
        auto run = RunOnPage(page, kCopySmallBlock + PixelGoto(30, 20) +
                                       (c.transparent ? "Alt-Q" : "Alt-P") + " \"1\" " + c.keys);
        // The page is shared by all cases, but each one runs its own script on a fresh copy, so no
        // case sees what another has placed.
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(BufferValue(run, 1, "inUse"), 1) << c.why;
        EXPECT_EQ(BufferValue(run, 1, "cells"), 0) << c.why;
        EXPECT_EQ(BufferValue(run, 1, "x1"), 10) << c.why;
        EXPECT_EQ(BufferValue(run, 1, "y2"), 11) << c.why;
        EXPECT_EQ(run.StateValue("tiny"), 1) << c.why;
        Pixels pixels(run);
        for (const PixelSpot& s : c.expected)
            EXPECT_EQ(pixels.At(s.x, s.y), s.colour) << c.why << " at " << s.x << "," << s.y;
        EXPECT_EQ(pixels.At(10, 10), 4) << c.why;  // the original is still there
    }
}

TEST(PixelBlockScripts, HalvesRoundAwayFromZeroWhenTurning) {
    // A bar three pixels high turned 30 degrees: the ends move sideways by exactly half a pixel,
    // which rounds away from the centre.
    Page page = PixelPage({{10, 10, 4}, {10, 11, 4}, {10, 12, 4}});
    auto run = RunOnPage(page, " F9" + PixelGoto(10, 10) + "Alt-C Down Down Enter \"1\"" +
                                   PixelGoto(30, 20) + "Alt-P \"1\" PgDn PgDn Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    Pixels pixels(run);
    // Two presses of PgDn are 30 degrees. The top pixel, one row above the centre (30, 21), moves
    // right by sin 30 = 0.5, rounded to 1, and stays up by cos 30 = 0.87, also rounded to 1, so it
    // lands on (31, 20).
    EXPECT_EQ(pixels.At(31, 20), 4);
    EXPECT_EQ(pixels.At(30, 21), 4);
    EXPECT_EQ(pixels.At(29, 22), 4);
    // Exactly three pixels may have the colour, so nothing of the unturned or half-turned previews
    // is left.
    EXPECT_EQ(pixels.Count(4, 25, 15, 35, 25), 3);
}

TEST(PixelBlockScripts, MoveLeavesTheCurrentForeground) {
    Page page = PixelPage(kSmallBlock);
    auto run = RunOnPage(page, " F9" + PixelGoto(10, 10) + "Alt-M Right Right Down Enter \"2\"");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    Pixels pixels(run);
    // A moved pixel block leaves the current foreground behind, here 15 in all 3 * 2 = 6 places.
    // Cells, in contrast, are cleared to blanks.
    EXPECT_EQ(pixels.Count(15, 10, 10, 12, 11), 6);
    EXPECT_EQ(BufferValue(run, 2, "inUse"), 1);
}

TEST(PixelBlockScripts, StartPulledInAtTheBottomRight) {
    Page page = PixelPage(kSmallBlock);
    auto run = RunOnPage(page, kCopySmallBlock + PixelGoto(80, 50) + "Alt-P \"1\" Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    Pixels pixels(run);
    // A block of three by two pixels does not fit at (80, 50), so its start is pulled back to (78,
    // 49) and its last pixel ends up at (80, 50).
    EXPECT_EQ(pixels.At(78, 49), 4);
    EXPECT_EQ(pixels.At(80, 50), 3);
}

TEST(PixelBlockScripts, HoleFillingAfterAnEighthTurn) {
    // An 11 by 11 square is large enough to show the effect: three presses turn it by 45 degrees,
    // and since each pixel is moved and rounded by itself, some places inside the turned square
    // are hit by none.
    std::vector<PixelSpot> square;
    for (int y = 2; y <= 12; ++y)
        for (int x = 2; x <= 12; ++x) square.push_back({x, y, 12});
    Page page = PixelPage(square);
    std::string copy = " F9" + PixelGoto(2, 2) + "Alt-C" + RepeatKeys("Right", 10) +
                       RepeatKeys("Down", 10) + "Enter \"1\"";
    std::string eighth = RepeatKeys("PgDn", 3);
    // The same turn is placed three times side by side: without filling, with "-", and with "-"
    // followed by Right and Left, which bring the block back to its place but also end the
    // filling.
    auto run =
        RunOnPage(page, copy + PixelGoto(20, 30) + "Alt-P \"1\"" + eighth + "Enter" +
                            PixelGoto(45, 30) + "Alt-P \"1\"" + eighth + "\"-\" Enter" +
                            PixelGoto(65, 30) + "Alt-P \"1\"" + eighth + "\"-\" Right Left Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("buffers_pixel_eighth_turn", run.text);
    Pixels pixels(run);
    // Each window holds one whole square: laid at (20, 30) its centre is (25, 35), and the corners
    // reach about 5 * 1.41 = 7 pixels from there.
    int holes = pixels.Holes(12, 15, 25, 35, 45);
    // Without holes in the unfilled copy the next check would pass even if "-" did nothing.
    EXPECT_GT(holes, 0);
    EXPECT_EQ(pixels.Holes(12, 40, 25, 60, 45), 0);  // "-" fills them
    EXPECT_GT(pixels.Count(12, 40, 25, 60, 45), pixels.Count(12, 15, 25, 35, 45));
    // The arrow key after "-" turns filling off again.
    EXPECT_EQ(pixels.Holes(12, 60, 25, 79, 45), holes);
    EXPECT_EQ(pixels.Count(12, 60, 25, 79, 45), pixels.Count(12, 15, 25, 35, 45));
}

// Unturned blocks show the hole-filling rules plainly: every pixel where nothing coloured landed
// is a hole, so a block's own 0 pixel and the pixels around it are weighed.
struct HoleRuleCase {
    // holeX and holeY count from 0 within the block, so with col 30 the hole (1, 1) is read at
    // (31, 21).
    const char* why;
    std::vector<std::string> rows;  // the block's pixel colours, one digit each
    int col;                        // placed at (col, 20)
    std::string levelKeys;
    int holeX, holeY;  // within the placed block
    uint8_t expected;
};

// Side neighbours weigh 2 and diagonal ones 1. In the first block the 4s have three sides and one
// diagonal, 7 in all, which is more than 3 + 3 but not more than 4 + 3. In the tie, 2 and 4 have 5
// each. In "040", "004", "040" the 4s have 6, and so have the uncoloured neighbours, so the hole
// stays. The last case, at column 1, reaches 6 against 6 just by counting the three places off the
// grid.
const HoleRuleCase kHoleRuleCases[] = {
    {"seven of one colour are more than level 3 + 3",
     {"044", "004", "040"},
     30,
     "\"-\" \"-\" \"-\"",
     1,
     1,
     4},
    {"but not more than level 4 + 3",
     {"044", "004", "040"},
     30,
     "\"-\" \"-\" \"-\" \"-\"",
     1,
     1,
     0},
    {"\"+\" from level 0 gives level 5", {"044", "004", "040"}, 30, "\"+\"", 1, 1, 0},
    {"\"+\" counts down", {"044", "004", "040"}, 30, "\"+\" \"+\" \"+\"", 1, 1, 4},
    {"six \"-\" wrap round to no filling",
     {"444", "404", "444"},
     30,
     RepeatKeys("\"-\"", 6),
     1,
     1,
     0},
    {"a tie goes to the first colour", {"022", "404", "024"}, 30, "\"-\"", 1, 1, 2},
    {"one colour must outweigh the uncoloured neighbours",
     {"040", "004", "040"},
     30,
     "\"-\"",
     1,
     1,
     0},
    {"neighbours off the grid weigh as uncoloured", {"40", "04", "40"}, 1, "\"-\"", 0, 1, 0},
};

TEST(PixelBlockScripts, HoleFillingRules) {
    for (const HoleRuleCase& c : kHoleRuleCases) {
        std::vector<PixelSpot> spots;
        // Zeros are set as well, since the digit 0 stands for the hole and for the uncoloured
        // neighbours that are weighed against the rest.
        for (size_t dy = 0; dy < c.rows.size(); ++dy)
            for (size_t dx = 0; dx < c.rows[dy].size(); ++dx)
                spots.push_back({10 + int(dx), 10 + int(dy), uint8_t(c.rows[dy][dx] - '0')});
        // Marking begins with one pixel, so three columns need two steps to the right.
        int right = int(c.rows[0].size()) - 1, down = int(c.rows.size()) - 1;
        auto run = RunOnPage(PixelPage(spots),
                             " F9" + PixelGoto(10, 10) + "Alt-C" + RepeatKeys("Right", right) +
                                 RepeatKeys("Down", down) + "Enter \"1\"" + PixelGoto(c.col, 20) +
                                 "Alt-P \"1\" " + c.levelKeys + " Enter");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        Pixels pixels(run);
        EXPECT_EQ(pixels.At(c.col + c.holeX, 20 + c.holeY), c.expected) << c.why;
    }
}

TEST(PixelBlockScripts, OutOfMemory) {
    Page page = PixelPage(kSmallBlock);
    // Two bytes are too few for either command. The copy leaves buffer 1 empty, and the move that
    // follows finds no room either.
    auto run = RunOnPage(page, " heap:2" + kCopySmallBlock + " Alt-M Enter \"2\"");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(BufferValue(run, 1, "inUse"), 0);
    EXPECT_EQ(BufferValue(run, 2, "inUse"), 0);
    Pixels pixels(run);
    // As with cells, a move that cannot store its block must not clear the source.
    EXPECT_EQ(pixels.At(10, 10), 4);  // nothing moved
}

}  // namespace
