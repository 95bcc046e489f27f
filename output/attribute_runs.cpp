/*
 * Cuts the output area into runs of equal attribute, one pass over the rows for each attribute
 * value, and hands them to the caller's function. A single AttributeRun lasts a whole pass, so its
 * first-run flag carries across rows until a run is written. The bar and the picture share the
 * working screen, so row 25 is kept aside and put back before it is read.
 */
#include "output/attribute_runs.h"

#include <array>
#include <cstring>

#include "editor/screen.h"
#include "output/save.h"
#include "ui/screen.h"

namespace output {

namespace {

constexpr int kProgressRow = 25;
constexpr uint8_t kProgressAttr = 0x0E;
constexpr int kAttributes = 256;
constexpr int kLastAttribute = 255;
// Below it the background is black and nothing blinks: blanks there need no output.
constexpr int kFirstPaintedBackground = 0x10;
constexpr uint8_t kLightShade = 0xB0;

// The cast matters where char is signed: glyphs from 0x80 up would be negative and count as
// blanks.
bool Blank(char ch) { return static_cast<uint8_t>(ch) <= editor::kBlank; }

std::string WithoutTrailingBlanks(std::string text) {
    while (!text.empty() && Blank(text.back())) text.pop_back();
    return text;
}

using Row = std::array<uint8_t, editor::kRowBytes>;

Row KeepRow(int y) {
    Row row;
    std::memcpy(row.data(), editor::Screen() + editor::CellOffset(1, y), row.size());
    return row;
}

void PutRowBack(int y, const Row& row) {
    std::memcpy(editor::Screen() + editor::CellOffset(1, y), row.data(), row.size());
}

// The inner loop stops on a cell of another attribute, so the outer step past it misses nothing.
// run is reused, so write must copy what it keeps.
void ScanRow(int y, AttributeRun& run, const std::function<void(const AttributeRun&)>& write) {
    for (int x = 1; x <= editor::kColumns; ++x) {
        if (editor::GetAttr(x, y) != run.attr) continue;
        std::string text;
        int first = x;
        for (; x <= editor::kColumns && editor::GetAttr(x, y) == run.attr; ++x)
            text += static_cast<char>(editor::GetChar(x, y));
        bool onBlack = run.attr < kFirstPaintedBackground;
        if (onBlack && TrimBlanks(text).empty()) continue;
        run.row = y;
        run.col = first;
        // Counts the trailing blanks that text may lose: "Hi" and three blanks give 5 cells, with
        // a text of 2 characters in 0x07 but 5 in 0x1F.
        run.cells = x - first;
        run.text = onBlack ? WithoutTrailingBlanks(text) : text;
        write(run);
        run.firstOfAttr = false;
    }
}

}  // namespace

std::string MakeProgressBar(int done, int total, int width) {
    // 128 of 255 at width 59 gives 29 full blocks and 30 shades; total must not be 0.
    int full = static_cast<int>(static_cast<double>(width) * done / total);
    return ui::Replicate(full, editor::kFullBlock) + ui::Replicate(width - full, kLightShade);
}

std::string TrimBlanks(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && Blank(text[begin])) ++begin;
    while (end > begin && Blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

void ScanAttributeRuns(const std::string& label, int barWidth,
                       const std::function<void(const AttributeRun&)>& write) {
    Row lastRow = KeepRow(kProgressRow);
    for (int attr = 0; attr < kAttributes; ++attr) {
        ui::WriteAt(label + MakeProgressBar(attr, kLastAttribute, barWidth), kProgressRow, 1,
                    kProgressAttr);
        AttributeRun run;
        run.attr = static_cast<uint8_t>(attr);
        run.firstOfAttr = true;
        for (int y = area.top; y < area.end; ++y) {
            if (y == kProgressRow) PutRowBack(y, lastRow);
            ScanRow(y, run, write);
        }
    }
}

}  // namespace output
