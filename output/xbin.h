// The XBin writer: the page as a compressed ".XB" with the font, palette and iCE flag it was
// loaded with.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/document.h"
#include "editor/look.h"
#include "output/encode.h"

namespace output {

// The document and its look as the bytes of an XBin file.
std::vector<uint8_t> DocumentAsXBin(const editor::Document& document, const editor::PageLook& look,
                                    bool iceColours);

// The row's encoder: the whole document, in the look the options carry.
Encoded EncodeXBinFile(const editor::Document& document, const OutputArea& area,
                       const OutputOptions& options);

}  // namespace output
