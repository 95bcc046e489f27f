#include "frontend/pointer.h"

#include <algorithm>
#include <cstdlib>

#include "editor/colour.h"
#include "editor/history.h"
#include "editor/status.h"
#include "frontend/keywords.h"
#include "frontend/script.h"
#include "platform/geometry.h"
#include "platform/machine.h"

namespace frontend {

namespace {

constexpr uint16_t kPaintKey = 0x0635;              // "5": the pixel pen paints where the cursor is
constexpr uint16_t kMarkKeys[] = {0x2E00, 0x3200};  // by button: Alt-C copies, Alt-M moves
constexpr int kLeft = 0;                            // the left button; the right is 1
constexpr int kLastTypedCode = 254;                 // 0 and 255 are no key the editor types

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Horizontal steps, then vertical ones: the cursor keys that take a cursor from one place to
// another.
void Walk(int fromCol, int fromRow, int toCol, int toRow, std::vector<uint16_t>& keys) {
    for (int col = fromCol; col != toCol; col += toCol > col ? 1 : -1)
        keys.push_back(toCol > col ? kRightKey : kLeftKey);
    for (int row = fromRow; row != toRow; row += toRow > row ? 1 : -1)
        keys.push_back(toRow > row ? kDownKey : kUpKey);
}

// The row the editor's cursor means at a spot: in tiny block mode a pixel row.
int CursorRow(const PageSpot& spot, bool tiny) {
    return tiny ? spot.row * 2 - (spot.lowerHalf ? 0 : 1) : spot.row;
}

PageSpot ClampToPage(PageSpot spot) {
    spot.col = std::clamp(spot.col, 1, geometry::kColumns);
    spot.row = std::clamp(spot.row, 1, geometry::kRows);
    return spot;
}

// A click on a character of the chart: Enter closes it, then the character is typed.
bool ChooseChartCharacter(const PageSpot& spot, PointerKeys& out) {
    int code = editor::AsciiChartCodeAt(spot.col, spot.row);
    if (code < 0) return false;
    out.keys.push_back(kEnterKey);
    if (code >= 1 && code < 0x20)
        out.keys.push_back(machine::GlyphKeyWord(static_cast<uint8_t>(code)));
    else if (code >= 0x20 && code <= kLastTypedCode)
        out.keys.push_back(CharKeyWord(static_cast<uint8_t>(code)));
    return true;
}

// A click on a colour of the picker's grid: the selection goes there, and Enter chooses it.
bool ChooseGridColour(const PageSpot& spot, PointerKeys& out) {
    editor::ColourGridView grid = editor::ShownColourGrid();
    int fore = spot.col - grid.col, back = spot.row - grid.row;
    if (!grid.shown || fore < 0 || fore >= editor::kGridForegrounds || back < 0 ||
        back >= editor::kGridBackgrounds)
        return false;
    // Left and Right stay in the row while they do not pass its ends; Up and Down change only
    // the row.
    Walk(grid.fore, grid.back, fore, back, out.keys);
    out.keys.push_back(kEnterKey);
    return true;
}

}  // namespace

PageSpot SpotAtPixel(int x, int y, int cellWidth, int cellHeight) {
    int row = FloorDiv(y, cellHeight);
    return {FloorDiv(x, cellWidth) + 1, row + 1, y - row * cellHeight >= cellHeight / 2};
}

bool InPage(const PageSpot& spot) {
    return spot.col >= 1 && spot.col <= geometry::kColumns && spot.row >= 1 &&
           spot.row <= geometry::kRows;
}

std::vector<LineStep> LineSteps(int fromCol, int fromRow, int toCol, int toRow) {
    std::vector<LineStep> steps;
    int dx = std::abs(toCol - fromCol), dy = std::abs(toRow - fromRow);
    int sx = toCol > fromCol ? 1 : -1, sy = toRow > fromRow ? 1 : -1;
    int error = dx - dy;
    while (fromCol != toCol || fromRow != toRow) {
        int twice = 2 * error;
        LineStep step;
        if (twice > -dy) {
            error -= dy;
            step.dc = sx;
        }
        if (twice < dx) {
            error += dx;
            step.dr = sy;
        }
        fromCol += step.dc;
        fromRow += step.dr;
        steps.push_back(step);
    }
    return steps;
}

PointerKeys PagePointer::Report(const PointerReport& report) {
    int letGo = held_ & ~report.buttons;
    held_ = report.buttons;
    PointerKeys out;
    if (report.pressed >= 0)
        Press(report.pressed, report.spot, out);
    else if (stroke_ != Stroke::None && (letGo & 1 << button_))
        Release(report.spot, out);
    else
        Move(report.spot, out);
    return out;
}

void PagePointer::Press(int button, const PageSpot& spot, PointerKeys& out) {
    if (stroke_ != Stroke::None && (held_ & 1 << button_) && button != button_) return;
    if (stroke_ == Stroke::Pen) editor::EndHistoryStep();
    stroke_ = Stroke::None;
    if (button == kLeft && (ChooseChartCharacter(spot, out) || ChooseGridColour(spot, out))) {
        out.withoutShift = out.taken = true;
        return;
    }
    editor::StatusView view = editor::ReadStatus();
    if (!view.waitingForCommand || !InPage(spot)) return;
    bool tiny = view.mode == editor::Mode::Tiny;
    button_ = button;
    anchor_ = spot;
    fromCol_ = view.col;
    fromRow_ = view.row;
    if (button == kLeft) {
        Walk(view.col, view.row, spot.col, CursorRow(spot, tiny), out.keys);
        out.taken = true;
        penCol_ = spot.col;
        penRow_ = CursorRow(spot, tiny);
        penStarted_ = false;
        fromCol_ = spot.col;
        fromRow_ = spot.row;
    }
    if (tiny)
        stroke_ = button == kLeft ? Stroke::Pen : Stroke::None;
    else if (view.editingLoop)
        stroke_ = Stroke::Pressed;
    // What the pen paints from press to release is one step of the undo history.
    if (stroke_ == Stroke::Pen) editor::BeginHistoryStep();
}

void PagePointer::Move(const PageSpot& spot, PointerKeys& out) {
    switch (stroke_) {
        case Stroke::Pen: PaintTo(spot, out); break;
        case Stroke::Pressed:
            if (ClampToPage(spot) == anchor_ || !editor::ReadStatus().editingLoop) return;
            StartMarking(out);
            MarkTo(spot, out);
            break;
        case Stroke::Marking: MarkTo(spot, out); break;
        case Stroke::None: break;
    }
}

void PagePointer::Release(const PageSpot& spot, PointerKeys& out) {
    if (stroke_ == Stroke::Marking) {
        MarkTo(spot, out);
        out.keys.push_back(kEnterKey);
    }
    if (stroke_ == Stroke::Pen) editor::EndHistoryStep();
    stroke_ = Stroke::None;
}

// The pen goes down where the drag began, then along the line, one pixel at a time.
void PagePointer::PaintTo(const PageSpot& spot, PointerKeys& out) {
    editor::StatusView view = editor::ReadStatus();
    if (!view.waitingForCommand || view.mode != editor::Mode::Tiny || !InPage(spot)) return;
    int col = spot.col, row = CursorRow(spot, true);
    if (col == penCol_ && row == penRow_) return;
    if (!penStarted_) out.keys.push_back(kPaintKey);
    for (const LineStep& step : LineSteps(penCol_, penRow_, col, row)) {
        if (step.dc) out.keys.push_back(step.dc < 0 ? kLeftKey : kRightKey);
        if (step.dr) out.keys.push_back(step.dr < 0 ? kUpKey : kDownKey);
        out.keys.push_back(kPaintKey);
    }
    penCol_ = col;
    penRow_ = row;
    penStarted_ = true;
    out.withoutShift = out.taken = true;
}

// The cursor goes to the pressed cell (a left press took it there already), the marking starts,
// and Home and PgUp bring its second corner onto the first, whatever size was marked last.
void PagePointer::StartMarking(PointerKeys& out) {
    Walk(fromCol_, fromRow_, anchor_.col, anchor_.row, out.keys);
    out.keys.push_back(kMarkKeys[button_]);
    out.keys.push_back(kHomeKey);
    out.keys.push_back(kPgUpKey);
    rect_ = {anchor_.col, anchor_.row, anchor_.col, anchor_.row};
    topCorner_ = false;
    stroke_ = Stroke::Marking;
}

// The marking's rectangle becomes the one from the pressed cell to this one. A corner stops
// where it meets the other, so the second corner first grows, then the first corner goes where
// it belongs, then the second corner shrinks.
void PagePointer::MarkTo(const PageSpot& spot, PointerKeys& out) {
    PageSpot to = ClampToPage(spot);
    Corners want{std::min(anchor_.col, to.col), std::min(anchor_.row, to.row),
                 std::max(anchor_.col, to.col), std::max(anchor_.row, to.row)};
    auto corner = [&](bool top) {
        if (topCorner_ != top) out.keys.push_back(kTabKey);
        topCorner_ = top;
    };
    auto move = [&](int& at, int goal, uint16_t less, uint16_t more) {
        for (; at < goal; ++at) out.keys.push_back(more);
        for (; at > goal; --at) out.keys.push_back(less);
    };
    if (want.x2 > rect_.x2 || want.y2 > rect_.y2) {
        corner(false);
        move(rect_.x2, std::max(rect_.x2, want.x2), kLeftKey, kRightKey);
        move(rect_.y2, std::max(rect_.y2, want.y2), kUpKey, kDownKey);
    }
    if (want.x1 != rect_.x1 || want.y1 != rect_.y1) {
        corner(true);
        move(rect_.x1, want.x1, kLeftKey, kRightKey);
        move(rect_.y1, want.y1, kUpKey, kDownKey);
    }
    if (want.x2 < rect_.x2 || want.y2 < rect_.y2) {
        corner(false);
        move(rect_.x2, want.x2, kLeftKey, kRightKey);
        move(rect_.y2, want.y2, kUpKey, kDownKey);
    }
    out.withoutShift = out.taken = true;
}

std::vector<uint16_t> PickerClickKeys(const ui::PickerLayout& drawn, const PageSpot& spot) {
    ui::PickerSpot entry = ui::PickerEntryAt(drawn, spot.col, spot.row);
    std::vector<uint16_t> keys;
    if (entry.index == 0 || !InPage(spot)) return keys;
    Walk(entry.current, 0, entry.index, 0, keys);  // Left and Right step through the entries
    keys.push_back(kEnterKey);
    return keys;
}

}  // namespace frontend
