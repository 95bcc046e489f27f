// The VGA's sixteen text colours as the display shows them, and how ANSI numbers them.
#pragma once

#include <array>
#include <cstdint>

namespace palette {

constexpr std::array<uint32_t, 16> kVgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// ANSI's colour 1 is red and 4 blue, the PC's the other way round: the swap maps both ways.
constexpr int AnsiIndex(int vga) { return ((vga & 1) << 2) | (vga & 2) | ((vga & 4) >> 2); }

// The VGA colour (0..15) closest to a 24-bit colour.
constexpr int NearestVga(uint32_t rgb) {
    int best = 0;
    long bestDistance = -1;
    for (int vga = 0; vga < 16; ++vga) {
        long distance = 0;
        for (int shift : {16, 8, 0}) {
            long d = static_cast<long>(rgb >> shift & 0xFF) -
                     static_cast<long>(kVgaRgb[vga] >> shift & 0xFF);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) best = vga, bestDistance = distance;
    }
    return best;
}

}  // namespace palette
