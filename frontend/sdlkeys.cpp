/*
 * Turns an SDL key position and its modifiers into a BIOS key word by finding the position in one
 * constant table and choosing among that row's four words. Control, function and keypad words come
 * back ready to queue, while a printable character from the main keys is only announced, because
 * the text event that follows knows the layout. TextKeyWord then joins the two, taking that
 * event's character and the word TranslateKey gave for the press. No state is kept here between
 * calls, so the caller has to remember the pressed word until the text arrives.
 */
#include "frontend/sdlkeys.h"

#include <iterator>

#include "frontend/script.h"
#include "platform/machine.h"

namespace frontend {

namespace {

// Says which lock key may reverse the Shift choice in TranslateKey. Plain keys heed neither lock,
// so Caps Lock leaves the 1 key at 0x0231.
enum class Kind : uint8_t {
    Plain,
    Letter,       // Caps Lock swaps the shifted and unshifted words
    KeypadDigit,  // Num Lock or Shift (not both) gives the digit; Alt types a character code
};

// One row per key: the words the BIOS gives alone, with Shift, with Ctrl and with Alt (0: none).
struct PcKey {
    SDL_Scancode code;
    // The low byte is the character: 0x1E61 is the A key with 'a' (0x61), and 0x1E00 with Alt
    // carries no character. Only a word that is 0 as a whole means no key word, so Ctrl-2, 0x0300,
    // still counts.
    uint16_t normal, shift, ctrl, alt;
    Kind kind = Kind::Plain;
    // Read for KeypadDigit rows only. The keypad's period has -1, as it has a shifted form but no
    // place in a decimal character code.
    int digit = 0;
};

// Rows may stand in any order, but a position listed twice would only ever give its first row.
// Different positions may share words, as the two backslash keys do. Pause has no row, so without
// Ctrl it gives no key word.
constexpr PcKey kPcKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x011B, 0x011B, 0x011B, 0x0100},
    {SDL_SCANCODE_1, 0x0231, 0x0221, 0, 0x7800},
    {SDL_SCANCODE_2, 0x0332, 0x0340, 0x0300, 0x7900},
    {SDL_SCANCODE_3, 0x0433, 0x0423, 0, 0x7A00},
    {SDL_SCANCODE_4, 0x0534, 0x0524, 0, 0x7B00},
    {SDL_SCANCODE_5, 0x0635, 0x0625, 0, 0x7C00},
    {SDL_SCANCODE_6, 0x0736, 0x075E, 0x071E, 0x7D00},
    {SDL_SCANCODE_7, 0x0837, 0x0826, 0, 0x7E00},
    {SDL_SCANCODE_8, 0x0938, 0x092A, 0, 0x7F00},
    {SDL_SCANCODE_9, 0x0A39, 0x0A28, 0, 0x8000},
    {SDL_SCANCODE_0, 0x0B30, 0x0B29, 0, 0x8100},
    {SDL_SCANCODE_MINUS, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    {SDL_SCANCODE_EQUALS, 0x0D3D, 0x0D2B, 0, 0x8300},
    {SDL_SCANCODE_BACKSPACE, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {SDL_SCANCODE_TAB, 0x0F09, 0x0F00, 0x9400, 0xA500},
    {SDL_SCANCODE_Q, 0x1071, 0x1051, 0x1011, 0x1000, Kind::Letter},
    {SDL_SCANCODE_W, 0x1177, 0x1157, 0x1117, 0x1100, Kind::Letter},
    {SDL_SCANCODE_E, 0x1265, 0x1245, 0x1205, 0x1200, Kind::Letter},
    {SDL_SCANCODE_R, 0x1372, 0x1352, 0x1312, 0x1300, Kind::Letter},
    {SDL_SCANCODE_T, 0x1474, 0x1454, 0x1414, 0x1400, Kind::Letter},
    {SDL_SCANCODE_Y, 0x1579, 0x1559, 0x1519, 0x1500, Kind::Letter},
    {SDL_SCANCODE_U, 0x1675, 0x1655, 0x1615, 0x1600, Kind::Letter},
    {SDL_SCANCODE_I, 0x1769, 0x1749, 0x1709, 0x1700, Kind::Letter},
    {SDL_SCANCODE_O, 0x186F, 0x184F, 0x180F, 0x1800, Kind::Letter},
    {SDL_SCANCODE_P, 0x1970, 0x1950, 0x1910, 0x1900, Kind::Letter},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},
    {SDL_SCANCODE_RETURN, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {SDL_SCANCODE_A, 0x1E61, 0x1E41, 0x1E01, 0x1E00, Kind::Letter},
    {SDL_SCANCODE_S, 0x1F73, 0x1F53, 0x1F13, 0x1F00, Kind::Letter},
    {SDL_SCANCODE_D, 0x2064, 0x2044, 0x2004, 0x2000, Kind::Letter},
    {SDL_SCANCODE_F, 0x2166, 0x2146, 0x2106, 0x2100, Kind::Letter},
    {SDL_SCANCODE_G, 0x2267, 0x2247, 0x2207, 0x2200, Kind::Letter},
    {SDL_SCANCODE_H, 0x2368, 0x2348, 0x2308, 0x2300, Kind::Letter},
    {SDL_SCANCODE_J, 0x246A, 0x244A, 0x240A, 0x2400, Kind::Letter},
    {SDL_SCANCODE_K, 0x256B, 0x254B, 0x250B, 0x2500, Kind::Letter},
    {SDL_SCANCODE_L, 0x266C, 0x264C, 0x260C, 0x2600, Kind::Letter},
    {SDL_SCANCODE_SEMICOLON, 0x273B, 0x273A, 0, 0x2700},
    {SDL_SCANCODE_APOSTROPHE, 0x2827, 0x2822, 0, 0x2800},
    {SDL_SCANCODE_GRAVE, 0x2960, 0x297E, 0, 0x2900},
    {SDL_SCANCODE_BACKSLASH, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},
    {SDL_SCANCODE_Z, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00, Kind::Letter},
    {SDL_SCANCODE_X, 0x2D78, 0x2D58, 0x2D18, 0x2D00, Kind::Letter},
    {SDL_SCANCODE_C, 0x2E63, 0x2E43, 0x2E03, 0x2E00, Kind::Letter},
    {SDL_SCANCODE_V, 0x2F76, 0x2F56, 0x2F16, 0x2F00, Kind::Letter},
    {SDL_SCANCODE_B, 0x3062, 0x3042, 0x3002, 0x3000, Kind::Letter},
    {SDL_SCANCODE_N, 0x316E, 0x314E, 0x310E, 0x3100, Kind::Letter},
    {SDL_SCANCODE_M, 0x326D, 0x324D, 0x320D, 0x3200, Kind::Letter},
    {SDL_SCANCODE_COMMA, 0x332C, 0x333C, 0, 0x3300},
    {SDL_SCANCODE_PERIOD, 0x342E, 0x343E, 0, 0x3400},
    {SDL_SCANCODE_SLASH, 0x352F, 0x353F, 0, 0x3500},
    {SDL_SCANCODE_KP_MULTIPLY, 0x372A, 0x372A, 0x9600, 0x3700},
    {SDL_SCANCODE_SPACE, 0x3920, 0x3920, 0x3920, 0x3920},
    {SDL_SCANCODE_F1, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {SDL_SCANCODE_F2, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {SDL_SCANCODE_F3, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {SDL_SCANCODE_F4, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {SDL_SCANCODE_F5, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {SDL_SCANCODE_F6, 0x4000, 0x5900, 0x6300, 0x6D00},
    {SDL_SCANCODE_F7, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {SDL_SCANCODE_F8, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {SDL_SCANCODE_F9, 0x4300, 0x5C00, 0x6600, 0x7000},
    {SDL_SCANCODE_F10, 0x4400, 0x5D00, 0x6700, 0x7100},
    {SDL_SCANCODE_F12, 0x8600, 0x8800, 0x8A00, 0x8C00},
    // The keypad, as it gives the cursor keys (Num Lock off); the digit is its second form.
    {SDL_SCANCODE_KP_7, 0x4700, 0x4737, 0x7700, 0, Kind::KeypadDigit, 7},
    {SDL_SCANCODE_KP_8, 0x4800, 0x4838, 0x8D00, 0, Kind::KeypadDigit, 8},
    {SDL_SCANCODE_KP_9, 0x4900, 0x4939, 0x8400, 0, Kind::KeypadDigit, 9},
    {SDL_SCANCODE_KP_MINUS, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {SDL_SCANCODE_KP_4, 0x4B00, 0x4B34, 0x7300, 0, Kind::KeypadDigit, 4},
    {SDL_SCANCODE_KP_5, 0x4C00, 0x4C35, 0x8F00, 0, Kind::KeypadDigit, 5},
    {SDL_SCANCODE_KP_6, 0x4D00, 0x4D36, 0x7400, 0, Kind::KeypadDigit, 6},
    {SDL_SCANCODE_KP_PLUS, 0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {SDL_SCANCODE_KP_1, 0x4F00, 0x4F31, 0x7500, 0, Kind::KeypadDigit, 1},
    {SDL_SCANCODE_KP_2, 0x5000, 0x5032, 0x9100, 0, Kind::KeypadDigit, 2},
    {SDL_SCANCODE_KP_3, 0x5100, 0x5133, 0x7600, 0, Kind::KeypadDigit, 3},
    {SDL_SCANCODE_KP_0, 0x5200, 0x5230, 0x9200, 0, Kind::KeypadDigit, 0},
    {SDL_SCANCODE_KP_PERIOD, 0x5300, 0x532E, 0x9300, 0, Kind::KeypadDigit, -1},
    {SDL_SCANCODE_KP_DIVIDE, 0x352F, 0x352F, 0x9500, 0xA400},
    {SDL_SCANCODE_KP_ENTER, 0x1C0D, 0x1C0D, 0x1C0A, 0xA600},
    // The grey keys beside the keypad: Shift leaves them as they are.
    {SDL_SCANCODE_HOME, 0x4700, 0x4700, 0x7700, 0x9700},
    {SDL_SCANCODE_UP, 0x4800, 0x4800, 0x8D00, 0x9800},
    {SDL_SCANCODE_PAGEUP, 0x4900, 0x4900, 0x8400, 0x9900},
    {SDL_SCANCODE_LEFT, 0x4B00, 0x4B00, 0x7300, 0x9B00},
    {SDL_SCANCODE_RIGHT, 0x4D00, 0x4D00, 0x7400, 0x9D00},
    {SDL_SCANCODE_END, 0x4F00, 0x4F00, 0x7500, 0x9F00},
    {SDL_SCANCODE_DOWN, 0x5000, 0x5000, 0x9100, 0xA000},
    {SDL_SCANCODE_PAGEDOWN, 0x5100, 0x5100, 0x7600, 0xA100},
    {SDL_SCANCODE_INSERT, 0x5200, 0x5200, 0x9200, 0xA200},
    {SDL_SCANCODE_DELETE, 0x5300, 0x5300, 0x9300, 0xA300},
};

// Searches from the top and returns a pointer into the constant table, which stays valid for the
// whole run, or null for a key without a row.
const PcKey* FindKey(SDL_Scancode code) {
    for (const PcKey& key : kPcKeys)
        if (key.code == code) return &key;
    return nullptr;
}

// Relies on SDL numbering the keypad from divide to period without a gap: the operators, Enter and
// the digits lie between. SDL_SCANCODE_NONUSBACKSLASH comes directly after the period, so the
// upper bound must not grow.
bool Keypad(SDL_Scancode code) {
    return code >= SDL_SCANCODE_KP_DIVIDE && code <= SDL_SCANCODE_KP_PERIOD;
}

// Typing keys bring their character through the text event, which knows the keyboard layout;
// the keypad gives its words whatever the layout.
bool Typed(SDL_Scancode code, uint16_t keyWord) {
    // The printable range is 0x20 to 0x7E. Enter, 0x1C0D, has 0x0D and is queued at once, while
    // Space, 0x3920, waits for its text event.
    uint8_t ch = keyWord & 0xFF;
    return ch >= 0x20 && ch < 0x7F && !Keypad(code);
}

}  // namespace

// The two Shift keys keep separate flags, while either Ctrl or either Alt sets the one flag for
// its kind. The lock keys leave no trace here.
uint8_t ShiftFlags(uint16_t modifiers) {
    uint8_t flags = 0;
    if (modifiers & KMOD_RSHIFT) flags |= machine::kRightShift;
    if (modifiers & KMOD_LSHIFT) flags |= machine::kLeftShift;
    if (modifiers & KMOD_CTRL) flags |= machine::kCtrl;
    if (modifiers & KMOD_ALT) flags |= machine::kAlt;
    return flags;
}

// The order of the tests is the order of precedence: Break, then the locks, then Alt over Ctrl
// over Shift. For A with Shift and Caps Lock, shift turns from true to false, the word is 0x1E61,
// and the result is Text.
KeyTranslation TranslateKey(SDL_Scancode code, uint16_t modifiers) {
    bool ctrl = modifiers & KMOD_CTRL, alt = modifiers & KMOD_ALT;
    // Comes before the table lookup because C has a Ctrl word of its own, 0x2E03, which would
    // otherwise be queued. Alt is not tested, so Ctrl-Alt-C is a Break as well.
    if (ctrl && (code == SDL_SCANCODE_PAUSE || code == SDL_SCANCODE_C))
        return {KeyAction::Break, 0x0000};
    const PcKey* key = FindKey(code);
    if (!key) return {};
    bool shift = modifiers & KMOD_SHIFT;
    if (key->kind == Kind::Letter && (modifiers & KMOD_CAPS)) shift = !shift;
    if (key->kind == Kind::KeypadDigit) {
        // The digit goes back without a key word, for the caller to collect into a code. This must
        // come before the word is chosen, since the Alt column of these rows is 0 and the digit
        // would be lost.
        if (alt)
            return key->digit >= 0 ? KeyTranslation{KeyAction::AltDigit, 0, key->digit}
                                   : KeyTranslation{};
        // Num Lock and Shift cancel each other: keypad 7 gives 0x4737 with Num Lock alone and
        // 0x4700 with both.
        if (!ctrl && (modifiers & KMOD_NUM)) shift = !shift;
    }
    // Shift counts only when neither Alt nor Ctrl is held, so Ctrl-Shift-A gives the same 0x1E01
    // as Ctrl-A.
    uint16_t word = alt ? key->alt : ctrl ? key->ctrl : shift ? key->shift : key->normal;
    if (word == 0) return {};
    // The modifier test matters for Space, whose word is 0x3920 in all four columns: with Alt or
    // Ctrl it is queued here instead of being left to a text event.
    if (!alt && !ctrl && Typed(code, word)) return {KeyAction::Text, word};
    return {KeyAction::Queue, word};
}

// Prefers the pressed key's word, which keeps its true position. On a layout where the US Y key
// types z, the pressed word 0x1579 ends in 0x79 and not 0x7A, so the word is looked up by
// character instead.
uint16_t TextKeyWord(uint8_t ch, uint16_t pressedKeyWord) {
    if (ch == (pressedKeyWord & 0xFF)) return pressedKeyWord;
    // Characters from 0x80 up become the whole word with a high byte of 0, so 0x84 gives 0x0084.
    return ch < 0x80 ? CharKeyWord(ch) : ch;
}

}  // namespace frontend
