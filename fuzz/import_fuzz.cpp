// Plays arbitrary bytes through the ANSI/ASCII decoder, onto a page and onto a canvas that grows
// to a tall document: whatever a file holds, the play must stay inside the canvas and never crash.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "blocks/import.h"
#include "editor/canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (int growTo : {0, editor::kMaxDocumentRows}) {
        blocks::AnsiDecodeOptions options;
        options.canvas = editor::BlankDocument(editor::kColumns, editor::kRows, 0x0F);
        options.growTo = growTo;
        blocks::DecodeAnsi(data, size, std::move(options));
    }
    return 0;
}
