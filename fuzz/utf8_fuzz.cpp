// Plays arbitrary bytes through the UTF-8 ANSI reader: whatever a file holds, the page stays its
// size and every cell written back and read again comes back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "blocks/utf8ansi.h"
#include "output/utf8ansi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kWidth = 80, kHeight = 25;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    blocks::Utf8Picture page = blocks::DecodeUtf8Ansi(bytes, kWidth, kHeight);
    if (page.cells.size() != 2u * kWidth * kHeight) std::abort();
    output::Utf8AnsiOptions options;
    options.iceColours = page.brightBackgrounds;
    std::string text = output::EncodeUtf8Ansi(page.cells.data(), kWidth, kHeight, options);
    if (blocks::DecodeUtf8Ansi(text, kWidth, kHeight).cells != page.cells) std::abort();
    return 0;
}
