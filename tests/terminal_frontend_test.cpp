// The terminal front end on a pseudo-terminal: what it sends the terminal, what it hands the
// machine for what the terminal sends, and the terminal's modes put back at the end.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "frontend/terminal.h"
#include "platform/machine.h"
#include "tests/harness.h"

namespace {

class TerminalFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::FreshMachine();
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
        ASSERT_EQ(tcgetattr(slave_, &before_), 0);
        terminal_ = std::make_unique<frontend::TerminalFrontEnd>(slave_, slave_);
        machine::m.frontEnd = terminal_.get();
        terminal_->LookAtEmptyQueue();
        Output();  // the takeover and the first frame
    }

    void TearDown() override {
        machine::m.frontEnd = nullptr;
        terminal_.reset();
        close(slave_);
        close(master_);
    }

    void Type(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // What the front end has sent the terminal since the last call.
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

    // Looks at the empty queue until a key arrives, a second at most.
    void LookUntilKey() {
        for (int frame = 0; frame < 30 && machine::QueueEmpty(); ++frame)
            terminal_->LookAtEmptyQueue();
    }

    int master_ = -1, slave_ = -1;
    termios before_{};
    std::unique_ptr<frontend::TerminalFrontEnd> terminal_;
};

TEST_F(TerminalFrontEndTest, ShiftWithAnArrowIsHeldUntilTheQueueIsFoundEmpty) {
    Type("\x1b[1;2C");
    LookUntilKey();
    ASSERT_EQ(machine::m.keys.size(), 1u);
    EXPECT_EQ(machine::m.keys.front(), 0x4D36);
    EXPECT_EQ(machine::m.shiftFlags, machine::kLeftShift);
    machine::TakeKey();
    terminal_->LookAtEmptyQueue();
    EXPECT_EQ(machine::m.shiftFlags, 0);
}

TEST_F(TerminalFrontEndTest, EscAloneArrivesAfterThePause) {
    Type("\x1b");
    LookUntilKey();
    ASSERT_EQ(machine::m.keys.size(), 1u);
    EXPECT_EQ(machine::m.keys.front(), 0x011B);
}

TEST_F(TerminalFrontEndTest, SequenceFinishedWhileTheProgramWasBusyIsOneKey) {
    Type("\x1b");
    terminal_->Wait(0.005);  // the ESC is read and held
    Type("[A");
    usleep(60000);  // the program is busy past the pause; the rest of the arrow is waiting
    LookUntilKey();
    ASSERT_EQ(machine::m.keys.size(), 1u);
    EXPECT_EQ(machine::m.keys.front(), 0x4800);
}

TEST_F(TerminalFrontEndTest, CtrlCIsABreak) {
    Type("\x03");
    LookUntilKey();
    ASSERT_EQ(machine::m.keys.size(), 1u);
    EXPECT_EQ(machine::m.keys.front(), 0x0000);
    EXPECT_TRUE(machine::m.breakRecorded);
}

TEST_F(TerminalFrontEndTest, KeysTypedDuringAWaitAreQueuedAndTimeMovesOn) {
    double before = machine::m.seconds;
    Type("ab");
    terminal_->Wait(0.1);
    EXPECT_GE(machine::m.seconds - before, 0.1);
    ASSERT_EQ(machine::m.keys.size(), 2u);
    EXPECT_EQ(machine::m.keys[1], 0x3062);
}

TEST_F(TerminalFrontEndTest, OnlyTheChangedCellIsSent) {
    uint8_t* page = machine::WorkingScreen();
    page[(2 * 80 + 4) * 2] = 0xC9;      // row 3, column 5: a double box corner
    page[(2 * 80 + 4) * 2 + 1] = 0x1E;  // yellow on blue
    terminal_->LookAtEmptyQueue();
    std::string out = Output();
    EXPECT_NE(out.find("\x1b[3;5H"), std::string::npos) << out;
    EXPECT_NE(out.find("38;2;255;255;85"), std::string::npos) << out;
    EXPECT_NE(out.find("48;2;0;0;170"), std::string::npos) << out;
    EXPECT_NE(out.find("\xe2\x95\x94"), std::string::npos) << out;
    EXPECT_LT(out.size(), 60u) << out;
    terminal_->LookAtEmptyQueue();
    EXPECT_EQ(Output(), "");  // nothing changed, nothing sent
}

