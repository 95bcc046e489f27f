// The pointer through the script driver's click, rclick, drag and rdrag tokens: drags that mark
// blocks as Alt-C and Alt-M do, clicks in the colour picker, the ASCII chart and the file
// picker, and tiny block mode's pen. Each gives the page and state of the keys that do the same.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness.h"

namespace {

using testing_support::ExpectGolden;
using testing_support::GotoKeys;
using testing_support::RepeatKeys;
using testing_support::RunScript;
using testing_support::ScriptRun;
using testing_support::WriteFile;

const std::string kText = "\"Hello world\" Enter \"Second line\" Enter \"Third\" ";
// The marking of Alt-C or Alt-M from the cursor, brought to one cell, then stretched.
const std::string kCopyFrom21 = GotoKeys(2, 1) + "Alt-C Home PgUp Right Right Right Right Down ";

struct SameAsKeys {
    const char* golden;  // nullptr: no golden screen
    std::string pointer;
    std::string keys;
};

const SameAsKeys kCases[] = {
    // The drag offers Alt-C's buffer prompt.
    {"pointer_drag_prompt", kText + "drag:2,1-6,2", kText + kCopyFrom21 + "Enter"},
    {"pointer_drag_copy_place", kText + "drag:2,1-6,2 \"1\" click:20,10 Alt-P \"1\" Enter",
     kText + kCopyFrom21 + "Enter \"1\"" + GotoKeys(20, 10) + "Alt-P \"1\" Enter"},
    // Up and left of the pressed cell, after a marking that left another size to start from.
    {nullptr, kText + "Alt-C Right Right Down Enter Esc drag:6,2-2,1 \"3\"",
     kText + "Alt-C Right Right Down Enter Esc" + kCopyFrom21 + "Enter \"3\""},
    // A right drag moves the block into a buffer, as Alt-M does.
    {"pointer_rdrag_move_place", kText + "rdrag:1,3-3,3 \"2\" click:40,12 Alt-P \"2\" Enter",
     kText + GotoKeys(1, 3) + "Alt-M Home PgUp Right Right Enter \"2\"" + GotoKeys(40, 12) +
         "Alt-P \"2\" Enter"},
    // A click on foreground 5, background 3 of the colour picker chooses it.
    {"pointer_colour_click", "Alt-A click:56,11 \"Colour\"",
     "Alt-A Left Left Left Left Left Left Left Left Left Left Down Down Down Enter \"Colour\""},
    // Clicks on "A" and on the glyph of code 1 in the chart type them.
    {"pointer_chart_click", "F2 click:35,8 F2 click:11,3 F2 click:6,3 \"!\"",
     "\"A\" key:0xFF01 F2 Enter \"!\""},
    // In tiny block mode rows are pixel rows: a drag paints the pixels of its line.
    {"pointer_tiny_drag", "F9 drag:2,1-4,3 drag:10,8-6,6 click:20,30",
     "F9 Right \"5\" Right Down \"5\" Right Down \"5\"" + RepeatKeys("Right", 6) +
         RepeatKeys("Down", 5) + "\"5\" Left \"5\" Left Up \"5\" Left \"5\" Left Up \"5\"" +
         RepeatKeys("Right", 14) + RepeatKeys("Down", 24)},
};

// The state but for the undo history, where a stroke of the pen is one step and its keys many.
std::string WithoutHistory(std::string state) {
    size_t at = state.find("\"history\":{");
    if (at != std::string::npos) state.erase(at, state.find('}', at) + 2 - at);
    return state;
}

TEST(PointerScripts, TheSameAsTheirKeys) {
    for (const SameAsKeys& c : kCases) {
        ScriptRun pointer = RunScript(c.pointer), keys = RunScript(c.keys);
        ASSERT_EQ(pointer.exitCode, 0) << c.pointer << pointer.errors;
        ASSERT_EQ(keys.exitCode, 0) << c.keys << keys.errors;
        EXPECT_EQ(pointer.text, keys.text) << c.pointer;
        EXPECT_EQ(WithoutHistory(pointer.state), WithoutHistory(keys.state)) << c.pointer;
        if (c.golden) ExpectGolden(c.golden, pointer.text);
    }
}

// Native images whose first row names them, in a folder the picker lists from the top.
void MakePictures(const std::string& dir) {
    for (int i = 1; i <= 12; ++i) {
        std::string name = std::string("PIC") + (i < 10 ? "0" : "") + std::to_string(i);
        std::string image;
        for (int cell = 0; cell < 2000; ++cell)
            image += cell < static_cast<int>(name.size()) ? name[cell] : ' ', image += '\x1E';
        WriteFile(dir + "/" + name + ".BIN", image);
    }
}

// After End the list shows its last eight entries: a click on the first row of the list opens
// the entry drawn there, and one on the last row the last entry.
TEST(PointerScripts, APickerClickAfterEndOpensTheEntryDrawnThere) {
    struct Case {
        const char* keys;
        const char* name;
    };
    const Case cases[] = {
        {"Alt-G \"B\" End click:20,10", "PIC05"},
        {"Alt-G \"B\" End click:20,17", "PIC12"},
        {"Alt-G \"B\" End Up Up Up Up Up Up Up Up click:20,10", "PIC04"},
    };
    for (const Case& c : cases) {
        ScriptRun run = RunScript(c.keys, {}, MakePictures);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.Row(1, 1, 5), c.name) << c.keys;
    }
}

