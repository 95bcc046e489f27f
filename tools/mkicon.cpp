// Build-time tool: klim's icon, drawn by klim's own picture writer from a screen of its own
// (doc/klim-icon.bin, a native image): a square of half-block cells for each size of the icon
// theme, each cell two square pixels of eight by eight.
//
// Usage: mkicon SCREEN.bin OUTPUT-DIR   (writes OUTPUT-DIR/NxN/apps/klim.png)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/document.h"
#include "output/png.h"

namespace {

constexpr size_t kScreenBytes = 4000;
constexpr int kScreenColumns = 80;

// Where each size is drawn on the screen: its first column on row 1, its width in cells (half as
// many rows), and how many times each pixel is doubled.
struct IconSize {
    int pixels;
    int column;
    int cells;
    int scale;
};

constexpr IconSize kSizes[] = {
    {16, 38, 2, 1}, {32, 33, 4, 1},  {48, 26, 6, 1},
    {64, 17, 8, 1}, {128, 0, 16, 1}, {256, 0, 16, 2},
};

editor::Document Square(const std::vector<uint8_t>& screen, const IconSize& size) {
    editor::Document square;
    square.width = size.cells;
    square.height = size.cells / 2;
    square.cells.assign(static_cast<size_t>(square.width) * square.height, editor::Cell{});
    for (int row = 0; row < square.height; ++row)
        for (int col = 0; col < square.width; ++col) {
            size_t at = (static_cast<size_t>(row) * kScreenColumns + size.column + col) * 2;
            square.cells[static_cast<size_t>(row) * square.width + col] = {screen[at],
                                                                           screen[at + 1]};
        }
    return square;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkicon SCREEN.bin OUTPUT-DIR\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> screen((std::istreambuf_iterator<char>(in)), {});
    if (screen.size() != kScreenBytes) {
        std::fprintf(stderr, "mkicon: %s is not a native image\n", argv[1]);
        return 1;
    }
    for (const IconSize& size : kSizes) {
        output::Drawing drawing;
        drawing.palette = output::StandardPalette();
        drawing.scale = size.scale;
        std::vector<uint8_t> png = output::EncodePicture(Square(screen, size), drawing);
        if (png.empty()) {
            std::fprintf(stderr, "mkicon: the %d-pixel icon could not be compressed\n",
                         size.pixels);
            return 1;
        }
        std::string side = std::to_string(size.pixels);
        std::filesystem::path dir = std::filesystem::path(argv[2]) / (side + "x" + side) / "apps";
        std::filesystem::create_directories(dir);
        std::ofstream out(dir / "klim.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        if (!out) {
            std::fprintf(stderr, "mkicon: cannot write %s\n", (dir / "klim.png").c_str());
            return 1;
        }
    }
    return 0;
}
