// Loading screens end to end: files of our own played as the import rules say, Alt-G with its
// prompts and the picker, and the input file of the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/harness.h"

namespace {

using testing_support::ExpectGolden;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::ScriptRun;
using testing_support::WriteFile;

std::string SourceFile(const std::string& name) {
    return ReadFile(std::string(KLIM_SOURCE_DIR) + "/tests/import/" + name);
}

// Runs the editor on a file of tests/import given on the command line.
ScriptRun ImportOnCommandLine(const std::string& name, const std::string& keys = "") {
    return RunScript(keys, {name}, [&](const std::string& dir) {
        WriteFile(dir + "/" + name, SourceFile(name));
    });
}

bool HasFileName(const ScriptRun& run, const std::string& name) {
    return run.state.find("\"fileName\":\"" + name + "\"") != std::string::npos;
}

void ExpectRowAttrs(const ScriptRun& run, int row, int from, int to, uint8_t attr) {
    for (int col = from; col <= to; ++col)
        ASSERT_EQ(run.Attr(col, row), attr) << "at " << col << "," << row;
}

TEST(ImportScripts, EraseToTheRowEndInTheImportColour) {
    ScriptRun run = ImportOnCommandLine("erase_colours.ans");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("import_erase_colours", run.text);
    EXPECT_EQ(run.Row(1, 1, 14), " Erase colours");
    ExpectRowAttrs(run, 2, 1, 80, 0x1E);  // ESC[2J in bright yellow on blue
    ExpectRowAttrs(run, 3, 1, 80, 0x4E);  // ESC[K from column 1 on red
    ExpectRowAttrs(run, 4, 1, 40, 0x1E);
    ExpectRowAttrs(run, 4, 41, 80, 0x2E);  // from column 41 on green
    EXPECT_EQ(run.Row(5, 1, 13), "black on grey");
    ExpectRowAttrs(run, 5, 1, 80, 0x70);
    // The blink bit joins the colour with the next written byte, after the first ESC[K.
    ExpectRowAttrs(run, 6, 1, 5, 0xF4);
    ExpectRowAttrs(run, 6, 6, 80, 0x74);
    ExpectRowAttrs(run, 7, 1, 80, 0xF4);
    EXPECT_TRUE(HasFileName(run, "erase_colours"));
}

TEST(ImportScripts, SavedCursorAndHome) {
    ScriptRun run = ImportOnCommandLine("save_restore.ans");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("import_save_restore", run.text);
    EXPECT_EQ(run.Row(1, 1, 14), "Fomet and back");  // "first", back to column 6, home, ESC[F
    EXPECT_EQ(run.Attr(1, 1), 0x03);
    EXPECT_EQ(run.Attr(5, 1), 0x0F);
    EXPECT_EQ(run.Attr(6, 1), 0x0A);
    EXPECT_EQ(run.Row(12, 30, 6), "middle");
    EXPECT_EQ(run.Row(20, 70, 4), "here");   // ESC[u after ESC[H
    EXPECT_EQ(run.Row(21, 70, 5), "below");  // ESC[6n to the saved cell, then down
}

TEST(ImportScripts, ClearScreenAndCursorPositions) {
    ScriptRun run = ImportOnCommandLine("home_clear.ans");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("import_home_clear", run.text);
    EXPECT_EQ(run.Row(1, 1, 4), "Top ");
    EXPECT_EQ(run.Row(2, 1, 8), "row two ");  // ESC[J, ESC[1J and ESC[0J do nothing
    EXPECT_EQ(run.Row(10, 10, 3), "ten");
    EXPECT_EQ(run.Row(25, 75, 6), "overf!");  // the last cell takes every later byte
    ExpectRowAttrs(run, 25, 1, 80, 0x5F);     // cleared in white on magenta
}

TEST(ImportScripts, AltGImportsTheFileChosenInThePicker) {
    ScriptRun run = RunScript(R"("typed" Alt-G "a" Down Enter)", {}, [](const std::string& dir) {
        WriteFile(dir + "/HELLO.ANS", "\x1b[1;31mHello\x1b[0m world\r\n");
        WriteFile(dir + "/other.asc", "not offered");
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1, 1, 12), "Hello world ");
    EXPECT_EQ(run.Attr(1, 1), 0x0C);
    EXPECT_EQ(run.Attr(7, 1), 0x07);
    EXPECT_EQ(run.Attr(12, 1), 0x0F);  // the rest of the screen was cleared in 0x0F
    EXPECT_TRUE(HasFileName(run, "HELLO"));
    EXPECT_EQ(run.StateValue("colour"), 0x0F);  // the import colour does not outlive the import
}

TEST(ImportScripts, AltGShowsTheFormatPromptAndThePicker) {
    ScriptRun asking = RunScript(R"("typed" Alt-G)");
    EXPECT_EQ(asking.Row(25, 1, 46), "  Enter file format : [A]nsi [B]inary A[S]CII ");
    EXPECT_EQ(asking.Attr(1, 25), 0x1E);
    EXPECT_EQ(asking.Char(1, 24), 0xDC);

    ScriptRun picking = RunScript(R"(Alt-G "s")");
    EXPECT_EQ(picking.Row(25, 5, 62),
              "  Choose file to import - Wrong type may cause bizarre results");
    EXPECT_NE(picking.text.find("*.ASC"), std::string::npos);
}

TEST(ImportScripts, EscapeOrACancelledPickerLeavesTheScreen) {
    struct Case {
        const char* keys;
        const char* fileName;
    };
    // A cancelled import empties the current file name; the native image path leaves it.
    const Case cases[] = {{R"("typed" Alt-G Esc)", "logo"},
                          {R"("typed" Alt-G "a" Esc)", ""},
                          {R"("typed" Alt-G "b" Esc)", "logo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ScriptRun run = RunScript(c.keys, {"logo.ans"},
                                  [](const std::string& dir) { WriteFile(dir + "/logo.ans", ""); });
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.Row(1, 1, 6), "typed ");
        EXPECT_EQ(run.Row(25, 1, 10), std::string(10, ' '));
        EXPECT_EQ(run.Attr(1, 25), 0x0F);
        EXPECT_TRUE(HasFileName(run, c.fileName));
    }
}