// In a tall document tiny block mode's rows are the document's pixel rows: a click on one
// outside the window moves the window there first.
TEST(PointerScripts, TinyRowsOfATallDocumentAreTheDocumentsPixelRows) {
    auto blankRows = [](const std::string& dir) {
        std::string image;
        for (int cell = 0; cell < 80 * 60; ++cell) image += " \x07";
        WriteFile(dir + "/TALL.BIN", image);
    };
    ScriptRun run = RunScript("F9 click:10,100 \"5\" click:3,3 \"5\"",
                              {"--tall", "TALL.BIN", "--dump-document", "DOC.BIN"}, blankRows);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("document.top"), 2);
    EXPECT_EQ(run.StateValue("cursor.row"), 1);
    std::string document = testing_support::ReadFile(run.dir + "/DOC.BIN");
    ASSERT_EQ(document.size(), 80u * 60 * 2);
    auto cell = [&](int col, int row) {
        return static_cast<uint8_t>(document[((row - 1) * 80 + col - 1) * 2]);
    };
    EXPECT_EQ(cell(10, 50), 0xDC);  // pixel row 100: the lower half of row 50
    EXPECT_EQ(cell(3, 2), 0xDF);    // pixel row 3: the upper half of row 2
}

// A block moved by a right drag comes back with one Ctrl-Z, and goes again with Ctrl-Y.
TEST(PointerScripts, ADragsMoveIsOneUndoStep) {
    ScriptRun undone = RunScript("\"Hello\" rdrag:1,1-3,1 \"2\" Ctrl-Z");
    ASSERT_EQ(undone.exitCode, 0) << undone.errors;
    EXPECT_EQ(undone.Row(1, 1, 5), "Hello");
    EXPECT_EQ(undone.StateValue("history.forward"), 1);
    ScriptRun redone = RunScript("\"Hello\" rdrag:1,1-3,1 \"2\" Ctrl-Z Ctrl-Y");
    ASSERT_EQ(redone.exitCode, 0) << redone.errors;
    EXPECT_EQ(redone.Row(1, 1, 5), "   lo");
}

TEST(PointerScripts, MalformedTokensAreRefused) {
    for (const char* token : {"click:", "click:3", "click:0,1", "click:3,x", "drag:1,1",
                              "drag:1,1-2", "rdrag:1,1-", "click:1,1-2,2", "rclick:-1,2"}) {
        ScriptRun run = RunScript(token);
        EXPECT_EQ(run.exitCode, 2) << token;
        EXPECT_NE(run.errors.find("unknown token"), std::string::npos) << token << run.errors;
    }
}

}  // namespace
