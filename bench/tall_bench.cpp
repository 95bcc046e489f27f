// Tall documents: moving the window by a row over a 5000-row document whose every cell differs
// from its neighbours, as the terminal front end draws it on a pseudo-terminal of 80 x 25 (the
// bytes it sends against those of drawing the page on a terminal that shows nothing yet, and the
// CPU a move takes), and loading and saving 5000 rows of art as ANSI and as a native image.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench/art.h"
#include "bench/runs.h"
#include "blocks/import.h"
#include "blocks/native.h"
#include "editor/canvas.h"
#include "editor/state.h"
#include "frontend/terminal.h"
#include "output/save.h"
#include "platform/machine.h"
#include "ui/screen.h"

namespace {

constexpr int kRows = 5000;

// The CPU of the editor's own thread, not of the reader below.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Every cell different from its neighbours above and beside it, in colours that change often,
// so that a move by a row redraws the whole page.
editor::Document BusyDocument() {
    editor::Document document = editor::BlankDocument(editor::kColumns, kRows, 0x07);
    for (int y = 1; y <= kRows; ++y)
        for (int x = 1; x <= editor::kColumns; ++x)
            editor::CellAt(document, x, y) = {static_cast<uint8_t>(0xB0 + (x * 7 + y * 3) % 48),
                                              static_cast<uint8_t>((x + y * 5) % 128 + 1)};
    return document;
}

// Art as it is drawn: runs of a few cells in one colour, shades and blocks among letters.
editor::Document ArtDocument() { return bench::ArtLikeDocument(kRows, 5000); }

void StartEditorState() {
    machine::Reset();
    ui::InitScreenServices();
    editor::state = editor::EditorState{};
    editor::tallCanvas = true;
}

// Reads what the editor sends the terminal as it sends it, so that it never waits on a full
// buffer, and counts the bytes.
struct TerminalReader {
    int master;
    std::atomic<size_t> total{0};
    std::thread thread;

    explicit TerminalReader(int fd) : master(fd) {
        thread = std::thread([this] {
            char buffer[65536];
            for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) total += n;
        });
    }
    // The bytes that arrived since the last call, once they have stopped arriving.
    size_t Take() {
        size_t seen = total;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (total == seen) break;
            seen = total;
        }
        size_t taken = seen - counted;
        counted = seen;
        return taken;
    }
    size_t counted = 0;
};

// Moves the window a row at a time, down to the end and back, over a document whose every cell
// differs from its neighbours (argument 0) or over art (1), on a terminal of 80 x 25 or, with
// the status line below the page and the window's position right of it, 100 x 27. A move costs
// about the bytes of the row that came in (a 25th of the page's) when the terminal scrolls.
void BM_MoveWindowByARow(benchmark::State& state) {
    StartEditorState();
    editor::TakeDocument(state.range(0) == 0 ? BusyDocument() : ArtDocument());
    int master = -1, slave = -1;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(state.range(1));
    size.ws_col = size.ws_row > editor::kRows ? 100 : 80;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    setenv("TERM", "xterm-256color", 1);
    setenv("COLORTERM", "truecolor", 1);
    TerminalReader reader(master);
    size_t screenful = 0, most = 0, moves = 0, sent = 0, silent = 0;
    double cpu = 0;
    {
        frontend::TerminalFrontEnd terminal(slave, slave);
        machine::m.frontEnd = &terminal;
        // The page drawn on a terminal that shows nothing yet.
        terminal.LookAtEmptyQueue();
        screenful = reader.Take();
        int direction = 1;
        for (auto _ : state) {
            if (editor::canvas.top >= editor::LastWindowTop() - 1) direction = -1;
            if (editor::canvas.top <= 2) direction = 1;
            double before = CpuSeconds();
            editor::MoveWindowBy(direction);
            terminal.LookAtEmptyQueue();
            cpu += CpuSeconds() - before;
            size_t bytes = reader.Take();
            most = std::max(most, bytes);
            sent += bytes;
            silent += bytes == 0;
            ++moves;
        }
        machine::m.frontEnd = nullptr;
    }
    close(slave);
    close(master);
    reader.thread.join();
    if (screenful == 0 || silent > 0) {
        state.SkipWithError(screenful == 0 ? "the page was never drawn" : "a move drew nothing");
        return;
    }
    double row = static_cast<double>(screenful) / editor::kRows;
    double perMove = moves ? static_cast<double>(sent) / static_cast<double>(moves) : 0;
    state.counters["screenful_bytes"] = static_cast<double>(screenful);
    state.counters["row_bytes"] = row;
    state.counters["bytes_per_move"] = perMove;
    state.counters["most_bytes_per_move"] = static_cast<double>(most);
    state.counters["move_to_row"] = perMove / row;
    state.counters["cpu_ms_per_move"] = moves ? cpu * 1000.0 / static_cast<double>(moves) : 0;
}
BENCHMARK(BM_MoveWindowByARow)
    ->ArgNames({"art", "rows"})
    ->Args({0, 25})
    ->Args({1, 25})
    ->Args({1, 27})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

