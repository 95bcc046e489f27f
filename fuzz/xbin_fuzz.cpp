// Reads arbitrary bytes as an XBin: the reader must refuse or accept, never crash or read past
// the input, and what it accepts must write and read back as the same cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "blocks/xbin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<blocks::XBin> xbin = blocks::ParseXBin(data, size, error);
    if (!xbin) return 0;
    std::vector<uint8_t> file = blocks::EncodeXBin(*xbin);
    std::optional<blocks::XBin> back = blocks::ParseXBin(file.data(), file.size(), error);
    if (!back || back->cells != xbin->cells) std::abort();
    return 0;
}
