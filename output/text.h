// The plain ASCII writer (the characters of whole rows, no colour) and the Norton Guides source
// writer (a rectangle of the screen in the guide compiler's caret notation).
#pragma once

#include <cstdint>
#include <string>

#include "output/save.h"

namespace output {

// Rows area.top..area.end-1 of the 80 x 25 screen, each without its trailing blanks and control
// codes; the last line ends in CR LF only when crAfterLastLine.
std::string EncodeAsciiText(const uint8_t* screen, const OutputArea& area, bool crAfterLastLine);
// Columns area.left..area.right of the rows, each row indented to its place and closed by "^N".
std::string EncodeNgSource(const uint8_t* screen, const OutputArea& area);

// The encoders of the two rows.
Encoded EncodeAsciiFile(const editor::Document& document, const OutputArea& area,
                        const OutputOptions& options);
Encoded EncodeNgFile(const editor::Document& document, const OutputArea& area,
                     const OutputOptions& options);

}  // namespace output
