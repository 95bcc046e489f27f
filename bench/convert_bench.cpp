// A command-line conversion as a user runs one, whole process and all: a one-page ANSI file of
// about 4.7 KB turned into a .BIN image, beside starting and waiting for /bin/true, in pairs that
// alternate so that both see the same machine. The ratio is the conversion's time over
// /bin/true's (the target for a new file is at most 1.4). Each run must exit with status 0 and
// leave the page image behind, or the benchmark stops with an error.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/runs.h"

namespace {

// The file's identity on its disk; 0 when there is none. A save that replaces a file puts a new
// one in its place, so a run that wrote nothing leaves the old identity.
ino_t FileIdentity(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

constexpr long kPageImageBytes = 4000;  // 80 x 25 cells of a character and an attribute

// Converts the page again and again, to a name that is new each time (the file it made is
// removed between runs, untimed) or over the file the last run made.
void Conversions(benchmark::State& state, bool overOldFile) {
    bench::TempDir dir("convert-bench");
    std::ofstream(dir.path + "/PAGE.ANS", std::ios::binary) << bench::OnePageOfArt();
    setenv("KLIM", dir.path.c_str(), 1);
    const std::vector<std::string> convert = {KLIM_BINARY, "PAGE.ANS", "PAGE.BIN"};
    const std::vector<std::string> nothing = {"/bin/true"};
    const std::string output = dir.path + "/PAGE.BIN";
    bench::RunProcess(convert, dir.path);  // the first run creates KLIM.CFG; the rest find it
    double conversions = 0, trues = 0;
    for (auto _ : state) {
        if (!overOldFile) unlink(output.c_str());
        ino_t before = FileIdentity(output);
        double conversion = bench::RunProcess(convert, dir.path);
        double truth = bench::RunProcess(nothing, dir.path);
        bool written = FileIdentity(output) != before && bench::FileSize(output) == kPageImageBytes;
        if (conversion < 0 || truth < 0 || !written) {
            state.SkipWithError(conversion < 0 ? "the conversion failed (is klim built?)"
                                : truth < 0    ? "/bin/true failed"
                                               : "the conversion wrote no page image");
            break;
        }
        conversions += conversion;
        trues += truth;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["klim_ms"] = conversions / n * 1e3;
    state.counters["true_ms"] = trues / n * 1e3;
    state.counters["ratio"] = trues > 0 ? conversions / trues : 0;
    unsetenv("KLIM");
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
