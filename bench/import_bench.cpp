// The import of a large ANSI file: one fixed read buffer, every byte through the interpreter.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "blocks/import.h"
#include "platform/machine.h"
#include "ui/screen.h"

namespace {

constexpr size_t kFileBytes = size_t{4} << 20;

// Colour changes, cursor moves, erases and text, repeated to the size wanted.
std::string BusyAnsi() {
    std::string piece;
    for (int i = 0; i < 16; ++i) {
        piece +=
            "\x1b[" + std::to_string(30 + i % 8) + ";" + std::to_string(40 + (i * 3) % 8) + "m";
        piece += "Some text \xdb\xdb\xdc\xdf ";
        piece += "\x1b[" + std::to_string(1 + i) + ";" + std::to_string(1 + i * 4) + "H";
        if (i % 5 == 0) piece += "\x1b[K\x1b[s\x1b[2C\x1b[u";
        piece += "\r\n";
    }
    std::string text;
    while (text.size() < kFileBytes) text += piece;
    return text;
}

// Whether the page shows any glyph but a blank: the import drew something.
bool PageHasText() {
    for (int i = 0; i < machine::kPageBytes; i += 2)
        if (machine::m.video[i] > ' ') return true;
    return false;
}

void BM_ImportLargeAnsiFile(benchmark::State& state) {
    char path[] = "/tmp/klim-import-bench-XXXXXX";
    int fd = mkstemp(path);
    close(fd);
    std::ofstream(path, std::ios::binary) << BusyAnsi();
    machine::Reset();
    ui::InitScreenServices();
    for (auto _ : state) {
        ui::console::textAttr = 0x0F;
        ui::console::Clear();
        bool loaded = blocks::ImportTextFile(path);
        benchmark::ClobberMemory();
        if (!loaded || !PageHasText()) {
            state.SkipWithError("the import drew nothing");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
    std::remove(path);
}
BENCHMARK(BM_ImportLargeAnsiFile)->Unit(benchmark::kMillisecond);

}  // namespace
