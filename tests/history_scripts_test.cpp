// The undo history through the script driver: each kind of step taken back with Ctrl-Z and
// brought again with Ctrl-Y, F6 among them, a macro holding Ctrl-Z, a step far down a tall
// document, and the counts in --state.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness.h"

namespace {

using testing_support::GotoKeys;
using testing_support::RepeatKeys;
using testing_support::RunScript;
using testing_support::ScriptRun;
using testing_support::WriteFile;

struct StepCase {
    const char* what;
    std::string before;      // keys that make the page the step starts from
    std::string step;        // the keys of one step
    bool cursorBack = true;  // Ctrl-Z also puts the cursor back where it was
};

const std::string kText = "\"Hello world\" Enter \"Second line\" ";

const StepCase kSteps[] = {
    {"a typed character", kText, "\"x\""},
    {"a line-drawing run", kText, "Alt-D Right Right Down Down Enter"},
    {"a block placement", kText + GotoKeys(1, 1) + "Alt-C End Down Enter \"1\"" + GotoKeys(5, 10),
     "Alt-P \"1\" Enter"},
    {"an erase", kText, "Alt-E \"y\""},
    {"an F6 exchange", kText, "F6"},
    {"a load", kText, "Alt-G \"a\" Down Enter"},
    {"a paste", kText, "paste:\"one\\ntwo\""},
    {"a fill in tiny block mode", "F9 \"5\" \"6\"", "Alt-F"},
    // The stroke's first paint is where the button went down: the cursor stays there.
    {"a stroke of the pen", "F9", "drag:2,1-12,9", false},
    {"Ctrl-End in a tall document", kText, "Ctrl-End"},
};

ScriptRun RunKeys(const std::string& keys, const std::vector<std::string>& args = {}) {
    ScriptRun run = RunScript(keys, args, [](const std::string& dir) {
        WriteFile(dir + "/HELLO.ANS", "\x1b[1;31mLoaded\x1b[0m page\r\n");
    });
    EXPECT_EQ(run.exitCode, 0) << keys << run.errors;
    return run;
}

TEST(HistoryScripts, EachStepGoesBackAndComesAgain) {
    for (const StepCase& c : kSteps) {
        std::vector<std::string> args;
        if (std::string(c.what).find("tall") != std::string::npos) args = {"--tall"};
        ScriptRun before = RunKeys(c.before, args), after = RunKeys(c.before + " " + c.step, args);
        ScriptRun undone = RunKeys(c.before + " " + c.step + " Ctrl-Z", args);
        ScriptRun redone = RunKeys(c.before + " " + c.step + " Ctrl-Z Ctrl-Y", args);
        EXPECT_NE(before.text, after.text) << c.what;
        EXPECT_EQ(undone.text, before.text) << c.what;
        EXPECT_EQ(redone.text, after.text) << c.what;
        EXPECT_EQ(undone.StateValue("document.rows"), before.StateValue("document.rows")) << c.what;
        EXPECT_EQ(redone.StateValue("document.rows"), after.StateValue("document.rows")) << c.what;
        if (c.cursorBack) {
            EXPECT_EQ(undone.StateValue("cursor.col"), before.StateValue("cursor.col")) << c.what;
            EXPECT_EQ(undone.StateValue("cursor.row"), before.StateValue("cursor.row")) << c.what;
        }
        EXPECT_EQ(redone.StateValue("cursor.col"), after.StateValue("cursor.col")) << c.what;
        EXPECT_EQ(redone.StateValue("cursor.row"), after.StateValue("cursor.row")) << c.what;
        EXPECT_EQ(undone.StateValue("history.forward"), 1) << c.what;
        EXPECT_EQ(redone.StateValue("history.forward"), 0) << c.what;
    }
}

TEST(HistoryScripts, StepsCountAndANewEditDropsThoseAhead) {
    ScriptRun run = RunKeys("\"abc\" Ctrl-Z Ctrl-Z");
    EXPECT_EQ(run.Row(1, 1, 3), "a  ");
    EXPECT_EQ(run.StateValue("history.back"), 1);
    EXPECT_EQ(run.StateValue("history.forward"), 2);
    run = RunKeys("\"abc\" Ctrl-Z Ctrl-Z \"x\" Ctrl-Y");
    EXPECT_EQ(run.Row(1, 1, 3), "ax ");
    EXPECT_EQ(run.StateValue("history.back"), 2);
    EXPECT_EQ(run.StateValue("history.forward"), 0);
    // Keys that change nothing are no steps; Ctrl-Z with nothing to undo does nothing.
    run = RunKeys("Ctrl-Z Right Down Ctrl-Y");
    EXPECT_EQ(run.StateValue("history.back"), 0);
    EXPECT_EQ(run.StateValue("cursor.col"), 2);
}

// F6 keeps its exchange with the undo copy; what it does is a step like any other, and Ctrl-Z
// and Ctrl-Y take the snapshot as every editing key does.
TEST(HistoryScripts, F6MixesWithCtrlZAndCtrlY) {
    EXPECT_EQ(RunKeys("\"ab\" F6").Row(1, 1, 2), "a ");
    EXPECT_EQ(RunKeys("\"ab\" F6 Ctrl-Z").Row(1, 1, 2), "ab");
    EXPECT_EQ(RunKeys("\"ab\" F6 Ctrl-Z Ctrl-Y").Row(1, 1, 2), "a ");
    // F6 after Ctrl-Z takes the Ctrl-Z back, as it would any key.
    EXPECT_EQ(RunKeys("\"ab\" Ctrl-Z F6").Row(1, 1, 2), "ab");
    ScriptRun run = RunKeys("\"ab\" Ctrl-Z F6 Ctrl-Z");
    EXPECT_EQ(run.Row(1, 1, 2), "a ");
    EXPECT_EQ(run.StateValue("history.back"), 1);
}

// A macro plays Ctrl-Z as it was typed while recording.
TEST(HistoryScripts, AMacroHoldingCtrlZUndoesWhenPlayed) {
    ScriptRun run = RunKeys("F8 \"1\" Enter \"xy\" Ctrl-Z F8 Shift-F1");
    EXPECT_EQ(run.Row(1, 1, 4), "xx  ");
}

// Undoing an edit 3000 rows down a tall document brings the window back there.
TEST(HistoryScripts, ATallDocumentsStepBringsItsRowsBack) {
    std::string image;
    for (int row = 1; row <= 3100; ++row)
        for (int col = 0; col < 80; ++col) image += std::string{'.', '\x07'};
    // The edit on the document's last page, then the window to its top.
    ScriptRun run = RunScript("Ctrl-PgDn" + RepeatKeys("Ctrl-PgDn", 130) + "\"x\"" +
                                  RepeatKeys("Ctrl-PgUp", 130) + "Ctrl-Z",
                              {"--tall", "TALL.BIN"}, [&image](const std::string& dir) {
                                  WriteFile(dir + "/TALL.BIN", image);
                              });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("document.rows"), 3100);
    EXPECT_EQ(run.StateValue("document.top"), 3100 - 25 + 1);
    EXPECT_EQ(run.Row(1, 1, 4), "....");
    EXPECT_EQ(run.StateValue("history.forward"), 1);
}

}  // namespace
