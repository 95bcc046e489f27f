#include "frontend/keydecode.h"

#include <algorithm>
#include <array>
#include <optional>

#include "frontend/keywords.h"
#include "frontend/script.h"
#include "platform/cp437.h"
#include "platform/machine.h"

namespace frontend {

namespace {

constexpr char kEsc = '\x1b';

// Bracketed paste: the text comes between "ESC [ 200 ~" and "ESC [ 201 ~".
constexpr int kPasteStartNumber = 200;
// The mouse mode that reports pixels rather than cells (asked with DECRQM).
constexpr int kPixelMouseMode = 1016;
constexpr std::string_view kPasteEnd = "\x1b[201~";
// A control string begins with ESC and one of these (OSC, DCS, APC, PM, SOS) and ends with ST,
// "ESC \\" (or BEL). No answer a terminal sends is longer than this.
constexpr std::string_view kStringIntroducers = "]P_^X";
constexpr std::string_view kStringTerminator = "\x1b\\";
constexpr size_t kLongestControlString = 64 << 10;

// Modifier bits of the xterm and kitty modifier parameter (its value minus one).
constexpr int kModShift = 1;
constexpr int kModAlt = 2;
constexpr int kModCtrl = 4;
constexpr int kModNumLock = 128;  // kitty only

// kitty's release event type, carried as a sub-parameter of the modifiers.
constexpr int kReleaseEvent = 3;

uint8_t ShiftFlags(int mods) {
    uint8_t flags = 0;
    if (mods & kModShift) flags |= machine::kLeftShift;
    if (mods & kModCtrl) flags |= machine::kCtrl;
    if (mods & kModAlt) flags |= machine::kAlt;
    return flags;
}

InputEvent KeyEvent(uint16_t word, int mods) {
    InputEvent event;
    event.keyWord = word;
    event.flags = ShiftFlags(mods);
    return event;
}

// The cursor and editing keys. With Shift (and Numlock off, as terminals deliver them) the cursor
// keys are the keypad's shifted digit keys; Ins and Del stay themselves, as the grey keys that
// send them do.
enum class Nav { Up, Down, Left, Right, Home, End, PgUp, PgDn, Centre, Ins, Del };

struct NavKey {
    uint16_t plain, ctrl;
    char shiftedDigit;  // 0: none
};

constexpr NavKey kNavKeys[] = {
    {0x4800, 0x8D00, '8'}, {0x5000, 0x9100, '2'}, {0x4B00, 0x7300, '4'}, {0x4D00, 0x7400, '6'},
    {0x4700, 0x7700, '7'}, {0x4F00, 0x7500, '1'}, {0x4900, 0x8400, '9'}, {0x5100, 0x7600, '3'},
    {0x4C00, 0x8F00, '5'}, {0x5200, 0x9200, 0},   {0x5300, 0x9300, 0},
};

InputEvent NavEvent(Nav nav, int mods) {
    const NavKey& key = kNavKeys[static_cast<int>(nav)];
    if (mods & kModCtrl) return KeyEvent(key.ctrl, mods);
    if ((mods & kModShift) && !(mods & kModAlt) && key.shiftedDigit)
        return KeyEvent(static_cast<uint16_t>((key.plain & 0xFF00) | key.shiftedDigit), mods);
    return KeyEvent(key.plain, mods);
}

// First scan codes of F1..F10 and F11..F12: plain, Shift, Ctrl, Alt (the BIOS looks at Alt
// first, then Ctrl, then Shift).
constexpr std::array<uint8_t, 4> kF1Scans = {0x3B, 0x54, 0x5E, 0x68};
constexpr std::array<uint8_t, 4> kF11Scans = {0x85, 0x87, 0x89, 0x8B};

InputEvent FunctionEvent(int n, int mods) {
    int group = (mods & kModAlt) ? 3 : (mods & kModCtrl) ? 2 : (mods & kModShift) ? 1 : 0;
    int scan = n <= 10 ? kF1Scans[group] + n - 1 : kF11Scans[group] + n - 11;
    return KeyEvent(static_cast<uint16_t>(scan << 8), mods);
}

uint8_t UsScan(char32_t cp) { return cp < 0x80 ? CharKeyWord(static_cast<uint8_t>(cp)) >> 8 : 0; }

bool IsLetter(char32_t cp) { return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'); }

constexpr uint8_t kDigitRowFirstScan = 0x02, kDigitRowLastScan = 0x0D;
constexpr uint8_t kAltDigitRowOffset = 0x76;

// Ctrl with the keys that make control characters other than the letters.
struct CtrlPunctuation {
    char32_t cp;
    uint16_t word;
};
constexpr CtrlPunctuation kCtrlPunctuation[] = {
    {' ', 0x0300}, {'@', 0x0300}, {'2', 0x0300}, {'\\', 0x2B1C}, {']', 0x1B1D},
    {'^', 0x071E}, {'6', 0x071E}, {'_', 0x0C1F}, {'-', 0x0C1F},
};

// The key that types cp, with these modifiers held.
std::optional<InputEvent> CharEvent(char32_t cp, int mods) {
    bool alt = mods & kModAlt, ctrl = mods & kModCtrl, shift = mods & kModShift;
    switch (cp) {
        case 27: return KeyEvent(alt ? 0x0100 : 0x011B, mods);
        case 13: return KeyEvent(ctrl ? 0x1C0A : alt ? 0x1C00 : 0x1C0D, mods);
        case 9: return KeyEvent(shift ? 0x0F00 : ctrl ? 0x9400 : alt ? 0xA500 : 0x0F09, mods);
        case 8:
        case 127: return KeyEvent(ctrl ? 0x0E7F : alt ? 0x0E00 : 0x0E08, mods);
    }
    if (alt) {
        if (cp >= 'A' && cp <= 'Z') mods |= kModShift;  // Alt with a capital: Shift is held
        uint8_t scan = UsScan(cp);
        // The digit row, 1 to =, has Alt key codes of its own: 78h..83h.
        if (scan >= kDigitRowFirstScan && scan <= kDigitRowLastScan)
            return KeyEvent(static_cast<uint16_t>((scan + kAltDigitRowOffset) << 8), mods);
        if (scan) return KeyEvent(static_cast<uint16_t>(scan << 8), mods);
    } else if (ctrl) {
        if (IsLetter(cp)) {
            if ((cp | 0x20) == 'c') return InputEvent{InputKind::Break};
            return KeyEvent(CharKeyWord(static_cast<uint8_t>((cp | 0x20) - 'a' + 1)), mods);
        }
        for (const CtrlPunctuation& key : kCtrlPunctuation)
            if (key.cp == cp) return KeyEvent(key.word, mods);
    }
    int byte = cp < 0x80 ? static_cast<int>(cp) : cp437::FromUnicode(cp);
    if (byte <= 0) return std::nullopt;
    // A glyph that shares its code with a control key is typed as the glyph.
    if (cp >= 0x80 && byte < 0x20)
        return KeyEvent(machine::GlyphKeyWord(static_cast<uint8_t>(byte)), mods);
    return KeyEvent(CharKeyWord(static_cast<uint8_t>(byte)), mods);
}

// A control byte as typed: Ctrl with the key of its letter or punctuation.
std::optional<InputEvent> ControlByteEvent(uint8_t byte) {
    switch (byte) {
        case 3: return InputEvent{InputKind::Break};
        case 8:
        case 9:
        case 13:
        case 27:
        case 127: return CharEvent(byte, 0);
        case 0: return CharEvent(' ', kModCtrl);
    }
    if (byte <= 26) return CharEvent('a' + byte - 1, kModCtrl);
    return CharEvent(static_cast<char32_t>(byte + 0x40), kModCtrl);  // 1C..1F: \ ] ^ _
}

// Parameters of a control sequence: up to eight, each with up to four ':' parts; -1 absent.
struct Csi {
    char marker = 0;  // '<' '=' '>' '?', or '[' for the Linux console's F1..F5
    char final = 0;
    std::array<std::array<int, 4>, 8> params{};
    int count = 0;
    size_t length = 0;   // bytes, ESC included
    int prefixMods = 0;  // Alt, when an ESC came before the sequence (rxvt's Meta)

    int Param(int i, int part = 0, int absent = -1) const {
        return i < count && params[i][part] >= 0 ? params[i][part] : absent;
    }
    // The modifiers in parameter i (xterm's value minus one), with the prefix's.
    int Mods(int i) const { return Held(Param(i, 0, 1) - 1); }
    // These modifiers with the prefix's.
    int Held(int mods) const { return mods | prefixMods; }
    bool Release(int i) const { return Param(i, 1) == kReleaseEvent; }
};

enum class Parse { Done, Incomplete, Malformed };

// One value of an X10 mouse report at s[at], less the 32 it is sent with: a byte, or two as a
// UTF-8 character; the bytes it takes, 0 when they have not all come.
size_t X10Value(const std::string& s, size_t at, int& value) {
    if (at >= s.size()) return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    bool utf8 = byte(at) >= 0xC2 && byte(at) <= 0xDF;
    if (utf8 && at + 1 >= s.size()) return 0;
    if (utf8 && (byte(at + 1) & 0xC0) == 0x80) {
        value = ((byte(at) & 0x1F) << 6 | (byte(at + 1) & 0x3F)) - 32;
        return 2;
    }
    value = byte(at) - 32;
    return 1;
}

// Reads "ESC [" or "ESC O" and what follows; `at` points at the ESC.
Parse ParseSequence(const std::string& s, size_t at, Csi& csi) {
    size_t i = at + 2;
    for (auto& p : csi.params) p.fill(-1);
    bool ss3 = s[at + 1] == 'O';
    if (!ss3 && i < s.size() && std::string_view("<=>?[").find(s[i]) != std::string_view::npos)
        csi.marker = s[i++];
    if (csi.marker == '[') {
        if (i >= s.size()) return Parse::Incomplete;
        csi.final = s[i];
        csi.length = i + 1 - at;
        return Parse::Done;
    }
    // Parameters past the ones kept (a device attributes reply has a dozen) are skipped.
    constexpr int kMaxValue = 1 << 24;
    int index = 0, part = 0;
    bool sawDigit = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            if (index < 8 && part < 4) {
                int& value = csi.params[index][part];
                value = std::min((value < 0 ? 0 : value * 10) + (c - '0'), kMaxValue);
            }
            sawDigit = true;
        } else if (c == ';') {
            ++index;
            part = 0;
        } else if (c == ':') {
            ++part;
        } else if (c == '$' && sawDigit && !csi.marker) {
            break;  // rxvt's Shift on an editing key: "ESC [ 2 $"
        } else if (c >= 0x20 && c <= 0x2F) {
            continue;  // intermediates: no key sequence of ours uses them
        } else {
            break;
        }
        csi.count = std::min(index + 1, 8);
    }
    if (i >= s.size()) return Parse::Incomplete;
    csi.final = s[i];
    if (csi.final < 0x24 || csi.final > 0x7E) {
        csi.length = i - at;  // broken off by a control character: dropped up to it
        return Parse::Malformed;
    }
    csi.length = i + 1 - at;
    if (ss3) csi.marker = 'O';
    // An X10 mouse report carries three raw bytes after "ESC [ M", each a UTF-8 character in
    // the extended form that reports columns past 95.
    if (!csi.marker && csi.final == 'M' && csi.count == 0) {
        for (int k = 0; k < 3; ++k) {
            size_t used = X10Value(s, at + csi.length, csi.params[k][0]);
            if (used == 0) return Parse::Incomplete;
            csi.length += used;
        }
    }
    return Parse::Done;
}

std::optional<Nav> NavFromFinal(char final) {
    switch (final) {
        case 'A': return Nav::Up;
        case 'B': return Nav::Down;
        case 'C': return Nav::Right;
        case 'D': return Nav::Left;
        case 'H': return Nav::Home;
        case 'F': return Nav::End;
        case 'E':
        case 'G': return Nav::Centre;
    }
    return std::nullopt;
}

// rxvt's arrows with a modifier end in a lower-case letter.
std::optional<Nav> RxvtArrow(char final) {
    switch (final) {
        case 'a': return Nav::Up;
        case 'b': return Nav::Down;
        case 'c': return Nav::Right;
        case 'd': return Nav::Left;
    }
    return std::nullopt;
}

// "ESC [ n ~": the editing keys, and the function keys by their VT220 numbers.
constexpr int kTildeFunctionNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
constexpr int kShiftedFromF13[] = {25, 26, 28, 29, 31, 32, 33, 34};          // Shift-F1..F8
constexpr int kShiftedFromF11[] = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};  // Shift-F1..F10

