// Every format's encoder called on a document of its own, with no screen behind it: the bytes
// depend on the document, the area and the options only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "blocks/xbin.h"
#include "editor/document.h"
#include "editor/formats.h"
#include "output/ansi.h"
#include "output/assembler.h"
#include "output/encode.h"
#include "output/png.h"
#include "output/save.h"
#include "output/source.h"
#include "output/text.h"
#include "output/utf8ansi.h"
#include "output/xbin.h"
#include "platform/cp437.h"
#include "tests/harness.h"

namespace output {
namespace {

using editor::Document;
using editor::OutputFormat;

constexpr int kTallRows = 30;

// A tall document with its rows told apart: row y says "row y" in colour y.
Document TallDocument() {
    Document document = editor::BlankDocument(editor::kColumns, kTallRows, 0x07);
    for (int y = 1; y <= kTallRows; ++y) {
        std::string text = "row " + std::to_string(y);
        for (size_t i = 0; i < text.size(); ++i)
            editor::CellAt(document, static_cast<int>(i) + 1, y) = {
                static_cast<uint8_t>(text[i]), static_cast<uint8_t>(y % 15 + 1)};
    }
    return document;
}

OutputArea AllRows(const Document& document) {
    OutputArea area;
    area.end = document.height + 1;
    return area;
}

std::vector<const OutputFormat*> EveryFormat() {
    std::vector<const OutputFormat*> formats;
    for (const OutputFormat& format : editor::kOutputFormats) formats.push_back(&format);
    for (const OutputFormat& format : editor::kUnlistedOutputFormats) formats.push_back(&format);
    return formats;
}

TEST(Encoders, EveryRowEncodesWithoutTouchingTheScreen) {
    testing_support::FreshMachine();
    std::vector<uint8_t> before(editor::Screen(), editor::Screen() + editor::kScreenBytes);
    Document document = TallDocument();
    for (const OutputFormat* format : EveryFormat()) {
        OutputArea area = AllRows(document);
        if (format->cells != editor::SavedCells::kDocument &&
            format->cells != editor::SavedCells::kRows)
            area = OutputArea{};
        Encoded first = format->write(document, area, OutputOptions{});
        Encoded again = format->write(document, area, OutputOptions{});
        EXPECT_TRUE(first.failure.empty()) << format->letter << ": " << first.failure;
        EXPECT_FALSE(first.bytes.empty()) << format->letter;
        EXPECT_EQ(first.bytes, again.bytes) << format->letter;
        EXPECT_EQ(std::vector<uint8_t>(editor::Screen(), editor::Screen() + editor::kScreenBytes),
                  before)
            << format->letter;
    }
}

// The rows past the page reach the formats that save a whole document.
TEST(Encoders, WholeDocumentRowsReachTheirFiles) {
    Document document = TallDocument();
    OutputArea area = AllRows(document);
    OutputOptions options;
    std::string ansi = EncodeAnsiFile(document, area, options).bytes;
    EXPECT_NE(ansi.find("row 30"), std::string::npos);
    std::string ascii = EncodeAsciiFile(document, area, options).bytes;
    EXPECT_NE(ascii.find("row 26\r\n"), std::string::npos);
    EXPECT_EQ(ascii.substr(ascii.size() - 8), "row 30\r\n");
    std::string native = EncodeNativeImage(document, area, options).bytes;
    ASSERT_EQ(native.size(), static_cast<size_t>(kTallRows) * editor::kRowBytes);
    EXPECT_EQ(std::memcmp(native.data(), document.cells.data(), native.size()), 0);
    std::string utf8 = EncodeUtf8AnsiFile(document, area, options).bytes;
    EXPECT_NE(utf8.find("row 30"), std::string::npos);
    std::string xb = EncodeXBinFile(document, area, options).bytes;
    std::string error;
    auto xbin = blocks::ParseXBin(reinterpret_cast<const uint8_t*>(xb.data()), xb.size(), error);
    ASSERT_TRUE(xbin) << error;
    EXPECT_EQ(xbin->height, kTallRows);
}

// The area and the answers in the options decide; nothing else does.
TEST(Encoders, TheAreaAndTheAnswersAreTheOptions) {
    Document document = TallDocument();
    OutputArea rows{2, 4, 0, kAreaRight};
    OutputOptions options;
    EXPECT_EQ(EncodeAsciiFile(document, rows, options).bytes, "row 2\r\nrow 3\r\n");
    options.text.crAfterLastLine = false;
    EXPECT_EQ(EncodeAsciiFile(document, rows, options).bytes, "row 2\r\nrow 3");
    options.ansiStart = AnsiStart::kHome;
    EXPECT_EQ(EncodeAnsiFile(document, rows, options).bytes.rfind("\x1b[F", 0), 0u);
    EXPECT_EQ(EncodePromptBatch(document, rows, options).bytes.rfind("prompt $e[F", 0), 0u);
    options.numbering = {100, 10};
    std::string basic = EncodeBasicSource(document, rows, options).bytes;
    EXPECT_EQ(basic.rfind("100   Cls\r\n110   ", 0), 0u) << basic;
    // Pascal numbers no lines whatever the options hold.
    EXPECT_EQ(EncodePascalSource(document, rows, options).bytes.rfind("Uses Crt;\r\n", 0), 0u);
    OutputArea box{2, 3, 0, 4};
    EXPECT_EQ(EncodeNgFile(document, box, options).bytes, "^A03row 2^N\r\n");
}

// The bottom-right cell a DOS console scrolls after is left out of the page's 25th row only;
// the 25th row of a tall document is not the bottom of anything.
TEST(Encoders, PortableAnsiKeepsTheLastCellOfRow25InATallDocument) {
    OutputOptions options;
    options.text.portableAnsi = true;
    for (int rows : {editor::kRows, kTallRows}) {
        Document document = editor::BlankDocument(editor::kColumns, rows, 0x07);
        for (int x = 1; x <= editor::kColumns; ++x) editor::CellAt(document, x, 25) = {'X', 0x07};
        std::string bytes = EncodeAnsiFile(document, AllRows(document), options).bytes;
        size_t kept = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), 'X'));
        EXPECT_EQ(kept, rows == editor::kRows ? 79u : 80u) << rows;
    }
}

