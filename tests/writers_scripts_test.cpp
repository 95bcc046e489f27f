// The text and source writers through the save dialog: Alt-S, the name, the format letter, the
// writers' questions and the output area, as a user types them.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/harness.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

// Rows 1 and 3 hold text on a screen cleared to white on black; the automatic area is rows 1
// to 3, and the cursor is back after "Hi".
constexpr const char* kTwoRows = R"("Hi" Down Down Home "  there" Up Up Home Right Right)";

std::string Keys(const std::string& save) { return std::string(kTwoRows) + " " + save; }

struct MenuCase {
    const char* letter;
    const char* file;
    const char* expected;
};

const MenuCase kMenuCases[] = {
    {"S", "ART.ASC", "Hi\r\n\r\n  there\r\n"},
    {"P", "ART.PAS",
     "Uses Crt;\r\n\r\nBegin\r\n  ClrScr;\r\n  TextAttr := 15;\r\n"
     "  GotoXy(1,1);       Write('Hi');\r\n  GotoXy(1,3);       Write('  there');\r\nEnd.\r\n"},
    {"C", "ART.C",
     "#include <conio.h>\r\n\r\nvoid main ()\r\n{\r\n  clrscr ();\r\n  textattr (15);\r\n"
     "  gotoxy(1,1);       cprintf(\"Hi\");\r\n  gotoxy(1,3);       cprintf(\"  there\");\r\n"
     "}\r\n"},
};

TEST(WriterScripts, EachFormatFromTheMenuWithTheAutomaticArea) {
    for (const MenuCase& c : kMenuCases) {
        auto run =
            RunScript(Keys(std::string("Alt-S \"ART.ANS\" Enter \"") + c.letter + "\" Tab \"x\""));
        ASSERT_EQ(run.exitCode, 0) << c.letter << run.errors;
        EXPECT_EQ(ReadFile(run.dir + "/" + c.file), c.expected) << c.letter;
        EXPECT_FALSE(fs::exists(run.dir + "/ART.ANS")) << c.letter;
        // The screen is as it was and typing goes on where the cursor was.
        EXPECT_EQ(run.Row(1, 1, 3), "Hix") << c.letter;
        EXPECT_EQ(run.Char(41, 1), ' ') << c.letter;
        EXPECT_EQ(run.Row(25, 1, 20), std::string(20, ' ')) << c.letter;
        EXPECT_EQ(run.Attr(1, 2), 0x0F) << c.letter;
    }
}

TEST(WriterScripts, TheOutputAreaOfTheSourceWritersTakesWholeRows) {
    // Up shrinks the area to rows 1 and 2; Left and Right do nothing to it.
    auto shown = RunScript(Keys(R"(Alt-S "ART" Enter "P" Up Left)"));
    EXPECT_EQ(shown.Attr(1, 1), 0x1F);
    EXPECT_EQ(shown.Attr(78, 24), 0x1F);
    EXPECT_EQ(shown.Attr(78, 25), 0x0F);
    EXPECT_EQ(shown.Attr(79, 1), 0x0F);  // the highlight shows columns 1 to 78
    std::string ups;
    for (int i = 0; i < 24; ++i) ups += " Up";
    auto top = RunScript(Keys(R"(Alt-S "ART" Enter "C")" + ups + " Left Left Enter"));
    std::string source = ReadFile(top.dir + "/ART.C");
    EXPECT_NE(source.find("cprintf(\"Hi\")"), std::string::npos) << source;
    EXPECT_EQ(source.find("there"), std::string::npos) << source;
}

