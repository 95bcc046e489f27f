// The save dialog end to end: the name field, the format menu, the output file protocol, the
// writers' questions, the output area and the F7 options, through key scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/harness.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ExpectGolden;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

// Each test plays a key script through RunScript and then looks at the final screen, the editor's
// state or the files in run.dir. A script that stops inside the dialog shows the question or menu
// open at that point; one that goes on to type "x" shows that control came back to the editor.
// Where a file has to exist beforehand, a seed function writes it into the directory. LeftOvers
// and Exists tell whether a save that ended early left anything on disk.
bool Exists(const std::string& path) { return fs::exists(path); }

// Files in dir whose names mention name, other than name itself: what a save left behind.
std::vector<std::string> LeftOvers(const std::string& dir, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string file = entry.path().filename().string();
        // The match is on part of the name and heeds case, so a temporary file that carries the
        // whole name is caught, and a search for "OLD" passes over old.bin.
        if (file != name && file.find(name) != std::string::npos) found.push_back(file);
    }
    return found;
}

TEST(SaveScripts, TheFormatMenuAndTheNameField) {
    auto run = RunScript(R"("Hi" Alt-S "LOGO.ANS" Enter)");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("save_format_menu", run.text);
    // Char and Attr take column then row, while Row takes row, column and length. In code page
    // 437, 0xDB is a full block and 0xDF and 0xDC are its upper and lower halves; the frame runs
    // from column 40 to 73 around 32 columns of text.
    EXPECT_EQ(run.Char(40, 1), 0xDB);
    EXPECT_EQ(run.Attr(40, 1), 0x0B);
    EXPECT_EQ(run.Char(73, 14), 0xDB);
    EXPECT_EQ(run.Char(41, 1), 0xDF);
    EXPECT_EQ(run.Attr(41, 1), 0x1B);
    EXPECT_EQ(run.Row(2, 41, 32), "          File Formats          ");
    EXPECT_EQ(run.Attr(41, 2), 0x1F);
    EXPECT_EQ(run.Row(13, 41, 32), " [G]  Norton Guides Source      ");
    EXPECT_EQ(run.Attr(41, 13), 0x1E);
    EXPECT_EQ(run.Char(72, 14), 0xDC);
    EXPECT_EQ(run.Row(25, 1, 26), " Consult menu.  Save as : ");
    EXPECT_EQ(run.Char(1, 24), 0xDC);
}

TEST(SaveScripts, TheFormatDecidesTheExtensionAndTheImageIsTheScreen) {
    auto run = RunScript(R"("Hi" Alt-S "PIC.ANS" Enter "d" "x")");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Choosing D replaces the typed .ANS by .BIN. The image is 80 * 25 cells of two bytes,
    // character then attribute, which makes 4000.
    std::string image = ReadFile(run.dir + "/PIC.BIN");
    ASSERT_EQ(image.size(), 4000u);
    EXPECT_FALSE(Exists(run.dir + "/PIC.ANS"));
    EXPECT_EQ(image.substr(0, 4), std::string("H\x0Fi\x0F"));
    // The screen is as it was, and typing goes on after the save.
    EXPECT_EQ(run.Row(1, 1, 3), "Hix");
    EXPECT_EQ(run.Char(40, 1), ' ');
    EXPECT_NE(run.state.find("\"fileName\":\"PIC\""), std::string::npos) << run.state;
    EXPECT_EQ(image.substr(4, 2), std::string(" \x0F"));
}

struct EndCase {
    const char* what;
    const char* keys;
};

const EndCase kEndCases[] = {
    {"a name that is only an extension", R"("Hi" Alt-S ".ANS" Enter "x")"},
    {"a cancelled name field", R"("Hi" Alt-S "PIC" Esc "x")"},
    {"Escape at the format menu", R"("Hi" Alt-S "PIC" Enter Esc "x")"},
};

