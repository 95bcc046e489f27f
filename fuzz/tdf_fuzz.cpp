// Reads arbitrary bytes as a font collection (.TDF) and draws every letter of every font it
// keeps, in an outline style the input picks: the reader stays inside the bytes and the
// letters inside their data and the page.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/largetext.h"
#include "draw/tdf.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    draw::TdfCollection collection;
    std::string problem;
    if (!draw::ReadTdf(std::vector<uint8_t>(data, data + size), collection, problem)) return 0;
    static auto set = std::make_unique<draw::FontSet>();
    fuzz_support::FreshMachine();
    int style = size > 0 ? 1 + data[size - 1] % draw::kOutlineStyles : 1;
    for (const draw::TdfFont& font : collection.fonts) {
        draw::TdfToFontSet(font, style, *set);
        int x = 1;
        for (int ch = ' '; ch <= '~'; ++ch) {
            if (x > 80) x = 1;
            draw::DrawGlyph(*set, static_cast<uint8_t>(ch), x, 1);
        }
    }
    return 0;
}
