// The man page's key list is the command table's: a list for each mode, each key with the one
// meaning it has there; and it names every format klim reads and writes.
#include <gtest/gtest.h>

#include <string>

#include "commands/table.h"
#include "editor/startup.h"
#include "tests/harness.h"

namespace {

constexpr const char* kListStart = ".\\\" the key list, made from the command table\n";
constexpr const char* kListEnd = ".\\\" end of the key list\n";

// A key or a hint as roff text: its minus signs as such.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

std::string ManKeyList() {
    std::string list;
    const struct {
        uint8_t mode;
        const char* title;
    } modes[] = {{commands::kNormal, "Normal mode"}, {commands::kTiny, "Tiny block mode"}};
    for (const auto& mode : modes) {
        list += std::string(".SS ") + mode.title + "\n";
        for (const commands::Command& command : commands::CommandTable())
            if (command.modes & mode.mode)
                list += ".TP 15\n.B " + Roff(command.key) + "\n" + command.hint + "\n";
    }
    return list;
}

std::string ManPage() {
    return testing_support::ReadFile(std::string(KLIM_SOURCE_DIR) + "/doc/klim.1.in");
}

TEST(ManPage, ListsEveryKeyOfEachModeAsTheCommandTableHasIt) {
    std::string page = ManPage();
    size_t start = page.find(kListStart);
    size_t end = page.find(kListEnd);
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    start += std::string(kListStart).size();
    EXPECT_EQ(page.substr(start, end - start), ManKeyList())
        << "the man page's key list should be:\n"
        << ManKeyList();
}

TEST(ManPage, NamesEveryFormat) {
    std::string page = ManPage();
    for (const auto& extensions : {editor::InputExtensions(), editor::OutputExtensions()})
        for (const std::string& extension : extensions)
            EXPECT_NE(page.find(".B ." + extension + "\n"), std::string::npos) << extension;
}

}  // namespace
