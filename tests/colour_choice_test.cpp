// How the terminal front end chooses its colours: 24-bit, the nearest 256-colour entries, or the
// 16 colours, from every source it has; and which terminals are known to have 24-bit colour.
#include <gtest/gtest.h>

#include "frontend/terminal.h"

namespace {

using frontend::ColourFacts;
using frontend::ColourMode;

struct ChoiceCase {
    ColourFacts facts;
    ColourMode chosen;
};

const ChoiceCase kChoiceCases[] = {
    {{ColourMode::Sixteen, false, false, 8, false}, ColourMode::Sixteen},
    {{ColourMode::Sixteen, false, false, 0, false}, ColourMode::Sixteen},
    {{ColourMode::TrueColour, false, false, 8, false}, ColourMode::TrueColour},  // COLORTERM
    {{ColourMode::LinuxConsole, true, true, 256, true}, ColourMode::LinuxConsole},
    {{ColourMode::Sixteen, true, false, 8, false}, ColourMode::TrueColour},    // a known terminal
    {{ColourMode::Sixteen, false, true, 256, false}, ColourMode::TrueColour},  // RGB or Tc
    {{ColourMode::Sixteen, false, false, 8, true}, ColourMode::TrueColour},    // the query
    {{ColourMode::Sixteen, false, false, 256, false}, ColourMode::Palette256},
    {{ColourMode::Sixteen, false, false, 88, false}, ColourMode::Sixteen},
};

TEST(ColourChoice, EachSourceDecidesInItsTurn) {
    for (const ChoiceCase& c : kChoiceCases) {
        EXPECT_EQ(frontend::ChooseColours(c.facts), c.chosen)
            << "known " << c.facts.knownTrueColour << " rgb " << c.facts.terminfoRgb << " colours "
            << c.facts.terminfoColours << " answered " << c.facts.queryAnswered;
    }
}

struct KnownCase {
    frontend::TerminalVariables vars;
    bool known;
};

const KnownCase kKnownCases[] = {
    {{"xterm-256color"}, false},
    {{"xterm-kitty"}, true},
    {{"foot"}, true},
    {{"alacritty"}, true},
    {{"wezterm"}, true},
    {{"xterm-256color", "6800"}, true},             // VTE 0.68
    {{"xterm-256color", "3405"}, false},            // VTE 0.34
    {{"xterm-256color", nullptr, "220401"}, true},  // Konsole
    {{"xterm", nullptr, nullptr, "XTerm(353)"}, true},
    {{"xterm", nullptr, nullptr, "XTerm(279)"}, false},
    {{"xterm-256color", nullptr, nullptr, nullptr, "WezTerm"}, true},
    // Inside tmux the outer terminal's variables say nothing of the pane.
    {{"screen", "6800"}, false},
    {{"tmux-256color", nullptr, "220401"}, false},
    {{"xterm-256color", "6800", nullptr, nullptr, nullptr, "/tmp/tmux-0/default,1,0"}, false},
};

TEST(ColourChoice, TerminalsKnownToHaveTrueColour) {
    for (const KnownCase& c : kKnownCases) {
        SCOPED_TRACE(c.vars.term);
        EXPECT_EQ(frontend::KnownTrueColour(c.vars), c.known);
    }
}

struct NearestCase {
    uint32_t rgb;
    int index;
};

const NearestCase kNearestCases[] = {
    {0x000000, 16}, {0xFFFFFF, 231}, {0xAA5500, 130},  // brown stays brown, not olive
    {0x0000AA, 19}, {0x555555, 240}, {0xAAAAAA, 248}, {0xFF5555, 203},
};

TEST(ColourChoice, The256ColourEntriesNearestTheVgaColours) {
    for (const NearestCase& c : kNearestCases)
        EXPECT_EQ(frontend::Nearest256(c.rgb), c.index) << std::hex << c.rgb;
}

}  // namespace
