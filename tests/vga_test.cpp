/*
 * Checks the VGA helpers for colour order, palette, attribute bits and blank glyphs against fixed
 * values.
 */
#include "platform/vga.h"

#include <gtest/gtest.h>

namespace {

TEST(VgaColours, AnsiOrderSwapsRedAndBlueAndKeepsBright) {
    // Indexed by ANSI number: red is 1 there and 4 on the VGA, blue the reverse, and adding 8 for
    // bright changes nothing else.
    constexpr int kVgaOfAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int ansi = 0; ansi < 16; ++ansi) {
        EXPECT_EQ(vga::AnsiToVga(ansi), kVgaOfAnsi[ansi]) << ansi;
        EXPECT_EQ(vga::VgaToAnsi(vga::AnsiToVga(ansi)), ansi) << ansi;
    }
}

TEST(VgaColours, PaletteBrownAndBrightWhite) {
    EXPECT_EQ(vga::kRgb[6], 0xAA5500u);
    EXPECT_EQ(vga::kRgb[15], 0xFFFFFFu);
}

TEST(VgaAttribute, Fields) {
    constexpr uint8_t kAttr = 0xDE;  // blinking, background 5, bright foreground 14
    EXPECT_EQ(vga::Foreground(kAttr), 14);
    EXPECT_EQ(vga::Background(kAttr), 5);
    EXPECT_TRUE(vga::Blinks(kAttr));
    // The same colours with bit 7 clear.
    EXPECT_FALSE(vga::Blinks(0x5E));
}

TEST(VgaGlyph, OnlyNulSpaceAndFFAreBlank) {
    for (int ch = 0; ch < 256; ++ch)
        EXPECT_EQ(vga::BlankGlyph(static_cast<uint8_t>(ch)), ch == 0x00 || ch == 0x20 || ch == 0xFF)
            << ch;
}

}  // namespace
