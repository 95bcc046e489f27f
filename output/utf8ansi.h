// The UTF-8 ANSI writer: a page as UTF-8 text with SGR colours, for today's terminals and
// viewers, so that `cat` shows it in a terminal of any width.
#pragma once

#include <cstdint>
#include <string>

#include "editor/document.h"
#include "output/encode.h"

namespace output {

constexpr const char* kUtf8Extension = "UTF";

struct Utf8AnsiOptions {
    bool trueColour = false;  // 24-bit SGR in the exact VGA colours instead of the 16 indexed ones
    bool iceColours = false;  // attribute bit 7 is a bright background, not blink
};

// Rows top..end-1 (1-based) of the page. Each row starts in the terminal's default rendition and
// ends with a reset and a line break; cells in grey on black at a row's end are left out.
std::string EncodeUtf8Ansi(const editor::Document& page, int top, int end,
                           const Utf8AnsiOptions& options);

// The save menu's UTF-8 ANSI encoder: the area's rows as UTF-8 ANSI, in the document's iCE
// colours; its row adds no SAUCE (a terminal would show it).
Encoded EncodeUtf8AnsiFile(const editor::Document& document, const OutputArea& area,
                           const OutputOptions& options);

}  // namespace output
