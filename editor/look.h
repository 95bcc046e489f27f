// How the page is drawn in pictures, beyond its cells: what the file it was loaded from brings.
#pragma once

#include <cstdint>
#include <vector>

namespace editor {

constexpr int kStandardFontHeight = 16;

// The font and palette of an XBin: kept so that saving writes them back and the picture export
// draws with them (the terminal always shows the standard colours and glyphs).
struct XBinLook {
    int fontHeight = kStandardFontHeight;
    std::vector<uint8_t> palette;  // 16 colours of 6-bit red, green and blue; or empty
    std::vector<uint8_t> font;     // fontHeight bytes per character, 256 or 512 of them; or empty
};

struct PageLook {
    bool fromXBin = false;  // pictures are drawn as the XBin the page was loaded from
    XBinLook xbin;
    bool iceColours = false;  // attribute bit 7 is a bright background, not blink
};

// The look of the page now in the editor; a load that replaces the page replaces it.
inline PageLook pageLook;

}  // namespace editor