TEST(SaveScripts, EndingTheDialogRestoresTheScreenAndWritesNothing) {
    for (const EndCase& c : kEndCases) {
        auto run = RunScript(c.keys);
        ASSERT_EQ(run.exitCode, 0) << c.what << run.errors;
        EXPECT_EQ(run.Row(1, 1, 3), "Hix") << c.what;
        EXPECT_EQ(run.Char(40, 1), ' ') << c.what;
        EXPECT_EQ(run.Char(1, 24), ' ') << c.what;
        EXPECT_EQ(run.Row(25, 1, 20), std::string(20, ' ')) << c.what;
        EXPECT_TRUE(LeftOvers(run.dir, "PIC").empty()) << c.what;
        EXPECT_FALSE(Exists(run.dir + "/PIC.ANS")) << c.what;
    }
    // The first save names the work A; an entry of just .ANS ends the second dialog and must not
    // blank that name.
    auto dotted = RunScript(R"(Alt-S "A" Enter "D" Alt-S ".ANS" Enter)");
    EXPECT_NE(dotted.state.find("\"fileName\":\"A\""), std::string::npos) << dotted.state;
}

TEST(SaveScripts, OverwriteQuestion) {
    auto seed = [](const std::string& dir) { WriteFile(dir + "/old.bin", "old"); };
    // The existing file is found case-insensitively; No keeps it.
    auto refused = RunScript(R"("Hi" Alt-S "OLD" Enter "D" "N" "x")", {}, seed);
    ASSERT_EQ(refused.exitCode, 0) << refused.errors;
    EXPECT_EQ(ReadFile(refused.dir + "/old.bin"), "old");
    EXPECT_EQ(refused.Row(1, 1, 3), "Hix");
    EXPECT_TRUE(LeftOvers(refused.dir, "OLD").empty());
    auto asking = RunScript(R"("Hi" Alt-S "OLD" Enter "D")", {}, seed);
    EXPECT_EQ(asking.Row(25, 1, 44), "  This file already exists.  Overwrite it ? ");
    auto accepted = RunScript(R"("Hi" Alt-S "OLD" Enter "D" "Y")", {}, seed);
    EXPECT_EQ(ReadFile(accepted.dir + "/old.bin").size(), 4000u);
    EXPECT_TRUE(LeftOvers(accepted.dir, "old.bin").empty());
}

TEST(SaveScripts, ACreateFailureIsReportedAndTheProgramGoesOn) {
    auto after = RunScript(R"("Hi" Alt-S "nodir/PIC" Enter "D" "x")");
    ASSERT_EQ(after.exitCode, 0) << after.errors;
    EXPECT_EQ(after.Row(1, 1, 3), "Hix");
    EXPECT_EQ(after.Row(25, 1, 10), std::string(10, ' '));
}

TEST(SaveScripts, AnsiWithItsQuestions) {
    // After the name the keys pick ANSI, clear screen, blue and, with Tab, the automatic area; the
    // letters work in lower case too. Blue gives ESC[44m before the ESC[2J that clears, nine bytes
    // together.
    auto run = RunScript(R"("Hi" Alt-S "ART" Enter "n" "c" "l" Tab "x")");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::string bytes = ReadFile(run.dir + "/ART.ANS");
    EXPECT_EQ(bytes.substr(0, 9), "\x1b[44m\x1b[2J");
    EXPECT_NE(bytes.find("Hi"), std::string::npos);
    EXPECT_EQ(run.Row(1, 1, 3), "Hix");
    auto clearQuestion = RunScript(R"(Alt-S "ART" Enter "N")");
    EXPECT_EQ(clearQuestion.Row(25, 1, 48), " Save with [C]learscreen, [H]ome command, [N]one");
    auto colourQuestion = RunScript(R"(Alt-S "ART" Enter "N" "C")");
    EXPECT_EQ(colourQuestion.Row(25, 1, 20), " Colour [B]lack, [R]");
    auto home = RunScript(R"("Hi" Alt-S "ART" Enter "N" "H" Tab)");
    EXPECT_EQ(ReadFile(home.dir + "/ART.ANS").substr(0, 3), "\x1b[F");
}

