// Reads arbitrary bytes as an XBin: the reader refuses or accepts, never crashes or reads past
// the input; what it accepts writes and reads back as the same cells, and loads onto the page
// (or is refused for its width) without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "blocks/xbin.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<blocks::XBin> xbin = blocks::ParseXBin(data, size, error);
    if (!xbin) return 0;
    std::vector<uint8_t> file = blocks::EncodeXBin(*xbin);
    std::optional<blocks::XBin> back = blocks::ParseXBin(file.data(), file.size(), error);
    if (!back || back->cells != xbin->cells) std::abort();
    std::string path = fuzz_support::WriteScratch("ART.XB", data, size);
    fuzz_support::FreshMachine();
    blocks::LoadXBin(path);
    return 0;
}
