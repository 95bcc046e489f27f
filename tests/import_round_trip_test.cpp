// Screens saved as ANSI and imported again look the same: the same character and the same
// visible colours in every cell.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "blocks/import.h"
#include "editor/screen.h"
#include "output/ansi.h"
#include "tests/cell_look.h"
#include "tests/harness.h"
#include "ui/screen.h"

namespace blocks {
namespace {

using editor::PageCopy;
using testing_support::FreshMachine;
using testing_support::FreshTempDir;
using testing_support::LookOf;
using testing_support::WriteFile;

// Bytes the import acts on instead of showing (BEL, BS, LF, CR, SUB, ESC): kept out of screens.
bool ActedOn(uint8_t ch) {
    // Such a byte would move the cursor, end the file or start a sequence on import, so its cell
    // could not come back as painted.
    return ch == 7 || ch == 8 || ch == 10 || ch == 13 || ch == 26 || ch == 27;
}

// Each cell is two bytes, the character and then its attribute. Painters go through here so that
// control bytes become a dot before they reach the page.
void Put(PageCopy& page, int col, int row, uint8_t ch, uint8_t attr) {
    page[editor::CellOffset(col, row)] = ActedOn(ch) ? '.' : ch;
    page[editor::CellOffset(col, row) + 1] = attr;
}

using Painter = std::function<void(PageCopy&)>;

// The unsigned arithmetic wraps modulo 2^32 by design. The low eight bits are dropped because they
// repeat in short cycles in such a generator; the lowest one merely alternates.
uint32_t NextRandom(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

void RandomCells(PageCopy& page) {
    uint32_t seed = 7;
    for (int row = 1; row <= editor::kRows; ++row)
        for (int col = 1; col <= editor::kColumns; ++col)
            Put(page, col, row, NextRandom(seed) & 0xFF, NextRandom(seed) & 0xFF);
}

// Every attribute byte once, with letters, blanks and blocks among them.
void EveryColourPair(PageCopy& page) {
    const uint8_t glyphs[] = {'A', ' ', 0xDB, 0xDC, 0xDF, 'z', 0xB0, 0x00};
    // The attribute is i modulo 256 and the glyph changes after each 256 cells, so attributes meet
    // several glyphs. Cell 300 is column 61 of row 4 and gets glyph 1, a blank, with attribute
    // 0x2C. The last index, 1999, gives glyph 7, the end of the array.
    for (int i = 0; i < 2000; ++i)
        Put(page, i % 80 + 1, i / 80 + 1, glyphs[i / 256 % 8], static_cast<uint8_t>(i));
}

// Runs of blanks and blocks at row ends and inside rows, half blocks, rows ending at column 80.
void RunsAndBlocks(PageCopy& page) {
    for (int row = 1; row <= editor::kRows; ++row) {
        // Backgrounds stay below 8, so this screen has no blinking cells. Row 3 gets background 3
        // and foreground 15, attribute 0x3F.
        uint8_t bg = static_cast<uint8_t>(row % 8), fg = static_cast<uint8_t>((row * 5) % 16);
        for (int col = 1; col <= editor::kColumns; ++col) {
            uint8_t attr = static_cast<uint8_t>(bg << 4 | fg);
            // Glyphs change after nine cells and the pattern moves one column left with each row.
            // In row 1, columns 1 to 7 are blank and columns 8 to 16 are full blocks.
            int band = (col + row) / 9 % 5;
            const uint8_t ch[] = {' ', 0xDB, 0xDC, 0xDF, static_cast<uint8_t>('a' + row)};
            // In each third row the colour changes to 0x07 after column 60, which can fall in the
            // middle of a run of equal glyphs.
            Put(page, col, row, ch[band], row % 3 == 0 && col > 60 ? 0x07 : attr);
        }
        if (row % 4 == 1) Put(page, 80, row, '#', 0x1E);
    }
    // Has to come after the loop: row 25 satisfies row % 4 == 1, so its last cell held a # until
    // this line. The screen then ends in a plain blank.
    Put(page, 80, 25, ' ', 0x07);
}

// A typical drawing: text on a coloured field with a frame, and blinking words.
void FramedText(PageCopy& page) {
    for (int i = 0; i < 2000; ++i) Put(page, i % 80 + 1, i / 80 + 1, ' ', 0x17);
    for (int col = 10; col <= 70; ++col) {
        Put(page, col, 5, 0xCD, 0x1E);
        Put(page, col, 15, 0xCD, 0x1E);
    }
    const char text[] = "Blinking on bright";
    // 0x9E has the blink bit set over background 1 and foreground 14, while 0x4F in the next row
    // has no blink. The 18 characters fill columns 20 to 37.
    for (int i = 0; text[i]; ++i) Put(page, 20 + i, 10, text[i], 0x9E);
    for (int i = 0; text[i]; ++i) Put(page, 20 + i, 11, text[i], 0x4F);
}

struct Screen {
    const char* name;
    Painter paint;
};

const Screen kScreens[] = {
    {"random cells", RandomCells},
    {"every colour pair", EveryColourPair},
    {"runs and blocks", RunsAndBlocks},
    {"framed text", FramedText},
};

// One way of saving a screen. Each job is combined with each screen, so a new entry in either
// table multiplies the work.
struct Job {
    const char* name;
    output::AnsiStart start;
    int clearColour;
    int16_t maxWidth;
    bool noLineWrap, crAfterLastLine;
};

const Job kJobs[] = {
    {"clear, no limit", output::AnsiStart::kClear, 0, 0, false, true},
    {"clear to red, width 40", output::AnsiStart::kClear, 4, 40, false, true},
    {"home, no line wrap", output::AnsiStart::kHome, 0, 0, true, false},
    {"clear to blue, width 79, no wrap", output::AnsiStart::kClear, 1, 79, true, true},
};

std::string Describe(const uint8_t* page, int col, int row) {
    char text[16];
    int at = editor::CellOffset(col, row);
    // Both bytes are in hexadecimal, character first: an A in 0x1E reads "41 on 1E". That is eight
    // characters and the NUL, well within the buffer.
    std::snprintf(text, sizeof text, "%02X on %02X", page[at], page[at + 1]);
    return text;
}

TEST(ImportRoundTrip, SavedAnsiImportsAsTheScreenLooked) {
    std::string dir = FreshTempDir();
    for (const Screen& screen : kScreens) {
        for (const Job& j : kJobs) {
            SCOPED_TRACE(std::string(screen.name) + ", " + j.name);
            // Start each pairing afresh, so that the colour or cursor left by one import cannot
            // affect the next.
            FreshMachine();
            PageCopy page{};
            // Painted again for each job because encoding alters the page; a page kept from the
            // job before would already have its swaps.
            screen.paint(page);
            output::AnsiJob job;
            job.start = j.start;
            job.clearColour = j.clearColour;
            job.options.maxOutputWidth = j.maxWidth;
            job.options.noLineWrap = j.noLineWrap;
            job.options.crAfterLastLine = j.crAfterLastLine;
            std::string path = dir + "/round.ans";
            WriteFile(path, output::EncodeAnsi(page.data(), job));  // page gets its glyph swaps
            ui::console::textAttr = 0x0F;
            // The import starts on blanks in 0x0F, so cells a file does not write have known
            // content. textAttr is set first because Clear paints in it.
            ui::console::Clear();
            ImportTextFile(path);
            int differing = 0;
            for (int row = 1; row <= editor::kRows; ++row)
                for (int col = 1; col <= editor::kColumns; ++col) {
                    int at = editor::CellOffset(col, row);
                    const uint8_t* shown = editor::Screen();
                    // The short circuit makes the increment run just for cells that differ. All of
                    // them are counted but five at most are described, which keeps a badly broken
                    // import from printing 2000 messages.
                    if (LookOf(page[at], page[at + 1]) != LookOf(shown[at], shown[at + 1]) &&
                        ++differing <= 5)
                        ADD_FAILURE() << "cell " << col << "," << row << ": saved "
                                      << Describe(page.data(), col, row) << ", imported "
                                      << Describe(shown, col, row);
                }
            EXPECT_EQ(differing, 0);
        }
    }
}

}  // namespace
}  // namespace blocks
