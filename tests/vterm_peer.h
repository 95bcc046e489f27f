// libvterm as a peer: bytes played into a terminal of a given size, and the cells it then shows
// as code page 437 glyphs and VGA colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct TermCell {
    int glyph = -1;      // code page 437, -1 for a character the table does not have
    int fg = 7, bg = 0;  // VGA colours 0..15; a bold foreground is bright
    bool blink = false;
};

// The cells of the terminal, row after row, after the bytes were played into it as they are.
std::vector<TermCell> PlayIntoVterm(const std::string& bytes, int columns, int rows);
// The same for a code page 437 file, as a terminal shows it through a code page converter: its
// characters become their UTF-8 glyphs, its controls and escape sequences stay as they are.
std::vector<TermCell> PlayCp437IntoVterm(const std::string& bytes, int columns, int rows);

}  // namespace testing_support
