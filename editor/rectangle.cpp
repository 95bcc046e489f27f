/*
 * Moves one corner of a rectangle by one key while the other stays fixed. Each move stops at a
 * screen edge or at the least distance from the fixed corner, so a rectangle that starts within
 * its limits stays within them.
 */
#include "editor/rectangle.h"

#include "editor/loop.h"

namespace editor {

namespace {

void MoveSecond(Rect& r, uint8_t scanCode, const StretchLimits& l) {
    switch (scanCode) {
        case scan::kUp:
            // With y1 at 5 and minHeight 2, y2 stops at 7.
            if (r.y2 > r.y1 + l.minHeight) --r.y2;
            break;
        case scan::kDown:
            if (r.y2 < l.lastRow) ++r.y2;
            break;
        case scan::kLeft:
            if (r.x2 > r.x1 + l.minWidth) --r.x2;
            break;
        case scan::kRight:
            if (r.x2 < kColumns) ++r.x2;
            break;
        case scan::kHome: r.x2 = r.x1 + l.minWidth; break;
        case scan::kEnd: r.x2 = kColumns; break;
        case scan::kPgUp: r.y2 = r.y1 + l.minHeight; break;
        // lastRow bounds only this corner; the first one is held above y2 instead.
        case scan::kPgDn: r.y2 = l.lastRow; break;
        default: break;
    }
}

void MoveFirst(Rect& r, uint8_t scanCode, const StretchLimits& l) {
    switch (scanCode) {
        case scan::kUp:
            if (r.y1 > 1) --r.y1;
            break;
        case scan::kDown:
            if (r.y1 < r.y2 - l.minHeight) ++r.y1;
            break;
        case scan::kLeft:
            if (r.x1 > 1) --r.x1;
            break;
        case scan::kRight:
            if (r.x1 < r.x2 - l.minWidth) ++r.x1;
            break;
        case scan::kHome: r.x1 = 1; break;
        // The jump goes as far as single steps could, leaving exactly the least width.
        case scan::kEnd: r.x1 = r.x2 - l.minWidth; break;
        case scan::kPgUp: r.y1 = 1; break;
        case scan::kPgDn: r.y1 = r.y2 - l.minHeight; break;
        default: break;
    }
}

}  // namespace

void MoveCorner(Rect& r, Corner active, uint8_t scanCode, const StretchLimits& limits) {
    if (active == Corner::Second)
        MoveSecond(r, scanCode, limits);
    else
        MoveFirst(r, scanCode, limits);
}

}  // namespace editor
