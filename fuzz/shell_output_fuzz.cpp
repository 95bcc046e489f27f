// Plays arbitrary bytes as a DOS-shell child's output, through the guard, into the terminal
// emulator and page 0: whatever a child writes, the editor survives it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/child.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::FreshMachine();
    child::PlayDetached(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
