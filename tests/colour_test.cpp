// The flash-mode merge, the monochrome mapping and the colour picker, in process.
#include "editor/colour.h"

#include <gtest/gtest.h>

#include "editor/keys.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "platform/machine.h"
#include "tests/harness.h"
#include "ui/screen.h"

namespace editor {
namespace {

using testing_support::FreshMachine;

// Each cell is written as character, then attribute, with the background in the high nibble and
// the foreground in the low one. `why` is printed on failure to name the row.
struct MergeCase {
    const char* why;
    Cell dark, bright, merged;
};

// A merged cell can blink only its foreground, so the dark plane has to end up in the background.
// For "block 12 lit, space on 1 dark" the parts are 0x80 for blink, 1 << 4 and 12, giving 0x9C. In
// "lower half lit in K swaps" the lit half is already colour 2, the same as K, so the other half
// must blink: 0xDC turns into 0xDF and 4 becomes the foreground, 0xA4.
const MergeCase kMergeCases[] = {
    // Both solid, one colour V: a plain space for 0..7, a full block on black for 8..15.
    {"space on 1 over space on 1", {0x20, 0x1E}, {0x20, 0x17}, {0x20, 0x10}},
    {"block 12 over block 12", {0xDB, 0x0C}, {0xDB, 0x4C}, {0xDB, 0x0C}},
    {"block 3 over space on 3", {0xDB, 0x03}, {0x20, 0x30}, {0x20, 0x30}},
    {"NUL and 0xFF count as blanks", {0x00, 0x25}, {0xFF, 0x21}, {0x20, 0x20}},
    {"blink bits are cleared first", {0x20, 0x9E}, {0x20, 0x9E}, {0x20, 0x10}},
    // Both solid, two colours: a blinking block lit in B's colour over D's colour.
    {"block 12 lit, space on 1 dark", {0x20, 0x10}, {0xDB, 0x0C}, {0xDB, 0x9C}},
    {"dark block 13 keeps 5 as background", {0xDB, 0x0D}, {0x20, 0x20}, {0xDB, 0xD2}},
    {"bright blank shows its background", {0x20, 0x40}, {0xFF, 0x7A}, {0xDB, 0xC7}},
    // The same other character in both planes: the bright plane's colours, no blink.
    {"same letter, other colours", {'A', 0x1E}, {'A', 0x4F}, {'A', 0x4F}},
    {"same letter, bright blinking", {'A', 0x1E}, {'A', 0xCF}, {'A', 0x4F}},
    {"same half block", {0xDC, 0x12}, {0xDC, 0x34}, {0xDC, 0x34}},
    // Different characters: B's character and foreground blink over the dark colour K.
    {"letter over a space on 3", {0x20, 0x30}, {'x', 0x1E}, {'x', 0xBE}},
    {"dark block 12 gives K = 4", {0xDB, 0x0C}, {'x', 0x0A}, {'x', 0xCA}},
    {"dark letter gives only its background", {'Q', 0x5E}, {'x', 0x07}, {'x', 0xD7}},
    {"shade over a dark block", {0xDB, 0x09}, {0xB0, 0x0E}, {0xB0, 0x9E}},
    {"bright space over a dark letter", {'a', 0x30}, {0x20, 0x50}, {0x20, 0xB0}},
    {"lower half lit in K swaps", {0x20, 0x20}, {0xDC, 0x42}, {0xDF, 0xA4}},
    {"upper half lit in K swaps", {0xDB, 0x03}, {0xDF, 0x13}, {0xDC, 0xB1}},
    {"half block in another colour stays", {0x20, 0x20}, {0xDC, 0x45}, {0xDC, 0xA5}},
    {"bright half 10 is not K = 2", {0x20, 0x20}, {0xDC, 0x4A}, {0xDC, 0xAA}},
};

TEST(FlashMerge, EveryBranch) {
    for (const MergeCase& c : kMergeCases) {
        Cell got = MergePlanes(c.dark, c.bright);
        EXPECT_EQ(got.ch, c.merged.ch) << c.why;
        EXPECT_EQ(got.attr, c.merged.attr) << c.why;
    }
}

struct MonoCase {
    uint8_t mode, attr, shown;
};

// In mode 2, 0x4E has foreground 14 raised to 15 and background 4 turned into 7, giving 0x7F. Mode
// 0 keeps background 1 in 0x1F.
const MonoCase kMonoCases[] = {
    {3, 0x4E, 0x4E}, {3, 0x7F, 0x7F}, {1, 0x12, 0x12},  // colour modes show the attribute
    {2, 0x4E, 0x7F}, {0, 0x1F, 0x1F}, {2, 0x0E, 0x0F},
    {2, 0x02, 0x07}, {7, 0x00, 0x00},  // black stays black
    {7, 0x1F, 0x0F}, {7, 0x4E, 0x70},  // 7 on 7 becomes reverse video
    {7, 0x10, 0x70}, {7, 0x0A, 0x07}, {7, 0x01, 0x01},
};

TEST(MonochromeMapping, Modes) {
    FreshMachine();
    for (const MonoCase& c : kMonoCases) {
        // MonochromeAttr takes just the attribute, so the mode has to be in place on the machine
        // before the call.
        machine::m.videoMode = c.mode;
        EXPECT_EQ(MonochromeAttr(c.attr), c.shown) << int(c.mode) << " " << int(c.attr);
    }
}

// A key word holds the scan code in the high byte and the ASCII code in the low byte. The cursor
// keys have no ASCII code, so their low byte is 0.
constexpr uint16_t kEnterKey = 0x1C0D, kEscKey = 0x011B;
constexpr uint16_t kLeft = 0x4B00, kRight = 0x4D00, kUp = 0x4800, kDown = 0x5000;
constexpr uint16_t kHome = 0x4700, kEnd = 0x4F00, kPgUp = 0x4900, kPgDn = 0x5100;

struct PickCase {
    const char* why;
    uint8_t start;
    std::vector<uint16_t> keys;
    uint8_t result;
};

// The picker is a grid of 8 backgrounds down and 16 foregrounds across, so an attribute is also a
// position. From 0x3A, Home goes to column 0 (0x30) and PgDn to row 7, giving 0x70.
const PickCase kPickCases[] = {
    {"Right from 15 on 7 wraps to 0 on 0", 0x7F, {kRight, kEnterKey}, 0x00},
    {"Left from 0 on 0 wraps to 15 on 7", 0x00, {kLeft, kEnterKey}, 0x7F},
    {"Right from 15 goes to the next row", 0x1F, {kRight, kEnterKey}, 0x20},
    {"Left from 0 goes to the row above", 0x30, {kLeft, kEnterKey}, 0x2F},
    {"Up from 0 wraps to 7", 0x05, {kUp, kEnterKey}, 0x75},
    {"Down from 7 wraps to 0", 0x75, {kDown, kEnterKey}, 0x05},
    {"Home and PgDn", 0x3A, {kHome, kPgDn, kEnterKey}, 0x70},
    {"End and PgUp", 0x3A, {kPgUp, kEnd, kEnterKey}, 0x0F},
    {"letters and other keys do not close it",
     0x12,
     {'a', 0x1E61, 0x3B00, kRight, kEnterKey},
     0x13},
    {"Esc after moving gives the colour passed in", 0x12, {kRight, kDown, kEscKey}, 0x12},
    {"Enter at once keeps the colour", 0x4E, {kEnterKey}, 0x4E},
};

TEST(ColourPicker, MovesAndResults) {
    for (const PickCase& c : kPickCases) {
        auto& frontEnd = FreshMachine();
        for (uint16_t key : c.keys) frontEnd.keys.push_back(key);
        PageCopy before;
        CopyScreenTo(before);
        EXPECT_EQ(PickColour(50, 7, c.start), c.result) << c.why;
        PageCopy after;
        CopyScreenTo(after);
        EXPECT_EQ(before, after) << c.why << ": the picker puts back what it covered";
        // An empty queue shows that the picker stayed open up to the last key and consumed the
        // ignored ones on the way.
        EXPECT_TRUE(frontEnd.keys.empty()) << c.why;
    }
}

TEST(ColourPicker, MarkerTurnsEvery75Milliseconds) {
    FreshMachine();
    // No key for a while: the marker runs through its four phases in the selected cell.
    machine::m.frontEnd = nullptr;  // time passes only through the picker's own waits
    // The hook may run many times within one phase, so a character is stored just when it differs
    // from the last one stored.
    std::vector<uint8_t> seen;
    double start = machine::m.seconds;
    // The hook captures `seen` and `start` by reference, so it must be removed before this test
    // returns.
    int hook = machine::AddTimerHook([&] {
        // The grid begins one cell inside the corner passed in, at (51, 8). Colour 0x12 is
        // foreground 2 on background 1, hence 2 columns right and 1 row down.
        uint8_t ch = GetChar(51 + 2, 8 + 1);
        if (seen.empty() || seen.back() != ch) seen.push_back(ch);
        // 6.5 phases is 0.4875 s, in the middle of the seventh phase. That gives seven recorded
        // characters, and the picker is expected to return at the end of that phase, 7 * 0.075 =
        // 0.525 s.
        if (machine::m.seconds - start > 0.075 * 6.5) machine::QueueKey(kEscKey);
    });
    EXPECT_EQ(PickColour(50, 7, 0x12), 0x12);
    machine::RemoveTimerHook(hook);
    EXPECT_EQ(seen, (std::vector<uint8_t>{0xC4, 0x5C, 0xB3, 0x2F, 0xC4, 0x5C, 0xB3}));
    EXPECT_NEAR(machine::m.seconds - start, 0.075 * 7, 1e-9);
}

TEST(ColourPicker, WithoutMemoryShowsNothing) {
    auto& frontEnd = FreshMachine();
    frontEnd.keys = {kRight, kEnterKey};
    // 19 x 11 is 209 cells, which exceeds the limit even at one byte a cell, so saving the covered
    // area must fail.
    machine::m.heapLimit = 100;  // less than the 19 x 11 cells it saves
    PageCopy before;
    CopyScreenTo(before);
    EXPECT_EQ(PickColour(50, 7, 0x12), 0x12);
    PageCopy after;
    CopyScreenTo(after);
    EXPECT_EQ(before, after);
    // Both keys stay queued, so the colour passed in came back without any wait for input.
    EXPECT_EQ(frontEnd.keys.size(), 2u) << "no key was read";
    EXPECT_EQ(machine::m.heapUsed, 0u);
}

TEST(ColourPicker, RestoresTheHardwareCursor) {
    auto& frontEnd = FreshMachine();
    frontEnd.keys = {kEnterKey};
    ui::GotoCursor(3, 4);
    ui::CursorInsert();
    // Position and shape are compared separately, since restoring one says nothing about the
    // other.
    ui::CursorState before = ui::GetCursor();
    PickColour(50, 7, 0x12);
    ui::CursorState after = ui::GetCursor();
    EXPECT_EQ(after.position, before.position);
    EXPECT_EQ(after.shape, before.shape);
    // The memory for the covered cells has to be given back on the normal way out too.
    EXPECT_EQ(machine::m.heapUsed, 0u);
}

}  // namespace
}  // namespace editor
