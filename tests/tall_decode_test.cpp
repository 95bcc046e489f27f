// The decoder onto a canvas that grows: rows come as the pen moves below the canvas's end, and
// the rules of the canvas's end (no scrolling, the last cell taking every byte) hold at the last
// row it may grow to; a clear takes it back to its first rows.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "blocks/import.h"
#include "editor/document.h"

namespace blocks {
namespace {

struct Play {
    editor::Document document;
    AnsiPen end;
};

Play Grow(const std::string& bytes, int growTo) {
    AnsiDecodeOptions options{editor::BlankDocument(80, 25, 0x0F), {}, growTo};
    Play play;
    play.document = DecodeAnsi(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                               std::move(options), &play.end);
    return play;
}

std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

std::string RowText(const editor::Document& document, int row, int count = 8) {
    std::string text;
    for (int col = 1; col <= count; ++col) text += static_cast<char>(CellAt(document, col, row).ch);
    return text;
}

TEST(GrowingCanvas, RowsComeAsThePenMovesBelowTheEnd) {
    struct Case {
        std::string bytes;
        int growTo, height, penRow;
    };
    const Case cases[] = {
        {Lines(30), 5000, 31, 31},
        {Lines(30), 27, 27, 27},  // line feeds on the last row do nothing
        {"\x1b[100B", 50, 50, 50},
        {"\x1b[40;1Hx", 5000, 40, 40},
        {"\x1b[40;1Hx", 0, 25, 1},  // a row outside the canvas leaves the pen where it is
        {Lines(10), 5000, 25, 11},
        {Lines(60) + "\x1b[2Jtop", 5000, 25, 1},  // a clear takes the canvas back to one page
    };
    for (const Case& c : cases) {
        Play play = Grow(c.bytes, c.growTo);
        EXPECT_EQ(play.document.height, c.height) << c.bytes;
        EXPECT_EQ(play.document.cells.size(), size_t{80} * c.height) << c.bytes;
        EXPECT_EQ(play.end.row, c.penRow) << c.bytes;
    }
    Play lines = Grow(Lines(30), 5000);
    EXPECT_EQ(RowText(lines.document, 30), "line 30 ");
    Play capped = Grow(Lines(30), 27);
    EXPECT_EQ(RowText(capped.document, 27), "line 30 ");
}

TEST(GrowingCanvas, TheLastAllowedRowKeepsTheRulesOfTheEnd) {
    // The last cell takes every byte written to it.
    Play last = Grow("\x1b[30;80Habc", 30);
    EXPECT_EQ(last.document.height, 30);
    EXPECT_EQ(CellAt(last.document, 80, 30).ch, 'c');
    EXPECT_EQ(CellAt(last.document, 79, 30).ch, ' ');
    // A stray escape there goes through the text console, which scrolls the whole canvas.
    Play scrolled = Grow("first\x1b[30;80H\x1bZ", 30);
    EXPECT_EQ(scrolled.document.height, 30);
    EXPECT_EQ(CellAt(scrolled.document, 80, 29).ch, 0x1B);
    EXPECT_EQ(CellAt(scrolled.document, 1, 30).ch, 'Z');
    EXPECT_EQ(RowText(scrolled.document, 1, 5), "     ");  // "first" went off the top
}

TEST(GrowingCanvas, NewRowsHoldTheBlanksOfTheLastClear) {
    Play play = Grow("\x1b[44m\x1b[2J\x1b[30;1Hx", 5000);
    EXPECT_EQ(play.document.height, 30);
    EXPECT_EQ(CellAt(play.document, 5, 28).attr, 0x1F);
    EXPECT_EQ(CellAt(play.document, 5, 10).attr, 0x1F);
    Play fresh = Grow("\x1b[30;1Hx", 5000);
    EXPECT_EQ(CellAt(fresh.document, 5, 28).attr, 0x0F);
}

}  // namespace
}  // namespace blocks
