// A file taller than the page, loaded without the tall canvas, saved back over itself: the save
// asks before the rows past the page are lost, and a conversion refuses unless --force.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::ScriptRun;
using testing_support::WriteFile;

constexpr int kFileRows = 34;

std::string TallText() {
    std::string text;
    for (int row = 1; row <= kFileRows; ++row) text += "line " + std::to_string(row) + "\r\n";
    return text;
}

ScriptRun SaveTall(const std::string& keys, const std::vector<std::string>& args = {"TALL.ANS"}) {
    return RunScript(keys, args,
                     [](const std::string& dir) { WriteFile(dir + "/TALL.ANS", TallText()); });
}

const std::string kQuestion =
    " TALL.ANS had 34 rows; saving keeps 25. Save anyway? (Alt-O: tall canvas) [N] ";

TEST(SaveCutFile, SavingOverTheCutFileAsksFirst) {
    auto asked = SaveTall(R"("x" Alt-S Enter "N" "Y")");
    ASSERT_EQ(asked.exitCode, 0) << asked.errors;
    EXPECT_EQ(asked.Row(25, 1, static_cast<int>(kQuestion.size())), kQuestion);
    for (const char* no : {"\"N\"", "Enter"}) {
        auto kept = SaveTall(std::string(R"("x" Alt-S Enter "N" "Y" )") + no);
        EXPECT_EQ(ReadFile(kept.dir + "/TALL.ANS"), TallText()) << no;
        EXPECT_EQ(kept.Row(1, 1, 7), "xine 1 ") << no;  // the page is as it was
    }
}

// Y writes what the same save writes under another name, where nothing is asked.
TEST(SaveCutFile, YesWritesAsBefore) {
    auto yes = SaveTall(R"("x" Alt-S Enter "N" "Y" "Y" "C" "B" Tab)");
    auto other = SaveTall(R"("x" Alt-S "OTHER" Enter "N" "C" "B" Tab)");
    ASSERT_EQ(yes.exitCode, 0) << yes.errors;
    std::string written = ReadFile(yes.dir + "/TALL.ANS");
    EXPECT_NE(written, TallText());
    EXPECT_EQ(written, ReadFile(other.dir + "/OTHER.ANS"));
    EXPECT_EQ(other.Row(25, 1, 9), "line 34  ");
}

// Nothing is asked where no row is lost: the tall canvas kept them all, or the load was another
// file's.
TEST(SaveCutFile, NoQuestionWhereNoRowIsLost) {
    auto tall = SaveTall(R"("x" Alt-S Enter "N" "Y" "C" "B")", {"--tall", "TALL.ANS"});
    EXPECT_NE(ReadFile(tall.dir + "/TALL.ANS").find("xine 1"), std::string::npos);
    EXPECT_NE(ReadFile(tall.dir + "/TALL.ANS").find("line 34"), std::string::npos);
    auto other = RunScript(R"("x" Alt-S "TALL" Enter "N" "Y" "C" "B" Tab)", {"SHORT.ANS"},
                           [](const std::string& dir) {
                               WriteFile(dir + "/TALL.ANS", TallText());
                               WriteFile(dir + "/SHORT.ANS", "short\r\n");
                           });
    EXPECT_EQ(ReadFile(other.dir + "/TALL.ANS").find("line"), std::string::npos);
}

TEST(SaveCutFile, AConversionOverItsInputRefusesUnlessForced) {
    auto refused = SaveTall("", {"TALL.ANS", "TALL.ANS"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find("TALL.ANS had 34 rows; saving over it keeps 25: refused"),
              std::string::npos)
        << refused.errors;
    EXPECT_EQ(ReadFile(refused.dir + "/TALL.ANS"), TallText());
    auto forced = SaveTall("", {"--force", "TALL.ANS", "TALL.ANS"});
    EXPECT_EQ(forced.exitCode, 0) << forced.errors;
    EXPECT_EQ(ReadFile(forced.dir + "/TALL.ANS").find("line 26"), std::string::npos);
    auto elsewhere = SaveTall("", {"TALL.ANS", "COPY.ANS"});
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.errors;
    auto tall = SaveTall("", {"--tall", "TALL.ANS", "TALL.ANS"});
    EXPECT_EQ(tall.exitCode, 0) << tall.errors;
    EXPECT_NE(ReadFile(tall.dir + "/TALL.ANS").find("line 34"), std::string::npos);
}

}  // namespace
