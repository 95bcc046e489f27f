// The ANSI writer against a real DOS console: the files are typed in DOSBox (headless), a small
// program dumps the text page, and every cell must look as the writer left the working screen.
// The COM file runs there as well and must replace the shell's prompt.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <random>

#include "editor/screen.h"
#include "output/ansi.h"
#include "tests/dos_peer.h"
#include "tests/harness.h"
#include "tests/peer_screens.h"

namespace output {
namespace {

using editor::PageCopy;
using testing_support::AssembleScreenDump;
using testing_support::ColourPairs;
using testing_support::ConsoleControl;
using testing_support::ExpectSameLook;
using testing_support::Filled;
using testing_support::FreshTempDir;
using testing_support::Installed;
using testing_support::Put;
using testing_support::Random;
using testing_support::ReadFile;
using testing_support::RequireDosPeer;
using testing_support::RunDosBox;
using testing_support::Runs;
using testing_support::WriteFile;

struct PeerCase {
    std::string what;
    PageCopy page;
    AnsiJob job;
};

AnsiJob Job(int clearColour, int width, bool noLineWrap, bool crAfterLastLine, int end = 26) {
    AnsiJob job;
    job.clearColour = clearColour;
    job.end = end;
    job.options.maxOutputWidth = static_cast<int16_t>(width);
    job.options.noLineWrap = noLineWrap;
    job.options.crAfterLastLine = crAfterLastLine;
    return job;
}

std::vector<PeerCase> PeerCases() {
    std::vector<PeerCase> cases = {
        {"colour pairs", ColourPairs(), Job(0, 0, false, false)},
        {"colour pairs, cyan clear, width 79", ColourPairs(), Job(3, 79, false, false)},
        {"runs", Runs(), Job(0, 0, false, false)},
        {"runs without wrapping", Runs(), Job(0, 0, true, false)},
        {"runs, blue clear, width 40", Runs(), Job(1, 40, false, false)},
        {"runs, line break after the last row", Runs(), Job(0, 0, false, true, 25)},
    };
    // Without a clear the file starts where CLS left the cursor, on blanks in white on black.
    AnsiJob plain = Job(0, 0, false, false);
    plain.start = AnsiStart::kNone;
    cases.push_back({"runs, no clear", Runs(), plain});
    plain.options.maxOutputWidth = 30;
    cases.push_back({"random, no clear, width 30", Random(99), plain});
    // The break right after row 24's last character is made on the bottom row.
    PageCopy wrapped = Filled(' ', 0x07);
    for (int col = 1; col <= 80; ++col) Put(wrapped, col, 24, 'x', 0x07);
    for (int col = 1; col <= 79; ++col) Put(wrapped, col, 25, 'y', 0x1E);
    for (int width : {20, 22, 34, 62})
        cases.push_back(
            {"row 24 wraps, width " + std::to_string(width), wrapped, Job(0, width, false, false)});
    const int widths[] = {0, 79, 23, 9};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        int width = widths[seed % 4];
        int clear = seed % 2 == 0 ? 0 : static_cast<int>(seed % 8);
        cases.push_back({"random " + std::to_string(seed) + " width " + std::to_string(width),
                         Random(seed), Job(clear, width, seed % 3 == 0, false)});
    }
    for (PeerCase& c : cases) {
        for (size_t i = 0; i < c.page.size(); i += 2)
            if (ConsoleControl(c.page[i]) || c.page[i] == 0) c.page[i] = '.';
        // The console scrolls after a character in the last cell.
        Put(c.page, 80, 25, ' ', c.page[3999] & 0x70);
        if (c.job.end < 26) {
            for (int row = c.job.end; row <= 25; ++row)
                for (int col = 1; col <= 80; ++col) Put(c.page, col, row, ' ', 0x07);
        }
    }
    return cases;
}

// DOSBox writes characters without colour after a bare reset (ESC[0m), keeping the colour the
// cell had, until the next colour parameter; ANSI.SYS writes them in white on black. The typed
// file spells the bare reset ESC[0;37m, which means the same to ANSI.SYS.
std::string ForDosBox(std::string bytes) {
    const std::string reset = "\x1b[0m";
    for (size_t at = 0; (at = bytes.find(reset, at)) != std::string::npos; at += reset.size())
        bytes.replace(at, reset.size(), "\x1b[0;37m");
    return bytes;
}

TEST(AnsiPeer, TypedInDosEveryCellLooksAsSaved) {
    RequireDosPeer();
    std::string dir = FreshTempDir();
    ASSERT_TRUE(AssembleScreenDump(dir));
    std::vector<PeerCase> cases = PeerCases();
    std::string commands;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string bytes = EncodeAnsi(cases[i].page.data(), cases[i].job);
        WriteFile(dir + "/S" + std::to_string(i) + ".ANS", ForDosBox(bytes));
        commands +=
            "cls\ntype S" + std::to_string(i) + ".ANS\nDUMP D" + std::to_string(i) + ".BIN\n";
    }
    ASSERT_TRUE(RunDosBox(dir, commands)) << ReadFile(dir + "/dosbox.log");
    for (size_t i = 0; i < cases.size(); ++i) {
        const PeerCase& c = cases[i];
        ExpectSameLook(c.what, c.page.data(), ReadFile(dir + "/D" + std::to_string(i) + ".BIN"),
                       c.job.end - 1);
    }
}

