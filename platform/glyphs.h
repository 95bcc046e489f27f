// The fonts pictures and the window draw text with: the bitmaps of the renderer art archives
// use (libansilove's, taken out of the library when klim is built), by the names a SAUCE record
// gives them, and how a cell's pixels come out of a glyph and an attribute byte.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/vga.h"

namespace glyphs {

constexpr int kGlyphWidth = 8;
constexpr int kChars = 256;
constexpr int kNarrowSpacing = 8, kWideSpacing = 9;  // pixels across a cell

struct Font {
    const char* name;     // as a SAUCE record names it (TInfoS)
    int height;           // pixel rows of a glyph
    const uint8_t* bits;  // kChars * height bytes, a byte a pixel row, the leftmost pixel on top
};

// Every font klim draws, IBM VGA first, in the order a list offers them.
extern const std::span<const Font> kFonts;
const Font& StandardFont();
// The font a SAUCE record's name chooses (an empty name is IBM VGA); nullptr for a name no
// font of ours has.
const Font* FontNamed(std::string_view name);

// Line-drawing characters carry their eighth pixel column into the ninth.
constexpr bool ExtendsIntoNinth(uint8_t ch) { return ch >= 0xC0 && ch <= 0xDF; }

// The lit pixels of pixel row y of a character's cell, spacing pixels wide: the leftmost pixel
// in bit spacing-1.
inline unsigned RowBits(const uint8_t* glyphBits, int height, uint8_t ch, int y, int spacing) {
    unsigned bits = glyphBits[ch * height + y];
    if (spacing == kNarrowSpacing) return bits;
    return bits << 1 | (ExtendsIntoNinth(ch) ? bits & 1 : 0);
}
inline unsigned RowBits(const Font& font, uint8_t ch, int y, int spacing) {
    return RowBits(font.bits, font.height, ch, y, spacing);
}

// The colours a cell is drawn in, as the editor shows it while blinking text is lit: without
// iCE colours bit 7 blinks and the background is bits 4-6; with them it is a bright background.
struct CellColours {
    uint8_t foreground, background;
};
constexpr CellColours ColoursOf(uint8_t attr, bool iceColours) {
    return {static_cast<uint8_t>(vga::Foreground(attr)),
            static_cast<uint8_t>(iceColours ? attr >> 4 : vga::Background(attr))};
}

}  // namespace glyphs
