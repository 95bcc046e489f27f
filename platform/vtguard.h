// What reaches the terminal emulator (libvterm 0.1.4) from a child program, in a form it handles:
// that version writes past its parameter table after the 16th parameter of a control sequence,
// lets a number run past the range of its integers, moves the cursor off the screen for a C1
// control written in UTF-8, and loops for ever on a repeat (REP, "ESC [ n b") with no character
// before it. The guard passes everything else through unchanged, across reads, and carries out
// repeats itself.
#pragma once

#include <string>
#include <string_view>

namespace vtguard {

struct Guard {
    enum class State { kText, kEscape, kControl, kCommand, kString } state = State::kText;
    int separators = 0;        // in the current control sequence
    int digits = 0;            // in the current number
    bool heldLead = false;     // a UTF-8 lead byte that may start a C1 control, held back
    bool plain = true;         // the control sequence has no leader and no intermediates
    long firstParameter = -1;  // its first parameter, -1 while it has none
    std::string lastChar;      // the bytes of the last character shown, for a repeat
};

// Parameters past this many in one control sequence are dropped.
constexpr int kMaxParameters = 16;
// Digits past this many in one number are dropped (the number keeps its first digits).
constexpr int kMaxDigits = 6;
// What a C1 control written in UTF-8 is shown as.
constexpr char kControlStandIn = '?';
// A repeat reaches the emulator with this final instead, which it ignores, followed by the
// character that many times (at most a screenful).
constexpr char kIgnoredFinal = 'y';
constexpr long kMaxRepeat = 80 * 25;

// The bytes to give the emulator for these, which come after what the guard has seen before.
std::string Filter(Guard& guard, std::string_view bytes);

}  // namespace vtguard
