// Bringing a screen in from a file: get screen with its prompts, the interpreter that plays an
// ANSI or plain ASCII file onto the screen as a terminal would, and the name a loaded page goes by.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/document.h"
#include "editor/formats.h"

namespace blocks {

constexpr int kMaxParameters = 100;
constexpr size_t kMaxParameterText = 255;
constexpr size_t kReadBlockBytes = 6000;

// The numbers of one escape sequence, each taken modulo 256.
struct Parameters {
    int count = 0;
    std::array<uint8_t, kMaxParameters> values{};
};

// Reads the parameters of a control sequence a byte at a time as its bytes arrive: every run of
// digits that something follows is one parameter, taken modulo 256 as it is read.
struct NumberRun {
    uint8_t value = 0;
    bool inDigits = false;
};
struct ParameterReader {
    Parameters parameters;
    NumberRun number;
    size_t textBytes = 0;  // bytes of the sequence looked at, up to kMaxParameterText
};

// The parameters of the text collected after ESC "[" (its final byte included): every run of
// digits that something follows is one parameter; a bare cursor move ("A" to "D") gets a 1.
Parameters ExtractParameters(const std::string& text);

// A SAUCE trailer: the 128-byte record, its optional comment block and the SUB before them.
constexpr size_t kSauceRecordBytes = 128;
constexpr size_t kSauceCommentLineBytes = 64;
constexpr size_t kMaxSauceTrailerBytes = 1 + 5 + 255 * kSauceCommentLineBytes + kSauceRecordBytes;

// How many bytes at the end of a file belong to its SAUCE trailer, 0 when it has none. tail holds
// the file's last length bytes (all of it when shorter than kMaxSauceTrailerBytes).
size_t SauceTrailerBytes(const uint8_t* tail, size_t length);
// The width in columns a SAUCE record at the end of these bytes gives a binary text image; 0
// when there is no record or it says nothing of the width.
int SauceImageWidth(const uint8_t* tail, size_t length);

// Gives the page the SAUCE record of the file it was loaded from (none when the file has none or
// a damaged one), with its iCE colours.
void TakeSauceOf(const std::string& path, bool nativeImage);

// The name a loaded page goes by: the last path component, cut at its first ".".
std::string BaseName(const std::string& path);

// Shows on the prompt row how far a long load has come (done of total); true when the user
// stops it there with Esc or Ctrl-Break.
bool LoadStopped(long done, long total);

// Where the next byte goes and in which colour.
struct AnsiPen {
    int col = 1, row = 1;
    uint8_t colour = 0x0F;
};

struct AnsiDecodeOptions {
    editor::Document canvas;  // what the bytes are played onto
    AnsiPen start;
    // Rows the canvas grows to as the pen moves below its end; the canvas's own end, and its
    // rule of never scrolling, then hold at this row instead. 0: the canvas never grows.
    int growTo = 0;
};

// The interpreter between two blocks of bytes: a file is fed to it as it is read.
struct AnsiDecoder {
    enum class Stage : uint8_t { kText, kEscape, kSequence };
    editor::Document document;
    AnsiPen pen;
    int lastRow = 0;        // the last row the pen may reach
    int startHeight = 0;    // the canvas's rows before it grew
    // What rows the canvas grows by hold: a row of the last clear's blanks.
    std::vector<editor::Cell> clearingRow;
    bool bold = false, blink = false;
    int savedCol = 1, savedRow = 1;
    Stage stage = Stage::kText;
    ParameterReader sequence;  // after ESC "["
    int bells = 0;             // BEL characters met, for the step that shows the result
    int glyphRows = 0;         // the last row a glyph was written on since the last clear
};

AnsiDecoder StartAnsi(AnsiDecodeOptions options);
void FeedAnsi(AnsiDecoder& decoder, const uint8_t* bytes, size_t count);
// The end of the bytes: a lone ESC at the very end is shown, an unfinished sequence is dropped.
void FinishAnsi(AnsiDecoder& decoder);

// An ANSI or plain ASCII file's bytes played onto the canvas as a terminal would, up to a SAUCE
// trailer. Text that reaches the last cell overwrites it instead of scrolling; only a byte that
// follows a stray ESC goes through the text console as it is, and a line feed there on the last
// row scrolls the canvas. pen, when given, receives where the play ended.
editor::Document DecodeAnsi(const uint8_t* bytes, size_t count, AnsiDecodeOptions options,
                            AnsiPen* pen = nullptr);

// The reader of ANSI and ASCII files: the file named, or chosen in the picker with the format's
// mask, played onto a cleared screen.
void ReadTextFile(const std::string& name, const editor::InputFormat& format);

// Plays the file onto the screen from the console cursor in the console text colour, up to a
// SAUCE trailer. The screen never scrolls: what runs past the last cell overwrites it. A file
// that cannot be opened is reported at the cursor and ends the program with a failure. A long
// load (not in a conversion) shows its progress on the prompt row and can be stopped there with
// Esc or Ctrl-Break: false, with nothing of the file shown.
bool ImportTextFile(const std::string& path);

}  // namespace blocks
