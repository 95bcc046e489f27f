// Fast screen services: strings and attributes straight into video memory, saved rectangles,
// frames, the hardware cursor, raw keys, timing, sound, the prompt bar, and the console text
// driver that the program's own text output goes through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace ui {

// Rows and columns are 1-based everywhere.
void WriteAt(const std::string& text, int row, int col, uint8_t attr);
void WriteCharsAt(const std::string& text, int row, int col);
void ReadCharsAt(int count, int row, int col, std::string& text);
void FillAttr(int count, int row, int col, uint8_t attr);

// A saved rectangle's cells, taken from the machine's heap when allocated.
struct SavedRect {
    std::vector<uint8_t> cells;
    bool allocated = false;
};
bool SaveRect(int col1, int row1, int col2, int row2, bool allocate, SavedRect& buffer);
void RestoreRect(int col1, int row1, int col2, int row2, bool release, SavedRect& buffer);
void ReleaseRect(SavedRect& buffer);

// Frame characters, in DrawFrame's order.
struct FrameChars {
    uint8_t topLeft = 0xD5, bottomLeft = 0xD4, topRight = 0xB8, bottomRight = 0xBE;
    uint8_t horizontal = 0xCD, vertical = 0xB3;
};
extern FrameChars frameChars;
void SetFrameChars(uint8_t vertical, uint8_t horizontal, uint8_t bottomRight, uint8_t topRight,
                   uint8_t bottomLeft, uint8_t topLeft);
void DrawFrame(int col1, int row1, int col2, int row2, uint8_t frameAttr, uint8_t titleAttr,
               const std::string& title);

// Hardware cursor.
void CursorNormal();
void CursorInsert();
void CursorBlock();
void CursorHide();
struct CursorState {
    uint16_t position;  // row in the high byte, column in the low, both 0-based
    uint16_t shape;     // start line in the high byte, end line in the low
};
CursorState GetCursor();
void SetCursor(CursorState cursor);
void GotoCursor(int row, int col);

// Keyboard, time and sound.
// Character codes of the keys that dialogs and tools read.
namespace ascii {
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;
}  // namespace ascii
// A glyph key word (machine::GlyphKeyWord): a code below 32 typed as its glyph.
constexpr bool IsGlyphKeyWord(uint16_t word) {
    return (word >> 8) == machine::kGlyphScan && (word & 0xFF) >= 1 && (word & 0xFF) < 32;
}
// The next key's character code, then for an extended key its scan code. A reader that does not
// take glyphs (the dialogs: a glyph is no Enter or Backspace to them) never sees one.
uint8_t ReadRawKey(bool takesGlyphs = false);
// The last key ReadRawKey gave was a glyph.
bool RawKeyWasGlyph();
bool KeyWaiting();
// A key is ready now (pending scan code or queued key); does not give the machine a turn.
bool KeyReady();
// Either Shift key is held (BIOS shift state).
bool ShiftHeld();
// For long work that can be stopped: gives the machine a turn, and takes an Esc or Ctrl-Break
// that is first in the queue (true); any other key stays for its reader.
bool StopKeyTyped();
void WaitMs(int ms);
void ToneOn(int hz);
void ToneOff();
// Turns break checking on or off and gives its previous value (prompts turn it off).
bool SetBreakChecking(bool on);

void OpenPromptBar();

// String helpers of the drawing tools.
std::string Replicate(int count, uint8_t ch);
std::string PadCentre(const std::string& text, int width, uint8_t fill);
std::string StripChars(char mode, uint8_t ch, const std::string& text);

// Console text driver: the program's standard text output, with the DOS console's rules.
namespace console {
extern uint8_t textAttr;  // mirrors the editor's current colour
void Write(uint8_t ch);   // BEL rings, BS, CR and LF move, others print; wraps and scrolls
void Write(const std::string& text);
void Clear();  // blanks in the text colour, cursor home
void ClearToEndOfLine();
void GotoXY(int col, int row);
int Column();
int Row();
}  // namespace console

// BIOS video mode 3: 80 x 25 colour text, every page blank, page 0 shown, underline cursor.
void SetVideoMode3();

// Sets everything here to its start-up state.
void InitScreenServices();

}  // namespace ui
