// SDL's key events as the PC keyboard gives them: the BIOS key word for each key and the shift
// keys held, from the key's position (scan code) as on a US keyboard.
#pragma once

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_scancode.h>

#include <cstdint>

namespace frontend {

enum class KeyAction {
    None,      // the combination gives no key word
    Queue,     // queue keyWord
    Text,      // a typed character: the text event that follows brings it; keyWord is the US one
    Break,     // Ctrl-Break
    AltDigit,  // a keypad digit with Alt held: part of a character code typed in decimal
};

struct KeyTranslation {
    KeyAction action = KeyAction::None;
    uint16_t keyWord = 0;
    int digit = 0;  // AltDigit
};

// The key word a key press gives with these SDL modifiers (Shift, Ctrl, Alt, Caps and Num Lock).
KeyTranslation TranslateKey(SDL_Scancode code, uint16_t modifiers);
// The BIOS shift flags for these SDL modifiers.
uint8_t ShiftFlags(uint16_t modifiers);
// The key word of a character that a text event brings: the US key's when the pressed key gives
// that character there, else its own key on a US keyboard, else scan code 0.
uint16_t TextKeyWord(uint8_t ch, uint16_t pressedKeyWord);

}  // namespace frontend
