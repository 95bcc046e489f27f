// The scan the source-code writers share: the output area is visited once for every attribute
// value, and every horizontal run of cells carrying it becomes one statement of the program
// being written, so those programs are grouped by colour. Row 25 shows a progress bar meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace output {

struct AttributeRun {
    uint8_t attr = 0;
    int row = 1, col = 1;      // 1-based, of its first cell
    int cells = 0;             // how many cells it covers
    std::string text;          // what to draw: on black, without its trailing blanks
    bool firstOfAttr = false;  // the first run written for its attribute
};

// width characters of light shade, the first trunc(width x done / total) of them full blocks.
std::string MakeProgressBar(int done, int total, int width);

// text without the characters of code 0x20 or below at both ends.
std::string TrimBlanks(const std::string& text);

// Visits every run of the output area's rows, attribute 0 to 255 and in reading order within
// one attribute, leaving out runs that are blank on black; the progress line (label and bar of
// barWidth) is on row 25 during each attribute's pass, and never read as the screen.
void ScanAttributeRuns(const std::string& label, int barWidth,
                       const std::function<void(const AttributeRun&)>& write);

}  // namespace output
