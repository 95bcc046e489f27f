// The timer chain, the fast timer and the screen saver: in process on a virtual clock, and end
// to end through scripts.
#include "editor/saver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "editor/startup.h"
#include "editor/tools.h"
#include "platform/machine.h"
#include "tests/harness.h"

namespace {

using testing_support::FreshMachine;
using testing_support::RunScript;

constexpr double kBiosTick = 1.0 / machine::kBiosTickHz;
constexpr int kTimeoutTicks = 1091;  // 60 seconds at 18.2 ticks a second
constexpr int kSaverStart = 2 * 2048;

// Counts the ticks that reach the end of the chain, where the system's handler sits.
int systemTicks = 0;
void CountSystemTick() { ++systemTicks; }

struct SaverFixture : ::testing::Test {
    void SetUp() override {
        FreshMachine();
        systemTicks = 0;
        editor::SetTimerVector(CountSystemTick);
        editor::InstallScreenSaver();
        editor::InstallFastTimer();
    }
    void TearDown() override {
        editor::RemoveFastTimer();
        editor::RemoveScreenSaver();
        editor::SetTimerVector(nullptr);
    }
    // Moves the clock on by whole ticks, keeping it half-way between two of them.
    void Ticks(int n) {
        elapsed += n;
        machine::AdvanceTime((elapsed + 0.5) * kBiosTick - machine::m.seconds);
    }
    int elapsed = 0;
};

TEST_F(SaverFixture, EveryThirtySecondFastTickReachesTheSystem) {
    uint16_t fastBefore = machine::FastTicks();
    machine::AdvanceTime(10.0);
    int fastTicks = static_cast<uint16_t>(machine::FastTicks() - fastBefore);
    EXPECT_NEAR(fastTicks, 10.0 * machine::kFastTickHz, 1.0);
    // The countdown starts full at installation, so the chain is exact to the tick.
    EXPECT_EQ(systemTicks, fastTicks / 32);
    EXPECT_NEAR(systemTicks, 10.0 * machine::kBiosTickHz, 1.0);
}

TEST_F(SaverFixture, WithoutTheFastTimerTheChainRunsAtTheStandardRate) {
    editor::RemoveFastTimer();
    machine::AdvanceTime(10.0);
    EXPECT_NEAR(systemTicks, 10.0 * machine::kBiosTickHz, 1.0);
    editor::InstallFastTimer();
}

TEST_F(SaverFixture, ShowsItsPageAfterAMinuteWithoutKeys) {
    machine::Page(0)[0] = 'A';
    machine::Page(1)[0] = 'B';
    Ticks(kTimeoutTicks - 2);
    EXPECT_FALSE(editor::ScreenSaverActive());
    EXPECT_EQ(machine::m.crtc.startAddress, 0);
    Ticks(2);
    ASSERT_TRUE(editor::ScreenSaverActive());
    EXPECT_EQ(machine::m.crtc.startAddress, kSaverStart);
    // Pages 0 and 1 were copied onto pages 2 and 3.
    EXPECT_EQ(machine::Page(2)[0], 'A');
    EXPECT_EQ(machine::Page(3)[0], 'B');
}

TEST_F(SaverFixture, AKeyCountsAsActivity) {
    Ticks(kTimeoutTicks - 10);
    machine::QueueKey(0x1E61);
    EXPECT_EQ(editor::IdleTicks(), 0);
    EXPECT_EQ(machine::m.keys.size(), 1u);  // passed on while the saver is idle
    Ticks(kTimeoutTicks - 10);
    EXPECT_FALSE(editor::ScreenSaverActive());
}

TEST_F(SaverFixture, TheWakingKeyIsSwallowedAndTheEditorScreenComesBack) {
    std::memset(machine::Page(0), 0x41, machine::kScreenBytes);
    Ticks(kTimeoutTicks + 100);
    ASSERT_TRUE(editor::ScreenSaverActive());
    machine::QueueKey(0x1E61);
    EXPECT_FALSE(editor::ScreenSaverActive());
    EXPECT_TRUE(machine::m.keys.empty());
    EXPECT_EQ(machine::m.crtc.startAddress, 0);
    for (int i = 0; i < machine::kScreenBytes; ++i) ASSERT_EQ(machine::Page(0)[i], 0x41) << i;
}

// Each cell of the saver page as "which tile's cell it shows": its character is its own
// column and its attribute its row; the hole cells are dark grey full blocks.
void MarkCells() {
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            machine::Page(0)[row * 160 + col * 2] = static_cast<uint8_t>(col);
            machine::Page(0)[row * 160 + col * 2 + 1] = static_cast<uint8_t>(row);
        }
}

