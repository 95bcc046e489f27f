// What the fuzz targets share: a fresh machine with its page shown, and a private scratch
// folder for the files a reader takes by name.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/machine.h"
#include "ui/screen.h"

namespace fuzz_support {

inline void FreshMachine() {
    machine::Reset();
    ui::InitScreenServices();
    ui::SetVideoMode3();
}

// A folder of this process's own, made once.
inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        std::string path = "/tmp/klim-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(path);
        return path;
    }();
    return dir;
}

// Writes the bytes to name in the scratch folder and gives the file's path.
inline std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = ScratchDir() + "/" + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

}  // namespace fuzz_support
