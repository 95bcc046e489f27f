// Pictures of the document: PNG files drawn pixel for pixel as libansilove, the renderer art
// archives and viewers use, draws them (its fonts and palette, its ninth column), with the
// glyphs of platform/glyphs.h, the window's own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/document.h"
#include "editor/look.h"
#include "output/encode.h"
#include "platform/glyphs.h"

namespace output {

constexpr const char* kPngExtension = "PNG";

// How cells become pixels.
struct Drawing {
    const uint8_t* glyphBits = glyphs::StandardFont().bits;  // glyphHeight bytes a character
    int glyphHeight = glyphs::StandardFont().height;
    std::array<uint32_t, 16> palette{};    // 0xRRGGBB by colour number
    int spacing = glyphs::kNarrowSpacing;  // pixels across a cell: 8, or 9 (the ninth column)
    bool sixteenBackgrounds = false;       // attribute bit 7 is a bright background, not blink
    int scale = 1;                         // 1, or 2 for every pixel doubled
    int rows = 0;                          // text rows drawn from the top; 0: every row
};

// The standard palette: the VGA's sixteen colours.
std::array<uint32_t, 16> StandardPalette();

// The PNG of a document's cells as drawn; the document must be columns wide. Empty when it
// could not be compressed.
std::vector<uint8_t> EncodePicture(const editor::Document& document, const Drawing& drawing);

// What the user chose for pictures (the command line's --png-spacing and --png-scale).
inline PngSettings pngSettings;

constexpr int kDefaultSpacing = glyphs::kNarrowSpacing;

// What the page says about its picture beyond its cells.
struct PageStyle {
    editor::PageLook look;
    bool iceColours = false;  // attribute bit 7 is a bright background, not blink
    int spacing = 0;          // from its SAUCE record: 8 or 9; 0 when it says nothing
    const glyphs::Font* font = &glyphs::StandardFont();  // the one its SAUCE record names
    int rows = 0;  // text rows drawn; 0: every row of the document
};

// The style of the page in the editor: its look, its iCE colours, and the letter spacing and font
// of its SAUCE record.
PageStyle PageStyleNow();

// How the document is drawn in its style: with the font and palette of the XBin it came from
// (eight pixels across, sixteen backgrounds, as the renderer draws every XBin), else with the
// font of its SAUCE record and the spacing the settings or the record give.
Drawing DrawingOf(const PageStyle& style, const PngSettings& settings);

// The picture of the document in its style; false with a message when it cannot be drawn.
bool RenderDocumentPng(const editor::Document& document, const PageStyle& style,
                       const PngSettings& settings, std::vector<uint8_t>& png, std::string& error);

// The row's encoder: the picture of the document in the look and settings of options, its
// rows those of the area.
Encoded EncodePngFile(const editor::Document& document, const OutputArea& area,
                      const OutputOptions& options);

}  // namespace output
