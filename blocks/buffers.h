// The nine block buffers: copying and moving a marked rectangle into one, placing it back
// opaquely or transparently with mirroring and turning, the pixel forms of tiny block mode, and
// the pattern file written from a marked block.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/rectangle.h"
#include "editor/screen.h"

namespace blocks {

constexpr int kBufferCount = 9;

struct BlockBuffer {
    bool inUse = false;
    bool cells = false;  // true: cells of normal mode; false: pixel colours of tiny block mode
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive; pixel rows for a pixel block
    // Row by row from the top: character and attribute per cell, or one colour per pixel;
    // taken from the machine's heap.
    std::vector<uint8_t> data;
};

// Buffer n (1..9) is buffers[n - 1].
extern std::array<BlockBuffer, kBufferCount>& buffers;
// The index of the buffer the last copy or move filled.
extern int& lastFilledBuffer;

// The buffer the last copy or move filled (buffers[0] when none has been filled).
const BlockBuffer& LastFilledBuffer();
// A cell block's characters as UTF-8 text, a line per row without trailing blanks; a pixel
// block as half blocks; "" for an empty buffer.
std::string BlockText(const BlockBuffer& b);

// Empties every buffer and gives its memory back (start-up).
void ResetBlockBuffers();

// The exchange tables. A mirror text lists one column of pairs and then the partners in reverse
// order, so the partner of position p (1-based) of n characters is at position n + 1 - p.
constexpr std::string_view kHorizontalMirror =
    "\x27\x7B\x5B\x28\x3E\x2F\xDA\xC3\xC0\xD5\xC6\xD4"
    "\xC9\xCC\xC8\xD6\xC7\xD3\xDD\xDE\xBD\xB6\xB7\xBC"
    "\xB9\xBB\xBE\xB5\xB8\xD9\xB4\xBF\x5C\x3C\x29\x5D"
    "\x7D\x60";
constexpr std::string_view kVerticalMirror =
    "\x2C\x5F\x2F\xDA\xC2\xD9\xD5\xD1\xB8\xC9\xCA\xBB"
    "\xD3\xD0\xB7\xDC\xDF\xBD\xD2\xD6\xBC\xCB\xC8\xBE"
    "\xCF\xD4\xBF\xC1\xC0\x5C\x7E\x27";
// A quarter turn counter-clockwise takes a character of kTurnFrom to the one at the same place
// in kTurnTo; clockwise goes back.
constexpr std::string_view kTurnFrom =
    "\x2F\x5C\xDA\xC4\xC2\xBF\xB3\xC3\xB4\xC0\xC1\xD9"
    "\xC9\xCD\xCB\xBB\xBA\xCC\xB9\xC8\xCA\xBC\xD5\xD1"
    "\xB8\xC6\xB5\xD4\xCF\xBE\xD6\xD2\xB7\xC7\xB6\xD3"
    "\xD0\xBD\xD8\xD7\xDC\xDD\xDE\xDF";
constexpr std::string_view kTurnTo =
    "\x5C\x2F\xC0\xB3\xC3\xDA\xC4\xC1\xC2\xD9\xB4\xBF"
    "\xC8\xBA\xCC\xC9\xCD\xCA\xCB\xBC\xB9\xBB\xD3\xC7"
    "\xD6\xD0\xD2\xBD\xB6\xB7\xD4\xC6\xD5\xCF\xD1\xBE"
    "\xB5\xB8\xD7\xD8\xDE\xDC\xDF\xDD";

// Characters not in a table stay as they are.
uint8_t HorizontalPartner(uint8_t ch);
uint8_t VerticalPartner(uint8_t ch);
uint8_t TurnCounterClockwise(uint8_t ch);
uint8_t TurnClockwise(uint8_t ch);

// Whether a cell lets the screen through when placed transparently in the current colour.
bool TransparentCell(uint8_t ch, uint8_t attr, uint8_t colour);

// The text of "pattern.asm" for the rectangle of page: kind 'C' keeps characters and colours,
// 'M' only the characters.
std::string PatternText(const editor::PageCopy& page, const editor::Rect& r, char kind);

}  // namespace blocks

// The entry procedures the key tables call.
namespace editor {

void CopyBlock();
void MoveBlock();
void PlaceBlock(bool transparent);
// The pixel forms of tiny block mode.
void CopyPixelBlock();
void MovePixelBlock();
void PlacePixelBlock(bool transparent);

}  // namespace editor
