// klim beside its peers, the same work on both sides. In the process, on the same art-like
// stream of 20 MB: klim's decoder onto an 80 x 25 document; libvterm's screen of 80 x 25 fed
// 4 KiB blocks, as a terminal reads; libansilove's ANSI loader (which draws its picture and
// encodes it as it goes: it has no parser on its own). Whole processes, on the same one-page
// file, each writing a PNG of 8-pixel cells: klim and the ansilove program. Each checks what it
// timed produced its output. bench/peers.sh runs them and prints the ratios.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <ansilove.h>
#include <sys/mman.h>
#include <vterm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/runs.h"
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

// A digest of the cells, to tell a decode that wrote nothing from one that did.
uint64_t Digest(const editor::Document& document) {
    uint64_t hash = 1469598103934665603u;
    for (const editor::Cell& cell : document.cells)
        hash = (hash ^ (cell.ch | cell.attr << 8)) * 1099511628211u;
    return hash;
}

void BM_Peers_KlimDecodeAnsi(benchmark::State& state) {
    const std::string& stream = Stream();
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
    const uint64_t blank = Digest(editor::BlankDocument(kColumns, kRows, 0x0F));
    for (auto _ : state) {
        blocks::AnsiDecodeOptions options{editor::BlankDocument(kColumns, kRows, 0x0F), {}};
        editor::Document document = blocks::DecodeAnsi(bytes, stream.size(), std::move(options));
        benchmark::DoNotOptimize(document.cells.data());
        if (document.cells.size() != size_t{kColumns} * kRows || Digest(document) == blank) {
            state.SkipWithError("the decoder drew nothing");
            break;
        }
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
        size_t taken = 0;
        for (size_t at = 0; at < stream.size(); at += kTerminalReadBytes)
            taken += vterm_input_write(vt, stream.data() + at,
                                       std::min(kTerminalReadBytes, stream.size() - at));
        VTermScreenCell cell{};
        int drawn = 0;
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col)
                if (vterm_screen_get_cell(screen, {row, col}, &cell) && cell.chars[0] > ' ')
                    ++drawn;
        vterm_free(vt);
        if (taken != stream.size() || drawn == 0) {
            state.SkipWithError("libvterm drew nothing");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_Peers_Libvterm)->Unit(benchmark::kMillisecond);

void BM_Peers_LibansiloveInProcess(benchmark::State& state) {
    const std::string& stream = Stream();
    for (auto _ : state) {
        ansilove_ctx ctx;
        ansilove_options options;
        ansilove_init(&ctx, &options);
        ctx.buffer = reinterpret_cast<uint8_t*>(const_cast<char*>(stream.data()));
        ctx.length = ctx.maplen = stream.size();
        bool drawn = ansilove_ansi(&ctx, &options) == 0 && ctx.png.length > 0;
        ctx.buffer = static_cast<uint8_t*>(MAP_FAILED);  // ours: not for the library to unmap
        ansilove_clean(&ctx);
        if (!drawn) {
            state.SkipWithError("libansilove drew nothing");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_Peers_LibansiloveInProcess)->Unit(benchmark::kMillisecond);

constexpr char kPngSignature[] = "\x89PNG";

bool IsPng(const std::string& path) {
    char head[4] = {};
    std::ifstream(path, std::ios::binary).read(head, sizeof head);
    return std::equal(head, head + sizeof head, kPngSignature);
}

// The page converted to a new PNG file again and again, whole process (the file removed between
// runs, untimed); the bytes are those of the page's ANSI file.
void PngProcesses(benchmark::State& state, const std::vector<std::string>& command) {
    bench::TempDir dir("peers-bench");
    const std::string art = bench::OnePageOfArt();
    std::ofstream(dir.path + "/PAGE.ANS", std::ios::binary) << art;
    setenv("KLIM", dir.path.c_str(), 1);
    const std::string png = dir.path + "/PAGE.PNG";
    bench::RunProcess(command, dir.path);  // klim's first run writes its KLIM.CFG
    for (auto _ : state) {
        state.PauseTiming();
        unlink(png.c_str());
        state.ResumeTiming();
        if (bench::RunProcess(command, dir.path) < 0 || !IsPng(png)) {
            state.SkipWithError((command[0] + " wrote no PNG").c_str());
            break;
        }
    }
    unsetenv("KLIM");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * art.size()));
}

void BM_Peers_KlimPngProcess(benchmark::State& state) {
    PngProcesses(state, {KLIM_BINARY, "--png-spacing", "8", "PAGE.ANS", "PAGE.PNG"});
}
BENCHMARK(BM_Peers_KlimPngProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Peers_AnsilovePngProcess(benchmark::State& state) {
    PngProcesses(state, {"ansilove", "-q", "-o", "PAGE.PNG", "PAGE.ANS"});
}
BENCHMARK(BM_Peers_AnsilovePngProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
