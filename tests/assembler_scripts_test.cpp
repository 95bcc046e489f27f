// The assembler format end to end: chosen with A in the save dialog, with its overwrite
// question, output area and failure message, and as a command-line conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/harness.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ExpectGolden;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

// Names that Saved leaves out. A new file that the harness puts into each run's folder has to be
// added here, or the exact lists in these tests fail. KLIM.INI is not among them, so a run that
// wrote it would be noticed.
const std::string kRunFiles[] = {".keys",       ".dump.bin", ".dump.txt",
                                 ".state.json", ".stderr",   "KLIM.CFG"};

// The names in the run's folder other than the ones every run has.
std::vector<std::string> Saved(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (std::find(std::begin(kRunFiles), std::end(kRunFiles), name) == std::end(kRunFiles))
            names.push_back(name);
    }
    // A directory iterator has no fixed order, and the tests compare whole lists. Capitals sort
    // ahead of small letters, so IN.BIN comes before out.asm.
    std::sort(names.begin(), names.end());
    return names;
}

// Matches a whole line by asking for a line end on both sides, so a longer line that merely
// contains the text does not count. The first line of a file is never found this way, as no line
// end precedes it.
bool Holds(const std::string& source, const std::string& line) {
    return source.find("\r\n" + line + "\r\n") != std::string::npos;
}

// The numbers follow the order of the saved runs, so mess1 for "there" holds just when "Hi" was
// saved ahead of it.
const std::string kHiData = "mess0             db         'Hi',0";
const std::string kThereData = "mess1             db         'there',0";

TEST(AsmScripts, TheAreaIsShownThenTheFileIsWritten) {
    // Without Enter after "A" the script ends while the area is still being chosen, and that
    // screen is what the checks below see. Attr and Char take the column first, Row takes the row
    // first.
    auto shown = RunScript(R"("Hi" Alt-S "PIC" Enter "A")");
    ASSERT_EQ(shown.exitCode, 0) << shown.errors;
    ExpectGolden("asm_dialog_area", shown.text);
    EXPECT_EQ(shown.Attr(1, 1), 0x1F);  // raised by one background
    EXPECT_EQ(shown.Attr(78, 25), 0x1F);
    EXPECT_EQ(shown.Attr(79, 1), 0x0F);  // the columns are not offered
    EXPECT_EQ(shown.Char(40, 1), ' ');   // the format menu is gone
    EXPECT_EQ(shown.Row(25, 1, 20), std::string(20, ' '));

    auto saved = RunScript(R"("Hi" Alt-S "PIC" Enter "A" Enter "x")");
    ASSERT_EQ(saved.exitCode, 0) << saved.errors;
    std::string source = ReadFile(saved.dir + "/PIC.ASM");
    EXPECT_TRUE(Holds(source, kHiData)) << source;
    // 15 is 0x0F, the attribute of the typed text.
    EXPECT_TRUE(Holds(source, "                  mov       attrib ,15"));
    EXPECT_EQ(source.substr(source.size() - 12), " end start\r\n");
    // The list is exact, so a scratch file left behind by the writer would fail here.
    EXPECT_EQ(Saved(saved.dir), std::vector<std::string>{"PIC.ASM"});
    // The screen is as it was and typing goes on.
    EXPECT_EQ(saved.Row(1, 1, 3), "Hix");
    EXPECT_EQ(saved.Attr(1, 1), 0x0F);
    EXPECT_EQ(saved.Row(25, 1, 20), std::string(20, ' '));
    EXPECT_NE(saved.state.find("\"fileName\":\"PIC\""), std::string::npos) << saved.state;
}

struct AreaCase {
    const char* what;
    const char* keys;
    bool there;  // row 3 is saved
};

// The 23 Ups in the last three cases cut rows 1 to 25 down to rows 1 and 2, just short of "there"
// on row 3. Two PgDn then move that pair to rows 3 and 4, while Tab drops the narrowed choice and
// brings row 3 back.
const AreaCase kAreaCases[] = {
    {"Enter keeps every row", "Enter", true},
    {"Up leaves out the bottom rows",
     "Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up "
     "Up Up Up Enter",
     false},
    {"PgDn moves the rows down past row 1",
     "Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up "
     "Up Up Up Up Up Up PgDn PgDn Enter",
     true},
    {"Tab takes the automatic area",
     "Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up "
     "Up Up Up Up Tab",
     true},
};

