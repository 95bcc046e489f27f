// What the benchmarks that start programs share: one page of art to give them, a run of a
// program checked for its exit status, and the size of what it wrote.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench/process_cpu.h"

extern char** environ;

namespace bench {

// A page of colour art: every few cells a new colour, blocks and shades between, each row
// ending at the right edge (a line break there would start a blank row after it).
inline std::string OnePageOfArt() {
    std::string art;
    const char* cells[] = {"\xDB", "\xB1", "\xB2", " ", "\xDC", "\xDF"};
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) {
            if (col % 6 == 0)
                art += "\x1b[" + std::to_string(30 + (row + col / 6) % 8) + ";" +
                       std::to_string(40 + (row * 3 + col / 6) % 8) + "m";
            art += cells[(row + col) % 6];
        }
    }
    return art + "\x1b[0m";
}

// Runs the program in dir with its output thrown away and waits for it; the seconds it took,
// or -1 when it could not start or did not exit with status 0.
inline double RunProcess(const std::vector<std::string>& args, const std::string& dir) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (chdir(dir.c_str()) != 0) return -1;
    double start = Now();
    pid_t pid = -1;
    int status = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    double took = Now() - start;
    posix_spawn_file_actions_destroy(&actions);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

// The size of the file at path, or -1 when there is none.
inline long FileSize(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// A fresh folder under /tmp for a benchmark's files, removed with what is in it at the end.
struct TempDir {
    std::string path;
    explicit TempDir(const char* name) {
        std::string pattern = std::string("/tmp/klim-") + name + "-XXXXXX";
        path = mkdtemp(pattern.data()) ? pattern : "/tmp";
    }
    ~TempDir() {
        if (path == "/tmp") return;
        RunProcess({"rm", "-rf", path}, "/tmp");
    }
};

}  // namespace bench