TEST(WriterScripts, AsciiTextFollowsTheLastLineOption) {
    auto run = RunScript(Keys(R"(F7 "N" "Y" "Y" Enter Alt-S "ART" Enter "S" Tab)"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadFile(run.dir + "/ART.ASC"), "Hi\r\n\r\n  there");
}

TEST(WriterScripts, NortonGuidesWithColumnsChosen) {
    // Five Lefts take the right edge to column 73, five Ends move the area to columns 6 to 78.
    std::string keys = R"("abcdefgh" Alt-S "GUIDE" Enter "G")";
    auto shown = RunScript(keys + " Left Left Left Left Left End End End End End");
    EXPECT_EQ(shown.Attr(5, 1), 0x0F);
    EXPECT_EQ(shown.Attr(6, 1), 0x1F);
    EXPECT_EQ(shown.Attr(78, 25), 0x1F);
    EXPECT_EQ(shown.Attr(79, 25), 0x0F);
    auto run = RunScript(keys +
                         " Left Left Left Left Left End End End End End Up Up Up Up Up Up"
                         " Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadFile(run.dir + "/GUIDE.NGS"), "     ^A0Ffgh" + std::string(70, ' ') + "^N\r\n");
    // Home moves the area back left; Tab takes the automatic area: row 1, columns 1 to 78.
    auto automatic = RunScript(keys + " Left End Home Home Tab");
    EXPECT_EQ(ReadFile(automatic.dir + "/GUIDE.NGS"),
              "^A0Fabcdefgh" + std::string(70, ' ') + "^N\r\n");
}

TEST(WriterScripts, BasicAsksForTheLineNumbers) {
    auto first = RunScript(Keys(R"(Alt-S "ART" Enter "B")"));
    EXPECT_EQ(first.Row(25, 1, 62),
              " Enter line number to start with (0 for no numbering) : 1000  ");
    EXPECT_EQ(first.Attr(1, 25), 0x1E);
    EXPECT_EQ(first.Char(1, 24), 0xDC);
    auto second = RunScript(Keys(R"(Alt-S "ART" Enter "B" "100" Enter)"));
    EXPECT_EQ(second.Row(25, 1, 37), " Enter line increment (1 to 10) : 1  ");
    // An increment out of range is reported and asked again.
    auto invalid = RunScript(Keys(R"(Alt-S "ART" Enter "B" "100" Enter "20" Enter)"));
    EXPECT_EQ(invalid.Row(25, 1, 32), "Invalid number. Press any key...");
    auto numbered = RunScript(Keys(R"(Alt-S "ART" Enter "B" "100" Enter "20" Enter Space "10")"
                                   R"( Enter Tab "x")"));
    ASSERT_EQ(numbered.exitCode, 0) << numbered.errors;
    EXPECT_EQ(ReadFile(numbered.dir + "/ART.BAS"),
              "100   Cls\r\n110   Color 15,0\r\n120   Locate 1,1 : Print \"Hi\";\r\n"
              "130   Locate 3,1 : Print \"  there\";\r\n");
    EXPECT_EQ(numbered.Row(1, 1, 3), "Hix");
    // No numbering asks no increment.
    auto plain = RunScript(Keys(R"(Alt-S "ART" Enter "B" "0" Enter Tab)"));
    EXPECT_EQ(ReadFile(plain.dir + "/ART.BAS"),
              "Cls\r\nColor 15,0\r\nLocate 1,1 : Print \"Hi\";\r\n"
              "Locate 3,1 : Print \"  there\";\r\n");
}

TEST(WriterScripts, EscapeAtABasicQuestionLeavesTheOldFileAndNoNewOne) {
    auto seed = [](const std::string& dir) { WriteFile(dir + "/OLD.BAS", "old"); };
    for (const char* save : {R"(Alt-S "OLD" Enter "B" "Y" Esc "x")",
                             R"(Alt-S "OLD" Enter "B" "Y" "100" Enter Esc "x")"}) {
        auto run = RunScript(Keys(save), {}, seed);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(ReadFile(run.dir + "/OLD.BAS"), "old") << save;
        EXPECT_EQ(run.Row(1, 1, 3), "Hix") << save;
        EXPECT_EQ(run.Row(25, 1, 10), std::string(10, ' ')) << save;
    }
    auto fresh = RunScript(Keys(R"(Alt-S "NEW" Enter "B" Esc)"));
    for (const auto& entry : fs::directory_iterator(fresh.dir))
        EXPECT_EQ(entry.path().filename().string().find("NEW"), std::string::npos)
            << entry.path();  // nothing was started
    // The overwrite question comes first; No ends the save before the numbering questions.
    auto refused = RunScript(Keys(R"(Alt-S "OLD" Enter "B" "N" "x")"), {}, seed);
    EXPECT_EQ(ReadFile(refused.dir + "/OLD.BAS"), "old");
    EXPECT_EQ(refused.Row(1, 1, 3), "Hix");
}

TEST(WriterScripts, TheBasicFileIsCreatedAfterItsQuestions) {
    // Were the failure reported first, the numbers would be typed onto the screen.
    auto run = RunScript(Keys(R"(Alt-S "nodir/X" Enter "B" "100" Enter "5" Enter "x")"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1, 1, 4), "Hix ");
    EXPECT_FALSE(fs::exists(run.dir + "/nodir"));
}

TEST(WriterScripts, AnExistingSourceIsOverwrittenOnlyWhenAllowed) {
    auto seed = [](const std::string& dir) { WriteFile(dir + "/old.pas", "old"); };
    auto refused = RunScript(Keys(R"(Alt-S "OLD" Enter "P" "N" "x")"), {}, seed);
    EXPECT_EQ(ReadFile(refused.dir + "/old.pas"), "old");
    EXPECT_EQ(refused.Row(1, 1, 3), "Hix");
    auto accepted = RunScript(Keys(R"(Alt-S "OLD" Enter "P" "Y" Tab)"), {}, seed);
    EXPECT_EQ(ReadFile(accepted.dir + "/old.pas").substr(0, 9), "Uses Crt;");
}

}  // namespace
