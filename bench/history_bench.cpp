// The undo history: one step undone and redone in a document of 5000 rows, the memory of 10,000
// typed characters, and what the history adds to a keystroke of the editing loop.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "commands/loop.h"
#include "commands/session.h"
#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/history_store.h"
#include "editor/loop.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "platform/machine.h"

namespace {

constexpr int kTallRows = editor::kMaxDocumentRows;
constexpr int kTyped = 10000;
// Letters in turn, so that each changes its cell, also once the cursor has reached the page's
// last cell: every keystroke is a step.
constexpr uint16_t kTypedKeys[] = {0x1E61, 0x3062, 0x2E63};  // "a", "b", "c"

// Always a key waiting: the editing loop never stops to wait.
class TypingFeed : public machine::FrontEnd {
public:
    void LookAtEmptyQueue() override {
        machine::AdvanceTime(machine::kFrameSeconds);
        machine::QueueKey(kTypedKeys[typed % std::size(kTypedKeys)]);
        ++typed;
    }
    void Wait(double seconds) override { machine::AdvanceTime(seconds); }
    std::time_t StartTime() override { return 0; }
    uint8_t Next() { return static_cast<uint8_t>(kTypedKeys[typed++ % std::size(kTypedKeys)]); }
    uint64_t typed = 0;
};

TypingFeed feed;

void FreshEditor() {
    commands::StartFreshEditor(feed);
    feed.typed = 0;
}

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// What the typing benchmarks timed ran: each of their keys was typed, on its cell of the page
// (once the cursor reaches the last row it stays there, going round it); each pass with the history
// on made a step (all of them kept, up to the 10,000 that surely fit its bound), the last one that
// key's.
void CheckTyping(benchmark::State& state, uint64_t keys, uint64_t steps) {
    constexpr uint64_t kSurelyKept = 10000;
    uint64_t typed = feed.typed - machine::m.keys.size();
    constexpr uint64_t kLastRowStart = editor::kColumns * (editor::kRows - 1);
    uint64_t cell = typed - 1 < kLastRowStart
                        ? typed - 1
                        : kLastRowStart + (typed - 1 - kLastRowStart) % editor::kColumns;
    auto lastCell = [&] {
        return editor::GetChar(static_cast<int>(cell % editor::kColumns) + 1,
                               static_cast<int>(cell / editor::kColumns) + 1);
    };
    uint8_t last = static_cast<uint8_t>(kTypedKeys[(typed - 1) % std::size(kTypedKeys)]);
    if (typed != keys || lastCell() != last) state.SkipWithError("a key was not typed");
    uint64_t back = editor::StepsBack();
    bool kept = steps <= kSurelyKept ? back == steps : back >= kSurelyKept && back <= steps;
    if (!kept || editor::history.bytes > editor::history.limit)
        state.SkipWithError("a keystroke was no step");
    if (steps == 0) return;
    editor::UndoStep();
    bool undone = lastCell() != last;
    editor::RedoStep();
    if (!undone || lastCell() != last) state.SkipWithError("the last step was not the last key's");
}

// A tall document with an edit on row 4000 and the window at its top: each undo brings the
// window there, each redo too.
void BM_UndoRedoInATallDocument(benchmark::State& state) {
    FreshEditor();
    editor::TakeDocument(editor::BlankDocument(editor::kColumns, kTallRows, 0x07));
    editor::ShowWindowAt(4000);
    editor::BeginHistoryPass();
    editor::TypeChar('x');
    editor::EndHistoryPass();
    for (auto _ : state) {
        editor::UndoStep();
        editor::RedoStep();
    }
    if (editor::StepsBack() != 1 || editor::CellAt(editor::WholeDocument(), 1, 4000).ch != 'x')
        state.SkipWithError("the step did not come back");
    state.SetItemsProcessed(state.iterations() * 2);  // an undo and a redo each
}
BENCHMARK(BM_UndoRedoInATallDocument);

void BM_MemoryOfTenThousandTypedCharacters(benchmark::State& state) {
    for (auto _ : state) {
        FreshEditor();
        for (int i = 0; i < kTyped; ++i) {
            editor::BeginHistoryPass();
            editor::TypeChar(static_cast<uint8_t>('a' + i % 26));
            editor::EndHistoryPass();
        }
        benchmark::DoNotOptimize(editor::history.bytes);
    }
    if (editor::StepsBack() != kTyped) state.SkipWithError("a typed character was no step");
    state.counters["history_MiB"] = static_cast<double>(editor::history.bytes) / (1 << 20);
    state.counters["bytes_per_step"] = static_cast<double>(editor::history.bytes) / kTyped;
}
BENCHMARK(BM_MemoryOfTenThousandTypedCharacters)->Unit(benchmark::kMillisecond);

// One pass of the editing loop typing a character, with the history (1) and without it (0): the
// pass as the editing loop made it before there was a history.
void BM_KeystrokeOfTheEditingLoop(benchmark::State& state) {
    FreshEditor();
    editor::history.limit = size_t{8} << 20;  // a long run stays at the bound, as a session would
    editor::history.on = state.range(0) != 0;
    for (auto _ : state) editor::EditStep();
    CheckTyping(state, state.iterations(), editor::history.on ? state.iterations() : 0);
}
BENCHMARK(BM_KeystrokeOfTheEditingLoop)->ArgName("history")->Arg(0)->Arg(1);

// The two forms in turn, a block of passes each, so that what else the machine does falls on
// both alike: the ratio of a keystroke's CPU time with the history to one without.
void BM_KeystrokeWithHistoryOverWithout(benchmark::State& state) {
    constexpr int kBlock = 2000;
    FreshEditor();
    editor::history.limit = size_t{8} << 20;
    double seconds[2] = {0, 0};
    for (auto _ : state) {
        for (int on = 0; on < 2; ++on) {
            editor::history.on = on != 0;
            double start = ThreadSeconds();
            for (int i = 0; i < kBlock; ++i) editor::EditStep();
            seconds[on] += ThreadSeconds() - start;
        }
    }
    CheckTyping(state, state.iterations() * kBlock * 2, state.iterations() * kBlock);
    double passes = static_cast<double>(state.iterations()) * kBlock;
    state.counters["off_ns"] = seconds[0] / passes * 1e9;
    state.counters["on_ns"] = seconds[1] / passes * 1e9;
    state.counters["on_over_off"] = seconds[1] / seconds[0];
}
BENCHMARK(BM_KeystrokeWithHistoryOverWithout)->Unit(benchmark::kMillisecond);

// What the history adds to that pass: the look at the page before and after it.
void BM_HistoryPassAroundAKeystroke(benchmark::State& state) {
    FreshEditor();
    editor::history.limit = size_t{8} << 20;
    for (auto _ : state) {
        editor::BeginHistoryPass();
        editor::TypeChar(feed.Next());
        editor::EndHistoryPass();
    }
    CheckTyping(state, state.iterations(), state.iterations());
}
BENCHMARK(BM_HistoryPassAroundAKeystroke);

}  // namespace
