/*
 * Gathers a document's size, cells and look into a blocks::XBin and has blocks::EncodeXBin turn
 * that into the file's bytes.
 */
#include "output/xbin.h"

#include <cstring>

#include "blocks/xbin.h"

namespace output {

std::vector<uint8_t> DocumentAsXBin(const editor::Document& document, const editor::PageLook& look,
                                    bool iceColours) {
    blocks::XBin xbin;
    xbin.width = document.width;
    xbin.height = document.height;
    xbin.iceColours = iceColours;
    // Otherwise xbin.look keeps its default value.
    if (look.fromXBin) xbin.look = look.xbin;
    // The size is in bytes, and must be set before the raw copy below writes into the buffer.
    xbin.cells.resize(document.cells.size() * sizeof(editor::Cell));
    std::memcpy(xbin.cells.data(), document.cells.data(), xbin.cells.size());
    return blocks::EncodeXBin(xbin);
}

Encoded EncodeXBinFile(const editor::Document& document, const OutputArea&,
                       const OutputOptions& options) {
    std::vector<uint8_t> bytes = DocumentAsXBin(document, options.look, document.iceColours);
    return {std::string(bytes.begin(), bytes.end()), {}};
}

}  // namespace output
