// Line drawing mode (Alt-D) and the quick line sets (Ctrl-F1..Ctrl-F5).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace draw {

// Directions of movement, in the order of the digits of an arm pattern.
enum Direction { kUp = 0, kRight = 1, kDown = 2, kLeft = 3 };

// Line styles of the mode; erasing draws "no arm".
enum LineStyle { kErasing = 0, kSingle = 1, kDouble = 2, kSingleDouble = 3, kDoubleSingle = 4 };

constexpr uint8_t kFirstLineChar = 0xB3;
constexpr uint8_t kLastLineChar = 0xDA;

// Arms leaving each box-drawing character 0xB3..0xDA: up, right, down, left; '0' none,
// '1' single, '2' double.
constexpr std::array<std::string_view, kLastLineChar - kFirstLineChar + 1> kArms = {
    "1010", "1011", "1012", "2021", "0021", "0012", "2022", "2020",  // 0xB3..0xBA
    "0022", "2002", "2001", "1002", "0011", "1100", "1101", "0111",  // 0xBB..0xC2
    "1110", "0101", "1111", "1210", "2120", "2200", "0220", "2202",  // 0xC3..0xCA
    "0222", "2220", "0202", "2222", "1202", "2101", "0212", "0121",  // 0xCB..0xD2
    "2100", "1200", "0210", "0120", "2121", "1212", "1001", "0110",  // 0xD3..0xDA
};

// A plain piece along the movement where no character has the arms wanted, by effective
// style (erasing, single, double) and direction.
constexpr uint8_t kFallback[3][4] = {
    {0x20, 0x20, 0x20, 0x20},
    {0xB3, 0xC4, 0xB3, 0xC4},
    {0xBA, 0xCD, 0xBA, 0xCD},
};

using ArmPattern = std::array<char, 4>;

// The arms of a character; every other character has none.
ArmPattern ArmsOf(uint8_t ch);
// The character with exactly these arms, or 0 when there is none.
uint8_t CharWithArms(const ArmPattern& arms);
// Styles 3 and 4 mix single and double lines by direction; the others stay as they are.
int EffectiveStyle(int style, Direction d);
// The character that joins the cell (x, y), left in direction d, to its neighbours.
uint8_t JoiningChar(int x, int y, Direction d, int style);

// The quick line sets: the keys, and the character each key types in each set.
constexpr std::string_view kQuickKeys = "QWEASDZXC-/+ ";
constexpr int kQuickSets = 5;
constexpr std::array<std::array<uint8_t, kQuickKeys.size()>, kQuickSets> kQuickChars = {{
    {0xDA, 0xC2, 0xBF, 0xC3, 0xC5, 0xB4, 0xC0, 0xC1, 0xD9, 0xC4, 0xB3, 0xB3, 0x20},  // single
    {0xC9, 0xCB, 0xBB, 0xCC, 0xCE, 0xB9, 0xC8, 0xCA, 0xBC, 0xCD, 0xBA, 0xBA, 0x20},  // double
    {0xD5, 0xD1, 0xB8, 0xC6, 0xD8, 0xB5, 0xD4, 0xCF, 0xBE, 0xCD, 0xB3, 0xB3,
     0x20},  // 1 down, 2 across
    {0xD6, 0xD2, 0xB7, 0xC7, 0xD7, 0xB6, 0xD3, 0xD0, 0xBD, 0xC4, 0xBA, 0xBA,
     0x20},  // 2 down, 1 across
    {0xDB, 0xDF, 0xB2, 0xDD, 0xFE, 0xDE, 0xB1, 0xDC, 0xB0, 0xF9, 0xFA, 0xFA, 0x20},  // blocks
}};

}  // namespace draw

// The entry procedures the key tables call.
namespace editor {

void RunLineDrawing();
void ShowQuickLineHelp(int col, int row);
// The line character that key ch types in quick line set n, or 0 when it types nothing.
uint8_t TranslateQuickKey(int set, uint8_t ch);

}  // namespace editor
