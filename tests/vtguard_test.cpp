// The guard before the terminal emulator: what a child writes reaches the emulator unchanged
// but for control sequences with too many parameters or too long numbers, and C1 controls
// written in UTF-8; the emulator then plays the guarded bytes into page 0.
#include "platform/vtguard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/child.h"
#include "platform/machine.h"

namespace {

struct GuardCase {
    std::string in, out;
};

const GuardCase kGuardCases[] = {
    {"plain text\r\n", "plain text\r\n"},
    {"\x1b[1;31mred\x1b[0m", "\x1b[1;31mred\x1b[0m"},
    {"\x1b[?1049h\x1b[2J", "\x1b[?1049h\x1b[2J"},
    {"\x1b[" + std::string(16, ';') + "30mX", "\x1b[" + std::string(15, ';') + "mX"},
    {"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18m",
     "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16m"},
    {"\x1b[38:2:1:2:3m", "\x1b[38:2:1:2:3m"},
    {"\x1b[12345678901234C", "\x1b[123456C"},
    {"\x1b]0;title 12345678\x07", "\x1b]0;title 12345678\x07"},
    {"\x1b]12345678901;x\x07", "\x1b]123456;x\x07"},
    {"a\xc2\x85"
     "b\xc2\xa9",
     "a?b\xc2\xa9"},  // NEL in UTF-8 becomes a mark; the copyright sign stays
    {"\xc2", ""},     // held until the next byte shows what it is
    {"12345678;;;;;;;;;;;;;;;;;;", "12345678;;;;;;;;;;;;;;;;;;"},  // text is left alone
    // The emulator skips bytes past 7Fh after an ESC, and carries out controls inside a
    // sequence, without ending it: the sequence still counts its parameters.
    {"\x1b\xc9[" + std::string(20, ';') + "m", "\x1b\xc9[" + std::string(15, ';') + "m"},
    {"\x1b\x01[" + std::string(20, ';') + "m", "\x1b\x01[" + std::string(15, ';') + "m"},
    {"\x1b [" + std::string(20, ':') + "m", "\x1b [" + std::string(15, ':') + "m"},
    {"\x1b[\x0d" + std::string(20, ';') + "m", "\x1b[\x0d" + std::string(15, ';') + "m"},
    {"\x1b]0;t\x1b[" + std::string(20, ';') + "m", "\x1b]0;t\x1b[" + std::string(15, ';') + "m"},
    {"\x1b[" + std::string(20, ';') + "\x18;;", "\x1b[" + std::string(15, ';') + "\x18;;"},
    // Repeats are carried out here, as the character again; with none before, nothing.
    {"AB\x1b[3b", "AB\x1b[3yBBB"},
    {"\xc3\xa9\x1b[2b", "\xc3\xa9\x1b[2y\xc3\xa9\xc3\xa9"},
    {"x\x1b[b", "x\x1b[yx"},
    {"\x1b[5b", "\x1b[5y"},
    {"A\x1b[?5b\x1b[5 b", "A\x1b[?5b\x1b[5 b"},  // not repeats
};

TEST(OutputGuard, PassesWhatTheEmulatorHandlesAndTrimsTheRest) {
    for (const GuardCase& c : kGuardCases) {
        vtguard::Guard guard;
        EXPECT_EQ(vtguard::Filter(guard, c.in), c.out) << c.in;
    }
}

TEST(OutputGuard, KeepsItsPlaceAcrossReads) {
    std::string sequence = "\x1b[" + std::string(20, ';') + "1234567890m\xc2\x90x";
    vtguard::Guard whole, split;
    std::string expected = vtguard::Filter(whole, sequence), pieces;
    for (char c : sequence) pieces += vtguard::Filter(split, std::string(1, c));
    EXPECT_EQ(pieces, expected);
    EXPECT_EQ(expected, "\x1b[" + std::string(15, ';') + "m?x");
}

// Inputs that broke the emulator before the guard knew how it reads escapes.
TEST(OutputGuard, TheEmulatorSurvivesWhatTheFuzzerFound) {
    const std::string kFound[] = {
        "\x1b[2J\x1b[HT\x1b[" + std::string(30, ';') + "\xbb" + std::string(50, ';') + "r" +
            "\x1b\xc9[0;30;40" + std::string(50, ';') + "\xe9\xe9;;2Hrow\x80\x03\x0f",
        "\x1b\xc9\xc9[" + std::string(200, ';') + "H\x1b\x01[" + std::string(200, ':') + "m",
        "\x1b [" + std::string(20, ':'),
        "\x1b[5b",  // a repeat with nothing to repeat looped for ever
        "\x1b[1;33r\x1b[1;37b",
        "\xe5\xa4\x1b[1b",
    };
    for (const std::string& bytes : kFound) {
        machine::Reset();
        child::PlayDetached(bytes);
    }
}

TEST(OutputGuard, RepeatsFillTheLineUpToAScreenful) {
    vtguard::Guard guard;
    std::string out = vtguard::Filter(guard, "A\x1b[999999b");
    EXPECT_EQ(out, "A\x1b[999999y" + std::string(vtguard::kMaxRepeat, 'A'));
    machine::Reset();
    child::PlayDetached("\x1b[HAB\x1b[3b");
    const uint8_t* page = machine::Page(0);
    for (int col = 0; col < 5; ++col) EXPECT_EQ(page[col * 2], "ABBBB"[col]) << col;
    EXPECT_EQ(page[10], ' ');
}

TEST(OutputGuard, TheEmulatorPlaysGuardedOutput) {
    machine::Reset();
    child::PlayDetached(
        "\x1b[H\x1b[;;;;;;;;;;;;;;;;;;;;30mAB\xc2\x85"
        "C");
    const uint8_t* page = machine::Page(0);
    EXPECT_EQ(page[0], 'A');
    EXPECT_EQ(page[2], 'B');
    EXPECT_EQ(page[4], '?');
    EXPECT_EQ(page[6], 'C');
}

}  // namespace
