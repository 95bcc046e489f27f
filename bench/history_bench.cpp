// The undo history: one step undone and redone in a document of 5000 rows, the memory of 10,000
// typed characters, and what the history adds to a keystroke of the editing loop.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/editor.h"
#include "commands/loop.h"
#include "commands/session.h"
#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/history_store.h"
#include "editor/loop.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "platform/machine.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace {

constexpr int kTallRows = editor::kMaxDocumentRows;
constexpr int kTyped = 10000;
constexpr uint16_t kTypedKey = 0x1E61;  // "a"

// Always a key waiting: the editing loop never stops to wait.
class TypingFeed : public machine::FrontEnd {
public:
    void LookAtEmptyQueue() override {
        machine::AdvanceTime(machine::kFrameSeconds);
        machine::QueueKey(kTypedKey);
    }
    void Wait(double seconds) override { machine::AdvanceTime(seconds); }
    std::time_t StartTime() override { return 0; }
};

TypingFeed feed;

void FreshEditor() { bench::StartEditor(feed); }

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

// One pass of the editing loop typing a character, with the history as it runs.
void BM_KeystrokeOfTheEditingLoop(benchmark::State& state) {
    FreshEditor();
    editor::history.limit = size_t{8} << 20;  // a long run stays at the bound, as a session would
    for (auto _ : state) editor::EditStep();
    if (editor::StepsBack() == 0) state.SkipWithError("nothing was typed");
}
BENCHMARK(BM_KeystrokeOfTheEditingLoop);

// What the history adds to that pass: the look at the page before and after it.
void BM_HistoryPassAroundAKeystroke(benchmark::State& state) {
    FreshEditor();
    editor::history.limit = size_t{8} << 20;
    for (auto _ : state) {
        editor::BeginHistoryPass();
        editor::TypeChar('a');
        editor::EndHistoryPass();
    }
    if (editor::StepsBack() == 0) state.SkipWithError("nothing was kept");
}
BENCHMARK(BM_HistoryPassAroundAKeystroke);

}  // namespace