TEST(ImportScripts, AltGLoadsANativeImage) {
    std::string image;
    for (int i = 0; i < 2000; ++i) image += std::string{static_cast<char>('A' + i % 26), '\x1e'};
    ScriptRun run = RunScript(R"(Alt-G "b" Down Enter)", {}, [&](const std::string& dir) {
        WriteFile(dir + "/PIC.BIN", image + "bytes past the page are ignored");
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(std::string(run.screen.begin(), run.screen.end()), image);
    EXPECT_TRUE(HasFileName(run, "PIC"));
}

TEST(ImportScripts, AMissingFileOnTheCommandLineAsksThePicker) {
    ScriptRun run = RunScript("", {"missing.ans"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(25, 5, 24), "  Error - File not found");
    EXPECT_NE(run.text.find("*.ANS"), std::string::npos);  // the picker over the message
}

TEST(ImportScripts, TheCommandLineNameIsResolvedAsDosWould) {
    ScriptRun run = RunScript("", {"ART.ANS"},
                              [](const std::string& dir) { WriteFile(dir + "/art.ans", "found"); });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1, 1, 5), "found");
    EXPECT_TRUE(HasFileName(run, "ART"));
}

TEST(ImportScripts, AConversionWithAnUnreadableInputFails) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> setup;
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}},
        {"a directory", [](const std::string& dir) { mkdir((dir + "/in.ans").c_str(), 0755); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptRun run = RunScript("", {"in.ans", "out.bin"}, c.setup);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.errors.find("in.ans"), std::string::npos) << run.errors;
        EXPECT_FALSE(std::filesystem::exists(run.dir + "/out.bin"));
    }
}

}  // namespace
