// The XBin writer: the page as a compressed ".XB" with the font, palette and iCE flag it was
// loaded with.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/document.h"
#include "editor/look.h"

namespace output {

struct SaveJob;

// The document and its look as the bytes of an XBin file.
std::vector<uint8_t> DocumentAsXBin(const editor::Document& document, const editor::PageLook& look);

void WriteXBin(SaveJob& job);

}  // namespace output