std::optional<InputEvent> TildeEvent(const KeyDecoder& decoder, int n, int mods) {
    switch (n) {
        case 1:
        case 7: return NavEvent(Nav::Home, mods);
        case 2: return NavEvent(Nav::Ins, mods);
        case 3: return NavEvent(Nav::Del, mods);
        case 4:
        case 8: return NavEvent(Nav::End, mods);
        case 5: return NavEvent(Nav::PgUp, mods);
        case 6: return NavEvent(Nav::PgDn, mods);
    }
    bool fromF11 = decoder.shiftedFunctionKeys == ShiftedFunctionKeys::FromF11;
    const int* shifted = fromF11 ? kShiftedFromF11 : kShiftedFromF13;
    int shiftedCount = fromF11 ? 10 : 8;
    for (int k = 0; k < shiftedCount; ++k)
        if (shifted[k] == n) return FunctionEvent(k + 1, mods | kModShift);
    for (int k = 0; k < 12; ++k)
        if (kTildeFunctionNumbers[k] == n) return FunctionEvent(k + 1, mods);
    return std::nullopt;
}

// kitty's numbers for the keys that have no character.
constexpr int kKittyKeypadZero = 57399;    // KP_0..KP_9, then KP_DECIMAL
constexpr int kKittyKeypadDivide = 57410;  // KP_DIVIDE .. KP_SEPARATOR
constexpr int kKittyKeypadLeft = 57417;    // KP_LEFT .. KP_BEGIN
constexpr int kKittyLeftShift = 57441;     // LEFT_SHIFT .. RIGHT_META
constexpr int kKittyLastModifier = 57452;
constexpr int kKittyPrivateFirst = 57344;

