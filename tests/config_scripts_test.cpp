// The configuration file end to end: written by Alt-X and by a conversion, read back by the
// next run, and never in the way when it is damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/harness.h"

using namespace std::string_literals;

namespace {

using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::ScriptRun;
using testing_support::WriteFile;

namespace fs = std::filesystem;

const std::string kDefaultRecord =
    "\x01\x00\x05\x00\x0F\x08\x07UU \x01\x01\x00\x00\x01\x01\x01\x31\x00\x03\x03\x00"s;
// Every field away from its default, the reserved byte included.
const std::string kKnownRecord =
    "\x02\x00\x04\x00\x1E\x4C\x70"
    "CX\xB0\x00\x00\x48\x00\x00\x00\x04\x10\x01\x01\x02\x01"s;

std::string Config(const ScriptRun& run) { return ReadFile(run.dir + "/KLIM.CFG"); }

void WriteConfig(const std::string& record, const std::string& dir) {
    WriteFile(dir + "/KLIM.CFG", record);
}

// Justification, spacebar, gradient range and output options changed through their keys.
const char* kChangeSettings =
    "Alt-J \"C\" wait:2000 "
    "F3 \"66\" Enter "
    "Alt-H Shift+KP7 Shift+KP3 Alt-H "
    "F7 \"n\" \"n\" \"n\" \"72\" Enter ";

TEST(ConfigScripts, AltXWritesTheSettingsInForce) {
    auto run = RunScript(kChangeSettings + "Alt-X \"y\""s);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::string expected = kDefaultRecord;
    expected[0] = 2;    // gradient low end
    expected[2] = 4;    // high end
    expected[7] = 'C';  // justification
    expected[9] = 66;   // spacebar
    expected[10] = 0;   // no line break after the last line
    expected[11] = 0;   // no colour reset
    expected[12] = 72;  // maximum output width
    expected[21] = 1;   // no line wrapping
    EXPECT_EQ(Config(run), expected);
}

TEST(ConfigScripts, ScriptThatEndsWritesNothing) {
    auto run = RunScript(kChangeSettings);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(fs::exists(run.dir + "/KLIM.CFG"));
}

TEST(ConfigScripts, NextRunStartsWithTheSettings) {
    auto run =
        RunScript("Space", {}, [](const std::string& dir) { WriteConfig(kKnownRecord, dir); });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("gradient.low"), 2);
    EXPECT_EQ(run.StateValue("gradient.high"), 4);
    EXPECT_NE(run.state.find("\"shades\":[30,76,112]"), std::string::npos) << run.state;
    EXPECT_NE(run.state.find("\"justify\":\"C\""), std::string::npos) << run.state;
    EXPECT_EQ(run.StateValue("spacebar"), 0xB0);
    EXPECT_EQ(run.StateValue("options.crAfterLastLine"), 0);
    EXPECT_EQ(run.StateValue("options.resetColours"), 0);
    EXPECT_EQ(run.StateValue("options.maxOutputWidth"), 72);
    EXPECT_EQ(run.StateValue("options.noLineWrap"), 1);
    EXPECT_EQ(run.StateValue("picker.detail"), 0);
    EXPECT_EQ(run.StateValue("picker.ascending"), 0);
    EXPECT_EQ(run.StateValue("picker.sortKey"), 4);
    EXPECT_EQ(run.StateValue("picker.searchAttr"), 0x10);
    EXPECT_EQ(run.StateValue("picker.zoomed"), 1);
    EXPECT_EQ(run.Char(1, 1), 0xB0) << "the space bar types the configured character";
}

TEST(ConfigScripts, ValuesAreTakenAsTheyAreRead) {
    std::string record = kKnownRecord;
    record[2] = 1;    // a high end below the low end of 2
    record[7] = 'x';  // no justification type
    record[10] = 2;   // a flag byte other than 0 and 1 is on
    record[16] = 9;   // no sort key
    auto run = RunScript("Space", {}, [&](const std::string& dir) { WriteConfig(record, dir); });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("gradient.low"), 2);
    EXPECT_EQ(run.StateValue("gradient.high"), 1);
    EXPECT_NE(run.state.find("\"justify\":\"x\""), std::string::npos) << run.state;
    EXPECT_EQ(run.StateValue("options.crAfterLastLine"), 1);
    EXPECT_EQ(run.StateValue("picker.sortKey"), 9);
}

TEST(ConfigScripts, UnchangedSettingsGoBackByteForByte) {
    auto run = RunScript("Alt-X \"y\"", {},
                         [](const std::string& dir) { WriteConfig(kKnownRecord, dir); });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Config(run), kKnownRecord);
}

TEST(ConfigScripts, ConversionWritesTheConfiguration) {
    auto run = RunScript("", {"IN.BIN", "OUT.BIN"}, [](const std::string& dir) {
        WriteFile(dir + "/IN.BIN", std::string(4000, '\x07'));
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadFile(run.dir + "/OUT.BIN"), std::string(4000, '\x07'));
    EXPECT_EQ(Config(run), kDefaultRecord);
}

// A file that is not a record the program wrote starts the editor with defaults (or with what
// it could use) and is replaced by a whole record at exit.
struct DamagedCase {
    std::string file;
    std::string written;
};
const DamagedCase kDamagedCases[] = {
    {"", kDefaultRecord},
    {"\xFF\xFF\xFF", kDefaultRecord},
    {kKnownRecord.substr(0, 17), kDefaultRecord},
    {kKnownRecord.substr(0, 18), kKnownRecord.substr(0, 18) + kDefaultRecord.substr(18)},
    {kKnownRecord.substr(0, 21), kKnownRecord.substr(0, 21) + kDefaultRecord.substr(21)},
    {std::string(22, '\xFF'),
     "\x01\x00\x05\x00\xFF\xFF\xFF\xFF\xFF\xFF\x01\x01\xFF\xFF\x01\x01\xFF\xFF\x01\xFF\xFF\x01"s},
    {kKnownRecord + "trailing", kKnownRecord},
};

TEST(ConfigScripts, DamagedFilesNeverStopTheEditor) {
    for (const DamagedCase& c : kDamagedCases) {
        auto run = RunScript("\"ok\" Alt-X \"y\"", {},
                             [&](const std::string& dir) { WriteConfig(c.file, dir); });
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.Row(1, 1, 2), "ok");
        EXPECT_EQ(Config(run), c.written) << c.file.size() << " bytes";
    }
}

}  // namespace
