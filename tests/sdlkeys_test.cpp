// The window's key translation: an SDL key with its modifiers, and the BIOS key word and shift
// flags the program gets for it.
#include "frontend/sdlkeys.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include "platform/machine.h"

namespace {

using frontend::KeyAction;

constexpr uint16_t kNone = KMOD_NONE, kShift = KMOD_LSHIFT, kRShift = KMOD_RSHIFT,
                   kCtrl = KMOD_LCTRL, kAlt = KMOD_LALT, kCaps = KMOD_CAPS, kNum = KMOD_NUM;

struct KeyCase {
    SDL_Scancode code;
    uint16_t modifiers;
    KeyAction action;
    uint16_t keyWord;  // AltDigit: the digit
};

const KeyCase kKeyCases[] = {
    // Typing keys: their text event brings the character; the US key word picks the scan code.
    {SDL_SCANCODE_A, kNone, KeyAction::Text, 0x1E61},
    {SDL_SCANCODE_A, kShift, KeyAction::Text, 0x1E41},
    {SDL_SCANCODE_A, kCaps, KeyAction::Text, 0x1E41},
    {SDL_SCANCODE_A, kCaps | kShift, KeyAction::Text, 0x1E61},
    {SDL_SCANCODE_1, kCaps, KeyAction::Text, 0x0231},  // Caps Lock leaves digits alone
    {SDL_SCANCODE_2, kShift, KeyAction::Text, 0x0340},
    {SDL_SCANCODE_SPACE, kNone, KeyAction::Text, 0x3920},
    {SDL_SCANCODE_SLASH, kShift, KeyAction::Text, 0x353F},
    // Control characters and the keys that give them.
    {SDL_SCANCODE_A, kCtrl, KeyAction::Queue, 0x1E01},
    {SDL_SCANCODE_F, kCtrl, KeyAction::Queue, 0x2106},
    {SDL_SCANCODE_2, kCtrl, KeyAction::Queue, 0x0300},
    {SDL_SCANCODE_6, kCtrl, KeyAction::Queue, 0x071E},
    {SDL_SCANCODE_1, kCtrl, KeyAction::None, 0},
    {SDL_SCANCODE_RETURN, kNone, KeyAction::Queue, 0x1C0D},
    {SDL_SCANCODE_RETURN, kCtrl, KeyAction::Queue, 0x1C0A},
    {SDL_SCANCODE_ESCAPE, kNone, KeyAction::Queue, 0x011B},
    {SDL_SCANCODE_TAB, kNone, KeyAction::Queue, 0x0F09},
    {SDL_SCANCODE_TAB, kShift, KeyAction::Queue, 0x0F00},
    {SDL_SCANCODE_BACKSPACE, kNone, KeyAction::Queue, 0x0E08},
    {SDL_SCANCODE_BACKSPACE, kCtrl, KeyAction::Queue, 0x0E7F},
    // Alt with letters, digits and the rest: the key event alone.
    {SDL_SCANCODE_Q, kAlt, KeyAction::Queue, 0x1000},
    {SDL_SCANCODE_M, kAlt, KeyAction::Queue, 0x3200},
    {SDL_SCANCODE_X, kAlt | kShift, KeyAction::Queue, 0x2D00},
    {SDL_SCANCODE_1, kAlt, KeyAction::Queue, 0x7800},
    {SDL_SCANCODE_0, kAlt, KeyAction::Queue, 0x8100},
    {SDL_SCANCODE_MINUS, kAlt, KeyAction::Queue, 0x8200},
    {SDL_SCANCODE_EQUALS, kAlt, KeyAction::Queue, 0x8300},
    {SDL_SCANCODE_RETURN, kAlt, KeyAction::Queue, 0x1C00},
    // Function keys with every shift key.
    {SDL_SCANCODE_F1, kNone, KeyAction::Queue, 0x3B00},
    {SDL_SCANCODE_F10, kNone, KeyAction::Queue, 0x4400},
    {SDL_SCANCODE_F1, kShift, KeyAction::Queue, 0x5400},
    {SDL_SCANCODE_F10, kRShift, KeyAction::Queue, 0x5D00},
    {SDL_SCANCODE_F1, kCtrl, KeyAction::Queue, 0x5E00},
    {SDL_SCANCODE_F10, kCtrl, KeyAction::Queue, 0x6700},
    {SDL_SCANCODE_F1, kAlt, KeyAction::Queue, 0x6800},
    {SDL_SCANCODE_F10, kAlt, KeyAction::Queue, 0x7100},
    {SDL_SCANCODE_F5, kCtrl | kShift, KeyAction::Queue, 0x6200},  // Ctrl before Shift
    {SDL_SCANCODE_F12, kNone, KeyAction::Queue, 0x8600},
    // The grey cursor keys: Shift leaves them as they are.
    {SDL_SCANCODE_UP, kNone, KeyAction::Queue, 0x4800},
    {SDL_SCANCODE_UP, kShift, KeyAction::Queue, 0x4800},
    {SDL_SCANCODE_LEFT, kCtrl, KeyAction::Queue, 0x7300},
    {SDL_SCANCODE_RIGHT, kCtrl, KeyAction::Queue, 0x7400},
    {SDL_SCANCODE_HOME, kCtrl, KeyAction::Queue, 0x7700},
    {SDL_SCANCODE_END, kCtrl, KeyAction::Queue, 0x7500},
    {SDL_SCANCODE_PAGEUP, kCtrl, KeyAction::Queue, 0x8400},
    {SDL_SCANCODE_PAGEDOWN, kCtrl, KeyAction::Queue, 0x7600},
    {SDL_SCANCODE_INSERT, kShift, KeyAction::Queue, 0x5200},
    {SDL_SCANCODE_DELETE, kNone, KeyAction::Queue, 0x5300},
    {SDL_SCANCODE_DOWN, kAlt, KeyAction::Queue, 0xA000},
    // The keypad: Shift or Num Lock (not both) gives the digit on the key's own scan code.
    {SDL_SCANCODE_KP_6, kNone, KeyAction::Queue, 0x4D00},
    {SDL_SCANCODE_KP_6, kShift, KeyAction::Queue, 0x4D36},
    {SDL_SCANCODE_KP_2, kShift, KeyAction::Queue, 0x5032},
    {SDL_SCANCODE_KP_8, kRShift, KeyAction::Queue, 0x4838},
    {SDL_SCANCODE_KP_4, kShift, KeyAction::Queue, 0x4B34},
    {SDL_SCANCODE_KP_5, kShift, KeyAction::Queue, 0x4C35},
    {SDL_SCANCODE_KP_7, kNum, KeyAction::Queue, 0x4737},
    {SDL_SCANCODE_KP_7, kNum | kShift, KeyAction::Queue, 0x4700},
    {SDL_SCANCODE_KP_PERIOD, kShift, KeyAction::Queue, 0x532E},
    {SDL_SCANCODE_KP_1, kCtrl, KeyAction::Queue, 0x7500},
    {SDL_SCANCODE_KP_ENTER, kNone, KeyAction::Queue, 0x1C0D},
    {SDL_SCANCODE_KP_PLUS, kNone, KeyAction::Queue, 0x4E2B},
    {SDL_SCANCODE_KP_DIVIDE, kNone, KeyAction::Queue, 0x352F},
    // Alt with keypad digits types a character code.
    {SDL_SCANCODE_KP_2, kAlt, KeyAction::AltDigit, 2},
    {SDL_SCANCODE_KP_0, kAlt | kNum, KeyAction::AltDigit, 0},
    {SDL_SCANCODE_KP_PERIOD, kAlt, KeyAction::None, 0},
    // Ctrl-Break, as Ctrl-Pause and as Ctrl-C.
    {SDL_SCANCODE_PAUSE, kCtrl, KeyAction::Break, 0},
    {SDL_SCANCODE_C, kCtrl, KeyAction::Break, 0},
    {SDL_SCANCODE_PAUSE, kNone, KeyAction::None, 0},
    // Keys the PC keyboard does not have give nothing.
    {SDL_SCANCODE_LGUI, kNone, KeyAction::None, 0},
    {SDL_SCANCODE_LSHIFT, kShift, KeyAction::None, 0},
};

TEST(SdlKeys, EachKeyGivesThePcKeyWord) {
    for (const KeyCase& c : kKeyCases) {
        frontend::KeyTranslation t = frontend::TranslateKey(c.code, c.modifiers);
        uint16_t got = c.action == KeyAction::AltDigit ? t.digit : t.keyWord;
        EXPECT_EQ(static_cast<int>(t.action), static_cast<int>(c.action))
            << SDL_GetScancodeName(c.code) << " with modifiers " << std::hex << c.modifiers;
        EXPECT_EQ(got, c.keyWord) << SDL_GetScancodeName(c.code) << " with modifiers " << std::hex
                                  << c.modifiers;
    }
}

struct FlagCase {
    uint16_t modifiers;
    uint8_t flags;
};

const FlagCase kFlagCases[] = {
    {kNone, 0},
    {kShift, machine::kLeftShift},
    {kRShift, machine::kRightShift},
    {KMOD_RCTRL, machine::kCtrl},
    {KMOD_RALT, machine::kAlt},
    {kCtrl | kAlt | kShift, machine::kCtrl | machine::kAlt | machine::kLeftShift},
    {kCtrl | kAlt | kRShift, machine::kCtrl | machine::kAlt | machine::kRightShift},
    {kCaps | kNum, 0},
};

TEST(SdlKeys, ModifiersGiveTheBiosShiftFlags) {
    for (const FlagCase& c : kFlagCases)
        EXPECT_EQ(frontend::ShiftFlags(c.modifiers), c.flags) << std::hex << c.modifiers;
}

TEST(SdlKeys, TypedTextKeepsTheKeysScanCode) {
    EXPECT_EQ(frontend::TextKeyWord('a', 0x1E61), 0x1E61);
    EXPECT_EQ(frontend::TextKeyWord('q', 0x1E61), 0x1071);   // another layout: the US key of q
    EXPECT_EQ(frontend::TextKeyWord(0x82, 0x0332), 0x0082);  // é through code page 437
}

}  // namespace