constexpr Nav kKeypadDigitNav[] = {Nav::Ins,  Nav::End,    Nav::Down,  Nav::PgDn,
                                   Nav::Left, Nav::Centre, Nav::Right, Nav::Home,
                                   Nav::Up,   Nav::PgUp,   Nav::Del};
constexpr char32_t kKeypadOperators[] = {'/', '*', '-', '+', '\r', '=', ','};
constexpr Nav kKeypadNav[] = {Nav::Left, Nav::Right, Nav::Up,  Nav::Down, Nav::PgUp,  Nav::PgDn,
                              Nav::Home, Nav::End,   Nav::Ins, Nav::Del,  Nav::Centre};
// LEFT_SHIFT, LEFT_CONTROL, LEFT_ALT, LEFT_SUPER, LEFT_HYPER, LEFT_META, then the right ones.
constexpr uint8_t kKittyModifierFlags[] = {
    machine::kLeftShift,  machine::kCtrl, machine::kAlt, 0, 0, 0,
    machine::kRightShift, machine::kCtrl, machine::kAlt, 0, 0, 0};

// "ESC [ code[:shifted] ; mods[:event] ; text u", the kitty keyboard protocol.
void KittyKey(KeyDecoder& decoder, const Csi& csi, std::vector<InputEvent>& out) {
    int code = csi.Param(0, 0, 0);
    int rawMods = csi.Mods(1);
    int mods = rawMods & (kModShift | kModAlt | kModCtrl);
    bool release = csi.Release(1);
    if (code >= kKittyLeftShift && code <= kKittyLastModifier) {
        uint8_t bit = kKittyModifierFlags[code - kKittyLeftShift];
        if (release)
            decoder.kittyModifiers &= static_cast<uint8_t>(~bit);
        else
            decoder.kittyModifiers |= bit;
        out.push_back({InputKind::Modifiers, 0, decoder.kittyModifiers});
        return;
    }
    if (release) return;
    std::optional<InputEvent> event;
    if (code >= kKittyKeypadZero && code <= kKittyKeypadZero + 10) {
        int index = code - kKittyKeypadZero;
        if (rawMods & kModNumLock)
            event = CharEvent(index == 10 ? '.' : '0' + index, mods);
        else
            event = NavEvent(kKeypadDigitNav[index], mods);
    } else if (code >= kKittyKeypadDivide && code < kKittyKeypadLeft) {
        event = CharEvent(kKeypadOperators[code - kKittyKeypadDivide], mods);
    } else if (code >= kKittyKeypadLeft && code < kKittyKeypadLeft + 11) {
        event = NavEvent(kKeypadNav[code - kKittyKeypadLeft], mods);
    } else if (code >= kKittyPrivateFirst) {
        return;  // locks, media keys, F13 and up
    } else if (csi.Param(2) > 0 && !(mods & (kModCtrl | kModAlt))) {
        for (int part = 0; part < 4 && csi.Param(2, part) > 0; ++part)
            if (auto typed = CharEvent(static_cast<char32_t>(csi.Param(2, part)), mods))
                out.push_back(*typed);
        return;
    } else {
        char32_t cp = static_cast<char32_t>(code);
        if ((mods & kModShift) && csi.Param(0, 1) > 0)
            cp = static_cast<char32_t>(csi.Param(0, 1));
        else if ((mods & kModShift) && cp >= 'a' && cp <= 'z')
            cp -= 0x20;
        event = CharEvent(cp, mods);
    }
    if (event) out.push_back(*event);
}

