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
    editor::Document page = blocks::DecodeUtf8Ansi(bytes, kWidth, kHeight).document;
    if (page.cells.size() != static_cast<size_t>(kWidth) * kHeight) std::abort();
    output::Utf8AnsiOptions options;
    options.iceColours = page.iceColours;
    std::string text = output::EncodeUtf8Ansi(page, 1, kHeight + 1, options);
    editor::Document back = blocks::DecodeUtf8Ansi(text, kWidth, kHeight).document;
    for (size_t i = 0; i < page.cells.size(); ++i)
        if (back.cells[i].ch != page.cells[i].ch || back.cells[i].attr != page.cells[i].attr)
            std::abort();
    return 0;
}
