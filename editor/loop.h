// The editing loop: one pass per key in normal (cell) mode.
#pragma once

#include <cstdint>
#include <span>

#include "editor/keys.h"

namespace editor {

// Scan codes of the extended keys the loop knows.
namespace scan {
constexpr uint8_t kAltQ = 16, kAltW = 17, kAltE = 18, kAltR = 19, kAltT = 20, kAltU = 22,
                  kAltI = 23, kAltO = 24, kAltP = 25, kAltA = 30, kAltS = 31, kAltD = 32,
                  kAltF = 33, kAltG = 34, kAltH = 35, kAltJ = 36, kAltK = 37, kAltL = 38,
                  kAltZ = 44, kAltX = 45, kAltC = 46, kAltB = 48, kAltM = 50;
constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                  kF9 = 67, kF10 = 68;
constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                  kPgDn = 81, kIns = 82, kDel = 83;
constexpr uint8_t kShiftF1 = 84, kShiftF10 = 93, kCtrlF1 = 94, kCtrlF5 = 98, kCtrlF10 = 103;
constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116, kAltEquals = 131;
constexpr uint8_t kCtrlEnd = 117, kCtrlPgDn = 118, kCtrlPgUp = 132, kCtrlUp = 141, kCtrlDown = 145;
}  // namespace scan

using Action = void (*)();

struct KeyAction {
    uint8_t scan;
    Action action;
};

// Runs what an extended key does by the table, Shift-F1..F10 playing their macros; false
// when the key does nothing.
bool RunKeyAction(std::span<const KeyAction> table, uint8_t scanCode);
// Plays macro 1..10 for Shift-F1..F10, first switching to the mode it was recorded in.
void PlayMacroKey(uint8_t scanCode);
// F8: stops the recording, or starts one marked with the mode it is made in.
void ToggleRecording();

// The keys that move the window onto the document, in both editing loops; false for any other.
bool RunWindowKey(uint8_t scanCode);

// Keys that take no undo snapshot.
bool SkipsUndoSnapshot(Key key);

void EditStep();

// The editing rules, also used by the tests.
void TypeChar(uint8_t ch);
void Backspace();
void Tab();
void Enter();
void WordRight();
void WordLeft();
// End column of the text group at column x of row y (Ins and Del).
int GroupEnd(int x, int y);
void InsertAt(int x, int y, int end);
void DeleteAt(int x, int y, int end);
// Screen shifting with Shift and keypad digit 2, 4, 6 or 8.
void ShiftScreen(int digit);
void ToggleBlink();
void UseColourBelowCursor();
void StartTinyMode();
void LeaveTinyMode();
void ShadeBorderKey();
void ToggleBorderFormatKey();

}  // namespace editor
