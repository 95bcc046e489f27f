// What the in-process benchmarks draw on: documents shaped like art, with runs of a few cells in
// one colour, shades and blocks among letters, the same for a given seed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/document.h"

namespace bench {

inline editor::Document ArtLikeDocument(int rows, uint32_t seed) {
    editor::Document document = editor::BlankDocument(editor::kColumns, rows, 0x07);
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 16) % range;
    };
    for (size_t cell = 0; cell < document.cells.size();) {
        uint8_t ch = static_cast<uint8_t>(next(4) == 0 ? 'A' + next(26) : 0xB0 + next(48));
        uint8_t attr = static_cast<uint8_t>(next(128));
        for (size_t run = 1 + next(10); run > 0 && cell < document.cells.size(); --run)
            document.cells[cell++] = {ch, attr};
    }
    return document;
}

}  // namespace bench
