// F12 saves again as the last save or load of the run did: the same file, format, options and
// answers, through the same protocol, and with no question unless rows would be lost.
#include <gtest/gtest.h>

#include <string>

#include "editor/screen.h"
#include "editor/status.h"
#include "output/save.h"
#include "tests/harness.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

struct QuickCase {
    const char* name;
    std::string quick;  // a save, a change, F12
    std::string full;   // the changed page saved through Alt-S
    const char* file;
};

const QuickCase kCases[] = {
    {"ANSI, home", R"("Hi" Alt-S "PIC" Enter "N" "H" Tab "x" F12)",
     R"("Hix" Alt-S "PIC" Enter "N" "H" Tab)", "PIC.ANS"},
    {"ANSI, chosen rows", R"("Hi" Down "lo" Alt-S "PIC" Enter "N" "C" "R" Up Up Enter "x" F12)",
     R"("Hi" Down "lox" Alt-S "PIC" Enter "N" "C" "R" Up Up Enter)", "PIC.ANS"},
    {"BASIC numbering", R"("Hi" Alt-S "PIC" Enter "B" "2000" Enter "5" Enter Tab "x" F12)",
     R"("Hix" Alt-S "PIC" Enter "B" "2000" Enter "5" Enter Tab)", "PIC.BAS"},
    {"native image", R"("Hi" Alt-S "PIC" Enter "D" "x" F12)", R"("Hix" Alt-S "PIC" Enter "D")",
     "PIC.BIN"},
};

TEST(QuickSave, AfterASaveTheSameSaveWithoutAQuestion) {
    for (const QuickCase& c : kCases) {
        auto quick = RunScript(c.quick);
        auto full = RunScript(c.full);
        ASSERT_EQ(quick.exitCode, 0) << c.name << quick.errors;
        EXPECT_EQ(ReadFile(quick.dir + "/" + c.file), ReadFile(full.dir + "/" + c.file)) << c.name;
        EXPECT_EQ(quick.Row(25), full.Row(25)) << c.name;  // no prompt left on the page
    }
}

TEST(QuickSave, AfterALoadTheLoadedFileInItsFormat) {
    auto setup = [](const std::string& dir) { WriteFile(dir + "/ART.ANS", "\x1b[1;31mred\r\n"); };
    auto quick = RunScript(R"("x" F12)", {"ART.ANS"}, setup);
    auto full = RunScript(R"("x" Alt-S Enter "N" "Y" "C" "B" Tab)", {"ART.ANS"}, setup);
    ASSERT_EQ(quick.exitCode, 0) << quick.errors;
    EXPECT_EQ(ReadFile(quick.dir + "/ART.ANS"), ReadFile(full.dir + "/ART.ANS"));
    EXPECT_NE(ReadFile(quick.dir + "/ART.ANS").find("x"), std::string::npos);
    EXPECT_EQ(quick.Row(25), full.Row(25));
    // A load after a save is the one F12 repeats.
    auto later =
        RunScript(R"(Alt-S "OTHER" Enter "D" Alt-G "A" "ART.ANS" Enter "x" F12)", {}, setup);
    EXPECT_EQ(ReadFile(later.dir + "/ART.ANS"), ReadFile(full.dir + "/ART.ANS")) << later.errors;
}

TEST(QuickSave, WithNothingToRepeatItIsTheSaveDialog) {
    auto run = RunScript(R"("Hi" F12)");
    EXPECT_EQ(run.Row(25, 1, 18), " Enter Filename : ");
}

// Rows a load cut to the page are still asked about.
TEST(QuickSave, TheCutFileQuestionIsStillAsked) {
    std::string tall;
    for (int row = 1; row <= 30; ++row) tall += "line " + std::to_string(row) + "\r\n";
    auto run = RunScript(R"("x" F12)", {"TALL.ANS"},
                         [&](const std::string& dir) { WriteFile(dir + "/TALL.ANS", tall); });
    EXPECT_EQ(run.Row(25, 1, 23), " TALL.ANS had 30 rows; ");
    EXPECT_EQ(ReadFile(run.dir + "/TALL.ANS"), tall);
}

// When the keys are used up every question meets Esc: F12 needs none.
TEST(QuickSave, TheStatusSaysSaved) {
    std::string dir = testing_support::FreshTempDir();
    testing_support::FreshWatchedMachine(dir + "/PIC\nD");
    output::SaveScreen("", 0);
    editor::PutCell(1, 1, 0x07, 'x');
    output::QuickSaveScreen();
    editor::SaveOutcome save = editor::ReadStatus().save;
    EXPECT_TRUE(save.ok);
    EXPECT_EQ(save.name, "PIC.BIN");
    EXPECT_EQ(save.bytes, 4000);
    EXPECT_EQ(ReadFile(dir + "/PIC.BIN").substr(0, 1), "x");
}

}  // namespace
