// Bringing a screen in from a file: get screen with its prompts, the interpreter that plays an
// ANSI or plain ASCII file onto the screen as a terminal would, and the name a loaded page goes by.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace blocks {

constexpr int kMaxParameters = 100;
constexpr size_t kMaxParameterText = 255;
constexpr size_t kReadBlockBytes = 6000;

// The numbers of one escape sequence, each taken modulo 256.
struct Parameters {
    int count = 0;
    std::array<uint8_t, kMaxParameters> values{};
};

// The parameters of the text collected after ESC "[" (its final byte included): every run of
// digits that something follows is one parameter; a bare cursor move ("A" to "D") gets a 1.
Parameters ExtractParameters(std::string text);

// A SAUCE trailer: the 128-byte record, its optional comment block and the SUB before them.
constexpr size_t kSauceRecordBytes = 128;
constexpr size_t kSauceCommentLineBytes = 64;
constexpr size_t kMaxSauceTrailerBytes = 1 + 5 + 255 * kSauceCommentLineBytes + kSauceRecordBytes;

// How many bytes at the end of a file belong to its SAUCE trailer, 0 when it has none. tail holds
// the file's last length bytes (all of it when shorter than kMaxSauceTrailerBytes).
size_t SauceTrailerBytes(const uint8_t* tail, size_t length);

// Gives the page the SAUCE record of the file it was loaded from (none when the file has none or
// a damaged one), with its iCE colours.
void TakeSauceOf(const std::string& path, bool nativeImage);

// The name a loaded page goes by: the last path component, cut at its first ".".
std::string BaseName(const std::string& path);

// Plays the file onto the screen from the console cursor in the console text colour, up to a
// SAUCE trailer. The screen never scrolls: what runs past the last cell overwrites it. A file
// that cannot be opened is reported at the cursor and ends the program with a failure.
void ImportTextFile(const std::string& path);

}  // namespace blocks
