/*
 * Builds 80 by 25 test pages in memory, each cell a character byte followed by its attribute byte.
 * The patterned pages start as a uniform fill and are then overwritten cell by cell through one
 * writer, so later writes win. The random page fills the raw bytes directly. Nothing is shared
 * between calls.
 */
#include "tests/peer_screens.h"

#include <random>

namespace testing_support {

// Columns and rows count from 1; the caller must keep them on the page, as no range is checked
// here.
void Put(editor::PageCopy& page, int col, int row, uint8_t ch, uint8_t attr) {
    page[editor::CellOffset(col, row)] = ch;
    page[editor::CellOffset(col, row) + 1] = attr;
}

editor::PageCopy Filled(uint8_t ch, uint8_t attr) {
    editor::PageCopy page;
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) Put(page, col, row, ch, attr);
    return page;
}

bool ConsoleControl(uint8_t ch) { return (ch >= 0x07 && ch <= 0x0D) || ch == 0x1A || ch == 0x1B; }

editor::PageCopy ColourPairs() {
    editor::PageCopy page = Filled(' ', 0x07);
    for (int fg = 0; fg < 16; ++fg) {
        int col = 1;
        for (int combo = 0; combo < 16; ++combo) {
            // Bit 3 of combo moves to bit 7 and the low three bits become the background: combo 9
            // with fg 3 gives 0x93. Sixteen combos of five glyphs fill exactly 80 columns.
            uint8_t attr = static_cast<uint8_t>((combo & 8) << 4 | (combo & 7) << 4 | fg);
            for (uint8_t ch :
                 {uint8_t('X'), uint8_t(0xDC), uint8_t(0xDF), uint8_t(0xDB), uint8_t(' ')})
                if (col <= 80) Put(page, col++, fg + 1, ch, attr);
        }
    }
    for (int row = 17; row <= 24; ++row) {
        for (int col = 1; col <= 80; ++col) Put(page, col, row, "abcdefgh"[row % 8], 0x17 + row);
        Put(page, 80, row, 'Z', static_cast<uint8_t>(0x70 + row % 8));
    }
    return page;
}

editor::PageCopy Runs() {
    editor::PageCopy page = Filled(' ', 0x07);
    for (int row = 1; row <= 24; ++row) {
        int length = row;
        uint8_t colour = static_cast<uint8_t>(row % 8);
        Put(page, 1, row, 'r', 0x1F);
        for (int col = 2; col < 2 + length; ++col) Put(page, col, row, ' ', colour << 4);
        Put(page, 2 + length, row, 's', 0x2E);
        for (int col = 3 + length; col < 3 + 2 * length && col <= 80; ++col)
            Put(page, col, row, 0xDB, static_cast<uint8_t>(colour ^ 5));
        int tail = row % 13;
        bool blocks = row % 2 == 0;
        for (int col = 81 - tail; col <= 80; ++col)
            Put(page, col, row, blocks ? 0xDB : ' ', blocks ? colour : colour << 4);
        // The marker goes in only if it lands past the block run: row 24 has tail 11, so it sits
        // at column 69, beyond the blocks ending at 50.
        if (tail > 0 && 81 - tail > 3 + 2 * length) Put(page, 80 - tail, row, 't', 0x4F);
    }
    return page;
}

editor::PageCopy Random(unsigned seed) {
    std::mt19937 random(seed);
    const uint8_t glyphs[] = {' ',  ' ',  ' ', 0xDB, 0xDB, 0xDC, 0xDF,
                              0xDD, 0xDE, 'a', '#',  0xFF, 0xB3};
    editor::PageCopy page;
    for (size_t i = 0; i < page.size(); i += 2) {
        page[i] = glyphs[random() % sizeof glyphs];
        page[i + 1] = static_cast<uint8_t>(random() % 4 == 0 ? random() : random() % 0x80);
        // Copying the previous cell's attribute makes same-coloured runs; the first cell has none
        // before it.
        if (random() % 3 == 0 && i >= 2) page[i + 1] = page[i - 1];
    }
    return page;
}

}  // namespace testing_support
