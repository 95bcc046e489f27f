// The command table against what is made from it and what must agree with it: the README's key
// list, the script driver's key names, the undo exemptions and the dispatch.
#include "commands/table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "commands/loop.h"
#include "frontend/script.h"
#include "tests/harness.h"

namespace {

using commands::Command;
using commands::CommandTable;

constexpr const char* kListStart = "<!-- the key list, made from the command table -->\n";
constexpr const char* kListEnd = "<!-- end of the key list -->\n";

std::string KeyList() {
    std::string list = "| key | mode | what it does |\n|---|---|---|\n";
    for (const Command& command : CommandTable())
        list += std::string("| ") + command.key + " | " + commands::ModesName(command.modes) +
                " | " + command.hint + " |\n";
    return list;
}

TEST(CommandTable, TheReadmeListsEveryCommandAsTheTableHasIt) {
    std::string readme = testing_support::ReadFile(std::string(KLIM_SOURCE_DIR) + "/README.md");
    size_t start = readme.find(kListStart);
    size_t end = readme.find(kListEnd);
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    start += std::string(kListStart).size();
    EXPECT_EQ(readme.substr(start, end - start), KeyList()) << "the README's key list should be:\n"
                                                            << KeyList();
}

// Each key with a code is a script token that types it, and no key has two rows in one mode.
TEST(CommandTable, EveryKeyIsAScriptTokenAndHasOneRowPerMode) {
    std::set<std::pair<std::string, int>> seen;
    for (const Command& command : CommandTable()) {
        for (int mode : {commands::kNormal, commands::kTiny}) {
            if (command.modes & mode) {
                EXPECT_TRUE(seen.insert({command.key, mode}).second) << command.key;
            }
        }
        if (command.code == editor::Key{}) continue;
        std::string error;
        auto events = frontend::ParseScript(command.key, error);
        ASSERT_TRUE(events && events->size() == 1) << command.key << ": " << error;
        uint16_t word = (*events)[0].keyWord;
        uint8_t ascii = word & 0xFF;
        editor::Key typed{ascii, static_cast<uint8_t>(ascii == 0 ? word >> 8 : 0)};
        EXPECT_EQ(typed, command.code) << command.key;
        EXPECT_EQ(commands::FindCommand(command.code, command.modes == commands::kTiny), &command)
            << command.key;
    }
}

TEST(CommandTable, TheUndoExemptionsAreTheRowsFlaggedSo) {
    for (const Command& command : CommandTable()) {
        if (command.code == editor::Key{}) continue;
        bool flagged = false;
        for (const Command& other : CommandTable())
            if (other.code == command.code && (other.flags & commands::kNoSnapshot)) flagged = true;
        EXPECT_EQ(editor::SkipsUndoSnapshot(command.code), flagged) << command.key;
    }
    EXPECT_TRUE(editor::SkipsUndoSnapshot({0, 21}));  // Alt-Y changes nothing on the page
}

}  // namespace
