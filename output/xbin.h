// The XBin writer: the page as a compressed ".XB" with the font, palette and iCE flag it was
// loaded with.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/look.h"
#include "editor/screen.h"

namespace output {

// The page and its look as the bytes of an XBin file.
std::vector<uint8_t> PageAsXBin(const editor::PageCopy& page, const editor::PageLook& look);

void WriteXBin(bool unattended);

}  // namespace output