TEST(SaveScripts, EscapeAtAWritersQuestionLeavesTheOldFile) {
    auto seed = [](const std::string& dir) { WriteFile(dir + "/ART.ANS", "old art"); };
    // Y agrees to overwrite, and Escape then comes at the clear-screen question or, in the second
    // script, at the colour question. The old file has to survive both, so Y alone must not touch
    // it.
    for (const char* keys : {R"("Hi" Alt-S "ART" Enter "N" "Y" Esc "x")",
                             R"("Hi" Alt-S "ART" Enter "N" "Y" "C" Esc "x")"}) {
        auto run = RunScript(keys, {}, seed);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(ReadFile(run.dir + "/ART.ANS"), "old art") << keys;
        EXPECT_EQ(LeftOvers(run.dir, "ART.ANS"), std::vector<std::string>{}) << keys;
        EXPECT_EQ(run.Row(1, 1, 3), "Hix") << keys;
    }
    auto fresh = RunScript(R"("Hi" Alt-S "NEW" Enter "N" Esc)");
    EXPECT_TRUE(LeftOvers(fresh.dir, "NEW").empty());
    EXPECT_FALSE(Exists(fresh.dir + "/NEW.ANS"));
}

TEST(SaveScripts, TheOutputAreaIsHighlightedAndAdjusted) {
    // Rows 1 and 3 hold text; the area shrinks to row 1 with Up and moves down with PgDn.
    const char* typing = R"("A" Down Down Home "B" Alt-S "ART" Enter "N" "C" "B")";
    // With no key after Up, the run ends while the area is still being chosen, so the highlight
    // can be read from the screen.
    auto shown = RunScript(std::string(typing) + " Up");
    EXPECT_EQ(shown.Attr(1, 1), 0x1F);  // highlighted: background raised by one
    EXPECT_EQ(shown.Attr(78, 24), 0x1F);
    EXPECT_EQ(shown.Attr(1, 25), 0x0F);  // the bottom row was taken off
    EXPECT_EQ(shown.Attr(79, 1), 0x0F);  // the area's columns 1 to 78 are shown
    std::string ups;
    // The area starts at 25 rows and each Up takes one off the bottom, so 24 of them leave row 1
    // alone.
    for (int i = 0; i < 24; ++i) ups += " Up";
    auto top = RunScript(std::string(typing) + ups + " Enter");
    std::string topBytes = ReadFile(top.dir + "/ART.ANS");
    EXPECT_NE(topBytes.find('A'), std::string::npos);
    EXPECT_EQ(topBytes.find('B'), std::string::npos);
    auto moved = RunScript(std::string(typing) + ups + " PgDn PgDn Enter");
    std::string movedBytes = ReadFile(moved.dir + "/ART.ANS");
    EXPECT_EQ(movedBytes.find('A'), std::string::npos);
    EXPECT_NE(movedBytes.find('B'), std::string::npos);
    EXPECT_EQ(moved.Row(1, 1, 1), "A");
    // Tab takes the automatic area: rows 1 to 3, whatever was adjusted.
    auto automatic = RunScript(std::string(typing) + ups + " Tab");
    std::string automaticBytes = ReadFile(automatic.dir + "/ART.ANS");
    EXPECT_NE(automaticBytes.find('A'), std::string::npos);
    EXPECT_NE(automaticBytes.find('B'), std::string::npos);
}

