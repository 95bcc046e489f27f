// What a text cell looks like on a colour display, so that tests can compare screens that hold
// equivalent glyphs: blanks by their background, blocks and half blocks by the colours shown.
#pragma once

#include <cstdint>
#include <tuple>

namespace testing_support {

struct CellLook {
    int kind;    // 0 one colour, 1 upper and lower half, 2 left and right half, 3 anything else
    int first;   // the colour (kinds 0-2), or the character
    int second;  // the other half's colour, or the attribute
    bool operator==(const CellLook&) const = default;
};

inline CellLook LookOf(uint8_t ch, uint8_t attr) {
    int fg = attr & 0x0F, bg = attr >> 4 & 7;
    bool blink = (attr & 0x80) != 0;
    if (ch == 0x20 || ch == 0x00 || ch == 0xFF || fg == bg) return {0, bg, bg};
    if (blink) return {3, ch, attr};
    CellLook look{3, ch, attr};
    switch (ch) {
        case 0xDB: return {0, fg, fg};
        case 0xDF: look = {1, fg, bg}; break;
        case 0xDC: look = {1, bg, fg}; break;
        case 0xDD: look = {2, fg, bg}; break;
        case 0xDE: look = {2, bg, fg}; break;
        default: return look;
    }
    return look.first == look.second ? CellLook{0, look.first, look.first} : look;
}

}  // namespace testing_support
