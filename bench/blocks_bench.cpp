// Placing a pixel block: every key redraws the whole preview from the screen copy, turned, and
// with hole filling on visits all 4000 pixels with eight neighbours each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "blocks/buffers.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "platform/machine.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace {

constexpr uint16_t kBufferOne = 0x0231, kPgDn = 0x5100, kMinus = 0x0C2D, kEsc = 0x011B;
constexpr int kEighthTurn = 3;  // PgDn presses for 45 degrees
constexpr int kFillingKeys = 60;
constexpr int kBlockSide = 40;

// Keys from a list; then Esc, so that nothing waits for ever.
class KeyFeed : public machine::FrontEnd {
public:
    std::vector<uint16_t> keys;
    size_t next = 0;
    void LookAtEmptyQueue() override {
        machine::AdvanceTime(machine::kFrameSeconds);
        machine::QueueKey(next < keys.size() ? keys[next++] : kEsc);
    }
    void Wait(double seconds) override { machine::AdvanceTime(seconds); }
    std::time_t StartTime() override { return 0; }
};

void FillBufferOne() {
    blocks::BlockBuffer& b = blocks::buffers[0];
    b = {true, false, 1, 1, kBlockSide, kBlockSide, {}};
    for (int i = 0; i < kBlockSide * kBlockSide; ++i)
        b.data.push_back(static_cast<uint8_t>(i % 15 + 1));
}

void BM_PlacePixelBlockWithHoleFilling(benchmark::State& state) {
    KeyFeed feed;
    machine::Reset();
    machine::m.frontEnd = &feed;
    ui::InitScreenServices();
    ui::InitPrompt();
    ui::SetVideoMode3();
    editor::state = editor::EditorState{};
    editor::state.tiny = true;
    editor::state.col = 20;
    editor::state.row = 5;
    FillBufferOne();
    std::vector<uint16_t> keys = {kBufferOne};
    keys.insert(keys.end(), kEighthTurn, kPgDn);
    keys.insert(keys.end(), kFillingKeys, kMinus);
    for (auto _ : state) {
        feed.keys = keys;
        feed.next = 0;
        editor::PlacePixelBlock(false);
        if (feed.next != keys.size()) {
            state.SkipWithError("the block was not placed by the keys given");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
    machine::m.frontEnd = nullptr;
}
BENCHMARK(BM_PlacePixelBlockWithHoleFilling)->Unit(benchmark::kMillisecond);

}  // namespace
