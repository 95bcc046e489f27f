// The document: the picture being edited as cells of character and attribute, with its size held
// at run time. The working screen is a view of it: one page of 80 x 25 cells from a given row.
// Readers return a document and writers take one, so that a format never needs video memory;
// what a file brings besides its cells (a SAUCE record, a palette or font, the iCE flag) is kept
// in further fields here, beside the cells it describes.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/screen.h"

namespace editor {

struct Cell {
    uint8_t ch = kBlank;
    uint8_t attr = 0x07;
};
static_assert(sizeof(Cell) == 2, "a row of cells is laid out as the screen's bytes are");

struct Document {
    int width = kColumns;
    int height = kRows;
    std::vector<Cell> cells = std::vector<Cell>(static_cast<size_t>(kColumns) * kRows);  // by rows
};

// A document of width x height blanks in attr.
Document BlankDocument(int width, int height, uint8_t attr);

// The cell at 1-based column x and row y, which must lie inside the document.
inline Cell& CellAt(Document& document, int x, int y) {
    return document.cells[static_cast<size_t>(y - 1) * document.width + (x - 1)];
}
inline const Cell& CellAt(const Document& document, int x, int y) {
    return document.cells[static_cast<size_t>(y - 1) * document.width + (x - 1)];
}
inline bool InDocument(const Document& document, int x, int y) {
    return x >= 1 && x <= document.width && y >= 1 && y <= document.height;
}

// The working screen as a document of one page.
Document PageDocument();
// Shows the page of an 80-column document that starts at row top (1-based) on the working
// screen; rows past the document's end are left as they are.
void ShowPage(const Document& document, int top = 1);

}  // namespace editor