void MouseReport(KeyDecoder& decoder, int code, int col, int row, bool released,
                 std::vector<InputEvent>& out) {
    constexpr int kMotion = 32, kWheel = 64;
    if (code & kWheel) {
        InputEvent event{InputKind::Wheel};
        event.col = col;
        event.row = row;
        event.wheel = (code & 1) ? 1 : -1;
        if (!released && !(code & 2)) out.push_back(event);  // buttons 6 and 7 are sideways
        return;
    }
    int button = code & 3;  // 0 left, 1 middle, 2 right, 3 released (X10)
    InputEvent event{InputKind::Mouse};
    event.col = col;
    event.row = row;
    int bit = button == 0 ? 1 : button == 2 ? 2 : 0;
    if (button == 3) {
        decoder.mouseButtons = 0;
    } else if (!(code & kMotion) && bit) {
        if (released) {
            decoder.mouseButtons &= ~bit;
        } else {
            decoder.mouseButtons |= bit;
            event.pressed = bit == 1 ? 0 : 1;
        }
    }
    event.buttons = decoder.mouseButtons;
    out.push_back(event);
}

void SequenceEvents(KeyDecoder& decoder, const Csi& csi, std::vector<InputEvent>& out) {
    auto add = [&out](std::optional<InputEvent> event) {
        if (event) out.push_back(*event);
    };
    if (csi.marker == '?') {
        if (csi.final == 'u') out.push_back({InputKind::KittyFlags});
        if (csi.final == 'c') out.push_back({InputKind::Attributes});
        if (csi.final == 'y' && csi.Param(0) == kPixelMouseMode) {  // DECRQM's answer
            InputEvent reply{InputKind::PixelMouse};
            reply.answer = csi.Param(1) == 1 || csi.Param(1) == 2;
            out.push_back(reply);
        }
        return;
    }
    if (csi.marker == '<') {
        if (csi.final == 'M' || csi.final == 'm')
            MouseReport(decoder, csi.Param(0, 0, 0), csi.Param(1, 0, 1), csi.Param(2, 0, 1),
                        csi.final == 'm', out);
        return;
    }
    if (csi.marker == '[') {
        if (csi.final >= 'A' && csi.final <= 'E')
            add(FunctionEvent(csi.final - 'A' + 1, csi.Held(0)));
        return;
    }
    if (csi.marker == 'O') {
        int mods = csi.Mods(0);
        if (auto nav = NavFromFinal(csi.final))
            add(NavEvent(*nav, mods));
        else if (csi.final >= 'P' && csi.final <= 'S')
            add(FunctionEvent(csi.final - 'P' + 1, mods));
        else if (auto arrow = RxvtArrow(csi.final))  // rxvt: Ctrl with an arrow
            add(NavEvent(*arrow, csi.Held(kModCtrl)));
        else if (csi.final == 'M')
            add(CharEvent('\r', mods));
        return;
    }
    if (csi.marker) return;
    if (csi.Release(1) && csi.final != 'u') return;  // kitty: a key let go
    int mods = csi.Mods(1);
    if (auto nav = NavFromFinal(csi.final)) {
        add(NavEvent(*nav, mods));
        return;
    }
    if (auto arrow = RxvtArrow(csi.final)) {  // rxvt: Shift with an arrow
        add(NavEvent(*arrow, csi.Held(kModShift)));
        return;
    }
    switch (csi.final) {
        case 'P':
        case 'Q':
        case 'R':
        case 'S': add(FunctionEvent(csi.final - 'P' + 1, mods)); return;
        case 'Z': add(CharEvent('\t', csi.Held(kModShift))); return;
        case 'u': KittyKey(decoder, csi, out); return;
        case '~':
            if (csi.Param(0) == kPasteStartNumber)
                decoder.pasting = true;
            else if (csi.Param(0) == 27)  // xterm's modifyOtherKeys: "ESC [ 27 ; mods ; code ~"
                add(CharEvent(static_cast<char32_t>(csi.Param(2, 0, 0)), mods));
            else
                add(TildeEvent(decoder, csi.Param(0, 0, 0), mods));
            return;
        case '$': add(TildeEvent(decoder, csi.Param(0, 0, 0), csi.Held(kModShift))); return;
        case '^': add(TildeEvent(decoder, csi.Param(0, 0, 0), csi.Held(kModCtrl))); return;
        case '@':
            add(TildeEvent(decoder, csi.Param(0, 0, 0), csi.Held(kModCtrl | kModShift)));
            return;
        case 'M': {
            if (csi.count != 0) return;  // only the bare "ESC [ M" carries the three bytes
            MouseReport(decoder, csi.params[0][0], csi.params[1][0], csi.params[2][0], false, out);
            return;
        }
    }
}

