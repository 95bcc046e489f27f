// Code page 437 and Unicode: the one glyph table for the terminal, text dumps and the shell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace cp437 {

extern const std::array<char32_t, 256> kUnicode;

std::string ToUtf8(uint8_t byte);
// The characters of count cells (a character byte and an attribute byte each, as a row of the
// screen holds them) as UTF-8 text: what every text view of the cells shows.
std::string CellsToUtf8(const uint8_t* cells, size_t count);
std::string EncodeUtf8(char32_t cp);
// The byte that shows this character, or -1 when code page 437 has none.
int FromUnicode(char32_t cp);
// The code page 437 look-alike of a character that has no glyph, as glibc's iconv transliterates
// it ("..." for U+2026, "-" for U+2014); "" when there is none.
std::string LookAlike(char32_t cp);
// Decodes one UTF-8 character at text[at]; returns its length, 0 when malformed.
size_t DecodeUtf8(const std::string& text, size_t at, char32_t& cp);
// The text as it may go to a terminal in a message: control characters (C0, DEL, C1) and bytes
// that are not UTF-8 are shown as '?', so that a file's name cannot send escape sequences.
std::string Printable(const std::string& text);

}  // namespace cp437