int HoleCells() {
    int holes = 0;
    for (int i = 0; i < machine::kScreenBytes; i += 2)
        holes += machine::Page(2)[i] == 0xDB && machine::Page(2)[i + 1] == 0x08;
    return holes;
}

TEST_F(SaverFixture, TheFirstMoveSlidesTheTileBelowTheHoleUp) {
    MarkCells();
    Ticks(kTimeoutTicks);
    ASSERT_TRUE(editor::ScreenSaverActive());
    Ticks(1);  // chooses move 8: the tile below the hole comes up
    EXPECT_EQ(HoleCells(), 0);
    Ticks(1);  // one row up; its bottom row is a hole row
    const uint8_t* page = machine::Page(2);
    EXPECT_EQ(page[4 * 160 + 1], 5);   // row 5 now shows the tile's first row
    EXPECT_EQ(page[9 * 160], 0xDB);    // row 10, left tile column: hole
    EXPECT_EQ(page[9 * 160 + 21], 9);  // beyond the tile: untouched
    EXPECT_EQ(HoleCells(), 10);
    Ticks(4);  // five rows in all: the move is done
    for (int row = 0; row < 5; ++row) EXPECT_EQ(page[row * 160 + 1], row + 5) << row;
    EXPECT_EQ(HoleCells(), 50);
    Ticks(1 + 5);  // move 4: the tile right of the new hole slides left, two columns a tick
    EXPECT_EQ(page[5 * 160 + 0], 10);     // row 6, column 1 shows column 11
    EXPECT_EQ(page[5 * 160 + 20], 0xDB);  // and the hole has moved right
    EXPECT_EQ(HoleCells(), 50);
}

TEST_F(SaverFixture, TheMoveListBringsThePictureRoundToAWholeHoleAtTopLeft) {
    MarkCells();
    Ticks(kTimeoutTicks);
    // Each move takes a tick to choose and five to slide, on a 25-row screen.
    Ticks(72 * 6);
    const uint8_t* page = machine::Page(2);
    EXPECT_EQ(HoleCells(), 50);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 10; ++col) EXPECT_EQ(page[row * 160 + col * 2], 0xDB);
}

TEST_F(SaverFixture, ATimeoutOfZeroNeverStarts) {
    editor::RemoveFastTimer();
    editor::RemoveScreenSaver();
    editor::InstallScreenSaver(25, 0, 0x08);
    editor::InstallFastTimer();
    Ticks(3 * kTimeoutTicks);
    EXPECT_FALSE(editor::ScreenSaverActive());
    EXPECT_EQ(machine::m.crtc.startAddress, 0);
    EXPECT_GT(systemTicks, 0);  // ticks still pass on
}

TEST_F(SaverFixture, RemovalPutsTheVectorsBackAndShowsPageZero) {
    Ticks(kTimeoutTicks);
    ASSERT_TRUE(editor::ScreenSaverActive());
    editor::RemoveFastTimer();
    editor::RemoveScreenSaver();
    EXPECT_EQ(editor::TimerVector(), CountSystemTick);
    EXPECT_FALSE(machine::m.keyboardHook);
    EXPECT_EQ(machine::m.crtc.startAddress, 0);
    editor::SetTimerVector(nullptr);
    EXPECT_TRUE(machine::m.timerHooks.empty());
    editor::SetTimerVector(CountSystemTick);
    editor::InstallScreenSaver();
    editor::InstallFastTimer();
}

TEST(SaverScripts, AfterAMinuteTheWakingKeyIsSwallowed) {
    auto run = RunScript("\"ab\" wait:60000 \"x\" \"c\"");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.Row(1, 1, 4), "abc ");
    EXPECT_EQ(run.StateValue("cursor.col"), 4);
}

TEST(SaverScripts, JustUnderAMinuteEveryKeyCounts) {
    auto run = RunScript("\"ab\" wait:59000 \"x\" wait:59000 \"c\"");
    EXPECT_EQ(run.Row(1, 1, 4), "abxc");
}

TEST(SaverShutdown, TheShutdownRemovesEveryHook) {
    FreshMachine();
    setenv("KLIM", testing_support::FreshTempDir().c_str(), 1);  // the configuration goes there
    editor::InstallScreenSaver();
    editor::InstallFastTimer();
    EXPECT_FALSE(machine::m.timerHooks.empty());
    EXPECT_TRUE(machine::m.keyboardHook);
    editor::ShutDown();
    EXPECT_TRUE(machine::m.timerHooks.empty());
    EXPECT_FALSE(machine::m.keyboardHook);
    EXPECT_EQ(editor::TimerVector(), nullptr);
    machine::QueueKey(0x1E61);  // keys reach the queue untouched again
    EXPECT_EQ(machine::m.keys.size(), 1u);
}

}  // namespace
