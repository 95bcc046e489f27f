// Reads arbitrary bytes as a FIGlet font and draws every letter it keeps: the reader stays
// inside the bytes and the letters inside their data and the page.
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
    return 0;
}
