// Loads arbitrary bytes as a native .BIN image: short, long or odd files load or are refused,
// never crash.
#include <cstddef>
#include <cstdint>

#include "blocks/native.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz_support::WriteScratch("IMAGE.BIN", data, size);
    fuzz_support::FreshMachine();
    blocks::LoadNativeImage(path);
    return 0;
}
