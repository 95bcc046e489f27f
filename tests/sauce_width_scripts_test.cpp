// A SAUCE record's width survives a save when the picture still fits it, so that a renderer
// draws the saved file as wide as the one loaded.
#include <gtest/gtest.h>

#include <string>

#include "editor/sauce.h"
#include "tests/harness.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

// An ANSI file of a few rows whose record says it is width columns wide.
std::string NarrowArt(int width) {
    std::string art = "\x1b[0;1;33mnarrow\r\n\x1b[0;44m" + std::string(10, ' ') + "\x1b[0m\r\n";
    editor::Sauce sauce;
    sauce.title = "narrow";
    sauce.info = {static_cast<uint16_t>(width), 2, 0, 0};
    return art + editor::EncodeSauce(sauce, art.size());
}

int SavedWidth(const std::string& file) {
    std::optional<editor::Sauce> sauce = editor::ParseSauce(file);
    return sauce ? sauce->info[0] : -1;
}

struct WidthCase {
    const char* name;
    std::string keys;
    int recordWidth, saved;
};

TEST(SauceWidth, AWidthTheCellsFitIsKept) {
    const WidthCase cases[] = {
        {"untouched", "", 44, 44},
        {"typed within", R"(Down Down "x")", 44, 44},
        {"typed past it", R"(Down Down)" + testing_support::RepeatKeys("Right", 50) + R"( "x")", 44,
         80},
        {"no width", "", 0, 80},
    };
    for (const WidthCase& c : cases) {
        auto run = RunScript(
            c.keys + R"( Alt-S "OUT" Enter "N" "C" "B" Tab)", {"IN.ANS"},
            [&](const std::string& dir) { WriteFile(dir + "/IN.ANS", NarrowArt(c.recordWidth)); });
        ASSERT_EQ(run.exitCode, 0) << c.name << run.errors;
        EXPECT_EQ(SavedWidth(ReadFile(run.dir + "/OUT.ANS")), c.saved) << c.name;
    }
    // A conversion, and the plain text writer, the same.
    auto converted = RunScript("", {"IN.ANS", "OUT.ASC"}, [](const std::string& dir) {
        WriteFile(dir + "/IN.ANS", NarrowArt(44));
    });
    EXPECT_EQ(SavedWidth(ReadFile(converted.dir + "/OUT.ASC")), 44) << converted.errors;
}

}  // namespace
