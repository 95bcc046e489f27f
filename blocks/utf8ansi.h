// The UTF-8 ANSI reader: text with ANSI escape sequences in UTF-8, as today's terminals and
// tools write it, played onto a page of code page 437 cells as a terminal would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "editor/document.h"
#include "editor/formats.h"

namespace blocks {

// The glyph a character with no code page 437 glyph becomes.
constexpr uint8_t kReplacementGlyph = '?';

struct Utf8Picture {
    editor::Document document;  // iceColours set when a bright background needs bit 7
    int replaced = 0;           // characters that became kReplacementGlyph
    bool stopped = false;       // the user stopped the play: the document is unfinished
};

// Asked now and then during a long play, with the bytes played so far; true stops it.
using Utf8Stop = std::function<bool(size_t done)>;

// Plays the bytes onto a document of width x height blanks in grey on black, from its top left
// corner. It never scrolls: what runs past its last row is dropped. 256-colour and 24-bit SGR
// colours become the nearest of the sixteen VGA colours.
Utf8Picture DecodeUtf8Ansi(std::string_view bytes, int width, int height,
                           const Utf8Stop& stop = {});

// Loads a UTF-8 ANSI file onto the working screen (up to its SAUCE trailer, whose record the page
// takes); characters without a glyph are counted in a message. False when it cannot be read.
bool LoadUtf8Ansi(const std::string& path);
// The format table's reader: the file named, or chosen in the picker.
void ReadUtf8Ansi(const std::string& name, const editor::InputFormat& format);

}  // namespace blocks
