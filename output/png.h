// Pictures of the page: PNG files drawn by libansilove, the renderer art archives and viewers
// use, so that the picture is the one they show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/document.h"
#include "editor/look.h"
#include "output/encode.h"

namespace output {

constexpr const char* kPngExtension = "PNG";

struct PngOptions {
    int spacing = 9;          // pixels per character cell across: 8, or 9 (the ninth column)
    bool iceColours = false;  // attribute bit 7 is a bright background, not blink
    int scale = 1;            // 1, or 2 for every pixel doubled
};

// Loads the renderer now rather than at the first picture (a batch loads it once, before its
// children start); false when it is missing.
bool PreparePictures();

// Draws cells (character and attribute bytes, row-major, `columns` wide) as a PNG; false with a
// message when the library refuses.
bool RenderCellsPng(const std::vector<uint8_t>& cells, int columns, const PngOptions& options,
                    std::vector<uint8_t>& png, std::string& error);

// Draws an XBin file as libansilove does (its own palette and font, eight pixels across).
bool RenderXBinPng(const std::vector<uint8_t>& xbin, int scale, std::vector<uint8_t>& png,
                   std::string& error);

// What the user chose for pictures (the command line's --png-spacing and --png-scale).
inline PngSettings pngSettings;

constexpr int kDefaultSpacing = 9;

// What the page says about its picture beyond its cells.
struct PageStyle {
    editor::PageLook look;
    bool iceColours = false;  // attribute bit 7 is a bright background, not blink
    int spacing = 0;          // from its SAUCE record: 8 or 9; 0 when it says nothing
};

// The picture of the document in its style: drawn as its XBin when it came from one.
bool RenderDocumentPng(const editor::Document& document, const PageStyle& style,
                       const PngSettings& settings, std::vector<uint8_t>& png, std::string& error);

// The row's encoder: the picture of the area's document in the look and settings of options.
Encoded EncodePngFile(const editor::Document& document, const OutputArea& area,
                      const OutputOptions& options);

}  // namespace output
