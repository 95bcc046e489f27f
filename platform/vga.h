// The VGA text cell as data: the fields of an attribute byte, the glyphs that show nothing but
// the background, the order of the colours and the palette they show in.
#pragma once

#include <cstdint>

namespace vga {

// Attribute byte: foreground in bits 0-3 (bit 3 bright), background in bits 4-6, blink bit 7.
constexpr uint8_t kBrightBit = 0x08;
constexpr uint8_t kBlinkBit = 0x80;

constexpr int Foreground(uint8_t attr) { return attr & 0x0F; }
constexpr int Background(uint8_t attr) { return attr >> 4 & 7; }
constexpr bool Blinks(uint8_t attr) { return (attr & kBlinkBit) != 0; }

// NUL, space and 0xFF draw no pixel of the foreground.
constexpr bool BlankGlyph(uint8_t ch) { return ch == 0x00 || ch == 0x20 || ch == 0xFF; }

// ANSI colour numbers run red-green-blue from bit 0, the VGA's blue-green-red; the bright bit
// stays. The swap is its own inverse.
constexpr int AnsiToVga(int ansi) { return (ansi & 0x0A) | (ansi & 1) << 2 | (ansi & 4) >> 2; }
constexpr int VgaToAnsi(int colour) { return AnsiToVga(colour); }

// The sixteen colours as 0xRRGGBB, by VGA index.
constexpr uint32_t kRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace vga
