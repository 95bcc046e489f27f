// Reads arbitrary bytes as a FIGlet font, draws every letter it keeps and lays a line of all
// of them out by the font's layout: the reader stays inside the bytes, the letters inside
// their data and the page.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/figlet.h"
#include "draw/largetext.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto set = std::make_unique<draw::FontSet>();
    std::string problem;
    if (!draw::ReadFiglet(std::vector<uint8_t>(data, data + size), *set, problem)) return 0;
    fuzz_support::FreshMachine();
    int x = 1;
    for (int ch = 0; ch < 256; ++ch) {
        if (x > 80) x = 1;
        draw::DrawGlyph(*set, static_cast<uint8_t>(ch), x, 1);
    }
    if (set->figlet) {
        static auto line = std::make_unique<draw::FontSet>();
        std::string text;
        for (int ch = ' '; ch <= '~'; ++ch) text += static_cast<char>(ch);
        draw::ComposeFigletLine(*set->figlet, text, *line);
        x = 1;
        draw::DrawGlyph(*line, draw::kComposedLine, x, 1);
    }
    return 0;
}
