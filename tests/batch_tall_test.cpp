// A batch keeps the rows of tall files with --tall as a single conversion does, and writes over
// its own inputs only when forced.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

std::string Lines(int rows) {
    std::string text;
    for (int row = 1; row <= rows; ++row) text += "line " + std::to_string(row) + "\r\n";
    return text;
}

void PutInputs(const std::string& dir) {
    WriteFile(dir + "/TALL.ANS", Lines(34));
    WriteFile(dir + "/SHORT.ANS", Lines(6));
}

TEST(BatchTall, TallKeepsEveryRowOfEveryFile) {
    auto batch = RunScript(
        "", {"--tall", "--to", "UTF", "--out-dir", "out", "TALL.ANS", "SHORT.ANS"}, PutInputs);
    ASSERT_EQ(batch.exitCode, 0) << batch.errors;
    auto single = RunScript("", {"--tall", "TALL.ANS", "ONE.UTF"}, PutInputs);
    std::string tall = ReadFile(batch.dir + "/out/TALL.UTF");
    EXPECT_EQ(tall, ReadFile(single.dir + "/ONE.UTF"));
    EXPECT_NE(tall.find("line 34"), std::string::npos);
    EXPECT_NE(ReadFile(batch.dir + "/out/SHORT.UTF").find("line 6"), std::string::npos);
    // Without --tall a batch keeps the page, as before.
    auto page = RunScript("", {"--to", "UTF", "--out-dir", "out", "TALL.ANS"}, PutInputs);
    EXPECT_EQ(ReadFile(page.dir + "/out/TALL.UTF").find("line 26"), std::string::npos);
}

TEST(BatchTall, OverItsOwnInputsOnlyWhenForced) {
    auto skipped = RunScript("", {"--to", "ANS", "TALL.ANS"}, PutInputs);
    EXPECT_NE(skipped.exitCode, 0);
    EXPECT_EQ(ReadFile(skipped.dir + "/TALL.ANS"), Lines(34));
    auto forced = RunScript("", {"--force", "--to", "ANS", "TALL.ANS"}, PutInputs);
    EXPECT_EQ(forced.exitCode, 0) << forced.errors;
    EXPECT_EQ(ReadFile(forced.dir + "/TALL.ANS").find("line 26"), std::string::npos);
}

}  // namespace
