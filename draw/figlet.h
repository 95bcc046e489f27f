// FIGlet fonts (.flf, and .tlf in the same layout with UTF-8 letters): banner letters of
// plain characters. The reader is a pure function from the file's bytes to a large-text font
// set, laid out at full width (letters side by side, never smushed into each other).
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

}  // namespace draw
