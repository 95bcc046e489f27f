// The configuration file: the 22-byte record, reading files of every length and damage, and
// where the file is found and written.
#include "editor/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/state.h"
#include "editor/tools.h"
#include "tests/harness.h"
#include "ui/picker.h"

namespace editor {
namespace {

using testing_support::FreshMachine;
using testing_support::FreshTempDir;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace fs = std::filesystem;

// The record of the built-in defaults.
const ConfigRecord kDefaultRecord = {0x01, 0x00, 0x05, 0x00, 0x0F, 0x08, 0x07, 'U',
                                     'U',  0x20, 0x01, 0x01, 0x00, 0x00, 0x01, 0x01,
                                     0x01, 0x31, 0x00, 0x03, 0x03, 0x00};

// A record in which every field differs from its default.
const ConfigRecord kKnownRecord = {0x02, 0x00, 0x04, 0x00, 0x1E, 0x4C, 0x70, 'C',
                                   'X',  0xB0, 0x00, 0x00, 0xFE, 0xFF, 0x00, 0x00,
                                   0x04, 0x10, 0x01, 0x01, 0x02, 0x01};

void SetKnownState() {
    state.gradientLow = 2;
    state.gradientHigh = 4;
    state.shades = {0x1E, 0x4C, 0x70};
    state.justify = 'C';
    configReserved = 'X';
    state.spacebar = 0xB0;
    state.options = {false, false, -2, true};
    ui::pickerSettings = {false, false, ui::kSortSize, 0x10, true, false};
    state.cycleSettings[0] = 1;
    state.cycleSettings[1] = 2;
}

void ResetSettings() {
    FreshMachine();
    ui::pickerSettings = ui::PickerSettings{};
    configReserved = 'U';
}

std::string Bytes(const ConfigRecord& record) { return std::string(record.begin(), record.end()); }

TEST(ConfigRecord, DefaultsGiveTheDefaultBytes) {
    ResetSettings();
    EXPECT_EQ(Bytes(EncodeConfig()), Bytes(kDefaultRecord));
}

TEST(ConfigRecord, KnownStateGivesExactBytes) {
    ResetSettings();
    SetKnownState();
    EXPECT_EQ(Bytes(EncodeConfig()), Bytes(kKnownRecord));
}

TEST(ConfigRecord, EveryFieldComesBack) {
    ResetSettings();
    ASSERT_TRUE(ApplyConfig(kKnownRecord.data(), kKnownRecord.size()));
    EXPECT_EQ(state.gradientLow, 2);
    EXPECT_EQ(state.gradientHigh, 4);
    EXPECT_EQ(state.shades[0], 0x1E);
    EXPECT_EQ(state.shades[1], 0x4C);
    EXPECT_EQ(state.shades[2], 0x70);
    EXPECT_EQ(state.justify, 'C');
    EXPECT_EQ(configReserved, 'X');
    EXPECT_EQ(state.spacebar, 0xB0);
    EXPECT_FALSE(state.options.crAfterLastLine);
    EXPECT_FALSE(state.options.resetColours);
    EXPECT_EQ(state.options.maxOutputWidth, -2);
    EXPECT_FALSE(ui::pickerSettings.detail);
    EXPECT_FALSE(ui::pickerSettings.ascending);
    EXPECT_EQ(ui::pickerSettings.sortKey, ui::kSortSize);
    EXPECT_EQ(ui::pickerSettings.searchAttr, 0x10);
    EXPECT_TRUE(ui::pickerSettings.zoomed);
    EXPECT_EQ(state.cycleSettings[0], 1);
    EXPECT_EQ(state.cycleSettings[1], 2);
    EXPECT_TRUE(state.options.noLineWrap);
    EXPECT_EQ(Bytes(EncodeConfig()), Bytes(kKnownRecord));
}

// A file of each length takes the known record's bytes up to its end and the defaults after.
struct LengthCase {
    size_t length;
    size_t taken;  // bytes of the known record in force afterwards
};
const LengthCase kLengthCases[] = {
    {22, 22}, {40, 22},  // extra bytes are ignored
    {21, 21},            // all but the line-wrapping option
    {20, 20},            // the first form plus zoomed and one band count
    {19, 19}, {18, 18},  // the first form: fifteen fields
    {17, 0},             // shorter than any record the program wrote: refused
    {1, 0},   {0, 0},
};

TEST(ConfigRecord, LengthsTakeTheFieldsThatAreThere) {
    for (const LengthCase& c : kLengthCases) {
        ResetSettings();
        std::string bytes = Bytes(kKnownRecord);
        bytes.resize(c.length, '\x01');
        ApplyConfig(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ConfigRecord expected = kDefaultRecord;
        std::copy(kKnownRecord.begin(), kKnownRecord.begin() + c.taken, expected.begin());
        EXPECT_EQ(Bytes(EncodeConfig()), Bytes(expected)) << c.length << " bytes";
    }
}

// Values are taken as they are read; only a gradient level outside 1..5, which would name no
// shade, falls back to its default.
struct ValueCase {
    size_t offset;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> settled;  // the bytes in force afterwards at that offset
};
const ValueCase kValueCases[] = {
    {0, {0, 0}, {1, 0}},               // gradient low end below 1
    {0, {6, 0}, {1, 0}},               // above 5
    {0, {1, 1}, {1, 0}},               // 257
    {2, {0, 0}, {5, 0}},               // high end below 1
    {2, {9, 0}, {5, 0}},               // above 5
    {2, {1, 0}, {1, 0}},               // below the low end of 2: taken as it is
    {7, {'c'}, {'c'}},                 // a justification byte names no type: kept as read
    {7, {'Q'}, {'Q'}},                 //
    {7, {0}, {0}},                     //
    {8, {0}, {0}},                     // the reserved byte is kept whatever it holds
    {10, {2}, {1}},                    // a flag byte other than 0 is on
    {11, {0xFF}, {1}},                 // resetting colours
    {12, {0x00, 0x80}, {0x00, 0x80}},  // any signed width is taken
    {14, {7}, {1}},                    // detail view
    {15, {2}, {1}},                    // ascending
    {16, {0}, {0}},                    // sort keys outside 1..5 are taken too
    {16, {6}, {6}},                    //
    {17, {0xFF}, {0xFF}},              // any attribute mask is taken
    {18, {2}, {1}},                    // zoomed
    {19, {0}, {0}},                    // band counts outside 1..3
    {20, {4}, {4}},                    //
    {21, {0x80}, {1}},                 // line wrapping
};

TEST(ConfigRecord, ValuesAreTakenAsRead) {
    for (const ValueCase& c : kValueCases) {
        ResetSettings();
        ConfigRecord record = kKnownRecord;
        std::copy(c.bytes.begin(), c.bytes.end(), record.begin() + c.offset);
        ApplyConfig(record.data(), record.size());
        ConfigRecord expected = kKnownRecord;
        std::copy(c.settled.begin(), c.settled.end(), expected.begin() + c.offset);
        EXPECT_EQ(Bytes(EncodeConfig()), Bytes(expected)) << "offset " << c.offset;
    }
}

TEST(ConfigRecord, AnyBytesGiveGradientLevelsInRange) {
    for (int seed = 0; seed < 256; ++seed) {
        ResetSettings();
        ConfigRecord record;
        for (size_t i = 0; i < record.size(); ++i)
            record[i] = static_cast<uint8_t>(seed * 37 + i * 101 + (seed >> 3) * i);
        ApplyConfig(record.data(), record.size());
        for (int level : {state.gradientLow, state.gradientHigh}) {
            ASSERT_GE(level, 1);
            ASSERT_LE(level, 5);
        }
    }
}

// The program directory of a test is its own fresh folder; a second folder is the current one.
struct Folders {
    std::string current, program;
};

Folders EnterFolders() {
    ResetSettings();
    Folders f{FreshTempDir(), FreshTempDir() + "/"};
    EXPECT_EQ(chdir(f.current.c_str()), 0);
    state.programDir = f.program;
    return f;
}

TEST(ConfigFile, MissingFileKeepsDefaultsAndIsCreatedInTheProgramDirectory) {
    Folders f = EnterFolders();
    LoadConfig();
    EXPECT_EQ(configPath, f.program + "KLIM.CFG");
    EXPECT_EQ(Bytes(EncodeConfig()), Bytes(kDefaultRecord));
    SetKnownState();
    SaveConfig();
    EXPECT_EQ(ReadFile(f.program + "KLIM.CFG"), Bytes(kKnownRecord));
    EXPECT_FALSE(fs::exists(f.current + "/KLIM.CFG"));
}

TEST(ConfigFile, ProgramDirectoryFileIsReadAndWrittenBack) {
    Folders f = EnterFolders();
    WriteFile(f.program + "KLIM.CFG", Bytes(kKnownRecord));
    LoadConfig();
    EXPECT_EQ(Bytes(EncodeConfig()), Bytes(kKnownRecord));
    state.justify = 'R';
    SaveConfig();
    ConfigRecord expected = kKnownRecord;
    expected[7] = 'R';
    EXPECT_EQ(ReadFile(f.program + "KLIM.CFG"), Bytes(expected));
}

TEST(ConfigFile, CurrentDirectoryWinsAndGetsTheChanges) {
    Folders f = EnterFolders();
    WriteFile(f.program + "KLIM.CFG", Bytes(kDefaultRecord));
    WriteFile(f.current + "/KLIM.CFG", Bytes(kKnownRecord));
    LoadConfig();
    EXPECT_EQ(Bytes(EncodeConfig()), Bytes(kKnownRecord));
    state.spacebar = 'x';
    SaveConfig();
    ConfigRecord expected = kKnownRecord;
    expected[9] = 'x';
    EXPECT_EQ(ReadFile(f.current + "/KLIM.CFG"), Bytes(expected));
    EXPECT_EQ(ReadFile(f.program + "KLIM.CFG"), Bytes(kDefaultRecord));
}

TEST(ConfigFile, NameMatchesWhateverItsCase) {
    Folders f = EnterFolders();
    WriteFile(f.current + "/klim.cfg", Bytes(kKnownRecord));
    LoadConfig();
    EXPECT_EQ(Bytes(EncodeConfig()), Bytes(kKnownRecord));
    SaveConfig();
    EXPECT_EQ(ReadFile(f.current + "/klim.cfg"), Bytes(kKnownRecord));
    EXPECT_EQ(std::distance(fs::directory_iterator(f.current), fs::directory_iterator{}), 1);
}

TEST(ConfigFile, ShortFileIsRewrittenInFull) {
    Folders f = EnterFolders();
    WriteFile(f.program + "KLIM.CFG", Bytes(kKnownRecord).substr(0, 18));
    LoadConfig();
    SaveConfig();
    ConfigRecord expected = kDefaultRecord;
    std::copy(kKnownRecord.begin(), kKnownRecord.begin() + 18, expected.begin());
    EXPECT_EQ(ReadFile(f.program + "KLIM.CFG"), Bytes(expected));
}

TEST(ConfigFile, TruncatedFileKeepsDefaultsAndIsReplaced) {
    Folders f = EnterFolders();
    WriteFile(f.program + "KLIM.CFG", "\x03");
    LoadConfig();
    EXPECT_EQ(Bytes(EncodeConfig()), Bytes(kDefaultRecord));
    SaveConfig();
    EXPECT_EQ(ReadFile(f.program + "KLIM.CFG"), Bytes(kDefaultRecord));
}

TEST(ConfigFile, DirectoryInTheWayIsPassedOver) {
    Folders f = EnterFolders();
    fs::create_directory(f.current + "/KLIM.CFG");
    WriteFile(f.program + "KLIM.CFG", Bytes(kKnownRecord));
    LoadConfig();
    EXPECT_EQ(Bytes(EncodeConfig()), Bytes(kKnownRecord));
    EXPECT_EQ(configPath, f.program + "KLIM.CFG");
}

TEST(ConfigFile, UnwritableProgramDirectoryWritesNothing) {
    Folders f = EnterFolders();
    WriteFile(f.program + "plain", "a file, not a folder");
    state.programDir = f.program + "plain/";
    LoadConfig();
    EXPECT_EQ(Bytes(EncodeConfig()), Bytes(kDefaultRecord));
    SaveConfig();  // silently nothing
    EXPECT_EQ(ReadFile(f.program + "plain"), "a file, not a folder");
    EXPECT_FALSE(fs::exists(f.current + "/KLIM.CFG"));
}

TEST(ConfigFile, WrittenBesideAndPutInPlace) {
    Folders f = EnterFolders();
    WriteFile(f.program + "KLIM.CFG", Bytes(kDefaultRecord));
    LoadConfig();
    SetKnownState();
    SaveConfig();
    EXPECT_EQ(ReadFile(f.program + "KLIM.CFG"), Bytes(kKnownRecord));
    // Nothing of the writing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.program), fs::directory_iterator{}), 1);
}

// The file's identity: a rewrite puts a new file in its place.
ino_t FileIdentity(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(ConfigFile, UnchangedRecordIsNotRewritten) {
    Folders f = EnterFolders();
    std::string path = f.program + "KLIM.CFG";
    WriteFile(path, Bytes(kKnownRecord));
    ino_t before = FileIdentity(path);
    LoadConfig();
    SaveConfig();
    EXPECT_EQ(FileIdentity(path), before);
    EXPECT_EQ(ReadFile(path), Bytes(kKnownRecord));
    state.justify = 'R';  // a changed value is written
    SaveConfig();
    EXPECT_NE(FileIdentity(path), before);
    EXPECT_EQ(ReadFile(path)[7], 'R');
}

TEST(ConfigFile, AFileThatIsNotExactlyTheRecordIsRewritten) {
    for (const std::string& extra : {std::string("x"), std::string(100, '\0')}) {
        Folders f = EnterFolders();
        std::string path = f.program + "KLIM.CFG";
        WriteFile(path, Bytes(kKnownRecord) + extra);
        LoadConfig();
        SaveConfig();
        EXPECT_EQ(ReadFile(path), Bytes(kKnownRecord)) << extra.size();
    }
}

}  // namespace
}  // namespace editor
