// A command-line conversion as a user runs one, whole process and all: a one-page ANSI file of
// about 4.7 KB turned into a .BIN image, beside starting and waiting for /bin/true, in pairs that
// alternate so that both see the same machine. The ratio is the conversion's time over
// /bin/true's (the target for a new file is at most 2).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

double Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// A page of colour art: every few cells a new colour, blocks and shades between.
std::string OnePageOfArt() {
    std::string art;
    const char* cells[] = {"\xDB", "\xB1", "\xB2", " ", "\xDC", "\xDF"};
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) {
            if (col % 6 == 0)
                art += "\x1b[" + std::to_string(30 + (row + col / 6) % 8) + ";" +
                       std::to_string(40 + (row * 3 + col / 6) % 8) + "m";
            art += cells[(row + col) % 6];
        }
        if (row < 24) art += "\r\n";
    }
    return art + "\x1b[0m";
}

// Runs the program with its output thrown away and waits for it; the seconds it took.
double RunProcess(const std::vector<std::string>& args, const std::string& dir) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    double start = Now();
    pid_t pid = -1;
    if (chdir(dir.c_str()) != 0) return 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    double took = Now() - start;
    posix_spawn_file_actions_destroy(&actions);
    return took;
}

// Converts the page again and again, to a name that is new each time (the file it made is
// removed between runs, untimed) or over the file the last run made.
void Conversions(benchmark::State& state, bool overOldFile) {
    char pattern[] = "/tmp/klim-convert-bench-XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::ofstream(dir + "/PAGE.ANS", std::ios::binary) << OnePageOfArt();
    setenv("KLIM", dir.c_str(), 1);
    const std::vector<std::string> convert = {KLIM_BINARY, "PAGE.ANS", "PAGE.BIN"};
    const std::vector<std::string> nothing = {"/bin/true"};
    RunProcess(convert, dir);  // the first run creates KLIM.CFG; the ones measured find it
    double conversions = 0, trues = 0;
    for (auto _ : state) {
        if (!overOldFile) unlink((dir + "/PAGE.BIN").c_str());
        conversions += RunProcess(convert, dir);
        trues += RunProcess(nothing, dir);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["klim_ms"] = conversions / n * 1e3;
    state.counters["true_ms"] = trues / n * 1e3;
    state.counters["ratio"] = conversions / trues;
    unsetenv("KLIM");
    [[maybe_unused]] int ignored = std::system(("rm -rf '" + dir + "'").c_str());
}

void BM_OnePageConversionToANewFile(benchmark::State& state) { Conversions(state, false); }
BENCHMARK(BM_OnePageConversionToANewFile)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// Replacing a file waits for the new one to reach the disk first (fsync).
void BM_OnePageConversionOverAnOldFile(benchmark::State& state) { Conversions(state, true); }
BENCHMARK(BM_OnePageConversionOverAnOldFile)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace
