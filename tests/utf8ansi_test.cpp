// UTF-8 ANSI: the writer played into libvterm at 80 and 132 columns shows every cell as the page
// has it, the reader brings the same cells back, and other tools' UTF-8 art loads with its
// colours mapped to the VGA's sixteen.
#include "blocks/utf8ansi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "output/utf8ansi.h"
#include "tests/vterm_peer.h"

namespace {

using blocks::DecodeUtf8Ansi;
using output::EncodeUtf8Ansi;
using output::Utf8AnsiOptions;

// A cell at column x and row y, both counted from 0, has its character at byte 2 * (y * 80 + x)
// and its attribute in the byte after. A whole page is 4000 bytes.
constexpr int kWidth = 80, kHeight = 25;
constexpr uint8_t kNull = 0x00;  // shows as a blank, so it comes back as one

// Pages as the bytes of the screen: character and attribute pairs, row after row.
editor::Document AsDocument(const std::vector<uint8_t>& bytes, int height) {
    editor::Document page = editor::BlankDocument(kWidth, height, 0x07);
    // The smaller of the two sizes is copied, so rows past the height are left out and a short
    // vector leaves blanks below it. With height 1, a two-row page of 320 bytes gives only its
    // first 160.
    std::memcpy(page.cells.data(), bytes.data(),
                std::min(bytes.size(), page.cells.size() * sizeof(editor::Cell)));
    return page;
}

// The reverse of AsDocument. Comparing the result with a page relies on a cell being just two
// bytes, the character first.
std::vector<uint8_t> Bytes(const editor::Document& page) {
    std::vector<uint8_t> bytes(page.cells.size() * sizeof(editor::Cell));
    std::memcpy(bytes.data(), page.cells.data(), bytes.size());
    return bytes;
}

// Rows are passed counting from 1, with the end one past the last: height 2 passes 1 and 3 and
// gets two rows back.
std::string Encode(const std::vector<uint8_t>& page, int height, const Utf8AnsiOptions& options) {
    return EncodeUtf8Ansi(AsDocument(page, height), 1, height + 1, options);
}

std::vector<uint8_t> Decoded(std::string_view bytes) {
    return Bytes(DecodeUtf8Ansi(bytes, kWidth, kHeight).document);
}

// The generator is seeded, so a seed named in a failure message brings the same page back.
std::vector<uint8_t> RandomPage(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> page(2 * kWidth * kHeight);
    for (size_t i = 0; i < page.size(); i += 2) {
        // About a quarter of the cells are made blank; the others draw from 1 to 255.
        page[i] = static_cast<uint8_t>(random() % 4 == 0 ? ' ' : random() % 255 + 1);
        // One attribute in three repeats that of the cell before, at i - 1, so the page has runs
        // of one colour as well as changes. The first cell has none before it and draws its own.
        page[i + 1] = static_cast<uint8_t>(random() % 3 == 0 && i > 0 ? page[i - 1] : random());
    }
    // Rows that end in the default blank, and one all of it.
    for (int x = 60; x < kWidth; ++x)
        page[2 * (3 * kWidth + x)] = ' ', page[2 * (3 * kWidth + x) + 1] = 0x07;
    // This is row 6 counting from 1. It must come after the random fill, which would overwrite it.
    for (int x = 0; x < kWidth; ++x)
        page[2 * (5 * kWidth + x)] = ' ', page[2 * (5 * kWidth + x) + 1] = 0x07;
    return page;
}

struct Mode {
    const char* what;
    Utf8AnsiOptions options;
};
// The four pairs of the two switches: 24-bit colour first, iCE colours second.
const Mode kModes[] = {
    {"16 colours", {false, false}},
    {"24-bit", {true, false}},
    {"16 colours, iCE", {false, true}},
    {"24-bit, iCE", {true, true}},
};

TEST(Utf8Ansi, EveryRowEndsWithAResetAndALineBreak) {
    std::vector<uint8_t> page(2 * kWidth * 2);
    for (size_t i = 0; i < page.size(); i += 2) page[i] = ' ', page[i + 1] = 0x07;
    page[0] = 0xDB, page[1] = 0x1E;
    // Attribute 1Eh is yellow (14) on blue (1). SGR numbers colours in another order than the VGA,
    // so these become 93 and 44. The 79 default blanks after the block are not written, and a row
    // of nothing else is only the reset and the line break.
    EXPECT_EQ(Encode(page, 2, {}), "\x1b[93;44m\xe2\x96\x88\x1b[0m\r\n\x1b[0m\r\n");
    EXPECT_EQ(Encode(page, 1, {true, false}),
              "\x1b[38;2;255;255;85;48;2;0;0;170m\xe2\x96\x88\x1b[0m\r\n");
    // Bit 7 has two meanings. In 9Eh it is blink over background 1 without iCE colours, written 5
    // and 44, and with them it makes the background 9, written 104.
    page[1] = 0x9E;
    EXPECT_EQ(Encode(page, 1, {}), "\x1b[5;93;44m\xe2\x96\x88\x1b[0m\r\n");
    EXPECT_EQ(Encode(page, 1, {false, true}), "\x1b[93;104m\xe2\x96\x88\x1b[0m\r\n");
}

TEST(Utf8Ansi, LibvtermShowsEveryCellAt80And132Columns) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        std::vector<uint8_t> page = RandomPage(seed);
        for (const Mode& mode : kModes) {
            std::string bytes = Encode(page, kHeight, mode.options);
            // At 80 columns a full row meets the terminal's own right edge, and its line break
            // must not add a blank row; at 132 only the line break can end the row.
            for (int columns : {80, 132}) {
                // One more row, so that the last line break does not scroll the page away.
                auto shown = testing_support::PlayIntoVterm(bytes, columns, kHeight + 1);
                int differences = 0;
                for (int y = 0; y < kHeight; ++y) {
                    for (int x = 0; x < kWidth; ++x) {
                        uint8_t ch = page[2 * (y * kWidth + x)],
                                attr = page[2 * (y * kWidth + x) + 1];
                        // The terminal's rows are as long as its own width, so the step here is
                        // columns and not kWidth.
                        const auto& cell = shown[y * columns + x];
                        // The shift binds before the mask: 9Eh gives background 9 with iCE
                        // colours, and 1 with blink set without them.
                        int bg = attr >> 4 & (mode.options.iceColours ? 15 : 7);
                        bool blink = !mode.options.iceColours && (attr & 0x80);
                        int glyph = ch == kNull ? ' ' : ch;
                        if (cell.glyph == glyph && cell.fg == (attr & 15) && cell.bg == bg &&
                            cell.blink == blink)
                            continue;
                        // Only the first four differences of each play are reported, so one slip
                        // that shifts a page does not print 2000 cells.
                        if (differences++ < 4)
                            ADD_FAILURE() << mode.what << " at " << columns << " columns, seed "
                                          << seed << ": cell " << x + 1 << "," << y + 1 << " "
                                          << int(ch) << "/" << int(attr) << " shown " << cell.glyph
                                          << " fg " << cell.fg << " bg " << cell.bg;
                    }
                    // Nothing runs into the columns past the page.
                    for (int x = kWidth; x < columns; ++x)
                        EXPECT_EQ(shown[y * columns + x].glyph, ' ') << columns << " row " << y + 1;
                }
            }
        }
    }
}

