// The terminal front end's own keys and the mouse in the page, on a pseudo-terminal: a click
// takes the cursor to the cell by the cursor keys, the wheel reaches its hook, and Alt-Y sends
// the last block to the clipboard (OSC 52) when its command runs.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "blocks/buffers.h"
#include "commands/loop.h"
#include "editor/state.h"
#include "editor/status.h"
#include "frontend/terminal.h"
#include "platform/machine.h"
#include "tests/harness.h"

namespace {

int wheelTurns = 0;

class TerminalPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::FreshMachine();
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
        terminal_ = std::make_unique<frontend::TerminalFrontEnd>(slave_, slave_);
        machine::m.frontEnd = terminal_.get();
        editor::NoteAtRest();  // as the editing loop does before it waits for a key
        terminal_->LookAtEmptyQueue();
        Output();
    }

    void TearDown() override {
        frontend::wheelHook = nullptr;
        machine::m.frontEnd = nullptr;
        terminal_.reset();
        close(slave_);
        close(master_);
    }

    void Type(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        for (int frame = 0; frame < 10; ++frame) terminal_->LookAtEmptyQueue();
    }

    std::string Output() {
        std::string out;
        char buffer[4096];
        pollfd p{master_, POLLIN, 0};
        while (poll(&p, 1, 50) > 0) {
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }

    std::deque<uint16_t> TakeKeys() {
        std::deque<uint16_t> keys;
        keys.swap(machine::m.keys);
        return keys;
    }

    int master_ = -1, slave_ = -1;
    std::unique_ptr<frontend::TerminalFrontEnd> terminal_;
};

TEST_F(TerminalPageTest, AClickTakesTheCursorToTheCell) {
    editor::state.col = 5;
    editor::state.row = 7;
    Type("\x1b[<0;3;9M\x1b[<0;3;9m");
    std::deque<uint16_t> want = {0x4B00, 0x4B00, 0x5000, 0x5000};  // Left Left Down Down
    EXPECT_EQ(TakeKeys(), want);
}

TEST_F(TerminalPageTest, ADragInTinyBlockModePaintsEachPixel) {
    editor::state.tiny = true;
    editor::state.col = 1;
    editor::state.row = 1;
    Type("\x1b[<0;2;1M\x1b[<32;4;1M\x1b[<0;4;1m");
    // To column 2, the pen down there as the drag moves, then right, paint, right, paint.
    std::deque<uint16_t> want = {0x4D00, 0x0635, 0x4D00, 0x0635, 0x4D00, 0x0635};
    EXPECT_EQ(TakeKeys(), want);
}

TEST_F(TerminalPageTest, PixelReportsFindTheLowerHalfOfACell) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    size.ws_xpixel = 640;  // cells of 8 x 16 pixels
    size.ws_ypixel = 400;
    ASSERT_EQ(ioctl(slave_, TIOCSWINSZ, &size), 0);
    raise(SIGWINCH);
    Type("\x1b[?1016;2$y");  // the terminal has pixel reports
    EXPECT_NE(Output().find("\x1b[?1016h"), std::string::npos);
    editor::state.tiny = true;
    editor::state.col = 1;
    editor::state.row = 1;
    Type("\x1b[<0;33;45M\x1b[<0;33;45m");  // column 5, row 3, 12 pixels down: its lower half
    std::deque<uint16_t> want = {0x4D00, 0x4D00, 0x4D00, 0x4D00, 0x5000,
                                 0x5000, 0x5000, 0x5000, 0x5000};
    EXPECT_EQ(TakeKeys(), want);
}

TEST_F(TerminalPageTest, DragsFromTheEditingLoopMarkBlocks) {
    editor::state.col = 1;
    editor::state.row = 1;
    editor::NoteEditingLoopReads(true);
    editor::NoteAtRest();
    // Left: to the pressed cell, Alt-C, the second corner onto the first, then to the release
    // cell, and Enter for the buffer prompt.
    Type("\x1b[<0;2;1M\x1b[<32;4;2M\x1b[<0;4;2m");
    std::deque<uint16_t> copy = {0x4D00, 0x2E00, 0x4700, 0x4900, 0x4D00, 0x4D00, 0x5000, 0x1C0D};
    EXPECT_EQ(TakeKeys(), copy);
    // Right: the same with Alt-M, the cursor going there when the drag begins.
    Type("\x1b[<2;3;1M\x1b[<34;3;2M\x1b[<2;3;2m");
    std::deque<uint16_t> move = {0x4D00, 0x4D00, 0x3200, 0x4700, 0x4900, 0x5000, 0x1C0D};
    EXPECT_EQ(TakeKeys(), move);
    editor::NoteEditingLoopReads(false);
}

TEST_F(TerminalPageTest, NothingMovesWhileADialogIsOpen) {
    editor::NoteCommandKeyRead();
    Type("\x1b[<0;30;9M\x1b[<0;30;9m");
    EXPECT_TRUE(TakeKeys().empty());
}

TEST_F(TerminalPageTest, TheWheelReachesItsHook) {
    frontend::wheelHook = [](int rows) { wheelTurns += rows; };
    wheelTurns = 0;
    Type("\x1b[<65;10;5M\x1b[<65;10;5M\x1b[<64;10;5M");
    EXPECT_EQ(wheelTurns, 1);
    EXPECT_TRUE(TakeKeys().empty());
}

TEST_F(TerminalPageTest, AltYSendsTheLastBlockToTheClipboard) {
    blocks::BlockBuffer& b = blocks::buffers[0];
    b.inUse = true;
    b.cells = true;
    b.x1 = 1, b.y1 = 1, b.x2 = 3, b.y2 = 2;
    b.data = {'H', 7, 'i', 7, ' ', 7, 0x01, 7, 0xDB, 7, '!', 7};  // "Hi " and "☺█!"
    // Alt-Y reaches the editor as a key (so a macro keeps it), and its command hands the text
    // to the terminal.
    Type("\x1by");
    EXPECT_EQ(TakeKeys(), std::deque<uint16_t>{0x1500});
    editor::RunCommand({0, 0x15}, false);
    // "Hi\n☺█!\n" in base64.
    EXPECT_NE(Output().find("\x1b]52;c;SGkK4pi64paIIQo=\a"), std::string::npos);
    blocks::ResetBlockBuffers();
}

}  // namespace
