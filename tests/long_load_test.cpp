// A load that takes a while shows how far it has got and stops at Esc or Ctrl-Break, leaving
// the page, its name and what follows as they were; left alone it plays the whole file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/harness.h"

namespace {

using testing_support::RunScript;
using testing_support::ScriptRun;

constexpr off_t kLongFileBytes = off_t{128} << 20;

// A file of 128 MB (mostly a hole, read as NULs) whose first bytes write on the second row.
void WriteLongAnsi(const std::string& dir) {
    std::string path = dir + "/BIG.ANS";
    std::ofstream(path, std::ios::binary) << "\x1b[2;1Hloaded";
    ASSERT_EQ(truncate(path.c_str(), kLongFileBytes), 0);
}

// Typed text, then Get screen's ANSI picker choosing the one file.
const char kLoadKeys[] = R"("before" Alt-G "a" Down Enter )";

TEST(LongLoad, EscOrBreakStopsItWithThePageAsItWas) {
    for (const char* stop : {"Esc", "Ctrl-Break"}) {
        ScriptRun run = RunScript(kLoadKeys + std::string(stop) + " \"x\"", {}, WriteLongAnsi);
        ASSERT_EQ(run.exitCode, 0) << stop << run.errors;
        EXPECT_EQ(run.Row(1, 1, 8), "beforex ") << stop;
        EXPECT_EQ(run.Row(2, 1, 6), "      ") << stop;
        EXPECT_EQ(run.Row(25, 1, 20), std::string(20, ' ')) << stop;
        EXPECT_NE(run.state.find("\"fileName\":\"\""), std::string::npos) << stop << run.state;
    }
}

TEST(LongLoad, ShowsProgressAndPlaysTheWholeFileWhenLeftAlone) {
    ScriptRun showing = RunScript(kLoadKeys, {}, WriteLongAnsi);
    ASSERT_EQ(showing.exitCode, 0) << showing.errors;
    EXPECT_EQ(showing.Row(25, 1, 40), "  Loading BIG  0 %    Esc stops the load");

    ScriptRun loaded = RunScript(kLoadKeys + std::string("\"x\""), {}, WriteLongAnsi);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.errors;
    EXPECT_EQ(loaded.Row(2, 1, 6), "loaded");
    EXPECT_NE(loaded.state.find("\"fileName\":\"BIG\""), std::string::npos) << loaded.state;
}

}  // namespace
