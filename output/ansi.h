// The ANSI writer: the rows of the working screen as characters and ANSI escape sequences, in
// an ANSI file, a DOS prompt batch file or a COM program that installs a huge prompt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/screen.h"
#include "editor/state.h"
#include "output/save.h"

namespace output {

struct AnsiJob {
    AnsiTarget target = AnsiTarget::kAnsiFile;
    AnsiStart start = AnsiStart::kClear;
    int clearColour = 0;    // 0..7, the background of the clear
    int top = 1, end = 26;  // rows top..end-1 are written
    // Rows of the cells given: more than a page for a tall document, whose rows all end with a
    // line break of their own and never count on what the display's scrolling leaves behind.
    int rows = editor::kRows;
    editor::OutputOptions options;
};

// The stream being built. With a width limit, text waits in pending until it can be broken
// into lines; each pending byte remembers the display row the cursor is on when it arrives.
struct AnsiOutput {
    AnsiTarget target = AnsiTarget::kAnsiFile;
    int maxWidth = 0;  // below 5: no limit
    std::string bytes;
    std::string pending;
    std::vector<uint8_t> pendingRows;
    size_t restoreAtFront = 0;  // length of our own cursor restore at the front of pending
    int row = 1;                // the display row where the text being emitted starts
    int rowAfter = 1;           // and the one its end leaves the cursor on
};

// The program that installs the prompt stored behind it into the top command interpreter's
// environment; the length word and "PROMPT=" follow it.
extern const std::array<uint8_t, 150> kPromptStub;
constexpr size_t kPromptLengthOffset = 150;
constexpr size_t kPromptTextOffset = 152;

// The DOS PROMPT command's way of writing the stream.
std::string DollarNotation(std::string_view text);

void EmitAnsi(AnsiOutput& out, std::string_view text);
// Writes what the width limit still holds back.
void FlushAnsi(AnsiOutput& out);

// Encodes rows job.top..job.end-1 of the 80-column cells (job.rows rows of 160 bytes), rewriting
// them with the equivalent glyphs that were saved; returns the whole file. An
// ANSI file with the portable option goes to EncodePortableAnsi instead.
std::string EncodeAnsi(uint8_t* screen, const AnsiJob& job);

// The same rows in only what every renderer (DOS consoles, art viewers, terminals) shows alike:
// no erase in a background other than black, every row ended by a line break or, after a row
// that reaches column 80, by a cursor position; no line break after the bottom display row and,
// in a one-page document, nothing in its last cell, which a DOS console scrolls after. A reset
// always names a colour. The rows are placed from the top of the display; a clear is always to
// black, and the width limit does not apply.
std::string EncodePortableAnsi(const uint8_t* screen, const AnsiJob& job);

// The encoders of the three rows: rows area.top..area.end-1 of the document as an ANSI file, a
// prompt batch file and a prompt COM file, with the answers in options.
Encoded EncodeAnsiFile(const editor::Document& document, const OutputArea& area,
                       const OutputOptions& options);
Encoded EncodePromptBatch(const editor::Document& document, const OutputArea& area,
                          const OutputOptions& options);
Encoded EncodePromptCom(const editor::Document& document, const OutputArea& area,
                        const OutputOptions& options);

// The writer's questions (clear, home or nothing; the clear colour) for each target.
bool AskAnsiFile(SaveJob& job);
bool AskPromptBatch(SaveJob& job);
bool AskPromptCom(SaveJob& job);
// The page then holds the equivalent glyphs that were saved.
void ShowSavedGlyphs(SaveJob& job);

}  // namespace output