std::string TempPath(const char* name) { return std::string("/tmp/klim-tall-bench-") + name; }

// The document written once as ANSI and as a native image, for the loads.
void WriteFiles() {
    StartEditorState();
    editor::TakeDocument(ArtDocument());
    output::SaveScreen(TempPath("in.ans"), 'N');
    output::SaveScreen(TempPath("in.bin"), 'D');
}

void BM_LoadAnsi5000Rows(benchmark::State& state) {
    WriteFiles();
    for (auto _ : state) {
        ui::console::textAttr = 0x0F;
        ui::console::Clear();
        blocks::ImportTextFile(TempPath("in.ans"));
    }
    if (editor::canvas.document.height != kRows) state.SkipWithError("not all rows loaded");
    state.SetBytesProcessed(state.iterations() * bench::FileSize(TempPath("in.ans")));
}
BENCHMARK(BM_LoadAnsi5000Rows)->Unit(benchmark::kMillisecond);

void BM_LoadNative5000Rows(benchmark::State& state) {
    WriteFiles();
    for (auto _ : state) blocks::LoadNativeImage(TempPath("in.bin"));
    if (editor::canvas.document.height != kRows) state.SkipWithError("not all rows loaded");
    state.SetBytesProcessed(state.iterations() * bench::FileSize(TempPath("in.bin")));
}
BENCHMARK(BM_LoadNative5000Rows)->Unit(benchmark::kMillisecond);

void BM_SaveAnsi5000Rows(benchmark::State& state) {
    StartEditorState();
    editor::Document art = ArtDocument();
    std::remove(TempPath("out.ans").c_str());  // what is there at the end, this run saved
    for (auto _ : state) {
        editor::TakeDocument(art);  // the writer rewrites cells it saves as other glyphs
        output::SaveScreen(TempPath("out.ans"), 'N');
    }
    if (bench::FileSize(TempPath("out.ans")) <= 0) state.SkipWithError("nothing saved");
    state.SetBytesProcessed(state.iterations() * bench::FileSize(TempPath("out.ans")));
}
BENCHMARK(BM_SaveAnsi5000Rows)->Unit(benchmark::kMillisecond);

void BM_SaveNative5000Rows(benchmark::State& state) {
    StartEditorState();
    editor::TakeDocument(ArtDocument());
    std::remove(TempPath("out.bin").c_str());  // what is there at the end, this run saved
    for (auto _ : state) output::SaveScreen(TempPath("out.bin"), 'D');
    if (bench::FileSize(TempPath("out.bin")) <= 0) state.SkipWithError("nothing saved");
    state.SetBytesProcessed(state.iterations() * bench::FileSize(TempPath("out.bin")));
    for (const char* name : {"in.ans", "in.bin", "out.ans", "out.bin"})
        std::remove(TempPath(name).c_str());
}
BENCHMARK(BM_SaveNative5000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