TEST(SaveScripts, DosPromptBatchAndComFiles) {
    auto batch = RunScript(R"("$<>" Alt-S "PR" Enter "O" "C" "B" Tab)");
    ASSERT_EQ(batch.exitCode, 0) << batch.errors;
    std::string bat = ReadFile(batch.dir + "/PR.BAT");
    EXPECT_EQ(bat.rfind("prompt $e[0m$e[2J", 0), 0u) << bat;
    // The characters $, < and > cannot stand as they are in a PROMPT command, so the typed "$<>"
    // comes out as $$, $l and $g.
    EXPECT_NE(bat.find("$$$l$g"), std::string::npos) << bat;
    EXPECT_NE(bat.back(), '\n');
    auto com = RunScript(R"("Hi" Alt-S "PR" Enter "H" "C" "B" Tab)");
    std::string bytes = ReadFile(com.dir + "/PR.COM");
    ASSERT_GT(bytes.size(), 170u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xE9);
    EXPECT_EQ(bytes.substr(152, 7), "PROMPT=");
    // Bytes 150 and 151 hold the length of the text from 152 on, low byte first: a 300-byte file
    // would store 148. The casts keep a byte of 0x80 or more from turning negative where char is
    // signed.
    size_t length = static_cast<uint8_t>(bytes[150]) | static_cast<uint8_t>(bytes[151]) << 8;
    EXPECT_EQ(length, bytes.size() - 152);
}

TEST(SaveScripts, OutputOptionsOnF7) {
    auto set = RunScript(R"(F7 "N" "N" "N" "79" Enter)");
    ASSERT_EQ(set.exitCode, 0) << set.errors;
    EXPECT_EQ(set.StateValue("options.crAfterLastLine"), 0);
    EXPECT_EQ(set.StateValue("options.resetColours"), 0);
    // The third question is stored the other way round: N sets noLineWrap to 1, and Enter, as the
    // cases below show, leaves it 0.
    EXPECT_EQ(set.StateValue("options.noLineWrap"), 1);
    EXPECT_EQ(set.StateValue("options.maxOutputWidth"), 79);
    EXPECT_EQ(set.Row(25, 1, 20), std::string(20, ' '));
    auto question = RunScript("F7");
    EXPECT_EQ(question.Row(25, 3, 34), "Carriage return after last line ? ");
    auto width = RunScript("F7 Enter Enter Enter");
    EXPECT_EQ(width.Row(25, 1, 36), "  Maximum output width (0 = none) : ");
    struct WidthCase {
        const char* keys;
        long width;
    };
    // The option starts at 0, so 0 here means that the entry was not taken. A leading $ marks a
    // hexadecimal number: $20 is 2 * 16 = 32.
    const WidthCase widths[] = {
        {R"(F7 Enter Enter Enter "-5" Enter)", -5},  // stored; below 5 means no limit
        {R"(F7 Enter Enter Enter "ab" Enter)", 0},   // letters keep the old value
        {R"(F7 Enter Enter Enter "40" Esc)", 0},     // so does cancelling
        {R"(F7 Enter Enter Enter "$20" Enter)", 32},
    };
    for (const WidthCase& c : widths) {
        auto run = RunScript(c.keys);
        EXPECT_EQ(run.StateValue("options.maxOutputWidth"), c.width) << c.keys;
        EXPECT_EQ(run.StateValue("options.crAfterLastLine"), 1) << c.keys;
        EXPECT_EQ(run.StateValue("options.noLineWrap"), 0) << c.keys;
    }
}

TEST(SaveScripts, TheWidthLimitFromF7ReachesTheAnsiFile) {
    std::string keys = R"(F7 Enter Enter Enter "20" Enter)";
    // At 36 characters a row is longer than the limit of 20, so each of the five has to be broken.
    for (int row = 0; row < 5; ++row)
        keys += R"( "abcdefghijklmnopqrstuvwxyz0123456789" Down Home)";
    auto run = RunScript(keys + R"( Alt-S "W" Enter "N" "C" "B" Tab)");
    std::string bytes = ReadFile(run.dir + "/W.ANS");
    ASSERT_FALSE(bytes.empty());
    size_t start = 0;
    // Measures the bytes between one line break and the next. 23 is the limit of 20 plus the three
    // bytes of ESC[s, which saves the cursor before a break; ESC[u after it picks up where the row
    // stopped. Without any break the loop would check nothing, hence the search below.
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 23u);
    EXPECT_NE(bytes.find("\x1b[s\r\n\x1b[u"), std::string::npos);
}

}  // namespace
