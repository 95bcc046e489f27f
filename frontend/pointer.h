// The pointer over the page, the same in every front end: the cell of the page under a pixel, the
// straight line a drag runs along, and what pressing, dragging and letting go mean to the editor,
// given as the keys a user would type for it.
//
// In the page, while the editor waits for a command key: a left click takes the cursor to the
// cell (in tiny block mode to the pixel); a left drag in tiny block mode paints the pixels it
// passes. From the editing loop in normal mode, a left drag marks the rectangle from the press
// cell to the release cell as Alt-C marks one, and a right drag as Alt-M does; letting go ends
// the marking with Enter, so the buffer prompt follows. A click on a colour of the colour picker
// chooses it; a click on a character of the ASCII chart closes the chart and types it.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/picker.h"

namespace frontend {

// A cell of the page (1-based) and the half of it the pointer is in.
struct PageSpot {
    int col = 0, row = 0;
    bool lowerHalf = false;
    bool operator==(const PageSpot&) const = default;
};

// The cell under pixel (x, y) of a page drawn from (0, 0) in cells of this size; outside the
// page the cell is outside 1..80 and 1..25.
PageSpot SpotAtPixel(int x, int y, int cellWidth, int cellHeight);
bool InPage(const PageSpot& spot);

// One step of a straight line of cells, to a neighbour (a diagonal one too).
struct LineStep {
    int dc = 0, dr = 0;
};
// The steps from one cell to another along the straight line between them.
std::vector<LineStep> LineSteps(int fromCol, int fromRow, int toCol, int toRow);

// What the pointer did: where it is, the buttons held after it (bit 0 left, bit 1 right) and the
// button it pressed (0 left, 1 right, -1 none). A button held before and not now was let go.
struct PointerReport {
    PageSpot spot;
    int buttons = 0;
    int pressed = -1;
};

// What a report means: the keys to queue, in order. withoutShift: they reach the editor with no
// shift key held (a digit with Shift shifts the screen). taken: the page took the report.
struct PointerKeys {
    std::vector<uint16_t> keys;
    bool withoutShift = false;
    bool taken = false;
};

class PagePointer {
public:
    PointerKeys Report(const PointerReport& report);

private:
    enum class Stroke { None, Pen, Pressed, Marking };
    struct Corners {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    void Press(int button, const PageSpot& spot, PointerKeys& out);
    void Move(const PageSpot& spot, PointerKeys& out);
    void Release(const PageSpot& spot, PointerKeys& out);
    void PaintTo(const PageSpot& spot, PointerKeys& out);
    void StartMarking(PointerKeys& out);
    void MarkTo(const PageSpot& spot, PointerKeys& out);

    int held_ = 0;
    Stroke stroke_ = Stroke::None;
    int button_ = 0;
    // Pen: the pixel the pen has reached, and whether the drag has left the pressed pixel.
    int penCol_ = 0, penRow_ = 0;
    bool penStarted_ = false;
    // Marking: the pressed cell, the cursor when it was pressed, the rectangle the queued keys
    // leave the marking at and its active corner.
    PageSpot anchor_;
    int fromCol_ = 0, fromRow_ = 0;
    Corners rect_;
    bool topCorner_ = false;
};

// The keys of a click on an entry of the file picker as the layout draws it: the highlight goes
// there a step at a time and Enter opens it. None where no entry is drawn at the cell.
std::vector<uint16_t> PickerClickKeys(const ui::PickerLayout& drawn, const PageSpot& spot);

}  // namespace frontend
