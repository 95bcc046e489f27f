// Loading a file of many megabytes: the prompt row shows how far the load has come, and Esc or
// Ctrl-Break there stops it with the page and the file name as they were; any other key waits
// until the load is done.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/harness.h"

namespace {

using testing_support::RunScript;
using testing_support::ScriptRun;

// Forty megabytes of text lines: the load looks at the keyboard after 16 and 32 of them.
void WriteBigFile(const std::string& dir) {
    std::ofstream out(dir + "/BIG.ANS", std::ios::binary);
    std::string block;
    for (int i = 0; i < 1 << 16; ++i) block += "Hello\r\n";
    for (long written = 0; written < 40L << 20; written += static_cast<long>(block.size()))
        out << block;
}

TEST(LongLoad, EscOrBreakStopsItWithAllAsItWas) {
    for (const char* stop : {"Esc", "Ctrl-Break"}) {
        ScriptRun run = RunScript(std::string("\"ab\" Alt-G \"A\" \"BIG.ANS\" Enter ") + stop, {},
                                  WriteBigFile);
        ASSERT_EQ(run.exitCode, 0) << stop << run.errors;
        EXPECT_EQ(run.Row(1, 1, 4), "ab  ") << stop;
        EXPECT_EQ(run.Row(25), std::string(80, ' ')) << stop;
        EXPECT_NE(run.state.find("\"fileName\":\"\""), std::string::npos) << stop;
    }
}

TEST(LongLoad, OtherKeysWaitForTheWholeFile) {
    ScriptRun run = RunScript("Alt-G \"A\" \"BIG.ANS\" Enter \"x\"", {}, WriteBigFile);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(25, 1, 5), "Hello");
    EXPECT_NE(run.state.find("\"fileName\":\"BIG\""), std::string::npos);
}

TEST(LongLoad, TheScriptEndingMidLoadShowsTheProgress) {
    ScriptRun run = RunScript("Alt-G \"A\" \"BIG.ANS\" Enter", {}, WriteBigFile);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(25, 1, 30), "  Loading ... 39%   Esc stops ");
}

// UTF-8 ANSI whose work is in what it does, not its size: each jump to the tallest document's
// last row and clear fills every row reached since the clear before.
void WriteSlowUtf8(const std::string& dir) {
    std::ofstream out(dir + "/SLOW.UTF", std::ios::binary);
    for (int i = 0; i < 4000; ++i) out << "\x1b[5000;1Hx\x1b[2J";
    out << "slow";
}

TEST(LongLoad, EscStopsALongUtf8Load) {
    ScriptRun run = RunScript("\"ab\" Alt-G \"u\" \"SLOW.UTF\" Enter Esc", {}, WriteSlowUtf8);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1, 1, 4), "ab  ");
    EXPECT_EQ(run.Row(25), std::string(80, ' '));
    EXPECT_NE(run.state.find("\"fileName\":\"\""), std::string::npos) << run.state;
}

}  // namespace