TEST(AsmScripts, TheOutputArea) {
    for (const AreaCase& c : kAreaCases) {
        // Puts "Hi" on row 1 and "there" at the start of row 3, then opens the area choice for the
        // keys of the case.
        auto run = RunScript(std::string(R"("Hi" Down Down Home "there" Alt-S "PIC" Enter "A" )") +
                             c.keys);
        ASSERT_EQ(run.exitCode, 0) << c.what << run.errors;
        std::string source = ReadFile(run.dir + "/PIC.ASM");
        bool pgDn = std::string(c.keys).find("PgDn") != std::string::npos;
        EXPECT_EQ(Holds(source, kHiData), !pgDn) << c.what;
        // With row 1 outside the area "there" is the first run saved, so its label becomes mess0
        // instead of mess1.
        EXPECT_EQ(Holds(source, pgDn ? "mess0             db         'there',0" : kThereData),
                  c.there)
            << c.what << source;
    }
}

TEST(AsmScripts, OverwriteQuestionAndCreateFailure) {
    auto seed = [](const std::string& dir) { WriteFile(dir + "/pic.asm", "old"); };
    // The "x" behind the refusal must land on the page, which shows that "N" ends the save and
    // does not lead to another prompt.
    auto refused = RunScript(R"("Hi" Alt-S "PIC" Enter "A" "N" "x")", {}, seed);
    ASSERT_EQ(refused.exitCode, 0) << refused.errors;
    EXPECT_EQ(ReadFile(refused.dir + "/pic.asm"), "old");
    EXPECT_EQ(Saved(refused.dir), std::vector<std::string>{"pic.asm"});
    EXPECT_EQ(refused.Row(1, 1, 3), "Hix");

    auto asking = RunScript(R"("Hi" Alt-S "PIC" Enter "A")", {}, seed);
    EXPECT_EQ(asking.Row(25, 1, 44), "  This file already exists.  Overwrite it ? ");

    // The existing file is found case-insensitively and replaced under its own name.
    auto accepted = RunScript(R"("Hi" Alt-S "PIC" Enter "A" "Y" Enter)", {}, seed);
    EXPECT_TRUE(Holds(ReadFile(accepted.dir + "/pic.asm"), kHiData));
    EXPECT_EQ(Saved(accepted.dir), std::vector<std::string>{"pic.asm"});

    // No Enter for the area follows "A", yet "x" reaches the page: a file that cannot be created
    // ends the save before the area is offered.
    auto after = RunScript(R"("Hi" Alt-S "nodir/PIC" Enter "A" "x")");
    EXPECT_EQ(after.Row(1, 1, 3), "Hix");
    EXPECT_EQ(after.Row(25, 1, 10), std::string(10, ' '));
    EXPECT_EQ(Saved(after.dir), std::vector<std::string>{});
}

// A native image with a word on blue at row 2, column 3.
void SeedImage(const std::string& dir) {
    std::string image;
    for (int i = 0; i < 2000; ++i) image += std::string(" \x07");
    // A row takes 160 bytes, so 160 is the start of row 2 and 4 more bytes skip two cells to
    // column 3. Four bytes replace four, which keeps the image at 4000.
    image.replace(160 + 4, 4, "O\x1Fk\x1F");
    WriteFile(dir + "/IN.BIN", image);
}

TEST(AsmScripts, TheCommandLineConverts) {
    auto run = RunScript("", {"IN.BIN", "out.asm"}, SeedImage);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::string source = ReadFile(run.dir + "/out.asm");
    EXPECT_TRUE(Holds(source, "                  mov       attrib ,31")) << source;
    // The program counts rows and columns from 0, so row 2 becomes 1 and column 3 becomes 2.
    EXPECT_TRUE(Holds(source, "                  mov       dh, 1"));
    EXPECT_TRUE(Holds(source, "                  mov       dl, 2"));
    EXPECT_TRUE(Holds(source, "mess0             db         'Ok',0"));
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(Saved(run.dir), (std::vector<std::string>{"IN.BIN", "out.asm"}));

    // An existing file is replaced without a question; a failure writes nothing.
    auto again = RunScript("", {"IN.BIN", "OUT.ASM"}, [](const std::string& dir) {
        SeedImage(dir);
        WriteFile(dir + "/OUT.ASM", "old");
    });
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_TRUE(Holds(ReadFile(again.dir + "/OUT.ASM"), "mess0             db         'Ok',0"));
    auto failed = RunScript("", {"IN.BIN", "nodir/OUT.ASM"}, SeedImage);
    EXPECT_NE(failed.exitCode, 0);
    // The message has to name the output path as it was given on the command line.
    EXPECT_NE(failed.errors.find("nodir/OUT.ASM"), std::string::npos) << failed.errors;
    EXPECT_EQ(Saved(failed.dir), std::vector<std::string>{"IN.BIN"});
}

}  // namespace
