// The batch driver with stand-in conversions: a conversion that kills its worker costs that file
// only, one that exits from deep inside is named with what it said, and the rest are converted.
#include "frontend/batch.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "tests/harness.h"

namespace frontend {
namespace {

using testing_support::FreshTempDir;
using testing_support::ReadFile;
using testing_support::WriteFile;

int StandIn(const std::string& input, const std::string& output) {
    if (input.find("killed") != std::string::npos) kill(getpid(), SIGKILL);
    if (input.find("gone") != std::string::npos) {
        std::fputs("klim: the import gave up\n", stderr);
        _exit(3);  // as a conversion that stops the program from deep inside
    }
    if (input.find("refused") != std::string::npos) {
        std::fputs("klim: a note first\nklim: refused for a reason\n", stderr);
        return 1;
    }
    if (input.find("noted") != std::string::npos)
        std::fprintf(stderr, "klim: a notice about %s\n", input.c_str());
    WriteFile(output, "from " + input);
    return 0;
}

TEST(Batch, AFileThatKillsItsWorkerCostsThatFileOnly) {
    std::string dir = FreshTempDir();
    std::vector<std::string> inputs;
    for (const char* name : {"a", "killed", "b", "gone", "c", "refused", "d", "e"}) {
        inputs.push_back(dir + "/" + name + ".ANS");
        WriteFile(inputs.back(), "x");
    }
    BatchRequest request{"BIN", dir + "/out", false, inputs};
    testing::internal::CaptureStderr();
    int code = RunBatch(request, StandIn);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        EXPECT_EQ(ReadFile(dir + "/out/" + name + ".BIN"), "from " + dir + "/" + name + ".ANS")
            << said;
    }
    EXPECT_NE(said.find("converted 5 of 8 files"), std::string::npos) << said;
    EXPECT_NE(said.find("killed.ANS: the conversion stopped on signal 9\n"), std::string::npos)
        << said;
    EXPECT_NE(said.find("gone.ANS: the import gave up\n"), std::string::npos) << said;
    EXPECT_NE(said.find("refused.ANS: refused for a reason\n"), std::string::npos) << said;
}

// One worker converts every file one after another, so each report follows a longer one.
TEST(Batch, OneWorkerReportsEveryReasonAndEveryNotice) {
    std::string dir = FreshTempDir();
    std::vector<std::string> inputs;
    constexpr int kFiles = 40;
    for (int i = 0; i < kFiles; ++i) {
        inputs.push_back(dir + "/" + (i % 2 ? "refused" : "noted") + std::to_string(i) + ".ANS");
        WriteFile(inputs.back(), "x");
    }
    cpu_set_t all, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    BatchRequest request{"BIN", dir + "/out", false, inputs};
    testing::internal::CaptureStderr();
    int code = RunBatch(request, StandIn);
    std::string said = testing::internal::GetCapturedStderr();
    sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(said.find('\0'), std::string::npos);
    for (const std::string& input : inputs) {
        std::string expected = input.find("refused") != std::string::npos
                                   ? input + ": refused for a reason\n"
                                   : "a notice about " + input + "\n";
        EXPECT_NE(said.find(expected), std::string::npos) << expected;
    }
}

TEST(Batch, TheRateCountsTheLastFewSecondsAndWaitsForTheFirst) {
    RecentRate rate;
    rate.Note(0.001, 1);
    EXPECT_LT(rate.PerSecond(0.002, 1), 0);  // no "1000 files/s" from the first file
    EXPECT_LT(rate.PerSecond(0.9, 1), 0);
    EXPECT_DOUBLE_EQ(rate.PerSecond(2.0, 1), 0.5);
    for (int second = 1; second <= 10; ++second) rate.Note(second, 1 + 100 * second);
    EXPECT_DOUBLE_EQ(rate.PerSecond(10.0, 1001), 100.0);  // the quick start is forgotten
    // Stalled for five seconds: the rate falls, though the mean of the whole run would not.
    for (int second = 11; second <= 15; ++second) rate.Note(second, 1001);
    EXPECT_DOUBLE_EQ(rate.PerSecond(15.0, 1001), 0.0);
    EXPECT_LE(rate.samples.size(), 7u);  // the samples stay few
}

TEST(Batch, OutputNamesReplaceTheExtension) {
    EXPECT_EQ(BatchOutputName("art/a.ANS", "BIN", ""), "art/a.BIN");
    EXPECT_EQ(BatchOutputName("art/a.b.ANS", "png", ""), "art/a.b.png");  // the format's dot
    EXPECT_EQ(BatchOutputName("art/a.ans.b", "png", ""), "art/a.png");
    EXPECT_EQ(BatchOutputName("x.dir/noext", "XB", "out"), "out/noext.XB");
    EXPECT_EQ(BatchOutputName("../a.ANS", "BIN", "/tmp/o"), "/tmp/o/a.BIN");
}

}  // namespace
}  // namespace frontend
