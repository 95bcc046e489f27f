/*
 * Checks what EncodeAnsi writes, first as exact bytes for small hand-built pages, then as
 * properties of seeded random ones. Most tests fill a page copy, describe the output in a job and
 * pass both to Encode, which works on its own copy of the page. The encoder also changes the page
 * it is given, so tests that look at those changes call EncodeAnsi directly. The width tests take
 * the inserted line breaks out again and expect the unlimited stream; the last test plays the
 * bytes through the importer and compares the screens cell by cell.
 */
#include "output/ansi.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "blocks/import.h"
#include "editor/screen.h"
#include "tests/cell_look.h"
#include "tests/harness.h"
#include "ui/screen.h"

namespace output {
namespace {

using editor::PageCopy;
using testing_support::FreshMachine;
using testing_support::FreshTempDir;
using testing_support::LookOf;
using testing_support::WriteFile;

constexpr char kEsc = '\x1b';

// The argument carries its own final letter, so Esc("2J") is the four bytes ESC [ 2 J.
std::string Esc(const std::string& sequence) { return "\x1b[" + sequence; }

// A page holds two bytes a cell, the character at the even offset and its attribute after it.
PageCopy BlankPage(uint8_t attr = 0x07) {
    PageCopy page;
    for (size_t i = 0; i < page.size(); i += 2) page[i] = ' ', page[i + 1] = attr;
    return page;
}

// Columns and rows count from 1, so the last cell is 80, 25.
void Put(PageCopy& page, int col, int row, uint8_t ch, uint8_t attr) {
    page[editor::CellOffset(col, row)] = ch;
    page[editor::CellOffset(col, row) + 1] = attr;
}

// Nothing wraps here: the text has to fit between col and column 80. The bytes are taken as
// unsigned, so glyphs above 7Fh keep their value.
void PutText(PageCopy& page, int col, int row, const std::string& text, uint8_t attr) {
    for (unsigned char ch : text) Put(page, col++, row, ch, attr);
}

// end is the row after the last one saved: 26 saves the whole screen, 2 only row 1.
AnsiJob Job(int end = 26, AnsiTarget target = AnsiTarget::kAnsiFile) {
    AnsiJob job;
    job.target = target;
    job.end = end;
    return job;
}

// The page comes in by value, so the swaps and blanks the encoder writes back are lost with the
// copy and the caller's page stays as it was.
std::string Encode(PageCopy page, const AnsiJob& job) { return EncodeAnsi(page.data(), job); }

TEST(AnsiEncoder, BlankScreenIsAClearAndOneLineFeedPerRow) {
    AnsiJob job = Job();
    // A blank row needs no CR, because the cursor is still in column 1. Rows 1 to 25 give 25 line
    // feeds, the last of them from crAfterLastLine, and resetColours adds the closing reset.
    EXPECT_EQ(Encode(BlankPage(), job), Esc("0m") + Esc("2J") + std::string(25, '\n') + Esc("0m"));
    job.options.crAfterLastLine = false;
    job.options.resetColours = false;
    EXPECT_EQ(Encode(BlankPage(), job), Esc("0m") + Esc("2J") + std::string(24, '\n'));
}

// clearColour is a VGA number, not an ANSI one. The table for the second cell uses the same type,
// but there expected is only the beginning of what follows the 'x'.
struct CellCase {
    const char* what;
    int clearColour;
    uint8_t ch, attr;
    std::string expected;  // the output of row 1 after the clear
};

// The colour digits are the VGA's with bits 0 and 2 swapped. 0x1E is bright (1), foreground 6
// which becomes ANSI 3 (33), and background 1 which becomes ANSI 4 (44). A leading 0 turns bold
// off or brings back white on black, as for 0x0F after the clear to blue: the reset drops the blue
// and 1 adds the brightness.
const CellCase kCellCases[] = {
    {"bright yellow on blue after a clear to black", 0, 'A', 0x1E, Esc("1;33;44m") + "A"},
    {"bright white on black after a clear to blue", 1, 'A', 0x0F, Esc("0;1m") + "A"},
    // Bold is unknown at the start, so the first cell always sets it.
    {"blinking red on black", 0, 'A', 0x84, Esc("0;31;5m") + "A"},
    {"a control character goes out unchanged", 0, '\r', 0x07, Esc("0m") + "\r"},
    {"bold and blink at once", 0, 'A', 0x9A, Esc("1;5;32;44m") + "A"},
};

// The second cell of row 1, after an 'x' in white on black.
const CellCase kNextCellCases[] = {
    {"a blank on a white background is a white block", 0, 0xFF, 0x70, "\xdby"},
    {"a sequence for a full block takes its background too", 0, 0xDB, 0x14, Esc("31;44m") + "\xdb"},
    {"a block in the background colour is a space", 0, 0xDB, 0x10, " y"},
    {"a lower half swapped for the upper half", 0, 0xDC, 0x70, "\xdfy"},
    {"bold on", 0, 'B', 0x0F, Esc("1mB")},
};

TEST(AnsiEncoder, ColoursOfTheFirstCell) {
    for (const CellCase& c : kCellCases) {
        // The other cells have the cleared background, so they add nothing to the output and the
        // whole stream can be compared.
        PageCopy page = BlankPage(c.clearColour << 4);
        Put(page, 1, 1, c.ch, c.attr);
        AnsiJob job = Job(2);
        job.clearColour = c.clearColour;
        job.options.crAfterLastLine = false;
        job.options.resetColours = false;
        std::string clear = c.clearColour == 0 ? Esc("0m") : Esc("44m");
        EXPECT_EQ(Encode(page, job), clear + Esc("2J") + c.expected) << c.what;
    }
    // Here the colours in force are known, white on black from the 'x', so a cell can be redrawn
    // with another glyph to avoid a sequence. 0xDC in 0x70 is a black lower half on white, which
    // is the same picture as 0xDF, a white upper half on black. The 'y' in 0x07 then follows
    // directly, which shows that no colour change came between.
    for (const CellCase& c : kNextCellCases) {
        PageCopy page = BlankPage();
        Put(page, 1, 1, 'x', 0x07);
        Put(page, 2, 1, c.ch, c.attr);
        Put(page, 3, 1, 'y', 0x07);
        AnsiJob job = Job(2);
        job.options.crAfterLastLine = false;
        job.options.resetColours = false;
        std::string bytes = Encode(page, job);
        std::string start = Esc("0m") + Esc("2J") + Esc("0m") + "x";
        // This has to stop the test on failure: substr below throws when the output is shorter
        // than start.
        ASSERT_EQ(bytes.substr(0, start.size()), start) << c.what;
        std::string second = bytes.substr(start.size());
        EXPECT_EQ(second.substr(0, c.expected.size()), c.expected) << c.what << ": " << second;
    }
}

TEST(AnsiEncoder, ClearColours) {
    // VGA 3 is binary 011 and becomes 110, ANSI 6, hence 46; 4 becomes 1, hence 41. 5 and 7 read
    // the same both ways.
    for (auto [colour, code] : {std::pair{5, "45"}, {3, "46"}, {4, "41"}, {7, "47"}}) {
        AnsiJob job = Job(2);
        job.clearColour = colour;
        job.options.resetColours = false;
        std::string bytes = Encode(BlankPage(colour << 4), job);
        // Nine bytes are the five of the colour sequence and the four of the clear.
        EXPECT_EQ(bytes.substr(0, 9), Esc(std::string(code) + "m") + Esc("2J")) << colour;
    }
    AnsiJob home = Job(2);
    home.start = AnsiStart::kHome;
    EXPECT_EQ(Encode(BlankPage(), home).substr(0, 3), Esc("F"));
    AnsiJob none = Job(2);
    none.start = AnsiStart::kNone;
    std::string bytes = Encode(BlankPage(), none);
    EXPECT_EQ(bytes.find(Esc("2J")), std::string::npos);
    EXPECT_EQ(bytes.find(Esc("F")), std::string::npos);
    // Without a clear even a blank row must be painted: black is set as the background and the row
    // erased in it.
    EXPECT_EQ(bytes.substr(0, 8), Esc("40m") + Esc("K"));  // the background is not known
}

TEST(AnsiEncoder, RedBackgroundRunsAtTheEndOfARow) {
    PageCopy page = BlankPage();
    PutText(page, 1, 1, std::string(74, 'x'), 0x07);
    for (int col = 75; col <= 80; ++col) Put(page, col, 1, ' ', 0x40);
    AnsiJob job = Job(3);
    job.options.resetColours = false;
    // Six red spaces would take 6 bytes, the erase with its CR LF 3 + 2 = 5. The CR is needed
    // because erasing leaves the cursor in column 75.
    std::string wide = Encode(page, job);
    EXPECT_NE(wide.find(Esc("41m") + Esc("K") + "\r\n"), std::string::npos) << wide;
    // Five trailing spaces are cheaper than the erase when the display wraps by itself.
    Put(page, 75, 1, 'x', 0x07);
    std::string five = Encode(page, job);
    // The spaces reach column 80 and the display moves to row 2 by itself, so the single line feed
    // is that of the blank row 2.
    EXPECT_NE(five.find(Esc("41m") + "     \n"), std::string::npos) << five;
    // With noLineWrap a full row no longer moves the cursor down, so the spaces would need a line
    // break as well and the erase wins again.
    job.options.noLineWrap = true;
    std::string noWrap = Encode(page, job);
    EXPECT_NE(noWrap.find(Esc("41m") + Esc("K") + "\r\n"), std::string::npos) << noWrap;
}

// Both cells have the same colours, so anything found between Z and Y would be a line break, and
// on a wrapping display that would skip a row.
TEST(AnsiEncoder, ARowEndingInACharacterAtColumn80GetsNoLineBreak) {
    PageCopy page = BlankPage();
    Put(page, 80, 1, 'Z', 0x07);
    Put(page, 1, 2, 'Y', 0x07);
    AnsiJob job = Job(3);
    std::string bytes = Encode(page, job);
    EXPECT_NE(bytes.find("ZY"), std::string::npos) << bytes;
}

TEST(AnsiEncoder, InvisibleCharactersBecomeSpacesOnTheWholeScreen) {
    PageCopy page = BlankPage();
    Put(page, 5, 1, 'A', 0x44);
    Put(page, 6, 25, 'B', 0x11);  // outside the saved rows too
    Put(page, 7, 1, 'C', 0x4C);   // bright red on red stays
    AnsiJob job = Job(2);
    // Called directly, since the changes to the page are what is checked. 0x44 and 0x11 have equal
    // foreground and background, while 0x4C has foreground 12 on background 4 and can be seen.
    EncodeAnsi(page.data(), job);
    EXPECT_EQ(page[editor::CellOffset(5, 1)], ' ');
    EXPECT_EQ(page[editor::CellOffset(6, 25)], ' ');
    EXPECT_EQ(page[editor::CellOffset(7, 1)], 'C');
}

TEST(AnsiEncoder, GlyphSwapsAreWrittenBackIntoTheScreen) {
    PageCopy page = BlankPage(0x10);  // blue
    Put(page, 1, 1, 'x', 0x1E);       // sets bold: no swaps until bold is off
    Put(page, 2, 1, 'x', 0x14);       // red on blue, bold off
    Put(page, 3, 1, 0xDC, 0x41);      // blue on red lower half: shown as red upper half on blue
    Put(page, 4, 1, 0xDB, 0x71);      // blue block: a space on blue
    AnsiJob job = Job(2);
    job.clearColour = 1;
    EncodeAnsi(page.data(), job);
    EXPECT_EQ(page[editor::CellOffset(3, 1)], 0xDF);
    EXPECT_EQ(page[editor::CellOffset(3, 1) + 1], 0x14);
    EXPECT_EQ(page[editor::CellOffset(4, 1)], ' ');
    // Only the background is compared: a space shows nothing of its foreground.
    EXPECT_EQ(page[editor::CellOffset(4, 1) + 1] >> 4, 1);
}

TEST(AnsiEncoder, DollarNotationForThePromptTargets) {
    // A tilde before a letter turns into a dollar sign, which is how text on the screen asks for a
    // prompt code: ~p becomes $p. The characters special to the shell get codes of their own, a
    // line feed becomes $_ and a CR stays.
    EXPECT_EQ(DollarNotation("$<>|=~p\x1b[0m\n\r"), "$$$l$g$b$q$p$e[0m$_\r");
    PageCopy page = BlankPage();
    PutText(page, 1, 1, "$<>|=~t", 0x07);
    AnsiJob job = Job(2, AnsiTarget::kPromptBatch);
    std::string bytes = Encode(page, job);
    EXPECT_EQ(bytes.rfind("prompt $e[0m$e[2J", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("$$$l$g$b$q$t"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find('\x1b'), std::string::npos);
    // A real line feed would end the batch command in the middle of the prompt.
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
}

TEST(AnsiEncoder, ComFileLayout) {
    PageCopy page = BlankPage();
    PutText(page, 1, 1, "Hello", 0x1F);
    std::string bytes = Encode(page, Job(26, AnsiTarget::kPromptCom));
    // The 9 bytes are "PROMPT=" and the two closing zeros; a file no longer than that holds no
    // stream.
    ASSERT_GT(bytes.size(), kPromptTextOffset + 9);
    EXPECT_EQ(bytes.substr(0, 150), std::string(kPromptStub.begin(), kPromptStub.end()));
    // The length word is stored low byte first and counts everything after itself, from "PROMPT="
    // to both zero bytes.
    size_t length = uint8_t(bytes[150]) | uint8_t(bytes[151]) << 8;
    EXPECT_EQ(length, bytes.size() - 152);
    EXPECT_EQ(bytes.substr(152, 7), "PROMPT=");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string(2, '\0'));
    EXPECT_NE(bytes.find("$e[0;1;44mHello"), std::string::npos) << bytes.substr(152);
}

// A busy screen of every kind of cell, from a fixed seed.
PageCopy BusyPage(unsigned seed) {
    // The same seed gives the same page again, which the width tests depend on when they build a
    // page twice and compare the streams.
    std::mt19937 random(seed);
    const uint8_t glyphs[] = {' ', ' ', ' ', 0xDB, 0xDB, 0xDC, 0xDF, 0xDD, 0xDE, 'a', '#', 0xFF};
    PageCopy page;
    for (size_t i = 0; i < page.size(); i += 2) {
        page[i] = glyphs[random() % sizeof glyphs];
        // About a quarter of the cells take any attribute, blinking ones included; the rest stay
        // below 0x80 and do not blink.
        page[i + 1] = static_cast<uint8_t>(random() % 4 == 0 ? random() : random() % 0x80);
        // For the cell at i, i - 1 is the attribute of the cell before it; the first cell has
        // none, hence the bound.
        if (random() % 3 == 0 && i >= 2) page[i + 1] = page[i - 1];  // runs of one colour
    }
    return page;
}

// The stream with the width limit's line breaks taken out again.
std::string JoinBrokenLines(std::string bytes) {
    // A break saves the cursor, ends the line and restores the cursor, so the picture does not
    // change. The first form moves up a row before the line feed and is the one used on the bottom
    // row.
    for (const std::string& marker :
         {std::string("\x1b[s\x1b[A\r\n\x1b[u"), std::string("\x1b[s\r\n\x1b[u")}) {
        for (size_t at; (at = bytes.find(marker)) != std::string::npos;)
            bytes.erase(at, marker.size());
    }
    return bytes;
}

TEST(AnsiWidthLimit, EveryWidthKeepsTheStreamAndItsLimit) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        AnsiJob job = Job();
        std::string unlimited = Encode(BusyPage(seed), job);
        for (int width : {5, 6, 7, 9, 12, 17, 20, 23, 40, 79, 80, 200, 243, 244, 300, 1000}) {
            job.options.maxOutputWidth = static_cast<int16_t>(width);
            std::string limited = Encode(BusyPage(seed), job);
            EXPECT_EQ(JoinBrokenLines(limited), unlimited) << "width " << width;
            // A line is never longer than the limit, except that one piece that cannot be
            // broken (an escape sequence of up to 14 bytes) always goes, between the cursor
            // restore and the break (6 bytes on the bottom row).
            std::istringstream lines(limited);
            // The sum is 23: 3 for the restore, 14 for the longest sequence, 6 for the save and
            // step up. Widths below 23 are therefore held to 23, and larger ones to their own
            // value.
            size_t longest = std::max<size_t>(width, 3 + 14 + 6);
            for (std::string line; std::getline(lines, line);) {
                // getline takes the LF only; the CR does not count towards the width.
                if (!line.empty() && line.back() == '\r') line.pop_back();
                EXPECT_LE(line.size(), longest) << "width " << width;
            }
        }
    }
}

TEST(AnsiWidthLimit, Width79BreaksWithCursorSaveAndRestore) {
    AnsiJob job = Job();
    job.options.maxOutputWidth = 79;
    std::string bytes = Encode(BusyPage(7), job);
    std::istringstream lines(bytes);
    std::string previous;
    int breaks = 0;
    for (std::string line; std::getline(lines, line);) {
        if (lines.eof()) break;  // the colour reset after the last row
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        EXPECT_LE(line.size(), 79u);
        bool broken =
            line.size() >= 3 && (line.ends_with("\x1b[s") || line.ends_with("\x1b[s\x1b[A"));
        // The two halves of a break lie on different lines: one that ends in a save, with or
        // without the step up, must be followed by one that starts with the restore.
        if (previous.ends_with("\x1b[s") || previous.ends_with("\x1b[s\x1b[A")) {
            EXPECT_EQ(line.rfind("\x1b[u", 0), 0u);
        }
        breaks += broken;
        previous = line;
    }
    // Without this the test would pass on a stream that was never broken.
    EXPECT_GT(breaks, 10);
    // Only the bottom row's breaks step up first, so that the display never scrolls.
    EXPECT_EQ(JoinBrokenLines(bytes), [] {
        AnsiJob plain = Job();
        return Encode(BusyPage(7), plain);
    }());
}

// A row 24 that ends in a character at column 80 leaves the display's cursor on the bottom row
// (it wraps at once), so a break right after that character steps up first, whatever the width.
TEST(AnsiWidthLimit, ABreakAfterRow24sLastCharacterDoesNotScroll) {
    PageCopy page = BlankPage();
    PutText(page, 1, 24, std::string(80, 'x'), 0x07);
    PutText(page, 1, 25, std::string(79, 'y'), 0x07);
    int breaksRightAfter = 0;
    // Where the breaks fall depends on the width, so a range is tried and only the widths that
    // break right after the last x are checked. The count makes sure there was at least one.
    for (int width = 20; width <= 79; ++width) {
        AnsiJob job = Job();
        job.options.maxOutputWidth = static_cast<int16_t>(width);
        std::string bytes = Encode(page, job);
        // Only row 24 contains an x, so the last one in the stream is the character in column 80.
        std::string after = bytes.substr(bytes.rfind('x') + 1);
        if (!after.starts_with("\x1b[s")) continue;
        ++breaksRightAfter;
        EXPECT_TRUE(after.starts_with("\x1b[s\x1b[A\r\n\x1b[u")) << "width " << width;
    }
    EXPECT_GT(breaksRightAfter, 0);
}

// Plays the file through the import interpreter, which follows the same console rules.
PageCopy PlayBack(const std::string& bytes) {
    std::string path = FreshTempDir() + "/played.ans";
    WriteFile(path, bytes);
    FreshMachine();
    ui::console::textAttr = 0x0F;
    ui::console::Clear();
    blocks::ImportTextFile(path);
    PageCopy shown;
    editor::CopyScreenTo(shown);
    return shown;
}

// One picture can be stored as different bytes, as the half blocks show, so the looks are compared
// and not the cells.
bool SameLook(const PageCopy& a, const PageCopy& b, int col, int row) {
    int at = editor::CellOffset(col, row);
    return LookOf(a[at], a[at + 1]) == LookOf(b[at], b[at + 1]);
}

TEST(AnsiEncoder, PlayedBackByTheImportEveryCellLooksTheSame) {
    for (unsigned seed = 11; seed <= 16; ++seed) {
        for (int width : {0, 79, 9}) {
            PageCopy page = BusyPage(seed);
            // A character in the last cell would scroll the display and shift every row;
            // crAfterLastLine is off below for the same reason.
            Put(page, 80, 25, ' ', 0x07);
            AnsiJob job = Job();
            // Seeds 11 to 16 give the clear colours 3, 4, 5, 6, 7 and 0, and the even ones run
            // without line wrap.
            job.clearColour = seed % 8;
            job.options.maxOutputWidth = static_cast<int16_t>(width);
            job.options.crAfterLastLine = false;
            job.options.noLineWrap = seed % 2 == 0;
            // The page itself is passed, so that the comparison is with the cells as the encoder
            // left them, invisible characters already blanked.
            std::string bytes = EncodeAnsi(page.data(), job);
            PageCopy shown = PlayBack(bytes);
            // At most five differing cells are reported for each page and width, which keeps a
            // shifted screen from filling the log.
            int differences = 0;
            for (int row = 1; row <= 25; ++row)
                for (int col = 1; col <= 80; ++col)
                    if (!SameLook(page, shown, col, row) && differences++ < 5)
                        ADD_FAILURE() << "seed " << seed << " width " << width << " cell " << col
                                      << "," << row;
        }
    }
}

}  // namespace
}  // namespace output
