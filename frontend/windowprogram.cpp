#include "frontend/windowprogram.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace frontend {

namespace {

constexpr const char* kWindowProgram = "klim-window";

// The folder this program was started from, with its final slash; empty when unknown.
std::string OwnFolder() {
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "";
    std::string program(self, static_cast<size_t>(length));
    return program.substr(0, program.find_last_of('/') + 1);
}

}  // namespace

bool DisplayPresent() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

void StartWindowProgram(char** argv) {
    std::string program = OwnFolder() + kWindowProgram;
    if (access(program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "klim: cannot open a window: %s is not installed (%s)\n",
                     kWindowProgram, program.c_str());
        return;
    }
    execv(program.c_str(), argv);
    std::fprintf(stderr, "klim: cannot open a window: cannot start %s: %s\n", program.c_str(),
                 std::strerror(errno));
}

}  // namespace frontend