// Length of the UTF-8 character whose first byte this is; 1 for a stray byte.
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// One typed character at s[at] (a byte or a UTF-8 character); 0 when it is not complete yet.
size_t TypedChar(const std::string& s, size_t at, char32_t& cp, bool final) {
    unsigned char lead = static_cast<unsigned char>(s[at]);
    size_t length = Utf8Length(lead);
    if (length > 1 && at + length > s.size() && !final) return 0;
    if (length > 1 && cp437::DecodeUtf8(s, at, cp) == length) return length;
    cp = lead;  // a byte that is not UTF-8 is taken as Latin-1
    return 1;
}

std::optional<InputEvent> TypedEvent(char32_t cp, int mods) {
    if (cp < 0x20 || cp == 127) {
        std::optional<InputEvent> event = ControlByteEvent(static_cast<uint8_t>(cp));
        if (event && event->kind == InputKind::Key && (mods & kModAlt)) {
            // Alt with a control character: the key of its letter with Ctrl and Alt held.
            if (cp >= 1 && cp <= 26 && cp != 8 && cp != 9 && cp != 13)
                return CharEvent('a' + cp - 1, mods | kModCtrl);
            return CharEvent(cp, mods);
        }
        return event;
    }
    return CharEvent(cp, mods);
}

// Adds paste text up to the cap; what is past it is dropped.
void KeepPasted(KeyDecoder& decoder, const std::string& s, size_t at, size_t count) {
    size_t room = kLongestPaste - std::min(kLongestPaste, decoder.pasteText.size());
    decoder.pasteText.append(s, at, std::min(count, room));
    decoder.pasteDropped += count - std::min(count, room);
}

