/*
 * Turns a stretch of screen rows into the source text of a Pascal, C or BASIC program that clears
 * the screen and draws those rows again. Encode drives the work: it picks a SourceSyntax table,
 * writes that language's header, lets ScanAttributeRuns hand over runs of equally coloured cells,
 * and writes the trailer. The scan makes one pass over the area per attribute value, so the
 * program sets a colour once and then prints the runs that have it. BASIC's line numbers come from
 * the options, where AskBasicNumbering leaves them before the encoding.
 */
#include "output/source.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "editor/screen.h"
#include "output/save.h"
#include "platform/geometry.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace output {

namespace {

using geometry::kPromptRow;
constexpr int kAttributes = 256;
constexpr int kLastAttribute = 255;
constexpr uint8_t kProgressAttr = 0x0E;
constexpr uint8_t kPromptAttr = 0x1E;
constexpr uint8_t kFieldAttr = 0x1F;
// Below this attribute the background is black and nothing blinks.
constexpr uint8_t kFirstPaintedBackground = 0x10;
// The space is both the last blank and the first printable code: it can be trimmed from the end of
// a run, yet inside one it is written as it stands.
constexpr uint8_t kLastBlank = 0x20;
constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kLightShade = 0xB0;
// Five digits, enough for 65535, and at least one space before the statement.
constexpr int kLineNumberWidth = 6;
constexpr uint16_t kBasicFirstLine = 1000;
constexpr uint16_t kBasicStep = 1;
constexpr int kLineNumberDigits = 5, kStepDigits = 2;
constexpr uint16_t kLargestLineNumber = 65535, kLargestStep = 10;

std::string N(int value) { return std::to_string(value); }

bool AllBlank(const std::string& text) {
    for (char ch : text)
        if (!BlankCode(ch)) return false;
    return true;
}

// Characters that cannot stand between a language's quotes are written outside them, as
// pieces such as #27 or CHR$(27), so that the program compiles and prints the saved character.
struct Splice {
    const char* leave;    // from inside the quotes to the first piece
    const char* between;  // from one piece to the next
    const char* enter;    // from a piece back inside the quotes
};

// Starts and ends inside the quotes, since the caller supplies the outer pair; a text that ends on
// a piece therefore reopens them. inside returns what to write between the quotes, or nullopt to
// send the code to piece. With Pascal's splices the codes A, 27, 13, B give A'#27#13'B.
template <typename Inside, typename Piece>
std::string SplicedText(std::string_view text, const Splice& splice, Inside inside, Piece piece) {
    std::string out;
    bool quoted = true;
    for (char ch : text) {
        if (auto literal = inside(static_cast<uint8_t>(ch))) {
            if (!quoted) out += splice.enter;
            out += *literal;
            quoted = true;
        } else {
            out += quoted ? splice.leave : splice.between;
            out += piece(static_cast<uint8_t>(ch));
            quoted = false;
        }
    }
    if (!quoted) out += splice.enter;
    return out;
}

std::string PascalText(std::string_view text) {
    auto inside = [](uint8_t code) -> std::optional<std::string> {
        if (code < kFirstPrintable) return std::nullopt;
        return code == '\'' ? "''" : std::string(1, static_cast<char>(code));
    };
    auto piece = [](uint8_t code) { return "#" + N(code); };
    return SplicedText(text, {"'", "", "'"}, inside, piece);
}

// cprintf reads its text as a format, and a NUL would end it: a NUL looks like a space.
std::string CText(std::string_view text) {
    std::string out;
    char previous = 0;
    for (char ch : text) {
        auto code = static_cast<uint8_t>(ch);
        if (ch == '"' || ch == '\\') {
            out += std::string("\\") + ch;
        } else if (ch == '%') {
            out += "%%";
        } else if (ch == '?' && previous == '?') {
            out += "\\?";  // never a trigraph
        } else if (code == 0) {
            out += ' ';
        } else if (code < kFirstPrintable) {
            char octal[5];
            // Three digits are the most a C octal escape takes, so a digit that follows stays
            // text: code 27 and then the character 1 give \0331. Five bytes hold the backslash,
            // the digits and the NUL.
            std::snprintf(octal, sizeof octal, "\\%03o", code);
            out += octal;
        } else {
            out += ch;
        }
        previous = ch;
    }
    return out;
}

// BASIC strings have no escapes; PRINT cannot show a NUL, which looks like a space.
std::string BasicText(std::string_view text) {
    auto inside = [](uint8_t code) -> std::optional<std::string> {
        if (code == 0) return " ";
        // The quotation mark leaves the string too: a"b comes out as a"; CHR$(34); "b, and the
        // semicolons make PRINT join the pieces without a gap.
        if (code < kFirstPrintable || code == '"') return std::nullopt;
        return std::string(1, static_cast<char>(code));
    };
    auto piece = [](uint8_t code) { return "CHR$(" + N(code) + ")"; };
    return SplicedText(text, {"\"; ", "; ", "; \""}, inside, piece);
}

// What differs between the languages. colour fills a line of its own, while position and text are
// joined into one, so position ends with the spacing or separator needed before the print
// statement. GotoXy and gotoxy take the column first, Locate the row.
struct SourceSyntax {
    ProgressLine progress;
    std::span<const char*const> header, trailer;
    std::string (*colour)(uint8_t attr);
    std::string (*position)(int row, int col);
    std::string (*text)(std::string_view text);
};

constexpr const char* kPascalHeader[] = {"Uses Crt;", "", "Begin", "  ClrScr;"};
constexpr const char* kPascalTrailer[] = {"End."};
constexpr const char* kCHeader[] = {"#include <conio.h>", "", "void main ()", "{", "  clrscr ();"};
constexpr const char* kCTrailer[] = {"}"};
constexpr const char* kBasicHeader[] = {"Cls"};

constexpr SourceSyntax kPascal = {
    {" Saving PASCAL : ", 62},
    kPascalHeader,
    kPascalTrailer,
    [](uint8_t attr) { return "  TextAttr := " + N(attr) + ";"; },
    [](int row, int col) { return "  GotoXy(" + N(col) + "," + N(row) + ");     "; },
    [](std::string_view text) { return "  Write('" + PascalText(text) + "');"; },
};

constexpr SourceSyntax kC = {
    {" Saving C : ", 62},
    kCHeader,
    kCTrailer,
    [](uint8_t attr) { return "  textattr (" + N(attr) + ");"; },
    [](int row, int col) { return "  gotoxy(" + N(col) + "," + N(row) + ");     "; },
    [](std::string_view text) { return "  cprintf(\"" + CText(text) + "\");"; },
};

// Color takes the two halves of the attribute apart, foreground first: 0x1E gives Color 14,1.
constexpr SourceSyntax kBasic = {
    {" Saving BASIC : ", 63},
    kBasicHeader,
    {},
    [](uint8_t attr) { return "Color " + N(attr % 16) + "," + N(attr / 16); },
    [](int row, int col) { return "Locate " + N(row) + "," + N(col) + " : "; },
    [](std::string_view text) { return "Print \"" + BasicText(text) + "\";"; },
};

const SourceSyntax& SyntaxOf(SourceLanguage language) {
    switch (language) {
        case SourceLanguage::kPascal: return kPascal;
        case SourceLanguage::kC: return kC;
        default: return kBasic;
    }
}

// Lines in DOS form, numbered while numbering is on.
struct SourceFile {
    std::string bytes;
    uint16_t number = 0;
    uint16_t step = 0;

