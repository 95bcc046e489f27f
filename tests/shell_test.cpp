// The DOS shell on F5 end to end: a small shell script stands in for the command interpreter,
// its output is grabbed with the Ctrl-Alt-Shift chord, and the editor comes back after it.
// Waits give the child real time; a wait ends early when the child does, so these stay fast.
#include "editor/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "editor/saver.h"
#include "platform/machine.h"
#include "tests/harness.h"

namespace {

using testing_support::ExpectGolden;
using testing_support::RunScript;
using testing_support::ScriptRun;
using testing_support::WriteFile;

// Time for the child to start and write; a child that ends sooner cuts it short.
const std::string kSettle = " wait:1000 ";
// Until the child has read its line and ended.
const std::string kUntilEnd = " wait:10000 ";

// Runs the script with COMSPEC naming a shell script of these lines.
ScriptRun RunShell(const std::string& childLines, const std::string& keys) {
    ScriptRun run = RunScript(keys, {}, [&childLines](const std::string& dir) {
        std::string program = dir + "/child.sh";
        WriteFile(program, "#!/bin/sh\n" + childLines);
        chmod(program.c_str(), 0755);
        setenv("COMSPEC", program.c_str(), 1);
    });
    unsetenv("COMSPEC");
    return run;
}

// Red text, then yellow on blue in bold, then a line read before the child ends.
const std::string kColourChild =
    "printf '\\033[31mRED\\033[0m \\033[1;33;44mYELLOW\\033[0m\\n'\n"
    "read line\n";

TEST(ShellScripts, TheGrabTakesTheChildsScreenWithItsColours) {
    auto run = RunShell(kColourChild,
                        "\"abc\" F5" + kSettle + "chord:Ctrl+Alt+LShift \"\\n\"" + kUntilEnd);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1, 1, 28), "Type EXIT to return to KLIM.");
    EXPECT_EQ(run.Row(2, 1, 38), "Press Ctrl-Alt-Shift to grab a screen.");
    EXPECT_EQ(run.Row(3, 1, 10), "RED YELLOW");
    EXPECT_EQ(run.Attr(1, 1), 0x07);
    EXPECT_EQ(run.Attr(1, 3), 0x04);  // red
    EXPECT_EQ(run.Attr(4, 3), 0x07);  // the default colours after a reset
    EXPECT_EQ(run.Attr(5, 3), 0x1E);  // bold yellow on blue
    EXPECT_EQ(run.Attr(10, 3), 0x1E);
    EXPECT_EQ(run.Attr(11, 3), 0x07);
    ExpectGolden("shell_grab_colours", run.text);
}

TEST(ShellScripts, LeavingWithoutAGrabGivesTheEditorsScreenBack) {
    auto run = RunShell(kColourChild, "\"abc\" F5" + kSettle + "\"\\n\"" + kUntilEnd + "\"d\"");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1, 1, 5), "abcd ");
    EXPECT_EQ(run.Row(3, 1, 10), std::string(10, ' '));
    EXPECT_EQ(run.Attr(1, 1), 0x0F);
    EXPECT_EQ(run.StateValue("cursor.col"), 5);
}

TEST(ShellScripts, TheGrabCanBeUndone) {
    auto run = RunShell(
        kColourChild, "\"abc\" F5" + kSettle + "chord:Ctrl+Alt+LShift \"\\n\"" + kUntilEnd + "F6");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1, 1, 4), "abc ");
}

// A full-screen child on the other screen buffer: page 0 shows it, page 1 keeps the screen
// it left, which the right Shift key grabs; once it is back, page 1 keeps the other screen.
const std::string kOnOtherScreen =
    "printf 'MAIN\\n\\033[?1049h\\033[2J\\033[HOTHER'\n"
    "read line\n";
const std::string kBackFromOtherScreen =
    "printf 'MAIN\\n\\033[?1049h\\033[2J\\033[HOTHER\\033[?1049l'\n"
    "read line\n";

TEST(ShellScripts, TheRightShiftGrabsPageOneAndTheSecondGrabWins) {
    struct Case {
        const std::string& child;
        const char* chords;
        const char* row1;
        const char* row3;
    };
    const Case cases[] = {
        {kOnOtherScreen, "chord:Ctrl+Alt+LShift", "OTHER", "     "},
        {kOnOtherScreen, "chord:Ctrl+Alt+RShift", "Type ", "MAIN "},
        {kOnOtherScreen, "chord:Ctrl+Alt+RShift chord:Ctrl+Alt+LShift", "OTHER", "     "},
        {kOnOtherScreen, "chord:Ctrl+Alt+LShift chord:Ctrl+Alt+RShift", "Type ", "MAIN "},
        {kBackFromOtherScreen, "chord:Ctrl+Alt+LShift", "Type ", "MAIN "},
        {kBackFromOtherScreen, "chord:Ctrl+Alt+RShift", "OTHER", "     "},
    };
    for (const Case& c : cases) {
        auto run = RunShell(c.child, "F5" + kSettle + c.chords + " \"\\n\"" + kUntilEnd);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.Row(1, 1, 5), c.row1) << c.chords;
        EXPECT_EQ(run.Row(3, 1, 5), c.row3) << c.chords;
    }
}