// The paste is over: its text is typed.
void FinishPaste(KeyDecoder& decoder, std::vector<InputEvent>& out) {
    decoder.pasting = false;
    InputEvent done{InputKind::Pasted};
    for (uint16_t word : PasteKeyWords(decoder.pasteText, done.skipped)) {
        out.push_back(KeyEvent(word, 0));
        out.back().pasted = true;
    }
    done.skipped += static_cast<int>(std::min<size_t>(decoder.pasteDropped, INT32_MAX));
    out.push_back(done);
    decoder.pasteText.clear();
    decoder.pasteDropped = 0;
}

// Takes paste text up to the end marker; false when the paste goes on past these bytes.
bool TakePaste(KeyDecoder& decoder, bool final, size_t& at, std::vector<InputEvent>& out) {
    const std::string& s = decoder.pending;
    size_t end = s.find(kPasteEnd, at);
    if (end == std::string::npos) {
        // The end marker may have begun in the last bytes: they wait for the next read.
        size_t keep =
            final ? s.size() : std::max(at, s.size() - std::min(s.size(), kPasteEnd.size() - 1));
        KeepPasted(decoder, s, at, keep - at);
        at = keep;
        return false;
    }
    KeepPasted(decoder, s, at, end - at);
    at = end + kPasteEnd.size();
    FinishPaste(decoder, out);
    return true;
}

