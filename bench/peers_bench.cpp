// The ANSI import beside two peers on the same bytes, an art-like stream of 20 MB: klim's decoder
// onto an 80 x 25 document; libvterm's screen of 80 x 25 fed 4 KiB blocks, as a terminal reads;
// and the ansilove program run as a process on the same file (it also draws a PNG).
// bench/peers.sh runs the three and prints the ratios.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <utility>

#include "blocks/import.h"
#include "editor/document.h"

namespace {

constexpr size_t kStreamBytes = size_t{20} << 20;
constexpr size_t kTerminalReadBytes = 4096;
constexpr int kColumns = 80, kRows = 25;

// Screens of shaded blocks and some text in changing colours, with cursor skips, one line feed
// a row, each screen cleared or homed as a viewer would show a sequence of pictures.
std::string ArtLikeAnsi() {
    static const uint8_t kGlyphs[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0xDD, 0xDE, ' '};
    std::mt19937 dice(1);
    std::string out;
    while (out.size() < kStreamBytes) {
        out += dice() % 2 ? "\x1b[2J" : "\x1b[H";
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns - 1;) {
                uint32_t roll = dice() % 100;
                if (roll < 25) {
                    out += "\x1b[" + std::to_string(dice() % 2) + ";" +
                           std::to_string(30 + dice() % 8) + ";" + std::to_string(40 + dice() % 8) +
                           "m";
                } else if (roll < 29) {
                    int skip = 1 + static_cast<int>(dice() % std::min(4, kColumns - 1 - col));
                    out += "\x1b[" + std::to_string(skip) + "C";
                    col += skip;
                }
                for (int n = 1 + dice() % 7; n > 0 && col < kColumns - 1; --n, ++col)
                    out += static_cast<char>(dice() % 5 ? kGlyphs[dice() % sizeof kGlyphs]
                                                        : 0x21 + dice() % 0x5E);
            }
            if (row < kRows - 1) out += "\r\n";
        }
    }
    return out;
}

const std::string& Stream() {
    static const std::string stream = ArtLikeAnsi();
    return stream;
}

// The stream as a file, for the program that reads one; removed when the run ends.
struct TempFile {
    std::string path = "/tmp/klim-peers-bench-" + std::to_string(getpid()) + ".ans";
    TempFile() { std::ofstream(path, std::ios::binary) << Stream(); }
    ~TempFile() { std::remove(path.c_str()); }
};

const std::string& StreamFile() {
    static const TempFile file;
    return file.path;
}

void BM_Peers_KlimDecodeAnsi(benchmark::State& state) {
    const std::string& stream = Stream();
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
    for (auto _ : state) {
        blocks::AnsiDecodeOptions options{editor::BlankDocument(kColumns, kRows, 0x0F), {}};
        editor::Document document = blocks::DecodeAnsi(bytes, stream.size(), std::move(options));
        benchmark::DoNotOptimize(document.cells.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_Peers_KlimDecodeAnsi)->Unit(benchmark::kMillisecond);

void BM_Peers_Libvterm(benchmark::State& state) {
    const std::string& stream = Stream();
    for (auto _ : state) {
        VTerm* vt = vterm_new(kRows, kColumns);
        vterm_set_utf8(vt, 0);
        VTermScreen* screen = vterm_obtain_screen(vt);
        vterm_screen_reset(screen, 1);
        for (size_t at = 0; at < stream.size(); at += kTerminalReadBytes)
            vterm_input_write(vt, stream.data() + at,
                              std::min(kTerminalReadBytes, stream.size() - at));
        vterm_free(vt);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_Peers_Libvterm)->Unit(benchmark::kMillisecond);

void BM_Peers_AnsiloveProcess(benchmark::State& state) {
    const std::string& input = StreamFile();
    std::string png = input + ".png";
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            if (!freopen("/dev/null", "w", stdout)) _exit(127);
            execlp("ansilove", "ansilove", "-q", "-o", png.c_str(), input.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("ansilove did not run");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Stream().size()));
    std::remove(png.c_str());
}
BENCHMARK(BM_Peers_AnsiloveProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
