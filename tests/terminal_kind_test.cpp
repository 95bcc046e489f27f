// What the terminal front end takes from TERM and COLORTERM: its colours and the numbering of
// the shifted function keys.
#include <gtest/gtest.h>

#include "frontend/terminal.h"

namespace {

using frontend::ColourMode;
using frontend::ShiftedFunctionKeys;

// Either string may be null, which stands for a variable that is not set. There is no column for
// linuxConsole, since the test derives it from the colours.
struct KindCase {
    const char* term;
    const char* colorterm;
    ColourMode colours;
    ShiftedFunctionKeys shiftedKeys;
};

// The rows pair up to show which variable decides: xterm-256color is TrueColour with COLORTERM set
// and Sixteen without it, while linux stays LinuxConsole even beside truecolor, so TERM wins
// there.
const KindCase kKindCases[] = {
    {"xterm-256color", "truecolor", ColourMode::TrueColour, ShiftedFunctionKeys::FromF13},
    {"xterm-256color", "24bit", ColourMode::TrueColour, ShiftedFunctionKeys::FromF13},
    {"xterm-256color", nullptr, ColourMode::Sixteen, ShiftedFunctionKeys::FromF13},
    {"xterm-direct", nullptr, ColourMode::TrueColour, ShiftedFunctionKeys::FromF13},
    {"xterm-kitty", nullptr, ColourMode::TrueColour, ShiftedFunctionKeys::FromF13},
    {"screen", nullptr, ColourMode::Sixteen, ShiftedFunctionKeys::FromF13},
    {"tmux-256color", "truecolor", ColourMode::TrueColour, ShiftedFunctionKeys::FromF13},
    {"rxvt-unicode-256color", nullptr, ColourMode::Sixteen, ShiftedFunctionKeys::FromF11},
    {"linux", nullptr, ColourMode::LinuxConsole, ShiftedFunctionKeys::FromF11},
    {"linux", "truecolor", ColourMode::LinuxConsole, ShiftedFunctionKeys::FromF11},
    {nullptr, nullptr, ColourMode::Sixteen, ShiftedFunctionKeys::FromF13},
};

TEST(TerminalKind, ColoursAndFunctionKeysFollowTheEnvironment) {
    for (const KindCase& c : kKindCases) {
        // The null checks are needed because building a std::string from a null pointer is
        // undefined. The trace names the row in each failure below.
        SCOPED_TRACE(std::string(c.term ? c.term : "(no TERM)") + " " +
                     (c.colorterm ? c.colorterm : "(no COLORTERM)"));
        frontend::TerminalKind kind = frontend::KindFromEnvironment(c.term, c.colorterm);
        EXPECT_EQ(kind.colours, c.colours);
        EXPECT_EQ(kind.shiftedFunctionKeys, c.shiftedKeys);
        // The flag must be true for the two linux rows and false for the others.
        EXPECT_EQ(kind.linuxConsole, c.colours == ColourMode::LinuxConsole);
    }
}

}  // namespace
