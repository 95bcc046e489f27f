// The editing loop's pass in tiny block mode: the cursor is a pixel of the 80 x 50 grid.
#include "draw/tiny.h"

#include <algorithm>

#include "blocks/buffers.h"
#include "blocks/load.h"
#include "commands/loop.h"
#include "editor/canvas.h"
#include "editor/keys.h"
#include "editor/loop.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "output/save.h"
#include "ui/screen.h"

namespace editor {

namespace {

uint8_t PixelUnderCursor() { return GetPixel(state.col, state.row); }

void FloodFillKey() {
    uint8_t under = PixelUnderCursor() & 7;
    if (under == (state.colour & 7)) return;
    FloodFillPixels(state.col, state.row, under, PenColour());
}

// Extended keys in tiny block mode; keys not listed do nothing.
const KeyAction kTinyKeys[] = {
    {scan::kAltQ, [] { PlacePixelBlock(true); }},
    {scan::kAltE, ConfirmErase},
    {scan::kAltR, [] { ReplacePixelColour(PixelUnderCursor(), state.colour); }},
    {scan::kAltU, [] { SetColour((state.colour & 0xF0) + PixelUnderCursor()); }},
    {scan::kAltO, EllipseTool},
    {scan::kAltP, [] { PlacePixelBlock(false); }},
    {scan::kAltA, [] { SetColour(PickColourFrom(state.colour)); }},
    {scan::kAltS, [] { output::SaveScreen("", 0); }},
    {scan::kAltF, FloodFillKey},
    {scan::kAltG, [] { LoadScreen("", 0); }},
    {scan::kAltL, [] { PixelLineTool(PenColour()); }},
    {scan::kAltX, ConfirmQuit},
    {scan::kAltC, CopyPixelBlock},
    {scan::kAltM, MovePixelBlock},
    {scan::kF1, ShowHelp},
    {scan::kF4, ToggleFlashMode},
    {scan::kF5, DosShell},
    {scan::kF6, Undo},
    {scan::kF7, output::EditOutputOptions},
    {scan::kF8, ToggleRecording},
    {scan::kF9, LeaveTinyMode},
    {scan::kHome, [] { state.col = 1; }},
    {scan::kUp,
     [] { state.row = state.row == 1 && ScrollAtTopEdge() ? 2 : std::max(state.row - 1, 1); }},
    {scan::kPgUp, [] { state.row = 1; }},
    {scan::kLeft, [] { state.col = std::max(state.col - 1, 1); }},
    {scan::kRight, [] { state.col = std::min(state.col + 1, kColumns); }},
    {scan::kEnd, [] { state.col = kColumns; }},
    // At the page's edge the window moves a row, and the cursor to the pixel beyond the edge.
    {scan::kDown,
     [] {
         state.row = state.row == kPixelRows && ScrollAtBottomEdge()
                         ? kPixelRows - 1
                         : std::min(state.row + 1, kPixelRows);
     }},
    {scan::kPgDn, [] { state.row = kPixelRows; }},
    {scan::kDel, [] { PixelPen(ui::ascii::kBackspace); }},  // Del acts as Backspace
};

}  // namespace

void TinyEditStep() {
    Key key = ReadPixelKey();
    if (!SkipsUndoSnapshot(key)) TakeUndoSnapshot();
    if (key.ascii == 0) {
        if (key.scan != 0 && !RunWindowKey(key.scan)) RunKeyAction(kTinyKeys, key.scan);
    } else if (key.scan != kGlyphScan) {  // a glyph is no pen key
        PixelPen(key.ascii);
    }
}

}  // namespace editor
