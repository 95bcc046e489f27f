// The art's own font: the SAUCE dialog offers the fonts klim draws as a list, and a page whose
// record names another font than the terminal's says so beside the page.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "editor/sauce.h"
#include "tests/harness.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

// The dialog's fields up to the font, each as offered.
constexpr const char* kToTheFont = R"("x" Alt-N Enter Enter Enter Enter Enter "n" "l" "l" )";

struct FontCase {
    const char* keys;  // in the font list
    const char* font;  // the record's font then
};

const FontCase kFontCases[] = {
    {"Enter", "IBM VGA"},
    {"Right Right Enter", "IBM VGA 737"},
    {"Down Enter", "IBM VGA50"},
    {"Left Enter", "Amiga mOsOul"},
    {"Left Left Left Left Up Enter", "Amiga Topaz 2+"},
};

TEST(SauceFont, TheDialogOffersTheFontsAsAList) {
    for (const FontCase& c : kFontCases) {
        auto run = RunScript(std::string(kToTheFont) + c.keys + R"( Alt-S "ART" Enter "d")");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        std::optional<editor::Sauce> back = editor::ParseSauce(ReadFile(run.dir + "/ART.BIN"));
        ASSERT_TRUE(back) << c.keys;
        EXPECT_EQ(back->font, c.font) << c.keys;
    }
}

TEST(SauceFont, TheListShowsTheFontBetweenArrows) {
    auto run = RunScript(std::string(kToTheFont) + "Right");
    EXPECT_EQ(run.Row(25, 1, 34), " Font : \x11 IBM VGA50              \x10");
}

// A native image of one page with a record naming font.
std::string ImageNaming(const std::string& font) {
    std::string cells(4000, '\x07');
    std::string record = "SAUCE00" + std::string(35 + 40, ' ') + "20260101";
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) record += static_cast<char>(v >> (8 * i));
    };
    put32(4000);
    record += std::string("\x05\x28", 2) + std::string(8, '\0') + std::string("\0\0", 2);
    record += font + std::string(22 - font.size(), '\0');
    return cells + "\x1a" + record;
}

TEST(SauceFont, APageInAnotherFontSaysSoBesideThePage) {
    auto run = RunScript("", {"TOPAZ.BIN"}, [](const std::string& dir) {
        WriteFile(dir + "/TOPAZ.BIN", ImageNaming("Amiga Topaz 2+"));
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.state.find("drawn in Amiga Topaz 2+ in pictures and the window; the terminal "
                             "shows its own font"),
              std::string::npos)
        << run.state;
    auto unknown = RunScript("", {"C64.BIN"}, [](const std::string& dir) {
        WriteFile(dir + "/C64.BIN", ImageNaming("C64 PETSCII shifted"));
    });
    EXPECT_NE(unknown.state.find("the font \\\"C64 PETSCII shifted\\\" is not one klim has: "
                                 "drawn in IBM VGA"),
              std::string::npos)
        << unknown.state;
}

}  // namespace