TEST(ShellScripts, KeysReachTheChildAsATerminalSendsThem) {
    // The child reads three raw bytes and shows them in hexadecimal, then waits for a line.
    const std::string child =
        "stty raw -echo\n"
        "bytes=$(head -c 3 | od -An -tx1)\n"
        "stty sane\n"
        "printf 'KEYS%s\\n' \"$bytes\"\n"
        "read line\n";
    struct Case {
        const char* keys;
        const char* bytes;
    };
    const Case cases[] = {
        {"Up", "KEYS 1b 5b 41"},
        {"\"a\" Backspace Enter", "KEYS 61 7f 0d"},
        {"Alt-X \"z\"", "KEYS 1b 78 7a"},
    };
    for (const Case& c : cases) {
        auto run = RunShell(
            child, "F5" + kSettle + c.keys + kSettle + "chord:Ctrl+Alt+LShift \"\\n\"" + kUntilEnd);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.Row(3, 1, 13), c.bytes) << c.keys;
    }
}

TEST(ShellScripts, AnInterpreterThatCannotStartLeavesTheScreenAlone) {
    auto run = RunScript("\"abc\" F5 \"d\"", {}, [](const std::string& dir) {
        setenv("COMSPEC", (dir + "/no-such-program").c_str(), 1);
    });
    unsetenv("COMSPEC");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1, 1, 5), "abcd ");
    EXPECT_EQ(run.Row(2, 1, 5), "     ");
}

TEST(ShellScripts, AScriptThatEndsDuringTheShellHangsTheChildUp) {
    // The child would wait for ever; the run must still end, with the shell's screen dumped.
    auto run = RunShell("while :; do read line; done\n", "F5" + kSettle);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(1, 1, 28), "Type EXIT to return to KLIM.");
}

TEST(ShellScripts, AChildThatNeverReadsItsRepliesCannotStopTheEditor) {
    // Ten thousand cursor position queries: more replies than the terminal holds for the child.
    const std::string child =
        "stty raw -echo\n"
        "printf '\\033[6n%.0s' $(seq 10000)\n"
        "printf DONE\n"
        "sleep 5\n";
    auto run = RunShell(child, "F5" + kSettle);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(3, 1, 4), "DONE");
}

// Children that never stop writing: text, and cursor position queries whose replies they never
// read. The screen and the keys still get their turn, and Ctrl-Break ends the child.
TEST(ShellScripts, CtrlBreakStopsAChildThatFloods) {
    for (const char* child :
         {"exec yes\n", "while :; do printf '\\033[6n\\033[6n\\033[6n\\033[6n'; done\n"}) {
        auto run = RunShell(child, "\"abc\" F5 wait:300 Ctrl-Break" + kUntilEnd + "\"d\"");
        ASSERT_EQ(run.exitCode, 0) << child << run.errors;
        EXPECT_EQ(run.Row(1, 1, 5), "abcd ") << child << run.text;
    }
}

TEST(ShellScripts, ControlSequencesWithManyParametersAreSafe) {
    // Seventeen parameters, more than the emulator keeps; numbers longer than it counts.
    const std::string child =
        "printf '\\033[;;;;;;;;;;;;;;;;30mAFTER\\033[99999999999999999999CE\\n'\n"
        "read line\n";
    auto run = RunShell(child, "F5" + kSettle);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(3, 1, 5), "AFTER");
    EXPECT_EQ(run.Row(3, 80, 1), "E");  // as far right as the line goes
}

// The hook alone, on the virtual clock: one grab per press of the chord.
TEST(GrabHook, GrabsOncePerChordUntilEveryKeyIsLetGo) {
    testing_support::FreshMachine();
    editor::PageCopy target{};
    editor::grabTarget = &target;
    editor::SetTimerVector(editor::GrabHook);
    auto tick = [] { machine::AdvanceTime(1.0 / machine::kBiosTickHz); };
    machine::AdvanceTime(0.5 / machine::kBiosTickHz);  // half-way between ticks from now on
    auto show = [](uint8_t ch) { machine::Page(0)[0] = ch; };
    struct Step {
        uint8_t flags;
        uint8_t shown;
        uint8_t grabbed;
    };
    const Step steps[] = {
        {machine::kCtrl | machine::kAlt, 'a', 0},                           // no Shift: nothing
        {machine::kCtrl | machine::kLeftShift, 'b', 0},                     // no Alt: nothing
        {machine::kCtrl | machine::kAlt | machine::kLeftShift, 'c', 'c'},   // the chord grabs
        {machine::kCtrl | machine::kAlt | machine::kLeftShift, 'd', 'c'},   // held: once
        {machine::kCtrl | machine::kAlt, 'e', 'c'},                         // Shift let go only
        {machine::kCtrl | machine::kAlt | machine::kRightShift, 'f', 'c'},  // still latched
        {0, 'g', 'c'},                                                      // all let go
        {machine::kCtrl | machine::kAlt | machine::kLeftShift, 'h', 'h'},   // the next grab
    };
    for (const Step& step : steps) {
        machine::m.shiftFlags = step.flags;
        show(step.shown);
        tick();
        EXPECT_EQ(target[0], step.grabbed) << step.shown;
    }
    editor::SetTimerVector(nullptr);
    editor::grabTarget = nullptr;
}

}  // namespace