TEST(Utf8Ansi, RoundTripGivesTheSameCells) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::vector<uint8_t> page = RandomPage(seed);
        for (size_t i = 0; i < page.size(); i += 2)
            if (page[i] == kNull) page[i] = ' ';
        for (const Mode& mode : kModes) {
            std::string bytes = Encode(page, kHeight, mode.options);
            blocks::Utf8Picture back = DecodeUtf8Ansi(bytes, kWidth, kHeight);
            EXPECT_EQ(Bytes(back.document), page) << mode.what << " seed " << seed;
            EXPECT_EQ(back.replaced, 0);
            // The reader is not given the options, so it has to tell iCE colours from blink by the
            // bytes alone.
            EXPECT_EQ(back.document.iceColours, mode.options.iceColours) << mode.what;
        }
    }
}

struct DecodeCase {
    const char* what;
    std::string bytes;
    int col, row;  // 1-based cell to look at
    uint8_t ch, attr;
};

// Colours go to the nearest of the VGA's sixteen. Index 203 is 255,95,95 in the xterm palette,
// close to bright red at 255,85,85. Index 196 is 255,0,0, which is 85 away from red at 170,0,0 but
// about 120 from bright red. The basic sixteen are only renumbered: SGR blue 4 and green 2 become
// 1 and 2, hence 21h.
const DecodeCase kDecodeCases[] = {
    {"a box corner", "\xe2\x94\x8c", 1, 1, 0xDA, 0x07},
    {"256 colours: index 203 is bright red", "\x1b[38;5;203mx", 1, 1, 'x', 0x0C},
    {"256 colours: index 196 is nearer red", "\x1b[38;5;196mx", 1, 1, 'x', 0x04},
    {"256 colours: the basic sixteen", "\x1b[38;5;4;48;5;2mx", 1, 1, 'x', 0x21},
    {"256 colours: a grey", "\x1b[38;5;240mx", 1, 1, 'x', 0x08},
    {"24-bit: near VGA brown", "\x1b[38;2;160;80;10mx", 1, 1, 'x', 0x06},
    {"24-bit background: bright blue takes bit 7", "\x1b[48;2;80;80;250mx", 1, 1, 'x', 0x97},
    {"bright SGR colours", "\x1b[91;42mx", 1, 1, 'x', 0x2C},
    {"bold makes the foreground bright", "\x1b[1;34mx", 1, 1, 'x', 0x09},
    {"blink", "\x1b[5;31mx", 1, 1, 'x', 0x84},
    {"a line feed starts the next row", "ab\ncd", 1, 2, 'c', 0x07},
    {"a full row and its line break leave no blank row", std::string(80, 'a') + "\nb", 1, 2, 'b',
     0x07},
    {"a character past column 80 wraps", std::string(80, 'a') + "b", 1, 2, 'b', 0x07},
    {"cursor position", "\x1b[3;5Hz", 5, 3, 'z', 0x07},
    {"an emoji is replaced", "\xf0\x9f\x98\x80", 1, 1, blocks::kReplacementGlyph, 0x07},
    {"a malformed byte is replaced", "\xff", 1, 1, blocks::kReplacementGlyph, 0x07},
    {"a byte order mark is not shown", "\xef\xbb\xbfq", 1, 1, 'q', 0x07},
    {"private modes are ignored", "\x1b[?25lq", 1, 1, 'q', 0x07},
    {"a window title is not shown", "\x1b]0;my art\x07q", 1, 1, 'q', 0x07},
    {"nor one ended by ST", "\x1b]2;my art\x1b\\q", 1, 1, 'q', 0x07},
    {"a character set choice is not shown", "\x1b(Bq", 1, 1, 'q', 0x07},
    {"erase to the end of the row in the background", "\x1b[44m\x1b[K", 80, 1, ' ', 0x17},
};

