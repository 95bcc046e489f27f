// The script front end: tokens, key delivery, the virtual clock and the dumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "frontend/script.h"
#include "tests/harness.h"

namespace frontend {
namespace {

using testing_support::RunScript;

struct TokenCase {
    const char* script;
    std::vector<uint16_t> keys;
};

// Parses a script and keeps only the key words. The ASSERT macros cannot be used in a function
// that returns a value, so a failed parse is reported and the guard below avoids reading a missing
// result.
std::vector<uint16_t> KeyWords(const std::string& script) {
    std::string error;
    auto events = ParseScript(script, error);
    EXPECT_TRUE(events) << script << ": " << error;
    std::vector<uint16_t> words;
    if (events)
        for (const ScriptEvent& e : *events) words.push_back(e.keyWord);
    return words;
}

// A key word has the scan code in its high byte and the character in its low byte, which is 0 for
// keys such as F1. Shifted characters share a scan code: '1' is 0x0231 and '!' is 0x0221. Quoted
// text is read as UTF-8 and turned into code page 437, so é becomes 0x82; characters without a US
// key get scan code 0, as in 0x00DB.
TEST(ScriptTokens, KeyWordsOfTheTokenTable) {
    const TokenCase cases[] = {
        {"Enter Esc Tab Backspace Space", {0x1C0D, 0x011B, 0x0F09, 0x0E08, 0x3920}},
        {"F1 F10 Shift-F1 Shift-F10 Ctrl-F1 Ctrl-F10 Alt-F1 Alt-F10",
         {0x3B00, 0x4400, 0x5400, 0x5D00, 0x5E00, 0x6700, 0x6800, 0x7100}},
        {"Home Up PgUp Left Right End Down PgDn Ins Del",
         {0x4700, 0x4800, 0x4900, 0x4B00, 0x4D00, 0x4F00, 0x5000, 0x5100, 0x5200, 0x5300}},
        {"Ctrl-Left Ctrl-Right Ctrl-End Ctrl-PgDn Ctrl-Home Ctrl-PgUp",
         {0x7300, 0x7400, 0x7500, 0x7600, 0x7700, 0x8400}},
        {"Alt-Q Alt-M Alt-A Alt-Z Alt-X Alt-S", {0x1000, 0x3200, 0x1E00, 0x2C00, 0x2D00, 0x1F00}},
        {"Alt-1 Alt-9 Alt-0 Alt-- Alt-=", {0x7800, 0x8000, 0x8100, 0x8200, 0x8300}},
        {"Ctrl-A Ctrl-F Ctrl-Z Ctrl-P", {0x1E01, 0x2106, 0x2C1A, 0x1910}},
        {"KP1 KP5 KP9 Shift+KP6", {0x4F31, 0x4C35, 0x4939, 0x4D36}},
        {"key:0x1234 key:0xffff", {0x1234, 0xFFFF}},
        {R"("aZ1!" " ")", {0x1E61, 0x2C5A, 0x0231, 0x0221, 0x3920}},
        {R"("\"\\\n\x01\xDB")", {0x2822, 0x2B5C, 0x1C0D, 0x1E01, 0x00DB}},
        {R"("\x1C\x1D\x1E\x1F\x7F\x1B\x08\x09\x0D")",
         {0x2B1C, 0x1B1D, 0x071E, 0x0C1F, 0x0E7F, 0x011B, 0x0E08, 0x0F09, 0x1C0D}},
        {R"("█░é")", {0x00DB, 0x00B0, 0x0082}},
        {"# a comment\nEnter # another\n  Esc", {0x1C0D, 0x011B}},
        {"Enter# right after a token\nEsc \"#\"#\n", {0x1C0D, 0x011B, 0x0423}},
        {R"("`~-_=+[{]};:',<.>/?|")",
         {0x2960, 0x297E, 0x0C2D, 0x0C5F, 0x0D3D, 0x0D2B, 0x1A5B, 0x1A7B, 0x1B5D, 0x1B7D,
          0x273B, 0x273A, 0x2827, 0x332C, 0x333C, 0x342E, 0x343E, 0x352F, 0x353F, 0x2B7C}},
        {R"x("@#$%^&*()")x",
         {0x0340, 0x0423, 0x0524, 0x0625, 0x075E, 0x0826, 0x092A, 0x0A28, 0x0B29}},
    };
    for (const TokenCase& c : cases) EXPECT_EQ(KeyWords(c.script), c.keys) << c.script;
}

TEST(ScriptTokens, PrefixesAndOtherEvents) {
    std::string error;
    auto events = ParseScript(
        "Shift+Alt-L ahead:\"xy\" Ctrl-Break chord:Ctrl+Alt+RShift wait:1500 mouse:up "
        "mouse:click-right heap:100",
        error);
    ASSERT_TRUE(events) << error;
    // Eight tokens make nine events, because the quoted \"xy\" gives one event per character and
    // each of them carries the ahead mark. The size is asserted since the indexing below does not
    // check it.
    ASSERT_EQ(events->size(), 9u);
    EXPECT_TRUE((*events)[0].shift);
    EXPECT_EQ((*events)[0].keyWord, 0x2600);
    EXPECT_TRUE((*events)[1].ahead);
    EXPECT_TRUE((*events)[2].ahead);
    EXPECT_EQ((*events)[3].kind, EventKind::Break);
    EXPECT_EQ((*events)[4].kind, EventKind::Chord);
    EXPECT_EQ((*events)[4].chordFlags, machine::kCtrl | machine::kAlt | machine::kRightShift);
    EXPECT_EQ((*events)[5].kind, EventKind::Wait);
    // Scripts give waits in milliseconds and events hold seconds, so 1500 becomes 1.5.
    EXPECT_DOUBLE_EQ((*events)[5].seconds, 1.5);
    EXPECT_EQ((*events)[6].mouseDy, -1);
    EXPECT_EQ((*events)[7].mouseButton, 1);
    EXPECT_EQ((*events)[8].heapBytes, 100u);
}

TEST(ScriptTokens, UnknownTokensAreErrors) {
    // Besides unknown names, these cover values out of range (0x10000 does not fit 16 bits), signs
    // that common number parsers would accept, a Shift prefix on something that is no key, and
    // prefixes on an empty string, which would have no event to mark.
    const char* bad[] = {"F11",         "Alt-",         "Ctrl-1",    "Bogus",      "\"open",
                         "key:0x10000", "KP0",          "\"\\x00\"", "\"\\q\"",    "wait:abc",
                         "mouse:wheel", "Shift+wait:5", "F01",       "key:+12",    "key:0x-1",
                         "wait:-5",     "heap:+1",      "\"\\x+1\"", "ahead:\"\"", "Shift+\"\""};
    for (const char* script : bad) {
        std::string error;
        EXPECT_FALSE(ParseScript(script, error)) << script;
        EXPECT_FALSE(error.empty()) << script;
    }
}

TEST(ScriptTokens, ShiftAndAheadTakeABreakToo) {
    std::string error;
    auto events = ParseScript("Shift+Ctrl-Break ahead:Ctrl-Break", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 2u);
    EXPECT_EQ((*events)[0].kind, EventKind::Break);
    EXPECT_TRUE((*events)[0].shift);
    EXPECT_EQ((*events)[1].kind, EventKind::Break);
    EXPECT_TRUE((*events)[1].ahead);
}

// The whole script is parsed before any key is delivered, so even the valid \"a\" in front of the
// bad token has no effect.
TEST(ScriptRuns, AnUnknownTokenStopsTheRunBeforeItStarts) {
    auto run = RunScript("\"a\" Hyper-Q");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("Hyper-Q"), std::string::npos) << run.errors;
    EXPECT_TRUE(run.text.empty());  // nothing ran, so nothing was dumped
}

TEST(ScriptRuns, DumpTextLayout) {
    auto run = RunScript(R"("é█" Alt-=)");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // 25 lines of characters, a blank line, 25 lines of attributes, LF after each.
    size_t lines = 0;
    for (char c : run.text) lines += c == '\n';
    EXPECT_EQ(lines, 51u);
    // Five bytes make two cells here: é takes two bytes in UTF-8 and █ takes three. The binary
    // screen holds one code page 437 byte for each, as checked below.
    EXPECT_EQ(run.text.substr(0, 5), "é█");
    // The first empty line is the separator, which relies on blank screen rows being written as
    // spaces and not as empty lines.
    size_t attrs = run.text.find("\n\n") + 2;
    // Two hex digits stand for each cell. The third cell, just after the two typed characters,
    // shows 0F with bit 7 added, which is 8F.
    EXPECT_EQ(run.text.substr(attrs, 8), "0F0F8F0F");
    EXPECT_EQ(run.text.back(), '\n');
    EXPECT_EQ(run.screen.size(), 4000u);
    EXPECT_EQ(run.Char(1, 1), 0x82);
    EXPECT_EQ(run.Char(2, 1), 0xDB);
}

TEST(ScriptRuns, ShiftIsHeldOnlyForItsKey) {
    // Shift+KP6 shifts the screen; the plain "6" after it is typed.
    auto run = RunScript(R"("ab" Home Shift+KP6 "6")");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1, 1, 4), "6ab ");
}

TEST(ScriptRuns, CtrlBreakReachesTheLoopAsAControlKey) {
    auto run = RunScript(R"("a" Ctrl-Break "b")");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1, 1, 3), "ab ");
}

TEST(ScriptRuns, StateIsValidJsonWhateverTheNames) {
    // A name typed in code page 437 at the save prompt, and one from the host in UTF-8.
    auto typed = RunScript(R"(Alt-S "é" Enter)");
    auto host = RunScript("", {"café.asc"}, [](const std::string& dir) {
        testing_support::WriteFile(dir + "/café.asc", "x");
    });
    for (const auto* run : {&typed, &host}) {
        ASSERT_EQ(run->exitCode, 0) << run->errors;
        std::string check = "python3 -m json.tool " + run->dir + "/.state.json > /dev/null";
        // json.tool exits with a nonzero status on malformed input, so the status alone is the
        // verdict. The test needs python3 on the path.
        EXPECT_EQ(std::system(check.c_str()), 0) << run->state;
    }
    EXPECT_NE(typed.state.find("\"fileName\":\"é\""), std::string::npos) << typed.state;
    // The state gives the name without its .asc extension.
    EXPECT_NE(host.state.find("\"fileName\":\"café\""), std::string::npos) << host.state;
}

TEST(ScriptRuns, WaitAndHeapTakeEffectAtTheirLook) {
    struct Case {
        const char* script;
        int row, col;
        const char* text;  // what the dump shows there
    };
    const Case cases[] = {
        {"F8 Enter", 25, 63, "Recording Started"},  // the message stands for 1.5 s
        {"F8 Enter wait:1000", 25, 63, "Recording Started"},
        {"F8 Enter wait:1600", 25, 63, "                 "},
        {"Alt-A", 7, 50, "\xD5 Change  Colour \xB8"},
        {"heap:3 Alt-A", 7, 50, "                  "},  // no room to save under the picker
    };
    for (const Case& c : cases) {
        auto run = RunScript(c.script);
        ASSERT_EQ(run.exitCode, 0) << c.script << run.errors;
        // The expected texts use code page 437 bytes such as \\xD5, one per cell, so strlen is
        // also the number of columns to read.
        EXPECT_EQ(run.Row(c.row, c.col, static_cast<int>(std::strlen(c.text))), c.text) << c.script;
    }
}

// Drives the script front end in process, one look at an empty queue at a time; the script
// is never used up here, so the driver never ends the program.
struct LookCase {
    const char* script;
    int looks;
    std::vector<uint16_t> queued;  // the queue after those looks
    uint8_t shiftFlags;
    double seconds;  // virtual time after those looks
};

// Each look costs one frame of 1/30 s and delivers one key together with the ahead keys that
// follow it; F1 ahead:\"xy\" queues three words at once. Nothing here reads the queue, so it grows
// from look to look. A wait uses up a look of its own and adds its time to the frame. A chord adds
// 65536 / 1193182 s, one BIOS timer tick of about 55 ms, and has released its flags when the look
// returns.
TEST(ScriptDriver, KeysTimeAndShiftAtEachLook) {
    constexpr double kFrame = 1.0 / 30;
    const LookCase cases[] = {
        {R"("ab" "c")", 1, {0x1E61}, 0, kFrame},  // one key per look
        {R"("ab" "c")", 2, {0x1E61, 0x3062}, 0, 2 * kFrame},
        {R"(F1 ahead:"xy" "z")", 1, {0x3B00, 0x2D78, 0x1579}, 0, kFrame},
        {"Shift+KP6 ahead:Enter Esc", 1, {0x4D36, 0x1C0D}, machine::kLeftShift, kFrame},
        {"Shift+KP6 Esc", 2, {0x4D36, 0x011B}, 0, 2 * kFrame},  // released at the next look
        {"wait:1500 Esc", 1, {}, 0, kFrame + 1.5},
        {"wait:1500 Esc", 2, {0x011B}, 0, 2 * kFrame + 1.5},
        {"chord:Ctrl+Alt+LShift Esc", 1, {}, 0, kFrame + 65536 / 1193182.0},
        {"Ctrl-Break Esc", 1, {0x0000}, 0, kFrame},
    };
    for (const LookCase& c : cases) {
        testing_support::FreshMachine();
        std::string error;
        auto events = ParseScript(c.script, error);
        ASSERT_TRUE(events) << error;
        ScriptFrontEnd driver(*events, {});
        machine::m.frontEnd = &driver;
        double start = machine::m.seconds;
        for (int i = 0; i < c.looks; ++i) driver.LookAtEmptyQueue();
        std::vector<uint16_t> queued(machine::m.keys.begin(), machine::m.keys.end());
        EXPECT_EQ(queued, c.queued) << c.script;
        EXPECT_EQ(machine::m.shiftFlags, c.shiftFlags) << c.script;
        EXPECT_NEAR(machine::m.seconds - start, c.seconds, 1e-9) << c.script;
        // The machine holds a plain pointer to driver, which dies at the end of this round. The
        // reset puts another front end in place before that happens.
        testing_support::FreshMachine();
    }
}

TEST(ScriptDriver, AChordHoldsItsModifiersForOneBiosTick) {
    testing_support::FreshMachine();
    std::string error;
    auto events = ParseScript("chord:Ctrl+Alt+RShift Esc", error);
    ASSERT_TRUE(events) << error;
    ScriptFrontEnd driver(*events, {});
    machine::m.frontEnd = &driver;
    std::vector<std::pair<uint32_t, uint8_t>> seen;  // BIOS tick and shift flags at each hook run
    // The flags are already clear when the look returns, so only a hook that runs during it can
    // see the chord held.
    machine::AddTimerHook([&seen] {
        seen.push_back({machine::BiosTicks(), machine::m.shiftFlags});
    });
    driver.LookAtEmptyQueue();
    ASSERT_EQ(seen.size(), 2u);  // the frame, then the tick with the chord held
    EXPECT_EQ(seen[0].second, 0);
    EXPECT_EQ(seen[1].second, machine::kCtrl | machine::kAlt | machine::kRightShift);
    // The chord must last exactly one tick, so that code sampling the flags once per tick sees it.
    EXPECT_EQ(seen[1].first, seen[0].first + 1);
    EXPECT_EQ(machine::m.shiftFlags, 0);
    EXPECT_TRUE(machine::QueueEmpty());
    testing_support::FreshMachine();
}

TEST(ScriptDriver, HeapLimitsAtTheStartApplyBeforeTheFirstLook) {
    testing_support::FreshMachine();
    std::string error;
    auto events = ParseScript("heap:100 Esc heap:50 Enter", error);
    ASSERT_TRUE(events) << error;
    ScriptFrontEnd driver(*events, {});
    // The constructor has already applied the leading heap token, so the limit holds before any
    // look. The first look then goes to Esc and leaves heap:50 for the second.
    EXPECT_EQ(machine::m.heapLimit, 100u);
    machine::m.frontEnd = &driver;
    driver.LookAtEmptyQueue();
    EXPECT_EQ(machine::m.heapLimit, 100u);  // the next one waits for its look
    driver.LookAtEmptyQueue();
    EXPECT_EQ(machine::m.heapLimit, 50u);
    testing_support::FreshMachine();
}

// Noon is meant in local time, so the check converts with localtime_r and holds in whatever time
// zone it runs. tm_year counts from 1900 and tm_mon from 0, hence 100 and 0.
TEST(ScriptDriver, VirtualTimeStartsAtNoonOnTheFirstOfJanuary2000) {
    ScriptFrontEnd driver({}, {});
    std::time_t start = driver.StartTime();
    std::tm local{};
    localtime_r(&start, &local);
    EXPECT_EQ(local.tm_year, 100);
    EXPECT_EQ(local.tm_mon, 0);
    EXPECT_EQ(local.tm_mday, 1);
    EXPECT_EQ(local.tm_hour, 12);
    EXPECT_EQ(local.tm_min, 0);
    EXPECT_EQ(local.tm_sec, 0);
}

}  // namespace
}  // namespace frontend
