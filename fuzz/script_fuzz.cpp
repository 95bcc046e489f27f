// Parses arbitrary text as a key script: a bad script is an error message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontend/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    frontend::ParseScript(std::string(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