    // A number of 0 means no numbering, and a step of 0 keeps it so from line to line. With 1000
    // and 1 the Cls line is labelled 1000 and the next 1001. A uint16_t has at most five digits,
    // so the padding count stays positive.
    void Line(const std::string& text) {
        if (number != 0) {
            std::string label = N(number);
            bytes += label + std::string(kLineNumberWidth - label.size(), ' ');
        }
        bytes += text + kLineEnd;
        number = static_cast<uint16_t>(number + step);
    }
    void Lines(std::span<const char* const> lines) {
        for (const char* line : lines) Line(line);
    }
};

// Both ends are included. The codes are kept raw, NUL among them, so the result must be handled by
// its length and not as a C string.
std::string CellsOf(const editor::Document& document, int row, int first, int last) {
    std::string cells;
    for (int col = first; col <= last; ++col)
        cells += static_cast<char>(editor::CellAt(document, col, row).ch);
    return cells;
}

// Hands over the runs of attr in one row; firstOfAttr is cleared once one was handed over.
void ScanRow(const editor::Document& document, int row, uint8_t attr, bool& firstOfAttr,
             const std::function<void(const AttributeRun&)>& visit) {
    auto attrAt = [&](int col) { return editor::CellAt(document, col, row).attr; };
    for (int col = 1; col <= editor::kColumns; ++col) {
        if (attrAt(col) != attr) continue;
        // The column test comes first so that no cell past the right edge is read.
        int last = col;
        while (last < editor::kColumns && attrAt(last + 1) == attr) ++last;
        AttributeRun run{.attr = attr,
                         .firstOfAttr = firstOfAttr,
                         .row = row,
                         .col = col,
                         .cells = CellsOf(document, row, col, last),
                         .text = {}};
        // Moved on before the blank test, so that a skipped run is not entered again at its second
        // cell.
        col = last;
        bool painted = attr >= kFirstPaintedBackground;
        if (!painted && AllBlank(run.cells)) continue;  // nothing to see on black
        // A painted background shows through its blanks, so they stay. On black only the tail is
        // dropped, because leading blanks keep the later characters in their columns.
        run.text = painted ? run.cells : WithoutTrailingBlanks(run.cells);
        visit(run);
        // A run skipped as blank does not get here, so the colour statement still comes before the
        // first run that prints.
        firstOfAttr = false;
    }
}

// One BASIC question on the prompt line; false on Escape.
bool AskNumber(const char* prompt, int maxLength, uint16_t minimum, uint16_t maximum,
               uint16_t& value) {
    ui::OpenPromptBar();
    bool cancelled = false;
    ui::ReadWordNumber(prompt, kPromptRow, 1, maxLength, kPromptAttr, kFieldAttr, minimum, maximum,
                       cancelled, value);
    return !cancelled;
}

std::string Encode(SourceLanguage language, const editor::Document& document,
                   const OutputArea& area, const OutputOptions& options) {
    const SourceSyntax& syntax = SyntaxOf(language);
    SourceFile file{.bytes = {}, .number = options.numbering.first, .step = options.numbering.step};
    file.Lines(syntax.header);
    ScanAttributeRuns(document, area, syntax.progress, options, [&](const AttributeRun& run) {
        // The colour stays in force for the later runs of the same attribute, since no other
        // statement changes it before the next pass.
        if (run.firstOfAttr) file.Line(syntax.colour(run.attr));
        file.Line(syntax.position(run.row, run.col) + syntax.text(run.text));
    });
    file.Lines(syntax.trailer);
    return file.bytes;
}

}  // namespace