TEST_F(TerminalFrontEndTest, LongTonesRingAndClicksStaySilent) {
    terminal_->ToneOn(500);
    terminal_->Wait(0.011);
    terminal_->ToneOff();
    EXPECT_EQ(Output().find('\a'), std::string::npos);
    terminal_->ToneOn(800);
    terminal_->Wait(0.06);
    terminal_->ToneOff();
    EXPECT_NE(Output().find('\a'), std::string::npos);
    terminal_->Bell();
    EXPECT_NE(Output().find('\a'), std::string::npos);
}

TEST_F(TerminalFrontEndTest, MouseMotionMovesTheDriverPointerOnlyWhileReportsAreOn) {
    Type("\x1b[<35;10;5M");
    terminal_->LookAtEmptyQueue();
    machine::m.mouse.x = machine::m.mouse.y = 100;
    terminal_->MouseReports(true);
    EXPECT_NE(Output().find("\x1b[?1003h"), std::string::npos);
    Type("\x1b[<35;10;5M\x1b[<35;12;4M\x1b[<0;12;4M");
    for (int frame = 0; frame < 30 && machine::m.mouse.presses[0] == 0; ++frame)
        terminal_->LookAtEmptyQueue();
    EXPECT_EQ(machine::m.mouse.x, 116);
    EXPECT_EQ(machine::m.mouse.y, 92);
    EXPECT_EQ(machine::m.mouse.buttons, 1);
    EXPECT_EQ(machine::m.mouse.presses[0], 1);
    Type("\x1b[<0;12;4m\x1b[<2;12;4M\x1b[<2;12;4m");  // a right click let go at once
    for (int frame = 0; frame < 30 && machine::m.mouse.presses[1] == 0; ++frame)
        terminal_->LookAtEmptyQueue();
    EXPECT_EQ(machine::m.mouse.buttons, 2);  // seen until the next look
    terminal_->LookAtEmptyQueue();
    EXPECT_EQ(machine::m.mouse.buttons, 0);
    terminal_->MouseReports(false);
    EXPECT_NE(Output().find("\x1b[?1003l"), std::string::npos);
}

TEST_F(TerminalFrontEndTest, TheTerminalIsPutBackAsItWas) {
    termios during{};
    tcgetattr(slave_, &during);
    EXPECT_EQ(during.c_lflag & ICANON, 0u);
    terminal_.reset();
    machine::m.frontEnd = nullptr;
    std::string out = Output();
    EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos);
    EXPECT_NE(out.find("\x1b[?1036;1039r"), std::string::npos);
    termios after{};
    tcgetattr(slave_, &after);
    EXPECT_EQ(after.c_lflag, before_.c_lflag);
    EXPECT_EQ(after.c_iflag, before_.c_iflag);
    EXPECT_EQ(after.c_oflag, before_.c_oflag);
    EXPECT_EQ(after.c_cflag, before_.c_cflag);
}

// With blink off (iCE colours) bit 7 is a bright background, and nothing blinks; with it on,
// the blinking cell is drawn in its background colour half the time.
TEST_F(TerminalFrontEndTest, IceColoursShowBrightBackgroundsAndNoBlink) {
    auto framesFor = [this](double seconds) {
        for (int frame = 0; frame < seconds * 30; ++frame) terminal_->LookAtEmptyQueue();
        return Output();
    };
    machine::m.video[0] = 'X';
    machine::m.video[1] = 0x9E;  // yellow on blue, bit 7 set
    machine::m.blinkEnabled = false;
    terminal_->LookAtEmptyQueue();
    EXPECT_NE(Output().find("38;2;255;255;85;48;2;85;85;255m"), std::string::npos);
    EXPECT_EQ(framesFor(0.7).find("38;2;"), std::string::npos);
    machine::m.blinkEnabled = true;
    EXPECT_NE(framesFor(0.7).find("38;2;0;0;170"), std::string::npos);
}

}  // namespace
