// The keys of the editing loop and the editing rules its key tables run (the tables and the
// dispatch live in commands/loop.h).
#pragma once

#include <cstdint>

#include "editor/keys.h"

namespace editor {

// Scan codes of the extended keys the loop knows.
namespace scan {
constexpr uint8_t kAltQ = 16, kAltW = 17, kAltE = 18, kAltR = 19, kAltT = 20, kAltU = 22,
                  kAltI = 23, kAltO = 24, kAltP = 25, kAltA = 30, kAltS = 31, kAltD = 32,
                  kAltF = 33, kAltG = 34, kAltH = 35, kAltJ = 36, kAltK = 37, kAltL = 38,
                  kAltZ = 44, kAltX = 45, kAltC = 46, kAltV = 47, kAltB = 48, kAltN = 49,
                  kAltM = 50;
constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                  kF9 = 67, kF10 = 68;
constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                  kPgDn = 81, kIns = 82, kDel = 83;
constexpr uint8_t kShiftF1 = 84, kShiftF10 = 93, kCtrlF1 = 94, kCtrlF5 = 98, kCtrlF10 = 103;
constexpr uint8_t kAltF1 = 104;
constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116, kAltEquals = 131;
constexpr uint8_t kCtrlEnd = 117, kCtrlPgDn = 118, kCtrlPgUp = 132, kCtrlUp = 141, kCtrlDown = 145;
}  // namespace scan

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
void StartTinyMode();
void LeaveTinyMode();

}  // namespace editor
