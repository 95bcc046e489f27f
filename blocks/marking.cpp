/*
 * Lets the user size a rectangle from the keyboard while its outline is drawn straight onto the
 * working screen. Each round draws the outline, waits for a key, puts the saved screen back and
 * only then applies the key, so outlines never pile up. Cell and pixel marking share the key
 * handling and the remembered size in the editor state, which is kept in cell units.
 */
#include "blocks/marking.h"

#include <algorithm>

#include "editor/keys.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "ui/screen.h"

namespace blocks {

namespace {

constexpr editor::StretchLimits kCellLimits{0, 0, editor::kRows};
constexpr editor::StretchLimits kPixelLimits{0, 0, editor::kPixelRows};

// The background becomes c and the blink bit goes; the foreground stays.
void SetOutlineColour(int x, int y, uint8_t c) {
    if (!editor::OnScreen(x, y)) return;
    // Colour 5 over attribute 0x9E gives 0x50 + 0x0E = 0x5E. c must stay within 0 to 7, or the
    // blink bit would be set.
    editor::PutAttr(x, y, static_cast<uint8_t>(c * 16 + (editor::GetAttr(x, y) & 0x0F)));
}

void PaintOutline(const editor::Rect& r, uint8_t c) {
    for (int x = r.x1; x <= r.x2; ++x) {
        SetOutlineColour(x, r.y1, c);
        SetOutlineColour(x, r.y2, c);
    }
    // The corners were painted with the top and bottom rows; a rectangle one or two rows high
    // skips this loop.
    for (int y = r.y1 + 1; y <= r.y2 - 1; ++y) {
        SetOutlineColour(r.x1, y, c);
        SetOutlineColour(r.x2, y, c);
    }
}

void MoveCursorToCorner(const editor::Rect& r, editor::Corner active) {
    bool first = active == editor::Corner::First;
    editor::state.col = first ? r.x1 : r.x2;
    editor::state.row = first ? r.y1 : r.y2;
}

// Tab switches the corner; an extended key moves it. True when the key ends the marking.
bool StretchByKey(editor::Rect& r, editor::Corner& active, editor::Key key,
                  const editor::StretchLimits& limits) {
    // Tab has a non-zero ASCII code, so one key either switches the corner or moves it, never
    // both.
    if (key.ascii == kTab) active = editor::OtherCorner(active);
    if (key.ascii == 0) editor::MoveCorner(r, active, key.scan, limits);
    return key.ascii == kEnter || key.ascii == kEsc;
}

}  // namespace

// The outline is painted at least once, even when a key is already waiting.
void ShowRectangleOutline(const editor::Rect& r) {
    do {
        PaintOutline(r, machine::FastTicks() & 7);
    } while (!ui::KeyWaiting() && !editor::MacroKeyPending());
}

uint8_t MarkRectangle(editor::Rect& r) {
    editor::EditorState& s = editor::state;
    // The remembered size is the distance between corners, one less than the cells covered:
    // columns 10 to 14 store 4. Starting at column 78, that 4 is cut to end at column 80.
    r.x2 = std::min(r.x2 + s.lastRectW, editor::kColumns);
    r.y2 = std::min(r.y2 + s.lastRectH, editor::kRows);
    editor::Corner active = editor::Corner::Second;
    editor::PageCopy before;
    editor::CopyScreenTo(before);
    editor::Key key;
    do {
        s.indicators.blockMarking = true;
        ShowRectangleOutline(r);
        MoveCursorToCorner(r, active);
        key = editor::ReadCommandKey();
        // Restored before the key is examined, so the screen is also clean when Enter or Esc ends
        // the loop.
        editor::CopyScreenFrom(before);
    } while (!StretchByKey(r, active, key, kCellLimits));
    s.lastRectW = r.x2 - r.x1;
    s.lastRectH = r.y2 - r.y1;
    s.col = r.x1;
    s.row = r.y1;
    s.indicators.blockMarking = false;
    return key.ascii;
}

uint8_t MarkPixelRectangle(editor::Rect& r) {
    editor::EditorState& s = editor::state;
    r = {s.col, s.row, std::min(s.col + s.lastRectW, editor::kColumns),
         std::min(s.row + 2 * s.lastRectH, editor::kPixelRows)};
    editor::Corner active = editor::Corner::Second;
    s.indicators.blockMarking = true;
    editor::Key key;
    do {
        editor::FlashPixelFrame(r.x1, r.y1, r.x2, r.y2);
        key = editor::ReadPlainKey();
        editor::CopyScreenFrom(editor::screenCopy);
    } while (!StretchByKey(r, active, key, kPixelLimits));
    s.indicators.blockMarking = false;
    s.lastRectW = r.x2 - r.x1;
    s.lastRectH = (r.y2 - r.y1) / 2;
    return key.ascii;
}

void FillRectangleWithBlanks(const editor::Rect& r, uint8_t attr) {
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) editor::PutCell(x, y, attr, editor::kBlank);
}

}  // namespace blocks