// Where the control string that goes on at from ends (ST or BEL) and the terminator's length;
// npos when it has not ended yet.
size_t StringEnd(const std::string& s, size_t from, size_t& length) {
    size_t end = s.find(kStringTerminator, from);
    size_t bel = s.find('\a', from);
    length = kStringTerminator.size();
    if (bel < end) end = bel, length = 1;
    return end;
}

// "ESC P ... ST": the answer to the 24-bit colour query, which repeats the colour set when the
// terminal has them ("ESC P 1 $ r 48:2::1:2:3 m").
InputEvent ColourReplyEvent(std::string_view body) {
    InputEvent reply{InputKind::ColourReply};
    reply.answer = body.compare(0, 3, "1$r") == 0 && (body.find("1:2:3") != std::string::npos ||
                                                      body.find("1;2;3") != std::string::npos);
    return reply;
}

enum class Taken { Yes, Wait, No };

// A control string from the terminal at s[at]: OSC "ESC ]", DCS "ESC P", APC "ESC _", PM
// "ESC ^" or SOS "ESC X", up to ST or BEL. Terminals send them as answers, asked or not, and
// none is a key: it is dropped (a DCS awaited at start-up is the colour query's answer). The
// same two bytes alone are Alt with the key, and a string the pause cuts off with no end was
// typed after such a key; one longer than any answer is dropped to its end whenever that comes.
Taken TakeControlString(KeyDecoder& decoder, size_t& at, bool final, std::vector<InputEvent>& out) {
    const std::string& s = decoder.pending;
    bool reply = decoder.expectingReplies && s[at + 1] == 'P';
    if (at + 2 >= s.size()) return reply && !final ? Taken::Wait : Taken::No;
    size_t length = 0;
    size_t end = StringEnd(s, at + 2, length);
    if (end == std::string::npos) {
        if (s.size() - at > kLongestControlString) {
            decoder.inString = true;
            at = s.size();
            return Taken::Yes;
        }
        if (!final) return Taken::Wait;
        if (!reply) return Taken::No;
        end = s.size(), length = 0;
    }
    if (reply) out.push_back(ColourReplyEvent(std::string_view(s).substr(at + 2, end - at - 2)));
    at = end + length;
    return Taken::Yes;
}

// Inside a control string too long to keep: dropped up to its end (or the pause).
void SkipLongString(KeyDecoder& decoder, size_t& at, bool final) {
    const std::string& s = decoder.pending;
    size_t length = 0;
    size_t end = StringEnd(s, at, length);
    if (end != std::string::npos) {
        at = end + length;
        decoder.inString = false;
    } else {
        // A last ESC may begin the ST.
        at = !final && s.back() == kEsc ? s.size() - 1 : s.size();
        if (final) decoder.inString = false;
    }
}

