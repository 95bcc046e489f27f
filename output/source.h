// The Pascal, C and BASIC writers: small programs that redraw the saved rows through their
// language's console library. The screen is scanned once for every attribute value, so each
// colour is set once and every run of cells in it is placed and written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "output/save.h"

namespace output {

// Characters at or below a space count as blank at the ends of a row or a run.
bool BlankCode(char ch);
std::string WithoutTrailingBlanks(std::string text);

// A horizontal run of cells that share the attribute being scanned.
struct AttributeRun {
    uint8_t attr = 0;
    bool firstOfAttr = false;  // the first run written in this attribute
    int row = 1, col = 1;
    std::string cells;  // the characters of its cells
    std::string text;   // what is written: on black, without the trailing blanks
};

// What row 25 shows while a writer scans: a label and a bar of this width.
struct ProgressLine {
    const char* label;
    int width;
};

// width characters of light shade, the first width x done / total of them full blocks.
std::string MakeProgressBar(int done, int total, int width);

// Visits rows area.top..area.end-1 of the document once for every attribute value 0..255,
// showing the progress line before each pass (when options can show one), and hands over every
// run that needs output: blank runs on black are left out.
void ScanAttributeRuns(const editor::Document& document, const OutputArea& area,
                       const ProgressLine& progress, const OutputOptions& options,
                       const std::function<void(const AttributeRun&)>& visit);

enum class SourceLanguage : uint8_t { kPascal, kC, kBasic };

// The whole source file for rows top..end-1 of the working screen, its progress line shown on
// row 25 (put back before that row is read).
std::string EncodeSource(SourceLanguage language, int top, int end, LineNumbering numbering);

// The encoders of the three rows; BASIC numbers its lines as options say.
Encoded EncodePascalSource(const editor::Document& document, const OutputArea& area,
                           const OutputOptions& options);
Encoded EncodeCSource(const editor::Document& document, const OutputArea& area,
                      const OutputOptions& options);
Encoded EncodeBasicSource(const editor::Document& document, const OutputArea& area,
                          const OutputOptions& options);

// The BASIC questions: the first line number (0 for none) and the step.
bool AskBasicNumbering(SaveJob& job);

}  // namespace output
