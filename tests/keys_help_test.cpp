// Alt-F1: the second help screen, of the command table's keys in sections for both modes, normal
// mode and tiny block mode, drawn over the page and removed as the F1 screen is.
#include <gtest/gtest.h>

#include <string>

#include "commands/table.h"
#include "tests/harness.h"

namespace {

using testing_support::RunScript;

// The screen's text from a section's heading to the next one (or the end).
std::string Section(const std::string& screen, const char* heading, const char* next) {
    size_t from = screen.find(heading);
    size_t to = next ? screen.find(next) : screen.size();
    EXPECT_NE(from, std::string::npos) << heading << " is not on\n" << screen;
    return from == std::string::npos ? "" : screen.substr(from, to - from);
}

TEST(KeysHelp, EveryKeyOfTheCommandTableIsOnItInItsModesSection) {
    for (const char* keys : {"\"abc\" Alt-F1", "F9 Alt-F1"}) {
        auto run = RunScript(keys);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        std::string screen = run.text.substr(0, 81 * 25);
        EXPECT_EQ(run.Row(1, 1, 12), " klim's keys") << keys;
        std::string both = Section(screen, "Both modes:", "Normal mode:");
        std::string normal = Section(screen, "Normal mode:", "Tiny block mode:");
        std::string tiny = Section(screen, "Tiny block mode:", nullptr);
        for (const commands::Command& command : commands::CommandTable()) {
            const std::string& section = command.modes == commands::kBothModes ? both
                                         : command.modes == commands::kNormal  ? normal
                                                                               : tiny;
            // A key stands as a word of its own, its name after it.
            std::string entry = std::string(" ") + command.key + " " + command.name + " ";
            EXPECT_NE(section.find(entry), std::string::npos)
                << command.key << " (" << command.name << ") is not in its section of\n"
                << screen;
        }
    }
}

TEST(KeysHelp, AnyKeyRemovesItAndIsNotTyped) {
    auto shown = RunScript("\"abc\" Alt-F1 \"x\"");
    auto plain = RunScript("\"abc\"");
    ASSERT_EQ(shown.exitCode, 0) << shown.errors;
    EXPECT_EQ(shown.screen, plain.screen);
    EXPECT_EQ(shown.StateValue("cursor.col"), 4);
    // Nothing to undo: F6 after it takes back the typing as after F1.
    auto undone = RunScript("\"abc\" Alt-F1 \"x\" F6");
    auto afterF1 = RunScript("\"abc\" F1 \"x\" F6");
    EXPECT_EQ(undone.screen, afterF1.screen);
}

}  // namespace
