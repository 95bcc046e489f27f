// The undo history in process: its memory bound and what it keeps of each step.
#include "editor/history.h"

#include <gtest/gtest.h>

#include "editor/canvas.h"
#include "editor/history_store.h"
#include "editor/loop.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "tests/harness.h"

namespace editor {
namespace {

using testing_support::FreshMachine;

// One pass of the editing loop that loads a tall document of attr: a step of a whole document.
void LoadTall(uint8_t attr) {
    BeginHistoryPass();
    TakeDocument(BlankDocument(kColumns, kMaxDocumentRows, attr));
    EndHistoryPass();
}

TEST(History, TheOldestStepsGoPastTheMemoryBound) {
    FreshMachine();
    constexpr int kLoads = 100;  // 100 documents of 800 kB: more than the bound holds
    for (int i = 1; i <= kLoads; ++i) LoadTall(static_cast<uint8_t>(i));
    EXPECT_LE(history.bytes, kHistoryBytes);
    EXPECT_LT(StepsBack(), static_cast<size_t>(kLoads));
    EXPECT_GT(StepsBack(), static_cast<size_t>(kLoads) / 2);
    // The newest steps still go back and forth.
    UndoStep();
    EXPECT_EQ(WholeDocument().cells[0].attr, kLoads - 1);
    UndoStep();
    EXPECT_EQ(WholeDocument().cells[4000].attr, kLoads - 2);
    RedoStep();
    RedoStep();
    EXPECT_EQ(WholeDocument().cells[0].attr, kLoads);
    EXPECT_EQ(StepsForward(), 0u);
}

TEST(History, TenThousandTypedCharactersKeepTheirStepsInLittleMemory) {
    FreshMachine();
    constexpr int kTyped = 10000;
    for (int i = 0; i < kTyped; ++i) {
        BeginHistoryPass();
        TypeChar(static_cast<uint8_t>('a' + i % 26));
        EndHistoryPass();
    }
    EXPECT_EQ(StepsBack(), static_cast<size_t>(kTyped));
    EXPECT_LT(history.bytes, size_t{8} << 20);
    uint8_t last = GetChar(state.col == 1 ? kColumns : state.col - 1, state.row);
    UndoStep();
    EXPECT_NE(GetChar(state.col, state.row), last);
}

// A pass that moves the window keeps the rows it changed on either side of the move.
TEST(History, ARowLeftBehindByTheWindowIsKept) {
    FreshMachine();
    TakeDocument(BlankDocument(kColumns, 100, 0x07));
    BeginHistoryPass();
    PutCell(1, 1, 0x1F, 'A');
    MoveWindowBy(50);
    PutCell(1, 1, 0x1F, 'B');
    EndHistoryPass();
    UndoStep();
    EXPECT_EQ(canvas.top, 1);
    EXPECT_EQ(WholeDocument().cells[0].ch, kBlank);
    EXPECT_EQ(CellAt(canvas.document, 1, 51).ch, kBlank);
    RedoStep();
    EXPECT_EQ(canvas.top, 51);
    EXPECT_EQ(CellAt(WholeDocument(), 1, 1).ch, 'A');
    EXPECT_EQ(CellAt(canvas.document, 1, 51).ch, 'B');
}

}  // namespace
}  // namespace editor
