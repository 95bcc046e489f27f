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

// Visits rows top..end-1 of the working screen once for every attribute value 0..255, showing
// the progress line on row 25 (put back before that row is read), and hands over every run that
// needs output: blank runs on black are left out.
void ScanAttributeRuns(int top, int end, const ProgressLine& progress,
                       const std::function<void(const AttributeRun&)>& visit);

enum class SourceLanguage : uint8_t { kPascal, kC, kBasic };

// BASIC line numbers: the first and the step, 16-bit; a line numbered 0 carries no number.
struct LineNumbering {
    uint16_t first = 0, step = 0;
};

// The whole source file for rows top..end-1 of the working screen.
std::string EncodeSource(SourceLanguage language, int top, int end, LineNumbering numbering);

void WritePascalSource(SaveJob& job);
void WriteCSource(SaveJob& job);
void WriteBasicSource(SaveJob& job);

}  // namespace output
