// Draws arbitrary bytes through the program's own picture code: as an XBin (its font and
// palette, as the editor loads one) and as raw cells in every style a page can have. Every
// picture is a PNG as wide as the style's cells and as high as a whole number of its rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "blocks/xbin.h"
#include "editor/canvas.h"
#include "editor/document.h"
#include "output/png.h"

namespace {

// Pictures of many rows cost much and find nothing more: the rows drawn stay few.
constexpr int kMostRows = 40;
constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian(const uint8_t* at) {
    return static_cast<uint32_t>(at[0] << 24 | at[1] << 16 | at[2] << 8 | at[3]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t choice = data[0];
    const uint8_t* bytes = data + 1;
    size_t count = size - 1;
    output::PngSettings settings;
    settings.spacing = (choice & 0x03) == 0 ? 0 : (choice & 0x03) == 1 ? 8 : 9;
    settings.scale = choice & 0x04 ? 2 : 1;
    output::PageStyle style;
    editor::Document document;
    if (choice & 0x08) {
        std::string error;
        std::optional<blocks::XBin> xbin = blocks::ParseXBin(bytes, count, error, kMostRows);
        if (!xbin || xbin->width != editor::kColumns) return 0;
        int rows = std::min(xbin->height, kMostRows);
        document = editor::BlankDocument(editor::kColumns, rows, 0x07);
        std::memcpy(document.cells.data(), xbin->cells.data(),
                    std::min(xbin->cells.size(), document.cells.size() * sizeof(editor::Cell)));
        style.look = editor::PageLook{true, xbin->look};
        style.iceColours = xbin->iceColours;
    } else {
        int rows =
            static_cast<int>(std::min<size_t>(count / (2 * editor::kColumns) + 1, kMostRows));
        document = editor::BlankDocument(editor::kColumns, rows, 0x07);
        std::memcpy(document.cells.data(), bytes,
                    std::min(count, document.cells.size() * sizeof(editor::Cell)));
        style.iceColours = choice & 0x10;
        style.spacing = choice & 0x20 ? 9 : 0;
        style.rows = (choice >> 6) * 10;  // 0: every row
    }
    document.iceColours = style.iceColours;
    std::vector<uint8_t> png;
    std::string error;
    if (!output::RenderDocumentPng(document, style, settings, png, error)) std::abort();
    constexpr size_t kWidthAt = 16, kHeightAt = 20;
    if (png.size() < kHeightAt + 4 || std::memcmp(png.data(), kPngSignature, 8) != 0) std::abort();
    output::Drawing drawing = output::DrawingOf(style, settings);
    uint32_t width = BigEndian(png.data() + kWidthAt), height = BigEndian(png.data() + kHeightAt);
    uint32_t rowPixels = static_cast<uint32_t>(drawing.glyphHeight * drawing.scale);
    if (width != static_cast<uint32_t>(editor::kColumns * drawing.spacing * drawing.scale))
        std::abort();
    if (rowPixels == 0 || height == 0 || height % rowPixels != 0 ||
        height / rowPixels > static_cast<uint32_t>(document.height))
        std::abort();
    return 0;
}
