/*
 * Looks for a display in the environment and swaps the running process for the window program,
 * reporting each failure on stderr and leaving the caller running.
 */
#include "frontend/windowprogram.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos.h"

namespace frontend {

namespace {

constexpr const char* kWindowProgram = "klim-window";

}  // namespace

bool DisplayPresent() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset.
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

void StartWindowProgram(char** argv) {
    std::string program = dos::ProgramFolder() + kWindowProgram;
    if (access(program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "klim: cannot open a window: %s is not installed (%s)\n",
                     kWindowProgram, program.c_str());
        return;
    }
    // On success execv never returns, so what follows needs no test; argv[0] still carries the
    // caller's name.
    execv(program.c_str(), argv);
    std::fprintf(stderr, "klim: cannot open a window: cannot start %s: %s\n", program.c_str(),
                 std::strerror(errno));
}

}  // namespace frontend
