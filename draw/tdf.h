// Font collections (.TDF): one file holds one or many lettering fonts of three kinds. Outline
// fonts hold outline codes drawn with a chosen outline style, block fonts characters that take
// the current colour, colour fonts a character and an attribute per cell. The reader is a pure
// function from bytes to the collection; a font becomes a large-text font set to be drawn.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draw/largetext.h"

namespace draw {

enum class TdfKind : uint8_t { kOutline = 0, kBlock = 1, kColour = 2 };

// The printable characters a font may hold, '!' to '~', in the order of its character table.
constexpr int kTdfFirstChar = '!';
constexpr int kTdfChars = 94;
constexpr int kTdfMaxWidth = 30, kTdfMaxHeight = 12;
constexpr int kOutlineStyles = 19;

struct TdfGlyph {
    int width = 0, height = 0;
    // width x height cells row by row, character then attribute; a cell the glyph leaves
    // empty is (0x20, 0x00).
    std::vector<uint8_t> cells;
};

struct TdfFont {
    int position = 0;  // 1 for the collection's first font, counting the ones left out
    std::string name;
    TdfKind kind = TdfKind::kBlock;
    int spacing = 0;                                        // columns after each letter
    std::array<std::optional<TdfGlyph>, kTdfChars> glyphs;  // empty: the font lacks it
};

struct TdfCollection {
    std::vector<TdfFont> fonts;  // the usable ones, in file order
    // What was wrong with each font left out, as "font N: problem".
    std::vector<std::string> leftOut;
};

// Reads a collection. False, with problem saying what is wrong, when the file as a whole
// cannot be used: a wrong signature, or no usable font in it.
bool ReadTdf(const std::vector<uint8_t>& bytes, TdfCollection& collection, std::string& problem);

const char* TdfKindName(TdfKind kind);

// The large-text font set of a collection's font: block and outline fonts in the current
// colour (outline codes through outline style 1..19), colour fonts in their own colours. Each
// letter hangs from the cursor row and is followed by the font's spacing; a lower-case letter
// the font lacks is drawn with its capital, and a space is a gap half the widest letter wide.
void TdfToFontSet(const TdfFont& font, int outlineStyle, FontSet& set);

}  // namespace draw
