// Alt-F1: the second help screen, of the command table's keys, a page for each mode, drawn over
// the page and removed as the F1 screen is.
#include <gtest/gtest.h>

#include <string>

#include "commands/table.h"
#include "tests/harness.h"

namespace {

using testing_support::RunScript;

// Every row of the mode's keys is on the screen, as a word of its own.
void ExpectEveryKeyOf(uint8_t mode, const std::string& screen) {
    for (const commands::Command& command : commands::CommandTable()) {
        if (!(command.modes & mode)) continue;
        EXPECT_NE(screen.find(std::string(" ") + command.key + " "), std::string::npos)
            << command.key << " (" << command.name << ") is not on\n"
            << screen;
    }
}

// The pages shown from the first through PgDn, the mode's in title order.
std::string PagesOf(const std::string& start, const char* mode) {
    std::string pages;
    for (int turns = 0; turns < 6; ++turns) {
        auto run = RunScript(start + testing_support::RepeatKeys("PgDn", turns));
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        std::string page = run.text.substr(0, 81 * 25);
        if (page.find(mode) != std::string::npos) pages += page;
    }
    return pages;
}

TEST(KeysHelp, EveryKeyOfTheCommandTableIsOnItsModesPages) {
    auto normal = RunScript("\"abc\" Alt-F1");
    ASSERT_EQ(normal.exitCode, 0) << normal.errors;
    EXPECT_EQ(normal.Row(1, 1, 28), " klim's keys  -  normal mode");
    ExpectEveryKeyOf(commands::kNormal, PagesOf("Alt-F1 ", "normal mode"));
    ExpectEveryKeyOf(commands::kTiny, PagesOf("Alt-F1 ", "tiny block mode"));
    // In tiny block mode it opens on tiny block mode's keys; PgUp from the first page wraps.
    auto tiny = RunScript("F9 Alt-F1");
    EXPECT_EQ(tiny.Row(1, 1, 32), " klim's keys  -  tiny block mode");
    auto back = RunScript("Alt-F1 PgUp");
    EXPECT_EQ(back.Row(1, 1, 32), " klim's keys  -  tiny block mode");
}

TEST(KeysHelp, AnyOtherKeyRemovesItAndIsNotTyped) {
    auto shown = RunScript("\"abc\" Alt-F1 PgDn \"x\"");
    auto plain = RunScript("\"abc\"");
    ASSERT_EQ(shown.exitCode, 0) << shown.errors;
    EXPECT_EQ(shown.screen, plain.screen);
    EXPECT_EQ(shown.StateValue("cursor.col"), 4);
    // Nothing to undo: F6 after it still takes back the typing as after F1.
    auto undone = RunScript("\"abc\" Alt-F1 \"x\" F6");
    auto afterF1 = RunScript("\"abc\" F1 \"x\" F6");
    EXPECT_EQ(undone.screen, afterF1.screen);
}

}  // namespace
