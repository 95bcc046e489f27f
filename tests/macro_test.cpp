// Key readers and keyboard macros: recording, nested playback, the 100-key limit, runaway
// macros stopped by Ctrl-Break, and the flashing cell and pixel cursors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/loop.h"
#include "editor/keys.h"
#include "editor/loop.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "platform/machine.h"
#include "tests/harness.h"
#include "ui/screen.h"

namespace editor {
namespace {

using testing_support::ExpectGolden;
using testing_support::FreshMachine;
using testing_support::ListFrontEnd;
using testing_support::RunScript;

// The state's macro list is an array; StateValue finds the n-th "count" by skipping ahead.
long CountOf(const testing_support::ScriptRun& run, int slot) {
    // Moves forward one "count" per slot from the "macros" key, so slot 1 is the first count in
    // the list and slot 10 the tenth.
    size_t at = run.state.find("\"macros\":");
    // The npos test has to stop the loop, because npos + 1 wraps to 0 and the next search would
    // start again at the top of the state text.
    for (int i = 0; i < slot && at != std::string::npos; ++i)
        at = run.state.find("\"count\":", at + 1);
    // A missing entry gives -1, so it cannot pass for an empty slot, whose count is 0.
    if (at == std::string::npos) return -1;
    // The 8 is the length of "count": with its quotes and colon, which leaves strtol at the number
    // itself.
    return std::strtol(run.state.c_str() + at + 8, nullptr, 10);
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Row 1 gets its abc while the macro is being recorded. Enter moves on to row 2, where Shift-F3
// plays the macro, so the same text there comes from playback.
TEST(MacroScripts, ThreeKeysAndF8CountThree) {
    auto run = RunScript(R"(
        F8 "3" Enter        # the prompt's "1" goes at the first key
        "abc" F8            # the F8 is stored as key 4 but not counted
        Enter Shift-F3
    )");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("macro_three_keys", run.text);
    EXPECT_EQ(CountOf(run, 3), 3);
    // The prompt opens with 1 in it, so a recording that ignored the typed 3 would show up in this
    // slot.
    EXPECT_EQ(CountOf(run, 1), 0);
    EXPECT_EQ(run.StateValue("recording"), 0);  // the stored F8 was not played
    EXPECT_EQ(run.Row(1, 1, 4), "abc ");
    EXPECT_EQ(run.Row(2, 1, 4), "abc ");
}

TEST(MacroScripts, StopMessageWithTheMacroComplete) {
    auto run = RunScript(R"(F8 "3" Enter "abc" F8)");  // ends while the message shows
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("macro_stop_message", run.text);
    // Nineteen characters from column 62 end exactly at column 80, so the message is flush with
    // the right edge. The two attribute checks below look at its first and last cells.
    EXPECT_EQ(run.Row(25, 62, 19), " Recording Stopped ");
    EXPECT_EQ(run.Attr(62, 25), 0x4E);
    EXPECT_EQ(run.Attr(80, 25), 0x4E);
    EXPECT_EQ(CountOf(run, 3), 3);
    EXPECT_EQ(run.StateValue("recording"), 0);
}

TEST(MacroScripts, NumberPrompt) {
    auto run = RunScript("\"AB\" F8");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("macro_number_prompt", run.text);
    EXPECT_EQ(run.Row(25, 1, 32), "  Select macro number (1-10) : 1");
    EXPECT_EQ(run.Attr(1, 25), 0x1E);
    // The prompt text takes columns 1 to 31 and the offered answer stands in column 32, which has
    // an attribute of its own.
    EXPECT_EQ(run.Attr(32, 25), 0x1F);
    // The prompt draws on row 24 as well, so closing it has to bring back more than the row with
    // the text.
    EXPECT_EQ(run.Char(1, 24), 0xDC);
}

TEST(MacroScripts, NumberPromptAnswersThatStartNothing) {
    // The numbers lie just outside 1 to 10 on either side or are no numbers at all; $B is
    // hexadecimal for 11, one above the last slot.
    const char* answers[] = {"\"11\" Enter", "\"0\" Enter",  "\"x\" Enter", "Ctrl-Y Enter",
                             "Esc",          "\"-1\" Enter", "\"$B\" Enter"};
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        // The c typed after the refused answer must land in column 3 as plain text, which shows
        // that the editor is back to editing and is not recording.
        auto run = RunScript(std::string("\"AB\" F8 ") + answer + " \"c\"");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.StateValue("recording"), 0);
        EXPECT_EQ(run.Row(1, 1, 4), "ABc ");  // screen restored, no message left
        EXPECT_EQ(run.Row(25, 60, 21), std::string(21, ' '));
        for (int slot = 1; slot <= 10; ++slot) EXPECT_EQ(CountOf(run, slot), 0);
    }
    auto hex = RunScript("F8 \"$A\" Enter \"q\" F8");  // the number rule: $A is 10
    EXPECT_EQ(CountOf(hex, 10), 1);
}

// Recording macro 2 types xy. Recording macro 1 then adds a, the played xy, and b, giving xyaxyb
// on row 1. Playing macro 1 on row 2 gives axyb, where the b proves that the outer macro goes on
// after the inner one ends.
TEST(MacroScripts, NestedPlaybackContinuesTheOuterMacro) {
    auto run = RunScript(R"(
        F8 "2" Enter "xy" F8
        F8 "1" Enter "a" Shift-F2 "b" F8   # macro 2 plays while recording: only Shift-F2 is kept
        Enter Shift-F1
    )");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("macro_nested", run.text);
    EXPECT_EQ(CountOf(run, 1), 3);
    EXPECT_EQ(CountOf(run, 2), 2);
    EXPECT_EQ(run.Row(1, 1, 7), "xyaxyb ");
    EXPECT_EQ(run.Row(2, 1, 5), "axyb ");
}

// The first F3 prompt sets the space bar to 65, so Space types A. On playback, 66 comes from the
// keyboard and the macro's own Space types B on row 2. Had the prompt's 6, 5 and Enter been
// recorded, the count would be 5 and not 2.
TEST(MacroScripts, PromptTextIsNotRecorded) {
    auto run = RunScript(R"(
        F8 Enter F3 "65" Enter Space F8    # the macro holds F3 and Space only
        Enter Shift-F1 "66" Enter          # on playback the prompt reads the keyboard
    )");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(CountOf(run, 1), 2);
    EXPECT_EQ(run.StateValue("spacebar"), 66);
    EXPECT_EQ(run.Char(1, 1), 'A');
    EXPECT_EQ(run.Char(1, 2), 'B');
    EXPECT_EQ(run.Char(2, 2), ' ');
}

TEST(MacroScripts, HundredthKeyEndsTheRecording) {
    std::string hundred = "\"" + std::string(100, 'x') + "\"";
    auto shown = RunScript("F8 Enter " + hundred);  // ends while the message shows
    ASSERT_EQ(shown.exitCode, 0) << shown.errors;
    ExpectGolden("macro_hundred_message", shown.text);
    EXPECT_EQ(shown.Row(25, 62, 19), " Recording Stopped ");
    // All hundred keys count here. No F8 ended the recording, so there is no stored stop key to
    // leave out.
    EXPECT_EQ(CountOf(shown, 1), 100);
    EXPECT_EQ(shown.StateValue("recording"), 0);

    auto run = RunScript("F8 Enter " + hundred + " \"y\" Enter Shift-F1");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(CountOf(run, 1), 100);  // the y was not recorded
    // A hundred x fill row 1 and twenty columns of row 2, so the y typed after the limit stands in
    // column 21. Playback starts on row 3 and ends at column 20 of row 4, with a blank where a
    // recorded y would have shown.
    EXPECT_EQ(run.Char(21, 2), 'y');
    EXPECT_EQ(run.Row(3, 1, 80), std::string(80, 'x'));
    EXPECT_EQ(run.Row(4, 1, 21), std::string(20, 'x') + " ");
}

TEST(MacroScripts, SelfPlayingMacroStoppedByCtrlBreak) {
    auto run = RunScript(R"(
        F8 Enter "a" Shift-F1 F8   # macro 1: a, Shift-F1 (slot 1 is empty while recording)
        Shift-F1 Ctrl-Break "z"
    )");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("macro_self_playing", run.text);
    // One a from the recording, then 50 rounds of a and Shift-F1 before the break is seen.
    EXPECT_EQ(run.Row(1, 1, 53), std::string(51, 'a') + "z ");
    // The 51 a's and the z fill columns 1 to 52, which leaves the cursor in 53.
    EXPECT_EQ(run.StateValue("cursor.col"), 53);
}

TEST(MacroScripts, TwoMacrosPlayingEachOtherStoppedByCtrlBreak) {
    auto run = RunScript(R"(
        F8 "1" Enter "a" Shift-F2 F8
        F8 "2" Enter "b" Shift-F1 F8       # macro 1 plays meanwhile: an a
        Enter Shift-F1 Ctrl-Break "z"
    )");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The a comes from recording macro 1, then b and a from recording macro 2. The Shift-F2 inside
    // macro 1 adds nothing at that point, because macro 2 is still being recorded.
    EXPECT_EQ(run.Row(1, 1, 4), "aba ");
    // The macros take turns with one letter each, so 25 pairs are 50 letters, as many as the
    // self-playing macro types before its break is seen.
    EXPECT_EQ(run.Row(2, 1, 51), Repeat("ab", 25) + "z");
}

TEST(MacroScripts, RunawayMacroStoppedEvenWithKeysTypedAhead) {
    // The q waits in the keyboard buffer; the break behind it still ends the playback.
    auto run = RunScript(R"(
        F8 Enter "a" Shift-F1 F8
        Shift-F1 ahead:"q" Ctrl-Break "z"
    )");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // How many a's come before the q is not fixed by this test, so the rows are joined and the q
    // is searched for rather than expected in a given column.
    std::string typed = run.Row(1) + run.Row(2) + run.Row(3) + run.Row(4);
    size_t q = typed.find('q');
    ASSERT_NE(q, std::string::npos);
    EXPECT_EQ(typed.substr(0, q), std::string(q, 'a'));
    // The z directly after the q shows that the playback had ended by then and that the break
    // itself typed nothing.
    EXPECT_EQ(typed.substr(q, 3), "qz ");
}

// In process: the readers themselves.

void Record(std::initializer_list<uint16_t> keys, int slot, bool tiny) {
    // The cast is unchecked, so FreshMachine must have installed its ListFrontEnd before Record is
    // called.
    auto& frontEnd = static_cast<ListFrontEnd&>(*machine::m.frontEnd);
    machine::m.keys.clear();
    // The number prompt of StartRecording reads these two keys first, so they must come before the
    // keys to record. One digit is all that is sent, which limits slot to 1 to 9.
    frontEnd.keys.assign({static_cast<uint16_t>('0' + slot), 0x1C0D});
    frontEnd.keys.insert(frontEnd.keys.end(), keys.begin(), keys.end());
    frontEnd.keys.push_back(0x4200);  // F8
    StartRecording(tiny);
    // The extra read takes the F8, so that it is stored like any other key before StopRecording
    // leaves it out of the count. Reading alone does not end the recording, hence the direct call.
    for (size_t i = 0; i < keys.size() + 1; ++i) ReadCommandKey();
    StopRecording();
}

TEST(MacroReaders, TinyFlagInTheHeader) {
    FreshMachine();
    Record({'a', 'b'}, 4, true);
    // Word 0 of a slot is its header: the number of keys, with the tiny flag added when the
    // recording began in tiny mode. The keys follow from word 1.
    EXPECT_EQ(macros.slots[4][0], kMacroTinyFlag + 2);
    Record({'c'}, 4, false);  // re-recording replaces the old macro
    EXPECT_EQ(macros.slots[4][0], 1);
    // Stored words have the bytes the other way round from keyboard words: F8 arrives as 0x4200
    // and is kept as 0x0042.
    EXPECT_EQ(macros.slots[4][1], 'c' << 8);
    EXPECT_EQ(macros.slots[4][2], 0x0042);  // the F8, stored as ASCII x 256 + scan
}

TEST(MacroReaders, TinyMacroSwitchesTinyModeOnWhenPlayed) {
    ListFrontEnd& frontEnd = FreshMachine();
    macros.slots[2] = {static_cast<uint16_t>(kMacroTinyFlag | 1), 'a' << 8};
    state.row = 5;
    frontEnd.keys = {0x5500};  // Shift-F2
    EditStep();
    EXPECT_TRUE(state.tiny);
    // Text row 5 covers pixel rows 9 and 10, so the upper one is 2 * 5 - 1 = 9.
    EXPECT_EQ(state.row, 9);  // the upper pixel of the cursor's cell
    // One EditStep handles only Shift-F2 itself; the macro's a is still waiting for the next step.
    EXPECT_TRUE(MacroKeyPending());
}

TEST(MacroReaders, NestedPlaybackDeliversTheEmptyKeyBetween) {
    FreshMachine();
    macros.slots[1] = {3, 'a' << 8, 0x0055, 'b' << 8};  // a, Shift-F2, b
    macros.slots[2] = {1, 'x' << 8};
    PlayMacro(1);
    EXPECT_TRUE(MacroKeyPending());
    EXPECT_EQ(ReadPlainKey(), (Key{'a', 0}));
    EXPECT_EQ(ReadPlainKey(), (Key{0, 0x55}));
    PlayMacro(2);  // as the editing loop does for Shift-F2
    EXPECT_EQ(ReadPlainKey(), (Key{'x', 0}));
    EXPECT_TRUE(MacroKeyPending());  // macro 2 is used up, but macro 1 goes on
    // The end of the inner macro reaches the caller as a key with both bytes zero, so code that
    // reads keys during nested playback must accept an empty key.
    EXPECT_EQ(ReadPlainKey(), (Key{0, 0}));
    EXPECT_EQ(ReadPlainKey(), (Key{'b', 0}));
    EXPECT_FALSE(MacroKeyPending());
}

TEST(MacroReaders, EmptySlotPlaysNothing) {
    ListFrontEnd& frontEnd = FreshMachine();
    frontEnd.keys = {'k'};
    PlayMacro(7);
    EXPECT_FALSE(MacroKeyPending());
    EXPECT_EQ(ReadPlainKey(), (Key{'k', 0}));
    EXPECT_EQ(macros.playPos, 0);
}

TEST(MacroReaders, PlayedKeysAreNotRecorded) {
    ListFrontEnd& frontEnd = FreshMachine();
    macros.slots[2] = {2, 'x' << 8, 'y' << 8};
    // Sets up a recording in progress with nothing stored yet: position 0 is the header, so the
    // first key goes to position 1.
    macros.recordSlot = 1;
    macros.recordPos = 1;
    frontEnd.keys = {0x5500, 'z'};
    EXPECT_EQ(ReadCommandKey(), (Key{0, 0x55}));
    PlayMacro(2);
    ReadCommandKey();
    ReadCommandKey();
    ReadCommandKey();  // the empty key after macro 2: playback ends, the keyboard gives z
    // Of the four reads only Shift-F2 and z came from the keyboard. They fill positions 1 and 2,
    // and 3 is the next free one.
    EXPECT_EQ(macros.recordPos, 3);
    EXPECT_EQ(macros.slots[1][1], 0x0055);
    EXPECT_EQ(macros.slots[1][2], 'z' << 8);
}

TEST(MacroReaders, StackIgnoresPushesBeyondTwoHundredLevels) {
    FreshMachine();
    for (int i = 0; i < kPlaybackStackLevels + 5; ++i) PlayMacro(1);
    // Each level takes two entries, so with 200 levels the 205 calls leave 400 entries and the
    // last five add nothing.
    EXPECT_EQ(macros.stackCount, kPlaybackStackLevels * 2);
}

TEST(MacroReaders, F8FromAMacroBeforeAnyKeyRecordsNothing) {
    FreshMachine();
    macros.recordSlot = 5;
    macros.recordPos = 1;
    // The header holds the flag and a count of zero. Taking one off for the F8 would borrow from
    // the flag, so the header must stay as it is.
    macros.slots[5][0] = kMacroTinyFlag;
    StopRecording();
    EXPECT_EQ(macros.slots[5][0], kMacroTinyFlag);
    EXPECT_EQ(macros.recordSlot, 0);
}

// Keeps the cell (1, 1) as it is at every look of the key reader.
struct CellWatcher : ListFrontEnd {
    std::vector<std::pair<uint8_t, uint8_t>> seen;
    machine::BorrowedCell borrowed;
    void LookAtEmptyQueue() override {
        // The cell is sampled before the base class gets its turn, since that call may deliver the
        // key that ends the wait and takes the cursor off the cell.
        seen.push_back({GetChar(1, 1), GetAttr(1, 1)});
        borrowed = machine::m.borrowed;
        ListFrontEnd::LookAtEmptyQueue();
    }
};

CellWatcher& WatchCell(int looksBeforeKey) {
    // The machine keeps a pointer to the watcher after this function returns, so it must be
    // static. The assignment below clears what an earlier test left in it, and a reference from an
    // earlier call sees the same object.
    static CellWatcher watcher;
    FreshMachine();
    watcher = CellWatcher{};
    // Looks that bring nothing: the Esc of the list is queued only after these.
    for (int i = 0; i < looksBeforeKey; ++i) watcher.keys.push_back(0xFFFF);
    // This has to follow FreshMachine, which installs a front end of its own.
    machine::m.frontEnd = &watcher;
    machine::m.keyboardHook = [](uint16_t key) { return key == 0xFFFF; };
    return watcher;
}

TEST(CellCursor, PhaseColoursOnAFullBlockAndTheBlockComesBack) {
    CellWatcher& watcher = WatchCell(9);
    PutCell(1, 1, 0x0C, kFullBlock);
    watcher.keys.push_back('k');
    EXPECT_EQ(ReadCommandKey(), (Key{'k', 0}));
    ASSERT_GE(watcher.seen.size(), 9u);
    // Nine looks cover the eight phases and the wrap: look 7 gives 0x70 and look 8 is back at
    // 0x00. The block is shown as a blank because a full block would hide the background that
    // flashes.
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(watcher.seen[i].first, kBlank);
        EXPECT_EQ(watcher.seen[i].second, (i % 8) * 16) << i;
    }
    // A dump taken meanwhile shows the block itself.
    EXPECT_TRUE(watcher.borrowed.active);
    EXPECT_EQ(watcher.borrowed.offset, 0);
    EXPECT_EQ(watcher.borrowed.ch, kFullBlock);
    EXPECT_EQ(watcher.borrowed.attr, 0x0C);
    EXPECT_EQ(GetChar(1, 1), kFullBlock);
    EXPECT_EQ(GetAttr(1, 1), 0x0C);
    EXPECT_FALSE(machine::m.borrowed.active);
}