std::vector<InputEvent> Run(KeyDecoder& decoder, bool final) {
    std::vector<InputEvent> out;
    const std::string& s = decoder.pending;
    size_t at = 0;
    while (at < s.size()) {
        if (decoder.pasting) {
            if (!TakePaste(decoder, final, at, out)) break;
            continue;
        }
        if (decoder.inString) {
            SkipLongString(decoder, at, final);
            if (decoder.inString) break;
            continue;
        }
        if (s[at] == kEsc && at + 1 < s.size() &&
            kStringIntroducers.find(s[at + 1]) != std::string_view::npos) {
            Taken taken = TakeControlString(decoder, at, final, out);
            if (taken == Taken::Wait) break;
            if (taken == Taken::Yes) continue;
        }
        if (s[at] == kEsc) {
            if (at + 1 >= s.size()) {
                if (!final) break;
                out.push_back(KeyEvent(0x011B, 0));
                ++at;
                continue;
            }
            char next = s[at + 1];
            if (next == '[' || next == 'O') {
                Csi csi;
                Parse parse = ParseSequence(s, at, csi);
                if (parse == Parse::Done) {
                    SequenceEvents(decoder, csi, out);
                    at += csi.length;
                    continue;
                }
                if (parse == Parse::Malformed) {
                    at += csi.length;
                    continue;
                }
                if (!final) break;
                // A sequence cut short by the pause: Alt with the '[' or 'O' that began it.
            }
            if (next == kEsc) {
                // What follows may begin a sequence: it gets the pause a lone ESC gets.
                if (at + 2 >= s.size() && !final) break;
                // rxvt's Meta before a key that sends a sequence: that key with Alt.
                if (at + 2 < s.size() && (s[at + 2] == '[' || s[at + 2] == 'O')) {
                    Csi csi;
                    csi.prefixMods = kModAlt;
                    Parse parse = ParseSequence(s, at + 1, csi);
                    if (parse == Parse::Incomplete && !final) break;
                    if (parse == Parse::Done) {
                        SequenceEvents(decoder, csi, out);
                        at += 1 + csi.length;
                        continue;
                    }
                }
                out.push_back(KeyEvent(0x011B, 0));
                ++at;
                continue;
            }
            char32_t cp = 0;
            size_t length = TypedChar(s, at + 1, cp, final);
            if (length == 0) break;
            if (auto event = TypedEvent(cp, kModAlt)) out.push_back(*event);
            at += 1 + length;
            continue;
        }
        char32_t cp = 0;
        size_t length = TypedChar(s, at, cp, final);
        if (length == 0) break;
        if (auto event = TypedEvent(cp, 0)) out.push_back(*event);
        at += length;
    }
    decoder.pending.erase(0, at);
    return out;
}

}  // namespace

std::vector<uint16_t> PasteKeyWords(std::string_view text, int& skipped) {
    std::vector<uint16_t> words;
    std::string s(text);
    for (size_t at = 0; at < s.size();) {
        char32_t cp = s[at];
        size_t length = 1;
        if (static_cast<unsigned char>(s[at]) >= 0x80) {
            length = cp437::DecodeUtf8(s, at, cp);
            if (length == 0) length = 1, cp = 0;  // not UTF-8: no glyph
        }
        bool crlf = cp == '\r' && at + 1 < s.size() && s[at + 1] == '\n';
        at += crlf ? 2 : length;
        if (cp == '\r' || cp == '\n') {
            words.push_back(kEnterKey);
            continue;
        }
        if (cp == '\t') {
            words.push_back(kTabKey);
            continue;
        }
        int byte = cp >= 0x20 && cp < 0x7F ? static_cast<int>(cp)
                   : cp >= 0x80            ? cp437::FromUnicode(cp)
                                           : -1;
        if (byte > 0) {
            words.push_back(byte < 0x20 ? machine::GlyphKeyWord(static_cast<uint8_t>(byte))
                                        : CharKeyWord(static_cast<uint8_t>(byte)));
            continue;
        }
        // A character without a glyph is typed as its look-alike, where it has one.
        std::string alike = cp >= 0x80 ? cp437::LookAlike(cp) : "";
        if (alike.empty()) ++skipped;
        for (char c : alike) words.push_back(CharKeyWord(static_cast<uint8_t>(c)));
    }
    return words;
}

std::vector<InputEvent> Decode(KeyDecoder& decoder, std::string_view bytes) {
    decoder.pending.append(bytes);
    return Run(decoder, false);
}

std::vector<InputEvent> FlushPending(KeyDecoder& decoder) { return Run(decoder, true); }

std::vector<InputEvent> EndPaste(KeyDecoder& decoder) {
    std::vector<InputEvent> out;
    if (!decoder.pasting) return out;
    KeepPasted(decoder, decoder.pending, 0, decoder.pending.size());
    decoder.pending.clear();
    // A broken end marker is no text of the paste.
    std::string& text = decoder.pasteText;
    size_t marker = text.rfind(kEsc);
    if (marker != std::string::npos && kPasteEnd.starts_with(std::string_view(text).substr(marker)))
        text.erase(marker);
    FinishPaste(decoder, out);
    return out;
}

}  // namespace frontend
