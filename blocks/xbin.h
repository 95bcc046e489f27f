// XBin (".XB"): a header with the canvas size, an optional palette and font, and the cells,
// raw or run-length compressed. The codec is pure: bytes in, cells out, and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/formats.h"
#include "editor/look.h"

namespace blocks {

constexpr const char* kXBinExtension = "XB";
constexpr int kXBinPaletteBytes = 48;  // 16 colours of 6-bit red, green and blue
constexpr int kXBinMaxFontHeight = 32;

using editor::XBinLook;

struct XBin {
    int width = 0, height = 0;
    bool iceColours = false;  // attribute bit 7 is a bright background, not blink
    XBinLook look;
    std::vector<uint8_t> cells;  // character and attribute bytes, row-major
};

// Reads an XBin; nothing and a message for the user when the file is not one or is damaged.
// Bytes after the cells (a SAUCE record) are ignored. Only the first keepRows rows' cells are
// kept (height still says how many the file has); the rest are checked and dropped.
std::optional<XBin> ParseXBin(const uint8_t* data, size_t size, std::string& error,
                              int keepRows = 0xFFFF);

// Writes an XBin with compressed cells.
std::vector<uint8_t> EncodeXBin(const XBin& xbin);

// Loads the XBin at path into the working screen, its font, palette and iCE flag into the page's
// look, and sets the current file name. Only 80 columns can be edited: another width, an
// unreadable or damaged file is reported (on row 25, or as the failure of a command-line
// conversion) and changes nothing. Rows below the page are left out, and the user is told how
// many; rows the file lacks are blank.
bool LoadXBin(const std::string& path);

// The XBin format's reader: the file named, or one chosen in the picker.
void ReadXBin(const std::string& name, const editor::InputFormat& format);

}  // namespace blocks
