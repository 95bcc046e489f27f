// The editor state shared by every tool; it lives for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "editor/sauce.h"

namespace editor {

constexpr int kTabWidth = 5;

struct Indicators {
    bool largeText = false;
    bool lineDrawing = false;
    bool boxFrame = false;
    bool blockMarking = false;
};

struct Ellipse {
    int rx = 1, ry = 1;  // radii 1..80
    int angle = 0;       // 0..355 in steps of 5
};

// Output options of the writers, edited with F7 and kept in the configuration file.
struct OutputOptions {
    bool crAfterLastLine = true;  // end the last written row with a line break too
    bool resetColours = true;     // end ANSI output in white on black
    int16_t maxOutputWidth = 0;   // longest physical line of an ANSI file; below 5 no limit
    bool noLineWrap = false;      // the display may not be relied on to wrap at column 80
    // Not in the configuration file (KLIM.INI keeps them):
    bool portableAnsi = false;  // ANSI files only in what every renderer shows alike
    bool utf8TrueColour = false;  // UTF-8 ANSI in 24-bit colour instead of the 16 indexed ones
};

struct EditorState {
    int col = 1, row = 1;  // row is a pixel row in tiny block mode
    bool tiny = false;
    uint8_t colour = 0x0F;  // mirrored into the console text colour
    uint8_t spacebar = 0x20;
    int quickLineSet = 0;      // 0 off, 1..5
    uint8_t gradientMode = 0;  // 0 off, else base colour | 0x80
    int gradientLow = 1, gradientHigh = 5;
    std::array<uint8_t, 3> shades = {0x0F, 0x08, 0x07};
    int flashState = 0;  // 0 normal, 1 bright plane, 2 dark plane
    std::string font;    // large-text font set, empty when off
    int letterSpacing = 0;
    int outlineStyle = 1;  // 1..19, for outline lettering fonts
    bool textShadow = false;       // large text casts a shadow
    uint8_t textShadowColour = 0;  // 0..7
    Ellipse ellipse;
    bool quit = false;
    Indicators indicators;
    int shadowKind = 1;
    uint8_t shadowColour = 0x08;
    int lastRectW = 0, lastRectH = 0;  // offsets of the last marked rectangle
    char justify = 'U';  // J, L, R, U or C
    int cycleSettings[2] = {3, 3};
    std::string programDir;  // ends in "/"
    OutputOptions options;
    std::string fileName;  // base name of the last loaded or saved page
};

extern EditorState& state;  // all that follows lives in the session (commands/session.h)

// The program's pseudo-random numbers, seeded from the local time of day that start gives (the
// time the program started).
void SeedRandomAt(std::time_t start);
int Random(int range);  // 0..range-1

// Sets the current colour and its mirror in the console text driver.
void SetColour(uint8_t colour);
// The pen of the pixel tools: the current colour's foreground.
inline uint8_t PenColour() { return state.colour & 0x0F; }

}  // namespace editor