TEST(Utf8Ansi, DecodesOtherToolsArt) {
    for (const DecodeCase& c : kDecodeCases) {
        std::vector<uint8_t> page = Decoded(c.bytes);
        // Column 5 of row 3 is at byte 2 * (2 * 80 + 4) = 328.
        size_t at = 2 * ((c.row - 1) * kWidth + c.col - 1);
        EXPECT_EQ(page[at], c.ch) << c.what;
        EXPECT_EQ(page[at + 1], c.attr) << c.what;
    }
}

TEST(Utf8Ansi, CountsWhatItReplaced) {
    // Characters are counted and not bytes: the four-byte emoji, the three-byte ideograph and the
    // stray FFh are one each. The spaces between them are not counted.
    EXPECT_EQ(DecodeUtf8Ansi("\xf0\x9f\x98\x80 \xe4\xb8\xad \xff", kWidth, kHeight).replaced, 3);
    EXPECT_EQ(DecodeUtf8Ansi("plain \xe2\x96\x91", kWidth, kHeight).replaced, 0);
}

TEST(Utf8Ansi, WhatRunsPastTheLastRowIsDropped) {
    std::string many;
    for (int row = 1; row <= 30; ++row) many += "row " + std::to_string(row) + "\n";
    std::vector<uint8_t> page = Decoded(many);
    // Columns 5 and 6 of the last row hold the number from "row 25". Had the page scrolled for the
    // five later rows, 25 would no longer stand there.
    EXPECT_EQ(page[2 * (24 * kWidth + 4)], '2');
    EXPECT_EQ(page[2 * (24 * kWidth + 5)], '5');
}

// A clear costs nothing for the rows no one reached: a million of them on the tallest document
// are too little work to ever ask whether to stop. A clear in a colour still colours every row.
TEST(Utf8Ansi, ClearsCostOnlyTheRowsInUse) {
    std::string clears;
    for (int i = 0; i < 1000000; ++i) clears += "\x1b[2J";
    int looks = 0;
    // The last argument is asked now and then whether to stop, and true ends the play. This one
    // only counts the calls.
    auto page = DecodeUtf8Ansi(clears + "hi", kWidth, 5000, [&looks](size_t) {
        ++looks;
        return false;
    });
    EXPECT_EQ(looks, 0);
    EXPECT_EQ(page.document.cells[0].ch, 'h');
    // The y leaves the cursor at column 2 of row 5, so after the clear z lands in cell 4 * 80 + 1.
    auto blue = DecodeUtf8Ansi("x\x1b[5;1Hy\x1b[44m\x1b[2Jz", kWidth, 5000).document;
    EXPECT_EQ(blue.cells[0].ch, ' ');
    EXPECT_EQ(blue.cells[0].attr, 0x17);
    EXPECT_EQ(blue.cells[4 * kWidth].ch, ' ');
    EXPECT_EQ(blue.cells[4 * kWidth + 1].ch, 'z');  // a clear leaves the cursor where it was
    EXPECT_EQ(blue.cells[4 * kWidth + 1].attr, 0x17);
    // The last cell is in row 5000, which no character reached, yet the clear has coloured it.
    EXPECT_EQ(blue.cells.back().attr, 0x17);
    // A long play asks, and stops when told.
    std::string slow;
    // Each round writes in row 5000 before it clears, so all 5000 rows are in use and a clear has
    // 400,000 cells to go through.
    for (int i = 0; i < 200; ++i) slow += "\x1b[5000;1Hx\x1b[2J";
    auto stopped = DecodeUtf8Ansi(slow, kWidth, 5000, [](size_t) { return true; });
    EXPECT_TRUE(stopped.stopped);
}

}  // namespace
