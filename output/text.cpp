/*
 * Turns character and attribute byte pairs into two text formats. The file encoders view the
 * document's cells as raw bytes and hand them to the screen encoders, which append the rows from
 * area.top up to, but not including, area.end to one string. The ASCII path takes whole rows and
 * ignores area.left and area.right, while the caret path keeps to those columns and writes the
 * colours inline.
 */
#include "output/text.h"

#include "editor/screen.h"
#include "output/source.h"

namespace output {

namespace {

constexpr uint8_t kCaret = '^';
constexpr uint8_t kFirstPrintable = 0x20;

std::string RowText(const uint8_t* screen, int row) {
    std::string text;
    for (int col = 1; col <= editor::kColumns; ++col)
        text += static_cast<char>(screen[editor::CellOffset(col, row)]);
    return text;
}

std::string Hex2(uint8_t value) {
    constexpr const char* kDigits = "0123456789ABCDEF";
    return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

// The guide compiler reads carets and control codes as commands.
std::string NgChar(uint8_t ch) {
    // A carriage return, 0x0D, becomes "^C0D", so it cannot break the line in the source.
    if (ch < kFirstPrintable) return "^C" + Hex2(ch);
    if (ch == kCaret) return "^^";
    return std::string(1, static_cast<char>(ch));
}

std::string NgRow(const uint8_t* screen, const OutputArea& area, int row) {
    // area.left and area.right count from 0 but CellOffset takes columns from 1: left 4 and right
    // 5 give four spaces, then columns 5 and 6.
    std::string line(area.left, ' ');  // keeps the text where it stood
    int lastAttr = -1;                 // matches no attribute: every row states its colour
    for (int col = area.left + 1; col <= area.right + 1; ++col) {
        uint8_t ch = screen[editor::CellOffset(col, row)];
        uint8_t attr = screen[editor::CellOffset(col, row) + 1];
        if (attr != lastAttr) line += "^A" + Hex2(attr);
        line += NgChar(ch);
        lastAttr = attr;
    }
    return line + "^N" + kLineEnd;
}

}  // namespace

std::string EncodeAsciiText(const uint8_t* screen, const OutputArea& area, bool crAfterLastLine) {
    std::string text;
    for (int row = area.top; row < area.end; ++row) {
        text += WithoutTrailingBlanks(RowText(screen, row));
        // With crAfterLastLine false, three rows get two line ends.
        if (row < area.end - 1 || crAfterLastLine) text += kLineEnd;
    }
    return text;
}

std::string EncodeNgSource(const uint8_t* screen, const OutputArea& area) {
    std::string text;
    for (int row = area.top; row < area.end; ++row) text += NgRow(screen, area, row);
    return text;
}

namespace {

const uint8_t* BytesOf(const editor::Document& document) {
    return reinterpret_cast<const uint8_t*>(document.cells.data());
}

}  // namespace

Encoded EncodeAsciiFile(const editor::Document& document, const OutputArea& area,
                        const OutputOptions& options) {
    return {EncodeAsciiText(BytesOf(document), area, options.text.crAfterLastLine), {}};
}

Encoded EncodeNgFile(const editor::Document& document, const OutputArea& area,
                     const OutputOptions&) {
    return {EncodeNgSource(BytesOf(document), area), {}};
}

}  // namespace output
