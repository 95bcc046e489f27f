/*
 * Applies the editing keys to the working screen: typing, cursor jumps, inserting and deleting
 * within a row, and shifting part of the screen. The methods share the 1-based cursor in state.col
 * and state.row. GroupEnd supplies the kind of end column that InsertAt and DeleteAt take, which
 * keeps text beyond that column in place. StartTinyMode and LeaveTinyMode convert state.row
 * between cell rows and half-cell rows.
 */
#include "editor/loop.h"

#include <cstring>

#include "editor/screen.h"
#include "editor/state.h"

namespace editor {

namespace {

constexpr uint8_t kBlinkBit = 0x80;
constexpr int kLastTabStop = 75;

uint8_t* CellAt(int x, int y) { return Screen() + CellOffset(x, y); }

void BlankRow(int y) {
    for (int x = 1; x <= kColumns; ++x) PutCell(x, y, state.colour, kBlank);
}

}  // namespace

void TypeChar(uint8_t ch) {
    PutCell(state.col, state.row, state.colour, ch);
    // Nothing scrolls: after the last cell of the bottom row the cursor returns to column 1 of
    // that same row.
    if (++state.col > kColumns) {
        state.col = 1;
        if (state.row < kRows) ++state.row;
    }
}

void Backspace() {
    if (state.col == 1 && state.row == 1) return;
    if (--state.col < 1) {
        state.col = kColumns;
        --state.row;
    }
    // Only the character byte is cleared; the cell keeps its colours.
    CellAt(state.col, state.row)[0] = kBlank;
}

void Enter() {
    state.col = 1;
    if (state.row < kRows) ++state.row;
}

void Tab() {
    if (state.col < kLastTabStop) state.col = kTabWidth * (state.col / kTabWidth + 1);
}

void WordRight() {
    int y = state.row;
    int x = state.col;
    int start = x;
    while (x <= kColumns && CellVisible(x, y)) ++x;
    // kColumns + 1 means there is no stop behind a word, either because the cursor began on a
    // blank or because the word reaches the edge.
    int afterWord = x != start ? x : kColumns + 1;
    while (x <= kColumns && !CellVisible(x, y)) ++x;
    if (x <= kColumns) {
        state.col = x;
        return;
    }
    if (afterWord <= kColumns) {
        state.col = afterWord;
        return;
    }
    state.col = kColumns;
    if (y < kRows) {
        state.row = ++y;
        x = 1;
        while (x <= kColumns && !CellVisible(x, y)) ++x;
        state.col = x <= kColumns ? x : 1;
    }
}

void WordLeft() {
    int y = state.row;
    int x = state.col - 1;
    while (x >= 1 && !CellVisible(x, y)) --x;
    if (x >= 1) {
        while (x > 1 && CellVisible(x - 1, y)) --x;
        state.col = x;
        return;
    }
    state.col = 1;
    if (y > 1) {
        state.row = --y;
        x = kColumns;
        // Stops just behind the row's last word, or at column 1 when the row is blank; a visible
        // last cell keeps the cursor on it.
        if (!CellVisible(x, y))
            while (x > 1 && !CellVisible(x - 1, y)) --x;
        state.col = x;
    }
}

// A single blank does not end a group, two in a row do, and the first of them is the end. With AB
// CD followed by two blanks, from column 1, the blank at 3 is passed and 6 is returned, giving an
// insert one spare cell to use up.
int GroupEnd(int x, int y) {
    auto blank = [y](int col) { return GetChar(col, y) == kBlank; };
    int first = x;
    while (first <= kColumns && blank(first)) ++first;
    if (first > kColumns) return x;
    for (int col = first + 1; col < kColumns; ++col)
        if (blank(col) && blank(col + 1)) return col;
    return kColumns;
}

void InsertAt(int x, int y, int end) {
    // The cell at end is overwritten; memmove is needed because the two ranges overlap.
    if (end > x)
        std::memmove(CellAt(x + 1, y), CellAt(x, y), static_cast<size_t>(end - x) * kCellBytes);
    CellAt(x, y)[0] = kBlank;
}

void DeleteAt(int x, int y, int end) {
    if (end > x)
        std::memmove(CellAt(x, y), CellAt(x + 1, y), static_cast<size_t>(end - x) * kCellBytes);
    if (end != x) CellAt(end, y)[0] = kBlank;
}

// Shifts to the right and left start at the cursor's column in every row, those down and up at the
// cursor's row. Cells pushed over the edge, or over the cursor's column or row, are lost.
void ShiftScreen(int digit) {
    int x = state.col, y = state.row;
    switch (digit) {
        case 6:
            for (int row = 1; row <= kRows; ++row) {
                if (x < kColumns)
                    std::memmove(CellAt(x + 1, row), CellAt(x, row),
                                 static_cast<size_t>(kColumns - x) * kCellBytes);
                PutCell(x, row, state.colour, kBlank);
            }
            break;
        case 4:
            for (int row = 1; row <= kRows; ++row) {
                if (x < kColumns)
                    std::memmove(CellAt(x, row), CellAt(x + 1, row),
                                 static_cast<size_t>(kColumns - x) * kCellBytes);
                PutCell(kColumns, row, state.colour, kBlank);
            }
            break;
        case 2:
            if (y < kRows)
                std::memmove(CellAt(1, y + 1), CellAt(1, y),
                             static_cast<size_t>(kRows - y) * kRowBytes);
            BlankRow(y);
            break;
        case 8:
            if (y < kRows)
                std::memmove(CellAt(1, y), CellAt(1, y + 1),
                             static_cast<size_t>(kRows - y) * kRowBytes);
            BlankRow(kRows);
            break;
        default: break;
    }
}

void ToggleBlink() {
    PutAttr(state.col, state.row, GetAttr(state.col, state.row) ^ kBlinkBit);
    if (state.col < kColumns) ++state.col;
}

void LeaveTinyMode() {
    state.tiny = false;
    // Both halves of a cell lead back to it: rows 19 and 20 give 10.
    state.row = (state.row + 1) / 2;
}

void StartTinyMode() {
    // A second call would double the row again.
    if (state.tiny) return;
    state.tiny = true;
    state.row = state.row * 2 - 1;
}

}  // namespace editor
