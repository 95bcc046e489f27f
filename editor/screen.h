// The working screen: page 0 of video memory, its cell and pixel accessors, and the fixed
// page copies that previews, undo and help keep.
#pragma once

#include <array>
#include <cstdint>

#include "platform/geometry.h"
#include "platform/machine.h"

namespace editor {

using geometry::kCellBytes;
using geometry::kColumns;
using geometry::kPixelRows;
using geometry::kPromptRow;
using geometry::kRowBytes;
using geometry::kRows;
using geometry::kScreenBytes;

// The four characters of the pixel encoding.
constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kFullBlock = 0xDB;
constexpr uint8_t kLowerHalf = 0xDC;
constexpr uint8_t kUpperHalf = 0xDF;

using PageCopy = std::array<uint8_t, kScreenBytes>;

extern PageCopy& screenCopy;  // general save and restore around previews and pop-ups
extern PageCopy& undoCopy;    // F6 exchanges it with the working screen
extern int& undoTop;          // the document row on the page's row 1 when undoCopy was taken
extern PageCopy& planeStore;  // the plane that the flash mode is not showing
extern PageCopy helpImage;    // drawn once at start-up

// The working screen to write anywhere; to read only; and one cell of it to write.
inline uint8_t* Screen() { return machine::WorkingScreen(); }
inline const uint8_t* ScreenToRead() { return machine::PageToRead(0); }
inline uint8_t* ScreenCell(int x, int y) { return machine::WorkingCell(x, y); }
inline int CellOffset(int x, int y) { return (y - 1) * kRowBytes + (x - 1) * kCellBytes; }
inline bool OnScreen(int x, int y) { return x >= 1 && x <= kColumns && y >= 1 && y <= kRows; }

uint8_t GetChar(int x, int y);
uint8_t GetAttr(int x, int y);
void PutAttr(int x, int y, uint8_t attr);
void PutCell(int x, int y, uint8_t attr, uint8_t ch);
bool CellVisible(int x, int y);

uint8_t GetPixel(int x, int y);
void SetPixel(int x, int y, uint8_t colour);
// Shimmers the rectangle's outline until a key is waiting or a macro key is pending.
void FlashPixelFrame(int x1, int y1, int x2, int y2);

void CopyScreenTo(PageCopy& copy);
void CopyScreenFrom(const PageCopy& copy);
void ExchangeScreen(PageCopy& copy);

}  // namespace editor
