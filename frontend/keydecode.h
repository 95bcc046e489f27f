// Terminal input decoding: the byte sequences xterm, VTE, tmux, rxvt, kitty and the Linux console
// send, turned into BIOS key words with the shift flags held, mouse reports and terminal replies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

enum class InputKind {
    Key,          // keyWord with flags held while it is queued
    Break,        // Ctrl-C
    Modifiers,    // flags: the modifier keys now held (kitty's modifier key events)
    Mouse,        // a mouse report at col, row
    KittyFlags,   // the terminal answered the kitty keyboard protocol query
    Attributes,   // the terminal answered the device attributes query
    Wheel,        // the mouse wheel turned at col, row: wheel -1 up, 1 down
    ColourReply,  // the terminal answered the 24-bit colour query: answer tells whether it has them
    Pasted,       // a paste ended; skipped characters had no code page 437 glyph
    PixelMouse,   // the terminal answered whether it reports the mouse in pixels (answer)
};

struct InputEvent {
    InputKind kind = InputKind::Key;
    uint16_t keyWord = 0;
    uint8_t flags = 0;     // BIOS shift flags
    int col = 0, row = 0;  // mouse: the cell, 1-based
    int buttons = 0;       // mouse: bit 0 left, bit 1 right, held after this report
    int pressed = -1;      // mouse: the button this report pressed, -1 none
    int wheel = 0;
    bool lowerHalf = false;  // mouse: in the lower half of the cell (known from pixel reports)
    bool answer = false;
    int skipped = 0;
    bool pasted = false;  // a key of a paste, which the Pasted event after it ends
};

// Which function key numbers a terminal gives the shifted F1..F10: rxvt and the Linux console's
// usual keymaps send F11 for Shift-F1, xterm's family sends F13.
enum class ShiftedFunctionKeys { FromF13, FromF11 };

struct KeyDecoder {
    ShiftedFunctionKeys shiftedFunctionKeys = ShiftedFunctionKeys::FromF13;
    std::string pending;         // bytes of a sequence not yet complete
    uint8_t kittyModifiers = 0;  // modifier keys held, from kitty's press and release events
    int mouseButtons = 0;        // buttons held, from the mouse reports
    // ESC P begins a reply (a device control string) rather than Alt-P while the front end
    // waits for its start-up queries.
    bool expectingReplies = false;
    bool pasting = false;     // inside a bracketed paste
    std::string pasteText;    // the paste so far
    size_t pasteDropped = 0;  // bytes of it past the cap
    bool inString = false;    // inside a control string too long to keep, dropped up to its end
};

// A paste keeps at most this many bytes (a whole tall document of text is less); the rest of it
// is dropped and counted as skipped.
constexpr size_t kLongestPaste = 2 << 20;

// The key words a paste types: each character as its code page 437 key, glyphs below 32 as
// glyph keys (scan code 0), a line end as Enter, a tab as Tab, a character without a glyph as
// its look-alike ("..." for U+2026); counts the characters skipped because they have neither
// (and other control characters).
std::vector<uint16_t> PasteKeyWords(std::string_view text, int& skipped);

// Decodes the pending bytes and these; an unfinished sequence stays pending.
std::vector<InputEvent> Decode(KeyDecoder& decoder, std::string_view bytes);
// The input has paused: what is pending is taken as typed (a lone ESC is the Esc key).
std::vector<InputEvent> FlushPending(KeyDecoder& decoder);
// A paste whose end never came: what it held so far is typed as the paste.
std::vector<InputEvent> EndPaste(KeyDecoder& decoder);

}  // namespace frontend
