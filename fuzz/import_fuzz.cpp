// Plays arbitrary bytes through the ANSI/ASCII decoder: whatever a file holds, the play must stay
// inside the canvas and never crash.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "blocks/import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    blocks::AnsiDecodeOptions options;
    options.canvas = editor::BlankDocument(editor::kColumns, editor::kRows, 0x0F);
    blocks::DecodeAnsi(data, size, std::move(options));
    return 0;
}
