// Plays arbitrary bytes through the ANSI/ASCII interpreter: whatever a file holds, the import
// must stay inside the screen and never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "blocks/import.h"
#include "platform/machine.h"
#include "ui/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/klim-import-fuzz-" + std::to_string(getpid());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    machine::Reset();
    ui::InitScreenServices();
    ui::SetVideoMode3();
    blocks::ImportTextFile(path);
    blocks::SauceTrailerBytes(data, size);
    return 0;
}