// The cast matters where char is signed: 0xB0 would be negative there and count as blank.
bool BlankCode(char ch) { return static_cast<uint8_t>(ch) <= kLastBlank; }

std::string WithoutTrailingBlanks(std::string text) {
    while (!text.empty() && BlankCode(text.back())) text.pop_back();
    return text;
}

// total must not be 0 and done must lie from 0 to total, or one of the two counts goes negative.
// At 127 of 255 and width 62, 30.87 is cut to 30 full cells and 32 light ones.
std::string MakeProgressBar(int done, int total, int width) {
    auto full = static_cast<int>(static_cast<double>(width) * done / total);
    return ui::Replicate(full, editor::kFullBlock) + ui::Replicate(width - full, kLightShade);
}

// Runs arrive by attribute, then row, then column, not in screen order. area.end is one past the
// last row, so an area whose top equals its end yields no runs. showProgress may be left empty.
void ScanAttributeRuns(const editor::Document& document, const OutputArea& area,
                       const ProgressLine& progress, const OutputOptions& options,
                       const std::function<void(const AttributeRun&)>& visit) {
    for (int attr = 0; attr < kAttributes; ++attr) {
        if (options.showProgress)
            options.showProgress(progress.label +
                                 MakeProgressBar(attr, kLastAttribute, progress.width));
        // Shared by all rows of the pass, so it marks the first run in the whole area and not in
        // each row.
        bool firstOfAttr = true;
        for (int row = area.top; row < area.end; ++row)
            ScanRow(document, row, static_cast<uint8_t>(attr), firstOfAttr, visit);
    }
}

// The screen is read as it was before the progress line covered row 25, and that row is put
// back when it was saved.
std::string EncodeSource(SourceLanguage language, int top, int end, LineNumbering numbering) {
    editor::Document screen = editor::PageDocument();
    OutputOptions options;
    options.numbering = numbering;
    options.showProgress = [](const std::string& line) {
        ui::WriteAt(line, kPromptRow, 1, kProgressAttr);
    };
    // Setting top and end is enough: the scan reads no other field and takes each row from column
    // 1 to kColumns.
    OutputArea area;
    area.top = top;
    area.end = end;
    std::string bytes = Encode(language, screen, area, options);
    // end is exclusive, so the test asks whether the prompt row was among the saved rows.
    if (end > kPromptRow) editor::ShowPage(screen);
    return bytes;
}

Encoded EncodePascalSource(const editor::Document& document, const OutputArea& area,
                           const OutputOptions& options) {
    // The numbering is reset in a copy, since a number in front of a line would break Pascal
    // source; the caller's options stay as they are.
    OutputOptions unnumbered = options;
    unnumbered.numbering = {};
    return {Encode(SourceLanguage::kPascal, document, area, unnumbered), {}};
}

Encoded EncodeCSource(const editor::Document& document, const OutputArea& area,
                      const OutputOptions& options) {
    OutputOptions unnumbered = options;
    unnumbered.numbering = {};
    return {Encode(SourceLanguage::kC, document, area, unnumbered), {}};
}

Encoded EncodeBasicSource(const editor::Document& document, const OutputArea& area,
                          const OutputOptions& options) {
    return {Encode(SourceLanguage::kBasic, document, area, options), {}};
}

bool AskBasicNumbering(SaveJob& job) {
    LineNumbering& numbering = job.options.numbering;
    numbering = {kBasicFirstLine, kBasicStep};
    if (job.unattended) return true;
    if (!AskNumber(" Enter line number to start with (0 for no numbering) : ", kLineNumberDigits, 0,
                   kLargestLineNumber, numbering.first))
        return false;
    if (numbering.first == 0) {
        // The preset step of 1 must go too: Line would leave the first line bare, then count up
        // from 0 and label the second one 1.
        numbering.step = 0;
        return true;
    }
    // The lowest answer is 1, because a step of 0 would give every line the same number.
    return AskNumber(" Enter line increment (1 to 10) : ", kStepDigits, 1, kLargestStep,
                     numbering.step);
}

}  // namespace output
