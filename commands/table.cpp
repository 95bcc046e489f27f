/*
 * Defines the single table that says which key does what in which mode, and the lookup on it. Each
 * row joins a key's label and code, its modes, its help texts, its flags and the function to run.
 * RunCommand finds a row by code and mode and calls its action, SkipsUndoSnapshot reads the flags
 * by code, and the key help screen lists the rows in table order. Rows without a code are there to
 * be listed, their keys being handled elsewhere. The actions take no arguments and work on the
 * shared editor state, above all the cursor, the colour and the gradient mode.
 */
#include "commands/table.h"

#include <algorithm>

#include "blocks/buffers.h"
#include "blocks/justify.h"
#include "blocks/load.h"
#include "commands/keyshelp.h"
#include "commands/loop.h"
#include "draw/boxes.h"
#include "draw/colours.h"
#include "draw/frames.h"
#include "draw/gradients.h"
#include "draw/largetext.h"
#include "draw/lines.h"
#include "draw/patterns.h"
#include "draw/tiny.h"
#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/loop.h"
#include "editor/sauce.h"
#include "editor/screen.h"
#include "editor/settings.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "output/save.h"
#include "platform/machine.h"
#include "ui/screen.h"

namespace commands {

namespace {

using namespace editor;

// Control characters, numbered by the letter's place in the alphabet: Ctrl-A is 1, Ctrl-F is 6 and
// Ctrl-Z is 26. They go through Ctl, as they arrive in the key's ascii part.
constexpr uint8_t kCtrlA = 1, kCtrlF = 6, kCtrlY = 25, kCtrlZ = 26;
// This and kF12 are scan codes, not characters, and so go through Ext; 21 given to Ctl would stand
// for Ctrl-U instead.
constexpr uint8_t kAltY = 21;
constexpr uint8_t kF12 = 0x86;

// SkipsUndoSnapshot searches by code alone, so setting this on one mode's row takes the snapshot
// away from that key in the other mode too. A key that changes the page in either mode should
// therefore be marked with care.
constexpr uint8_t kStill = kNoSnapshot;  // moves or shows, changes nothing

// An ascii part of 0 marks a key that has no character. EditStep sends such keys to
// DispatchExtended, which builds the same {0, scan code} pair for the lookup.
constexpr Key Ext(uint8_t scanCode) { return {0, scanCode}; }
// DispatchControl looks control keys up with a scan code of 0, so a row made with any other scan
// code would not be found from there.
constexpr Key Ctl(uint8_t ascii) { return {ascii, 0}; }
// For rows that describe a key or pointer action which other code carries out: RunCommand plays
// Shift-F1..F10, DispatchExtended takes Ctrl-F1..F5, and DispatchTyping takes the shifted digits
// and the characters. FindCommand never returns such a row.
constexpr Key kNoCode{};

// Callers may ask for one step too far: Left in column 1 asks for 0 and stays at 1, and Right in
// the last column stays at kColumns.
void SetCursorCol(int col) { state.col = std::clamp(col, 1, kColumns); }
// For normal mode only, where rows are cells and end at kRows. In tiny mode state.row counts pixel
// rows up to kPixelRows, so the tiny rows of the table do their own limiting and must not use
// this.
void SetCursorRow(int row) { state.row = std::clamp(row, 1, kRows); }

// The normal mode's Alt-A. The tiny row for the same key sets the colour alone and leaves the
// gradient mode untouched.
void PickCurrentColour() {
    SetColour(PickColourFrom(state.colour));
    // Must follow SetColour, because it takes the gradient's base from the current colour; it does
    // nothing while gradient mode is off.
    SetGradientFromColour();
}

void PatternKey() {
    // The table matches by key code and has one row for Alt-L in normal mode, so Shift is asked
    // for here, when the command runs. It has to be still held at that moment for a pattern to be
    // loaded.
    if (ui::ShiftHeld())
        LoadPattern();
    else
        PatternFill(state.col, state.row);
}

// Zero means off, so the 0x80 bit is set to keep the value nonzero whatever the colour: 0x0F turns
// the mode on as 0x8F, and colour 0 as 0x80. SetGradientFromColour uses the same form when the
// colour changes later.
void ToggleGradientMode() { state.gradientMode = state.gradientMode ? 0 : (state.colour | 0x80); }

// Meant for the tiny rows, where the cursor's column and row are pixel coordinates. Alt-U adds the
// result to the high four bits of the current colour, which keeps the background: with colour
// 0x1E, a pixel of 4 gives 0x14.
uint8_t PixelUnderCursor() { return GetPixel(state.col, state.row); }

void FloodFillKey() {
    // Only the low three bits are kept, so a pixel of 12 counts as 4, and the fill is told to look
    // for 4.
    uint8_t under = PixelUnderCursor() & 7;
    // An area that already has the pen's colour is left alone. Brightness is not compared: over a
    // pixel of 4, a current colour of 4, 12 or 0x1C stops here, since each gives 4 in the low
    // three bits.
    if (under == (state.colour & 7)) return;
    FloodFillPixels(state.col, state.row, under, PenColour());
}

// The front end puts it on the system clipboard and says so; empty when no block was marked.
void CopyBlockToClipboard() {
    machine::CopyToClipboard(blocks::BlockText(blocks::LastFilledBuffer()));
}

// clang-format off
const Command kCommands[] = {
    // Normal mode (and both), the keys of its hints row first.
    {"F1", Ext(scan::kF1), kBothModes, "help", "Help screen", kStill, ShowHelp, kNormal},
    {"Alt-F1", Ext(scan::kAltF1), kBothModes, "keys", "klim's own keys: a second help screen",
     kStill, ShowKeysHelp, 0},
    {"Alt-S", Ext(scan::kAltS), kBothModes, "save", "Save the screen", 0,
     [] { output::SaveScreen("", 0); }, kNormal},
    {"F12", Ext(kF12), kBothModes, "quick save",
     "Save again as the last save or load did, asking nothing", 0, output::QuickSaveScreen, 0},
    {"Alt-G", Ext(scan::kAltG), kBothModes, "load", "Get a screen", 0,
     [] { LoadScreen("", 0); }, kNormal},
    {"Alt-N", Ext(scan::kAltN), kNormal, "SAUCE", "Edit the SAUCE record", kStill, EditSauce,
     kNormal},
    {"Alt-O", Ext(scan::kAltO), kNormal, "setup", "Settings of klim", kStill, EditSettings,
     kNormal},
    {"Alt-Y", Ext(kAltY), kBothModes, "clipboard",
     "Copy the last block copied or moved to the system clipboard", kStill,
     CopyBlockToClipboard, kNormal},
    {"Alt-V", Ext(scan::kAltV), kNormal, "iCE", "iCE colours on or off", kStill,
     ToggleIceColours, kNormal},
    {"F9", Ext(scan::kF9), kNormal, "tiny", "Tiny block mode", 0, StartTinyMode, kNormal},
    {"Alt-X", Ext(scan::kAltX), kBothModes, "quit", "Quit", 0, ConfirmQuit, kNormal},
    {"Ctrl-Z", Ctl(kCtrlZ), kBothModes, "undo", "Undo: a step back in the history", 0,
     UndoStep, 0},
    {"Ctrl-Y", Ctl(kCtrlY), kBothModes, "redo", "Redo: a step forward in the history", 0,
     RedoStep, 0},
    {"Alt-A", Ext(scan::kAltA), kNormal, "colour", "Attribute change", 0, PickCurrentColour, 0},
    {"Alt-B", Ext(scan::kAltB), kNormal, "box", "Draw a box", 0, DrawBox, 0},
    {"Alt-C", Ext(scan::kAltC), kNormal, "copy", "Copy screen block to buffer", 0, CopyBlock,
     0},
    {"Alt-D", Ext(scan::kAltD), kNormal, "lines", "Draw lines", 0, RunLineDrawing, 0},
    {"Alt-E", Ext(scan::kAltE), kBothModes, "erase", "Erase screen", 0, ConfirmErase, 0},
    {"Alt-F", Ext(scan::kAltF), kNormal, "frame", "Draw a frame or flood fill", 0,
     ChooseFrame, 0},
    {"Alt-H", Ext(scan::kAltH), kNormal, "gradient", "Gradient palette", 0,
     ToggleGradientMode, 0},
    {"Alt-I", Ext(scan::kAltI), kNormal, "shade", "Shade border", 0, ShadeBorderKey, 0},
    {"Alt-J", Ext(scan::kAltJ), kNormal, "justify", "Text justification", 0,
     ChooseJustification, 0},
    {"Alt-K", Ext(scan::kAltK), kNormal, "border", "Toggle border format", 0,
     ToggleBorderFormatKey, 0},
    {"Alt-L", Ext(scan::kAltL), kNormal, "pattern",
     "Draw line or pattern fill (with Shift: load a pattern)", 0, PatternKey, 0},
    {"Alt-M", Ext(scan::kAltM), kNormal, "move", "Move screen block to buffer", 0, MoveBlock,
     0},
    {"Alt-P", Ext(scan::kAltP), kNormal, "place", "Place block", 0,
     [] { PlaceBlock(false); }, 0},
    {"Alt-Q", Ext(scan::kAltQ), kNormal, "transparent", "Place transparent block", 0,
     [] { PlaceBlock(true); }, 0},
    {"Alt-R", Ext(scan::kAltR), kNormal, "replace", "Replace colour", 0,
     [] { ReplaceColour(GetAttr(state.col, state.row), state.colour); }, 0},
    {"Alt-T", Ext(scan::kAltT), kNormal, "large text", "Large text", 0, ToggleLargeText, 0},
    {"Alt-U", Ext(scan::kAltU), kNormal, "use colour", "Use colour below cursor", 0,
     UseColourBelowCursor, 0},
    {"Alt-W", Ext(scan::kAltW), kNormal, "wipe", "Wipeout invisible characters", 0, WipeOut,
     0},
    {"Alt-Z", Ext(scan::kAltZ), kNormal, "cycle", "Cycle colours", 0,
     [] { CycleColours(state.colour); }, 0},
    {"Alt-=", Ext(scan::kAltEquals), kNormal, "blink", "Toggle flashing", 0, ToggleBlink, 0},
    {"F2", Ext(scan::kF2), kNormal, "chart", "ASCII chart", 0, ShowAsciiChart, 0},
    {"F3", Ext(scan::kF3), kNormal, "spacebar", "Spacebar redefine", 0, RedefineSpacebar, 0},
    {"F4", Ext(scan::kF4), kBothModes, "flash", "Flash mode toggle", 0, ToggleFlashMode, 0},
    {"F5", Ext(scan::kF5), kBothModes, "shell", "DOS shell", 0, DosShell, 0},
    {"F6", Ext(scan::kF6), kBothModes, "undo last", "Undo last operation", kStill, Undo, 0},
    {"F7", Ext(scan::kF7), kBothModes, "output", "Set output options", kStill,
     output::EditOutputOptions, 0},
    {"F8", Ext(scan::kF8), kBothModes, "record", "Macro record (F8 again stops)", 0,
     ToggleRecording, 0},
    {"F10", Ext(scan::kF10), kNormal, "rejustify", "Rejustify current line", 0,
     RejustifyLine, 0},
    {"Shift-F1..F10", kNoCode, kBothModes, "play", "Play macro 1..10", 0, nullptr, 0},
    {"Ctrl-F1..F5", kNoCode, kNormal, "quick set", "Quick block/line modes", 0, nullptr, 0},
    {"Ctrl-F10", Ext(scan::kCtrlF10), kNormal, "quick off", "Quick block/line modes off", 0,
     [] { state.quickLineSet = 0; }, 0},
    {"Esc", Ctl(ui::ascii::kEsc), kNormal, "overlay off",
     "Quick block/line modes and gradient palette off", kStill, nullptr, 0},
    {"Home", Ext(scan::kHome), kBothModes, "start", "Cursor to the first column", kStill,
     [] { state.col = 1; }, 0},
    {"End", Ext(scan::kEnd), kBothModes, "end", "Cursor to the last column", kStill,
     [] { state.col = kColumns; }, 0},
    {"PgUp", Ext(scan::kPgUp), kBothModes, "top", "Cursor to the first row", kStill,
     [] { state.row = 1; }, 0},
    {"PgDn", Ext(scan::kPgDn), kNormal, "bottom", "Cursor to the last row", kStill,
     [] { state.row = kRows; }, 0},
    {"Up", Ext(scan::kUp), kNormal, "up",
     "Cursor up (at the top of a tall document's window, the window)", kStill,
     [] { if (state.row > 1 || !ScrollAtTopEdge()) SetCursorRow(state.row - 1); }, 0},
    {"Down", Ext(scan::kDown), kNormal, "down",
     "Cursor down (at the bottom of a tall document's window, the window)", kStill,
     [] { if (state.row < kRows || !ScrollAtBottomEdge()) SetCursorRow(state.row + 1); }, 0},
    {"Left", Ext(scan::kLeft), kNormal, "left", "Cursor left", kStill,
     [] { SetCursorCol(state.col - 1); }, 0},
    {"Right", Ext(scan::kRight), kNormal, "right", "Cursor right", kStill,
     [] { SetCursorCol(state.col + 1); }, 0},
    {"Ctrl-PgUp", Ext(scan::kCtrlPgUp), kBothModes, "page up", "Window a page up", kStill,
     [] { MoveWindowBy(-kRows); }, 0},
    {"Ctrl-PgDn", Ext(scan::kCtrlPgDn), kBothModes, "page down", "Window a page down", kStill,
     [] { MoveWindowBy(kRows); }, 0},
    {"Ctrl-Up", Ext(scan::kCtrlUp), kBothModes, "row up", "Window a row up", kStill,
     [] { MoveWindowBy(-1); }, 0},
    {"Ctrl-Down", Ext(scan::kCtrlDown), kBothModes, "row down", "Window a row down", kStill,
     [] { MoveWindowBy(1); }, 0},
    {"Ctrl-End", Ext(scan::kCtrlEnd), kBothModes, "add row",
     "A blank row below the document's last", kStill, AddRowAtBottom, 0},
    {"Ins", Ext(scan::kIns), kNormal, "insert", "Insert a blank in the text at the cursor", 0,
     [] { InsertAt(state.col, state.row, GroupEnd(state.col, state.row)); }, 0},
    {"Del", Ext(scan::kDel), kNormal, "delete", "Delete the cell at the cursor from its text",
     0, [] { DeleteAt(state.col, state.row, GroupEnd(state.col, state.row)); }, 0},
    {"Ctrl-Left", Ext(scan::kCtrlLeft), kNormal, "delete in row",
     "Delete the cell at the cursor, the rest of the row moving left", 0,
     [] { DeleteAt(state.col, state.row, kColumns); }, 0},
    {"Ctrl-Right", Ext(scan::kCtrlRight), kNormal, "insert in row",
     "Insert a blank at the cursor, the rest of the row moving right", 0,
     [] { InsertAt(state.col, state.row, kColumns); }, 0},
    {"Backspace", Ctl(ui::ascii::kBackspace), kNormal, "back", "Delete left of the cursor",
     0, Backspace, 0},
    {"Enter", Ctl(ui::ascii::kEnter), kNormal, "new line", "Cursor to the next row", 0, Enter,
     0},
    {"Tab", Ctl(ui::ascii::kTab), kNormal, "tab", "Cursor to the next tab stop", 0, Tab, 0},
    {"Ctrl-F", Ctl(kCtrlF), kNormal, "word right", "Cursor to the next word", 0, WordRight,
     0},
    {"Ctrl-A", Ctl(kCtrlA), kNormal, "word left", "Cursor to the word before", 0, WordLeft,
     0},
    {"Shift-1..9", kNoCode, kNormal, "shift",
     "Shift the screen (in gradient mode: gradient range and fills)", 0, nullptr, 0},
    {"characters", kNoCode, kNormal, "type", "Write to the screen", 0, nullptr, 0},
    // The pointer, which the front ends turn into the keys above (frontend/pointer.h).
    {"left click", kNoCode, kBothModes, "click",
     "Cursor to the cell; chooses in the pickers and the ASCII chart", 0, nullptr, 0},
    {"left drag", kNoCode, kNormal, "mark", "Mark a block and copy it to a buffer, as Alt-C",
     0, nullptr, 0},
    {"right drag", kNoCode, kNormal, "mark", "Mark a block and move it to a buffer, as Alt-M",
     0, nullptr, 0},

    // Tiny block mode, the keys of its hints row first.
    {"1-9", kNoCode, kTiny, "paint+step", "Paint the pixel and step the way the digit points",
     0, nullptr, kTiny},
    {"Space", kNoCode, kTiny, "paint", "Paint the pixel", 0, nullptr, kTiny},
    {"left drag", kNoCode, kTiny, "pen",
     "Paint the pixels the pointer passes (one step of the undo history)", 0, nullptr, 0},
    {"Backspace", kNoCode, kTiny, "erase pixel", "Erase the pixel and step left", 0, nullptr,
     0},
    {"F9", Ext(scan::kF9), kTiny, "cells", "Back to normal mode", 0, LeaveTinyMode, kTiny},
    {"Alt-L", Ext(scan::kAltL), kTiny, "line", "Draw a line of pixels", 0,
     [] { PixelLineTool(PenColour()); }, kTiny},
    // Without the snapshot, as Alt-O always was.
    {"Alt-O", Ext(scan::kAltO), kTiny, "ellipse", "Draw a circle or ellipse", kStill,
     EllipseTool, kTiny},
    {"Alt-F", Ext(scan::kAltF), kTiny, "fill", "Flood fill", 0, FloodFillKey, kTiny},
    {"Alt-C", Ext(scan::kAltC), kTiny, "copy", "Copy pixel block to buffer", 0,
     CopyPixelBlock, kTiny},
    {"Alt-M", Ext(scan::kAltM), kTiny, "move", "Move pixel block to buffer", 0,
     MovePixelBlock, 0},
    {"Alt-P", Ext(scan::kAltP), kTiny, "place", "Place pixel block", 0,
     [] { PlacePixelBlock(false); }, 0},
    {"Alt-Q", Ext(scan::kAltQ), kTiny, "transparent", "Place transparent pixel block", 0,
     [] { PlacePixelBlock(true); }, 0},
    {"Alt-R", Ext(scan::kAltR), kTiny, "replace", "Replace pixel colour", 0,
     [] { ReplacePixelColour(PixelUnderCursor(), state.colour); }, 0},
    {"Alt-U", Ext(scan::kAltU), kTiny, "use colour", "Use colour of the pixel below the cursor",
     0, [] { SetColour((state.colour & 0xF0) + PixelUnderCursor()); }, 0},
    {"Alt-A", Ext(scan::kAltA), kTiny, "colour", "Attribute change", 0,
     [] { SetColour(PickColourFrom(state.colour)); }, 0},
    {"Up", Ext(scan::kUp), kTiny, "up",
     "Pixel up (at the top of a tall document's window, the window)", kStill,
     [] { state.row = state.row == 1 && ScrollAtTopEdge() ? 2 : std::max(state.row - 1, 1); },
     0},
    // At the page's edge the window moves a row, and the cursor to the pixel beyond the edge.
    {"Down", Ext(scan::kDown), kTiny, "down",
     "Pixel down (at the bottom of a tall document's window, the window)", kStill,
     [] {
         // A window row is two pixel rows, so after a scroll the pixel below the old edge,
         // kPixelRows + 1, lies at kPixelRows - 1; Up lands on 2 for the same reason, from 0. The
         // row is tested first because ScrollAtBottomEdge moves the window as well as answering,
         // and must not be called from higher up. When it cannot scroll, the cursor stays on the
         // last pixel row.
         state.row = state.row == kPixelRows && ScrollAtBottomEdge()
                         ? kPixelRows - 1
                         : std::min(state.row + 1, kPixelRows);
     }, 0},
    {"Left", Ext(scan::kLeft), kTiny, "left", "Pixel left", kStill,
     [] { state.col = std::max(state.col - 1, 1); }, 0},
    {"Right", Ext(scan::kRight), kTiny, "right", "Pixel right", kStill,
     [] { state.col = std::min(state.col + 1, kColumns); }, 0},
    {"PgDn", Ext(scan::kPgDn), kTiny, "bottom", "Cursor to the last pixel row", kStill,
     [] { state.row = kPixelRows; }, 0},
    // Del acts as Backspace.
    {"Del", Ext(scan::kDel), kTiny, "erase pixel", "Erase the pixel and step left", 0,
     [] { PixelPen(ui::ascii::kBackspace); }, 0},
};
// clang-format on

}  // namespace

// A view of the static table, not a copy, so it stays valid for the whole run. It includes the
// rows without a code or an action, so whoever walks it has to allow for both.
std::span<const Command> CommandTable() { return kCommands; }

// Searches from the top and returns the first row that has the code and covers the mode, so two
// rows with the same code must not share a mode. F9 shows why the mode counts: its normal row
// starts tiny mode and its tiny row leaves it. The row found may have a null action, as that of
// Esc has, which the caller must test before calling it.
const Command* FindCommand(Key key, bool tiny) {
    uint8_t mode = tiny ? kTiny : kNormal;
    // Without this an empty key would match the first row made with kNoCode, the one for
    // Shift-F1..F10, and a row meant only for listing would pass for a command.
    if (key == kNoCode) return nullptr;
    // The mode is tested as a bit, so that rows for both modes are found from either. The help
    // screen compares modes for equality instead, which lists such rows once, in their own
    // section.
    for (const Command& command : kCommands)
        if (command.code == key && (command.modes & mode)) return &command;
    // Also reached by a key that exists only in the other mode, such as Alt-N in tiny mode;
    // RunCommand then returns false.
    return nullptr;
}

// Both modes must be tested first, as a value with both bits is not equal to kTiny and would come
// out as "normal". That word is also the answer for any other value, 0 included.
const char* ModesName(uint8_t modes) {
    if (modes == kBothModes) return "both";
    return modes == kTiny ? "tiny" : "normal";
}

}  // namespace commands
