// Screens that exercise text writers against real renderers: every colour pair, runs of
// blanks and blocks, and random pages.
#pragma once

#include <cstdint>

#include "editor/screen.h"

namespace testing_support {

void Put(editor::PageCopy& page, int col, int row, uint8_t ch, uint8_t attr);
editor::PageCopy Filled(uint8_t ch, uint8_t attr);
// The console acts on these instead of showing them.
bool ConsoleControl(uint8_t ch);
// Every foreground on every background, with and without blink, as a letter, both half blocks, a
// full block and a blank; then rows that end in a character at column 80.
editor::PageCopy ColourPairs();
// Runs of blanks and of full blocks of every length, inside rows and at their ends.
editor::PageCopy Runs();
editor::PageCopy Random(unsigned seed);

}  // namespace testing_support
