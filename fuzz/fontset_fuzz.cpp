// Parses arbitrary bytes as a font set (.SET) and draws every glyph it accepts: the glyphs stay
// inside their data and the page.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "draw/largetext.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto font = std::make_unique<draw::FontSet>();
    *font = draw::FontSet{};
    if (!draw::ParseFontSet(std::vector<uint8_t>(data, data + size), *font)) return 0;
    fuzz_support::FreshMachine();
    int x = 1;
    for (int ch = 0; ch < 256; ++ch) {
        if (x > 80) x = 1;
        draw::DrawGlyph(*font, static_cast<uint8_t>(ch), x, 12);
    }
    return 0;
}