// A short coloured prompt: row 1 only.
PageCopy PromptPage() {
    PageCopy page = Filled(' ', 0x07);
    const std::string text = "C:~p~g <|>= $";
    for (size_t i = 0; i < text.size(); ++i)
        Put(page, static_cast<int>(i) + 1, 1, static_cast<uint8_t>(text[i]), 0x1E);
    return page;
}

TEST(AnsiPeer, TheComFileReplacesTheShellsPrompt) {
    RequireDosPeer();
    std::string dir = FreshTempDir();
    PageCopy page = PromptPage();
    AnsiJob job;
    job.target = AnsiTarget::kPromptCom;
    job.end = 2;
    job.options.crAfterLastLine = false;
    std::string com = EncodeAnsi(page.data(), job);
    WriteFile(dir + "/HUGE.COM", com);
    ASSERT_TRUE(RunDosBox(dir, "set PROMPT=OLD$G\nset > BEFORE.TXT\nHUGE\nset > AFTER.TXT\n"))
        << ReadFile(dir + "/dosbox.log");
    std::string before = ReadFile(dir + "/BEFORE.TXT");
    std::string after = ReadFile(dir + "/AFTER.TXT");
    ASSERT_NE(before.find("PROMPT=OLD$G\r\n"), std::string::npos) << before;
    EXPECT_EQ(after.find("PROMPT=OLD$G"), std::string::npos) << after;
    // The variable as stored: "PROMPT=" and the stream, up to the two closing zero bytes.
    std::string prompt = com.substr(kPromptTextOffset, com.size() - kPromptTextOffset - 2);
    EXPECT_NE(after.find(prompt + "\r\n"), std::string::npos) << after << "\nwanted " << prompt;
    // The other variables are still there.
    EXPECT_NE(after.find("COMSPEC="), std::string::npos) << after;
}

// The stub in an x86 emulator over a made-up DOS memory image (tests/peers/comstub_x86emu.c).
struct StubRun {
    int exitCode = -1;
    std::string environment;  // the block as the stub left it
};

StubRun RunStub(const std::string& dir, const std::string& com, int paragraphs) {
    WriteFile(dir + "/HUGE.COM", com);
    std::string run = "'" + dir + "/comstub' '" + dir + "/HUGE.COM' " + std::to_string(paragraphs) +
                      " '" + dir + "/ENV.BIN'";
    int status = std::system(run.c_str());
    return {WEXITSTATUS(status), ReadFile(dir + "/ENV.BIN")};
}

TEST(AnsiPeer, TheStubNeverWritesPastTheEnvironmentBlock) {
    ASSERT_TRUE(Installed("cc"));
    std::string dir = FreshTempDir();
    std::string build = "cc -o '" + dir +
                        "/comstub' '" KLIM_SOURCE_DIR
                        "/tests/peers/comstub_x86emu.c' -lx86emu 2>'" +
                        dir + "/cc.log'";
    ASSERT_EQ(std::system(build.c_str()), 0)
        << "the COM stub peer needs libx86emu-dev (tools/install-deps.sh --test)\n"
        << ReadFile(dir + "/cc.log");
    PageCopy page = PromptPage();
    AnsiJob job;
    job.target = AnsiTarget::kPromptCom;
    job.end = 2;
    job.options.crAfterLastLine = false;
    std::string com = EncodeAnsi(page.data(), job);
    std::string variable = com.substr(kPromptTextOffset);  // with its two zero bytes
    const std::string kept("PATH=C:\\DOS\0COMSPEC=C:\\COMMAND.COM\0", 35);
    size_t needed = kept.size() + variable.size();  // the new variable replaces the closing NUL
    int fitting = static_cast<int>((needed + 15) / 16);

    StubRun roomy = RunStub(dir, com, fitting);
    EXPECT_EQ(roomy.exitCode, 0);
    EXPECT_EQ(roomy.environment.substr(0, needed), kept + variable);

    for (int paragraphs : {fitting - 1, 4}) {
        StubRun tight = RunStub(dir, com, paragraphs);
        EXPECT_EQ(tight.exitCode, 0) << paragraphs << " paragraphs: the block was overrun";
        ASSERT_EQ(tight.environment.size(), static_cast<size_t>(paragraphs) * 16);
        // The old prompt is gone and nothing was added.
        EXPECT_EQ(tight.environment.substr(0, kept.size() + 1), kept + std::string(1, '\0'));
        EXPECT_EQ(tight.environment.find("PROMPT="), std::string::npos);
    }
}

}  // namespace
}  // namespace output