TEST(Encoders, ALongEncoderShowsItsProgressThroughTheOptions) {
    Document document = TallDocument();
    OutputOptions options;
    std::vector<std::string> lines;
    options.showProgress = [&](const std::string& line) { lines.push_back(line); };
    EncodeAsmSource(document, OutputArea{1, 3, 0, kAreaRight}, options);
    ASSERT_EQ(lines.size(), 256u);
    EXPECT_EQ(lines.back(), " Saving ASSEMBLER : " + std::string(59, '\xDB'));
}

TEST(Encoders, APictureIsDrawnFromTheDocument) {
    Document document = TallDocument();
    OutputOptions options;
    Encoded png = EncodePngFile(document, AllRows(document), options);
    ASSERT_TRUE(png.failure.empty()) << png.failure;
    EXPECT_EQ(png.bytes.substr(1, 3), "PNG");
}

// The one conversion of a row of cells to text: attribute bytes are skipped, NUL shows as the
// blank it is, every other byte as its glyph.
TEST(CellsToUtf8, EveryTextViewOfARowSeesTheSameGlyphs) {
    const uint8_t cells[] = {'A', 0x1F, 0x00, 0x07, 0xDB, 0x4E, 0x01, 0x07, 0xFF, 0x00};
    EXPECT_EQ(cp437::CellsToUtf8(cells, 5), "A \u2588\u263A\u00A0");
    EXPECT_EQ(cp437::CellsToUtf8(cells, 0), "");
}

}  // namespace
}  // namespace output
