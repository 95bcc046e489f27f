// FIGlet fonts (.flf, and .tlf in the same layout with UTF-8 letters): banner letters of
// plain characters. The reader is a pure function from the file's bytes to a large-text font
// set. Letters are laid out by the font's own horizontal layout, as figlet does by default:
// full width, kerning (moved together until they touch) or smushing (moved one further, the
// touching characters merged by the font's rules, or by universal smushing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw/largetext.h"

namespace draw {

// Reads a font. Its letters take the current colour; a hardblank is drawn as a space, a blank
// is a hole. Letters are the required characters 32..126, the German ones and any code-tagged
// character that code page 437 has. False, with problem saying what is wrong, for a file
// that is not a FIGlet font or ends before its required characters.
bool ReadFiglet(const std::vector<uint8_t>& bytes, FontSet& set, std::string& problem);

// A line of text in a kerning or smushing font laid out as figlet lays it out (letters the
// font lacks left out), as the one glyph, character kComposedLine, of a font set of its own.
constexpr uint8_t kComposedLine = 0;
void ComposeFigletLine(const FigletLayout& layout, const std::string& text, FontSet& line);

}  // namespace draw
