// The file picker as a user reaches it: Alt-G, binary format, then the picker's own keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/harness.h"

namespace {

using testing_support::ExpectGolden;
using testing_support::RunScript;
using testing_support::ScriptRun;
using testing_support::SetModificationTime;
using testing_support::WriteFile;

namespace fs = std::filesystem;

// Long enough that the header line shows only the part below it, whatever the run's folder is.
constexpr const char* kLongFolder =
    "pictures-kept-in-a-folder-whose-name-is-longer-than-the-picker-header-can-show";

// An image whose every cell is the letter A in yellow on blue.
std::string LetterImage() {
    std::string image;
    for (int i = 0; i < 2000; ++i) image += "A\x1E";
    return image;
}

// Ten pictures of different sizes and dates in LONG/inner, and one file of another kind.
void MakePictures(const std::string& runDir) {
    std::string long_ = runDir + "/" + kLongFolder;
    std::string inner = long_ + "/inner";
    fs::create_directories(inner);
    WriteFile(inner + "/pic01.bin", LetterImage());
    SetModificationTime(inner + "/pic01.bin", 1993, 3, 5, 14, 7);
    for (int i = 2; i <= 10; ++i) {
        std::string name = inner + "/pic" + (i < 10 ? "0" : "") + std::to_string(i) + ".bin";
        WriteFile(name, std::string(static_cast<size_t>((i * 37) % 11 * 100 + 50), 'x'));
        SetModificationTime(name, 1990 + (i * 7) % 10, i, i * 2, i * 2, i * 5);
    }
    WriteFile(inner + "/other.ans", "not listed");
    SetModificationTime(inner, 2000, 12, 24, 9, 5);
    SetModificationTime(long_, 2000, 12, 24, 9, 5);
}

// Into the picker and down into LONG/inner, where ".." has a fixed date.
constexpr const char* kIntoInner = "Alt-G \"B\" Down Enter Down Enter ";

ScriptRun RunPicker(const std::string& keys) {
    return RunScript(std::string(kIntoInner) + keys, {}, MakePictures);
}

struct ScreenCase {
    const char* golden;
    const char* keys;
    int headerCol;  // where the header lines start; 0 when the help window covers them
};

const ScreenCase kScreens[] = {
    {"picker_script_detail", "Down Down", 15},
    {"picker_script_name", "Space Right Right Down", 6},
    {"picker_script_sort_time", "Alt-T", 15},
    {"picker_script_sort_size_descending", "Alt-S Alt-O", 15},
    {"picker_script_zoomed", "Alt-Z End", 15},
    {"picker_script_help", "Alt-E F1", 0},
    {"picker_script_mouse", "mouse:down mouse:down mouse:down mouse:up", 15},
    {"picker_script_paged", "PgDn", 15},
};

TEST(PickerScripts, Screens) {
    for (const ScreenCase& c : kScreens) {
        ScriptRun run = RunPicker(c.keys);
        ASSERT_EQ(run.exitCode, 0) << c.keys << run.errors;
        ExpectGolden(c.golden, run.text);
        if (c.headerCol == 0) continue;
        EXPECT_EQ(run.Row(7, c.headerCol, 1), "\x11") << c.keys;  // the folder's head is cut off
        EXPECT_EQ(run.Row(8, c.headerCol, 18), "Matching files: 10") << c.keys;
    }
}

TEST(PickerScripts, BarFollowsKeysAndMouse) {
    struct BarCase {
        const char* keys;
        int col, row;  // where the selection bar starts
        const char* entry;
    };
    const BarCase cases[] = {
        {"Down Down", 14, 12, " pic02.bin    "},
        {"mouse:down mouse:down mouse:down mouse:up", 14, 12, " pic02.bin    "},
        {"Space Right Right Down", 33, 11, " pic07.bin    "},
        {"Space mouse:right mouse:right mouse:down mouse:left", 19, 11, " pic06.bin    "},
        {"Alt-Z End", 14, 20, " pic10.bin    "},
        {"End", 14, 17, " pic10.bin    "},
    };
    for (const BarCase& c : cases) {
        ScriptRun run = RunPicker(c.keys);
        EXPECT_EQ(run.Row(c.row, c.col, 14), c.entry) << c.keys;
        EXPECT_EQ(run.Attr(c.col, c.row), 0x30) << c.keys;
        EXPECT_EQ(run.Attr(c.col + 13, c.row), 0x30) << c.keys;
    }
}

TEST(PickerScripts, SettingsShowInTheState) {
    ScriptRun run = RunPicker("Alt-S Alt-O Alt-Z Space Alt-C");
    EXPECT_EQ(run.StateValue("picker.detail"), 0);
    EXPECT_EQ(run.StateValue("picker.ascending"), 0);
    EXPECT_EQ(run.StateValue("picker.sortKey"), 4);
    EXPECT_EQ(run.StateValue("picker.searchAttr"), 0x21);
    EXPECT_EQ(run.StateValue("picker.zoomed"), 1);
    ScriptRun fresh = RunScript("Alt-G \"B\"", {}, MakePictures);
    EXPECT_EQ(fresh.StateValue("picker.detail"), 1);
    EXPECT_EQ(fresh.StateValue("picker.ascending"), 1);
    EXPECT_EQ(fresh.StateValue("picker.sortKey"), 1);
    EXPECT_EQ(fresh.StateValue("picker.searchAttr"), 0x31);
    EXPECT_EQ(fresh.StateValue("picker.zoomed"), 0);
}

TEST(PickerScripts, CancelPutsTheScreenBack) {
    for (const char* keys : {"Esc", "mouse:click-right"}) {
        ScriptRun run = RunPicker(keys);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        for (int row = 1; row <= 25; ++row)
            EXPECT_EQ(run.Row(row), std::string(80, ' ')) << keys << " row " << row;
        EXPECT_EQ(run.StateValue("cursor.col"), 1);
        EXPECT_EQ(run.StateValue("cursor.row"), 1);
    }
}

TEST(PickerScripts, ChosenPictureIsLoaded) {
    for (const char* keys : {"Down Enter", "mouse:down mouse:click-left", "\"pic01.bin\" Enter"}) {
        ScriptRun run = RunPicker(keys);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.Row(5), std::string(80, 'A')) << keys;
        EXPECT_EQ(run.Attr(40, 12), 0x1E) << keys;
    }
}

}  // namespace