TEST(CellCursor, IndicatorColoursByPriority) {
    struct IndicatorCase {
        Indicators flags;
        uint8_t attr;
    };
    // Large text wins over block marking, that over the box frame, and that over line drawing. The
    // colour stays the same at every look, unlike the plain cursor's phases.
    const IndicatorCase cases[] = {
        {{.lineDrawing = true}, 0x40},
        {{.boxFrame = true}, 0x20},
        {{.lineDrawing = true, .boxFrame = true}, 0x20},
        {{.boxFrame = true, .blockMarking = true}, 0x10},
        {{.largeText = true, .lineDrawing = true, .boxFrame = true, .blockMarking = true}, 0x50},
    };
    for (const IndicatorCase& c : cases) {
        CellWatcher& watcher = WatchCell(3);
        state.indicators = c.flags;
        PutCell(1, 1, 0x07, 'q');
        watcher.keys.push_back('k');
        ReadCommandKey();
        ASSERT_GE(watcher.seen.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(watcher.seen[i].first, 'q');
            EXPECT_EQ(watcher.seen[i].second, c.attr);
        }
        EXPECT_EQ(GetAttr(1, 1), 0x07);
    }
    state.indicators = {};
}

TEST(PixelCursor, PartnerAsForegroundAndPhaseAsBackground) {
    CellWatcher& watcher = WatchCell(2);
    state.tiny = true;
    state.row = 2;                    // the lower pixel of cell row 1
    PutCell(1, 1, 0x3E, kUpperHalf);  // upper pixel 14, lower pixel 3
    watcher.keys.push_back('k');
    EXPECT_EQ(ReadPixelKey(), (Key{'k', 0}));
    ASSERT_GE(watcher.seen.size(), 2u);
    // The cursor is on the lower pixel, so the upper pixel's 14 is kept as the foreground while
    // the background steps through the phases, 0 and then 1, in place of the lower pixel's 3.
    EXPECT_EQ(watcher.seen[0], std::make_pair(kUpperHalf, uint8_t{0x0E}));
    EXPECT_EQ(watcher.seen[1], std::make_pair(kUpperHalf, uint8_t{0x1E}));
    EXPECT_EQ(GetChar(1, 1), kUpperHalf);
    EXPECT_EQ(GetAttr(1, 1), 0x3E);
}

TEST(PixelCursor, NoFlashWhileAMacroKeyIsPending) {
    // No filler keys are queued and none is needed: a single look at the empty keyboard would
    // already leave an entry in seen.
    CellWatcher& watcher = WatchCell(0);
    state.tiny = true;
    macros.slots[1] = {1, 'm' << 8};
    PlayMacro(1);
    EXPECT_EQ(ReadPixelKey(), (Key{'m', 0}));
    EXPECT_TRUE(watcher.seen.empty());
}

}  // namespace
}  // namespace editor
