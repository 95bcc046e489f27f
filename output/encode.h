// What every writer is: a function from a document, the part of it to save and the output
// options to the bytes of a file. Encoders read nothing else and touch no screen, so that a
// format can be tested, batched and saved without one; the save protocol (output/save.cpp) asks
// the questions, picks the area and puts the bytes into the file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "editor/document.h"
#include "editor/look.h"
#include "editor/state.h"
#include "platform/geometry.h"

namespace output {

// What the ANSI writer produces; anything but an ANSI file only for the length of one save.
enum class AnsiTarget : uint8_t { kAnsiFile = 0, kPromptBatch = 1, kPromptCom = 2 };

// How the ANSI writer prepares the display before the rows.
enum class AnsiStart : uint8_t { kClear, kHome, kNone };

// Rows top..end-1 (1-based) are saved; left and right are 0-based inclusive columns, read only
// by the writers that save part of a row.
constexpr int kAreaEnd = geometry::kRows + 1;
constexpr int kAreaRight = geometry::kColumns - 3;  // the last two columns are never saved
struct OutputArea {
    int top = 1, end = kAreaEnd;
    int left = 0, right = kAreaRight;
};

// BASIC line numbers: the first and the step, 16-bit; a line numbered 0 carries no number.
struct LineNumbering {
    uint16_t first = 0, step = 0;
};

// What the user chose for pictures (the command line's --png-spacing and --png-scale).
struct PngSettings {
    int spacing = 0;  // 8 or 9; 0: the page's SAUCE letter spacing, else 8
    int scale = 1;
};

// Everything a writer reads besides the cells: the F7 options (with --portable folded in), the
// writers' own answers, and the look of the page for the formats that keep or draw it.
struct OutputOptions {
    editor::OutputOptions text;
    AnsiTarget ansiTarget = AnsiTarget::kAnsiFile;
    AnsiStart ansiStart = AnsiStart::kClear;  // the ANSI writer's answers: a clear, and to what
    int clearColour = 0;                      // 0..7
    LineNumbering numbering;                  // the BASIC writer's answers
    editor::PageLook look;
    int sauceSpacing = 0;  // the SAUCE record's letter spacing: 8 or 9; 0 when it says nothing
    PngSettings png;
    // The rows the file loaded for a conversion drew, when fewer than the page's: its picture
    // shows only those, as the renderer draws such a file; 0 otherwise.
    int fileRows = 0;
    // Shows a long encoder's progress line on the prompt row; may be empty.
    std::function<void(const std::string& line)> showProgress;
};

// The file's bytes, or why they could not be made (then failure is not empty).
struct Encoded {
    std::string bytes;
    std::string failure;
};

}  // namespace output
