// Loads arbitrary bytes as a native .BIN image, as a page and as a tall document: short, long or
// odd files load or are refused, never crash.
#include <cstddef>
#include <cstdint>

#include "blocks/native.h"
#include "editor/canvas.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz_support::WriteScratch("IMAGE.BIN", data, size);
    for (bool tall : {false, true}) {
        fuzz_support::FreshMachine();
        editor::tallCanvas = tall;
        blocks::LoadNativeImage(path);
    }
    return 0;
}
