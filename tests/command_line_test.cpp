/*
 * Checks how program arguments become input and output names with format letters, and what a start
 * with such arguments does. The first tests pass tables of argument lists straight to
 * ClassifyCommandLine and compare the returned fields; one points KLIM at a directory and reads it
 * back through ProgramDirectory. The rest run the editor through RunScript, placing input files
 * first where needed, and then inspect the screen, the dumped state and the output file.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/startup.h"
#include "platform/dos.h"
#include "tests/harness.h"

namespace editor {
namespace {

// An empty name with format 0 means that side was not taken. The letters are separate for each
// side: .BIN is 'B' as input but 'D' as output, where 'B' stands for .BAS, and .ANS is 'A' as
// input but 'N' as output, where 'A' stands for .ASM.
struct ClassifyCase {
    std::vector<std::string> args;
    const char* input;
    char inputFormat;
    const char* output;
    char outputFormat;
};

// The input decides first: without an accepted input the output is dropped too, while an unusable
// output leaves the input standing.
TEST(CommandLine, ClassifiesByTheExtensionOfTheLastPathComponent) {
    const ClassifyCase cases[] = {
        {{}, "", 0, "", 0},
        {{"IN.ANS", "OUT.PAS"}, "IN.ANS", 'A', "OUT.PAS", 'P'},
        {{"IN.BIN", "OUT.BIN"}, "IN.BIN", 'B', "OUT.BIN", 'D'},
        {{"in.asc", "out.c"}, "in.asc", 'S', "out.c", 'C'},
        {{"a.ans", "b.ans"}, "a.ans", 'A', "b.ans", 'N'},
        {{"a.ans", "b.asc"}, "a.ans", 'A', "b.asc", 'S'},
        {{"a.ans", "b.bas"}, "a.ans", 'A', "b.bas", 'B'},
        {{"a.ans", "b.Asm"}, "a.ans", 'A', "b.Asm", 'A'},
        {{"IN.TXT", "OUT.ANS"}, "", 0, "", 0},      // input extension not accepted
        {{"IN.ANS", "OUT"}, "IN.ANS", 'A', "", 0},  // output without a "."
        {{"IN.ANS", "OUT.TXT"}, "IN.ANS", 'A', "", 0},
        {{"SCREEN.ANSI"}, "SCREEN.ANSI", 'A', "", 0},  // three characters compared
        {{"NOEXT"}, "", 0, "", 0},
        {{"../IN.ANS"}, "../IN.ANS", 'A', "", 0},  // a dot in a directory part is not it
        {{"./x.ans"}, "./x.ans", 'A', "", 0},
        {{"~/v0.1/logo.bin", "out.ans"}, "~/v0.1/logo.bin", 'B', "out.ans", 'N'},
        {{"v0.1/logo", "out.ans"}, "", 0, "", 0},  // no dot in the last component
        {{"a.b.ans"}, "a.b.ans", 'A', "", 0},      // the first dot gives "B.A", the last "ANS"
        {{"6.5.ans", "o.v2.bin"}, "6.5.ans", 'A', "o.v2.bin", 'D'},  // the last dot for both
        {{"a.ansi.bak"}, "a.ansi.bak", 'A', "", 0},                  // the first dot's format wins
        {{"x.ans", "y.pas", "z.bin"}, "x.ans", 'A', "y.pas", 'P'},   // only two are looked at
    };
    for (const ClassifyCase& c : cases) {
        CommandLine line = ClassifyCommandLine(c.args);
        // The empty argument list has no first element to use as the failure label.
        std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(line.inputName, c.input) << what;
        EXPECT_EQ(line.inputFormat, c.inputFormat) << what;
        EXPECT_EQ(line.outputName, c.output) << what;
        EXPECT_EQ(line.outputFormat, c.outputFormat) << what;
    }
}

// A name is refused when its first and last dots both give known formats that differ, as BIN and
// ANS do in a.bin.ans.
TEST(CommandLine, RefusesNamesThatGiveTwoFormatsAndOutputsItDoesNotWrite) {
    const struct {
        std::vector<std::string> args;
        const char* refusal;
    } cases[] = {
        {{"a.ans", "b.ans"}, ""},
        {{"a.ans", "OUT"}, ""},       // no output name at all
        {{"IN.TXT", "OUT.JPG"}, ""},  // no input: the editor starts empty
        {{"a.bin.ans"},
         "a.bin.ans: the extensions .BIN and .ANS name two formats; rename the "
         "file so that one is meant"},
        {{"a.ans", "a.ans.klim.PNG"},
         "a.ans.klim.PNG: the extensions .ANS and .PNG name two "
         "formats; rename the file so that one is meant"},
        {{"a.ans", "out.jpg"},
         "out.jpg: not a format klim writes (it writes .ANS .ASC .BIN .UTF "
         ".XB .PAS .BAS .ASM .C .PNG)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyCommandLine(c.args).refusal, c.refusal) << c.args.back();
}

TEST(CommandLine, ProgramDirectoryFromKlim) {
    const char* saved = std::getenv("KLIM");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    std::string old = saved ? saved : "";
    std::string dir = testing_support::FreshTempDir();
    setenv("KLIM", dir.c_str(), 1);
    // EXPECT rather than ASSERT, so that a failure still reaches the restoring of KLIM below.
    EXPECT_EQ(dos::ProgramDirectory(), dir + "/");
    setenv("KLIM", (dir + "/").c_str(), 1);
    EXPECT_EQ(dos::ProgramDirectory(), dir + "/");
    // An unset variable differs from an empty one, so each is put back in its own way.
    if (saved)
        setenv("KLIM", old.c_str(), 1);
    else
        unsetenv("KLIM");
}

TEST(StartUp, NoArgumentsStartsOnAClearedScreen) {
    auto run = testing_support::RunScript("");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
            ASSERT_EQ(run.Char(col, row), ' ') << col << "," << row;
            ASSERT_EQ(run.Attr(col, row), 0x0F) << col << "," << row;
        }
    EXPECT_EQ(run.StateValue("cursor.col"), 1);
    EXPECT_EQ(run.StateValue("cursor.row"), 1);
    EXPECT_EQ(run.StateValue("colour"), 15);
    EXPECT_EQ(run.StateValue("tiny"), 0);
    EXPECT_EQ(run.StateValue("quit"), 0);
}

TEST(StartUp, ARejectedInputNameStartsTheEditorEmpty) {
    auto run = testing_support::RunScript("\"x\"", {"IN.TXT", "OUT.ANS"}, [](const std::string& d) {
        testing_support::WriteFile(d + "/IN.TXT", "hello");
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Char(1, 1), 'x');
    // Had IN.TXT been loaded, the 'e' of "hello" would be here.
    EXPECT_EQ(run.Char(2, 1), ' ');
    EXPECT_EQ(testing_support::ReadFile(run.dir + "/OUT.ANS"), "");
}

TEST(StartUp, AConversionUnderAScriptStillWritesTheDumps) {
    auto run = testing_support::RunScript("", {"IN.ASC", "OUT.BIN"}, [](const std::string& d) {
        testing_support::WriteFile(d + "/IN.ASC", "hello\r\nworld");
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Row takes the row first, unlike Char. The sixth character shows that the text ends after
    // five.
    EXPECT_EQ(run.Row(1, 1, 6), "hello ");
    EXPECT_EQ(run.Row(2, 1, 6), "world ");
    // 80 columns by 25 rows at two bytes a cell, character and attribute, make 4000.
    EXPECT_EQ(testing_support::ReadFile(run.dir + "/OUT.BIN").size(), 4000u);
    EXPECT_EQ(run.StateValue("quit"), 0);  // the editing loop never ran
}

}  // namespace
}  // namespace editor
