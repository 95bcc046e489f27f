/*
 * Drives the editor from a script in place of a keyboard and mouse, and writes the state it ends
 * in to files. ParseScript turns the text into events or an error. ScriptFrontEnd plays them one
 * step at each look at an empty key queue, so an event comes only when the keys before it are used
 * up, and a pointer stroke is spread over several looks as pending reports. Each look also moves
 * simulated time on. When the events run out, the dumps are written, unless the editor's own end
 * wrote them already, and the process exits.
 */
#include "frontend/script.h"

#include <cctype>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "blocks/buffers.h"
#include "draw/largefonts.h"
#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/keys.h"
#include "editor/state.h"
#include "editor/status.h"
#include "frontend/keydecode.h"
#include "frontend/paste.h"
#include "frontend/statusline.h"
#include "platform/child.h"
#include "platform/cp437.h"
#include "platform/geometry.h"
#include "ui/picker.h"

namespace frontend {

namespace {

constexpr double kFrame = machine::kFrameSeconds;
constexpr int kMouseStepX = 4 * 8;  // driver pixels: far enough for the picker to count
constexpr int kMouseStepY = 2 * 8;
constexpr int kDriverPixelsPerCell = 8;
constexpr uint16_t kWindowUpKey = 0x8D00, kWindowDownKey = 0x9100;  // Ctrl-Up, Ctrl-Down

// Scan codes of the keys of a US keyboard, by the character they type (shifted or not).
const std::map<char, uint8_t>& UsScanCodes() {
    // Built on the first call and kept, so the references handed out stay valid for the whole run.
    static const std::map<char, uint8_t> table = [] {
        std::map<char, uint8_t> t;
        auto row = [&t](const char* plain, const char* shifted, uint8_t first) {
            // Neighbouring keys have consecutive scan codes, so only the first is given: in the
            // digit row 1 and ! get 0x02, 2 and @ get 0x03. The loop ends with plain, so shifted
            // must be at least as long; a blank in it stands for no shifted character.
            for (int i = 0; plain[i]; ++i) {
                t[plain[i]] = static_cast<uint8_t>(first + i);
                if (shifted[i] != ' ') t[shifted[i]] = static_cast<uint8_t>(first + i);
            }
        };
        row("1234567890-=", "!@#$%^&*()_+", 0x02);
        row("qwertyuiop[]", "QWERTYUIOP{}", 0x10);
        row("asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E);
        row("\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B);
        t[' '] = 0x39;
        t['\r'] = 0x1C;
        t['\t'] = 0x0F;
        t['\b'] = 0x0E;
        t['\x1b'] = 0x01;
        // The other control bytes a US keyboard types: Ctrl with \, ], 6, - and Backspace.
        t['\x1c'] = 0x2B;
        t['\x1d'] = 0x1B;
        t['\x1e'] = 0x07;
        t['\x1f'] = 0x0C;
        t['\x7f'] = 0x0E;
        return t;
    }();
    return table;
}

// Setting bit 0x20 makes a capital small, so A and a both give 0x1E. at() throws for a character
// the table lacks, so callers pass letters only.
uint8_t LetterScan(char letter) { return UsScanCodes().at(static_cast<char>(letter | 0x20)); }

// The key word has the scan code in its high byte and the character in its low byte; a low byte of
// 0 marks a key that types no character, such as Home.
struct NamedKey {
    const char* name;
    uint16_t keyWord;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", 0x1C0D},      {"Esc", 0x011B},       {"Tab", 0x0F09},       {"Backspace", 0x0E08},
    {"Space", 0x3920},      {"Home", 0x4700},      {"Up", 0x4800},        {"PgUp", 0x4900},
    {"Left", 0x4B00},       {"Right", 0x4D00},     {"End", 0x4F00},       {"Down", 0x5000},
    {"PgDn", 0x5100},       {"Ins", 0x5200},       {"Del", 0x5300},       {"Ctrl-Left", 0x7300},
    {"Ctrl-Right", 0x7400}, {"Ctrl-End", 0x7500},  {"Ctrl-PgDn", 0x7600}, {"Ctrl-Home", 0x7700},
    {"Ctrl-PgUp", 0x8400},  {"Alt-0", 0x8100},     {"Alt--", 0x8200},     {"Alt-=", 0x8300},
    {"Ctrl-Up", 0x8D00},    {"Ctrl-Down", 0x9100}, {"F12", 0x8600},
};

// Scan codes of the keypad digits 1..9 with Numlock off.
constexpr uint8_t kKeypadScans[] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

// Each group covers ten keys with consecutive scan codes, F1 to F10 under one shift state. F12
// lies outside this scheme and is therefore among the named keys.
struct FunctionKeyGroup {
    const char* prefix;
    uint8_t firstScan;
};

constexpr FunctionKeyGroup kFunctionKeys[] = {
    {"F", 0x3B}, {"Shift-F", 0x54}, {"Ctrl-F", 0x5E}, {"Alt-F", 0x68}};

// Digits of the base only: no sign, no blanks, no prefix.
bool ParseNumber(const std::string& text, int base, unsigned long& value) {
    // Twelve digits are plenty for every token and keep the value within a 64-bit unsigned long;
    // where that type is narrower, strtoul gives its largest value, which the callers' range
    // checks see.
    if (text.empty() || text.size() > 12) return false;
    for (char c : text)
        if (base == 16 ? !std::isxdigit(static_cast<unsigned char>(c))
                       : !std::isdigit(static_cast<unsigned char>(c)))
            return false;
    value = std::strtoul(text.c_str(), nullptr, base);
    return true;
}

// Shift-F3 finds the prefix Shift-F with first scan code 0x54, adds 3 - 1 and gives 0x5600. A
// token with a matching prefix but no number from 1 to 10 after it gives nothing.
std::optional<uint16_t> FunctionKey(const std::string& token) {
    for (const FunctionKeyGroup& group : kFunctionKeys) {
        size_t length = std::strlen(group.prefix);
        if (token.compare(0, length, group.prefix) != 0) continue;
        unsigned long n = 0;
        if (!ParseNumber(token.substr(length), 10, n) || n < 1 || n > 10) continue;
        // F03 would parse as 3, so a leading zero is refused and each function key keeps a single
        // spelling.
        if (token.substr(length)[0] == '0') continue;
        return static_cast<uint16_t>((group.firstScan + n - 1) << 8);
    }
    return std::nullopt;
}

// Forms are tried from the fixed names to the raw key: form, and the comparisons are
// case-sensitive. No match is not yet an error, since ParseScript goes on to the other kinds of
// event.
std::optional<uint16_t> SingleKey(const std::string& token) {
    for (const NamedKey& key : kNamedKeys)
        if (token == key.name) return key.keyWord;
    if (auto key = FunctionKey(token)) return key;
    if (token.size() == 5 && token.compare(0, 4, "Alt-") == 0) {
        char c = token[4];
        // Alt with a letter or digit carries no character: Alt-C is 0x2E00 and Alt-1 is 0x7800.
        // Alt-0 has been found among the named keys, as it follows 9 and not 1 in the scan codes.
        if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(LetterScan(c) << 8);
        if (c >= '1' && c <= '9') return static_cast<uint16_t>((0x78 + c - '1') << 8);
    }
    // The low byte is the letter's place in the alphabet, so Ctrl-C is 0x2E03. Ctrl-M gives
    // 0x320D, which shares its character with Enter, 0x1C0D, but not its scan code.
    if (token.size() == 6 && token.compare(0, 5, "Ctrl-") == 0 && token[5] >= 'A' &&
        token[5] <= 'Z')
        return static_cast<uint16_t>(LetterScan(token[5]) << 8 | (token[5] - 'A' + 1));
    // A keypad digit has the scan code of its cursor key but still types the digit: KP5 is 0x4C35,
    // while the 5 of the top row is 0x0635.
    if (token.size() == 3 && token.compare(0, 2, "KP") == 0 && token[2] >= '1' && token[2] <= '9')
        return static_cast<uint16_t>(kKeypadScans[token[2] - '1'] << 8 | token[2]);
    if (token.compare(0, 4, "key:") == 0) {
        unsigned long word = 0;
        std::string hex = token.substr(4);
        // The prefix is taken off here because ParseNumber refuses the x; key:0x5000 and key:5000
        // both give Down. Anything above 0xFFFF is refused rather than cut to 16 bits.
        if (hex.compare(0, 2, "0x") == 0 || hex.compare(0, 2, "0X") == 0) hex = hex.substr(2);
        if (ParseNumber(hex, 16, word) && word <= 0xFFFF) return static_cast<uint16_t>(word);
    }
    return std::nullopt;
}

// The keys of a quoted text token, or nothing when it is malformed.
std::optional<std::vector<uint16_t>> TextKeys(const std::string& body) {
    // Each turn of the loop takes one character or one escape, moves i past all its bytes and adds
    // one key. The first malformed piece gives up the whole text, so no half-read text is ever
    // played.
    std::vector<uint16_t> keys;
    for (size_t i = 0; i < body.size();) {
        int byte = -1;
        if (body[i] == '\\') {
            if (i + 1 >= body.size()) return std::nullopt;
            char e = body[i + 1];
            if (e == '"' || e == '\\') {
                byte = static_cast<unsigned char>(e);
                i += 2;
            } else if (e == 'n') {
                // A line end is typed with Enter, whose character is a carriage return, so the
                // escape gives that and not a line feed.
                byte = '\r';
                i += 2;
            } else if (e == 'x' && i + 3 < body.size()) {
                unsigned long value = 0;
                // Exactly two hex digits are taken, so \x41B is the key A followed by the key B.
                // Zero is refused.
                if (!ParseNumber(body.substr(i + 2, 2), 16, value) || value == 0)
                    return std::nullopt;
                byte = static_cast<int>(value);
                i += 4;
            } else {
                return std::nullopt;
            }
        } else {
            char32_t cp = 0;
            size_t length = cp437::DecodeUtf8(body, i, cp);
            if (length == 0) return std::nullopt;
            // A longer UTF-8 sequence becomes one code page 437 byte: é takes two bytes of the
            // script and makes one key, 0x0082. A result of 0 or less, where there is no byte to
            // type, fails the text.
            byte = length == 1 ? static_cast<int>(cp) : cp437::FromUnicode(cp);
            if (byte <= 0) return std::nullopt;
            i += length;
        }
        keys.push_back(CharKeyWord(static_cast<uint8_t>(byte)));
    }
    return keys;
}

// The text of a paste token, "paste:TEXT" or "paste:\"TEXT\"" with the text token's escapes
// for a quote, a backslash and a line end, and \t for a tab.
std::optional<std::string> PasteText(const std::string& body) {
    // Without both quotes the body is taken as it stands, backslashes included. The size check
    // keeps a single quote character from counting as both the opening and the closing one.
    if (body.size() < 2 || body.front() != '"' || body.back() != '"') return body;
    std::string text;
    for (size_t i = 1; i + 1 < body.size(); ++i) {
        if (body[i] != '\\') {
            text += body[i];
            continue;
        }
        // The backslash must have a character after it that is not the closing quote, which is the
        // last character of the body.
        if (i + 2 >= body.size()) return std::nullopt;
        char e = body[++i];
        if (e == '"' || e == '\\')
            text += e;
        else if (e == 'n')
            text += '\n';
        else if (e == 't')
            text += '\t';
        else
            return std::nullopt;
    }
    return text;
}

// Motion is counted in whole steps, which become driver pixels only when the event is played.
struct MouseAction {
    const char* name;
    int dx, dy, button;  // button -1: none
};

constexpr MouseAction kMouseActions[] = {
    {"up", 0, -1, -1},   {"down", 0, 1, -1},      {"left", -1, 0, -1},
    {"right", 1, 0, -1}, {"click-left", 0, 0, 0}, {"click-right", 0, 0, 1},
};

// A number that does not parse makes its condition false, so wait:x matches no branch and ends as
// an unknown token.
std::optional<ScriptEvent> OtherEvent(const std::string& token) {
    ScriptEvent event;
    unsigned long n = 0;
    if (token == "Ctrl-Break") {
        event.kind = EventKind::Break;
    } else if (token == "chord:Ctrl+Alt+LShift" || token == "chord:Ctrl+Alt+RShift") {
        event.kind = EventKind::Chord;
        bool left = token.find("LShift") != std::string::npos;
        event.chordFlags =
            machine::kCtrl | machine::kAlt | (left ? machine::kLeftShift : machine::kRightShift);
    } else if (token.compare(0, 5, "wait:") == 0 && ParseNumber(token.substr(5), 10, n)) {
        event.kind = EventKind::Wait;
        // The script counts milliseconds: wait:250 becomes 0.25 seconds.
        event.seconds = n / 1000.0;
    } else if (token.compare(0, 5, "heap:") == 0 && ParseNumber(token.substr(5), 10, n)) {
        event.kind = EventKind::Heap;
        event.heapBytes = n;
    } else if (token.compare(0, 6, "mouse:") == 0) {
        event.kind = EventKind::Mouse;
        const MouseAction* action = nullptr;
        // Comparing everything after the prefix asks for the exact name, so mouse:click is refused
        // and not taken as the start of click-left.
        for (const MouseAction& a : kMouseActions)
            if (token.compare(6, std::string::npos, a.name) == 0) action = &a;
        if (!action) return std::nullopt;
        event.mouseDx = action->dx;
        event.mouseDy = action->dy;
        event.mouseButton = action->button;
    } else {
        return std::nullopt;
    }
    return event;
}

struct PointerToken {
    const char* prefix;
    int button;  // 0 left, 1 right
    bool drag;
};

constexpr PointerToken kPointerTokens[] = {
    {"click:", 0, false}, {"rclick:", 1, false}, {"drag:", 0, true}, {"rdrag:", 1, true}};
// The limit bounds a stroke's length as well as its numbers: a line has as many steps as its
// larger distance, so no stroke takes more than 9998.
constexpr unsigned long kLargestPointerNumber = 9999;

// "COL,ROW", both from 1.
bool ParseCell(const std::string& text, int& col, int& row) {
    // The text is split at the first comma; a second one lands in the row's part, where
    // ParseNumber refuses it. The two results are set only when both numbers are good.
    size_t comma = text.find(',');
    unsigned long c = 0, r = 0;
    if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), 10, c) ||
        !ParseNumber(text.substr(comma + 1), 10, r) || c < 1 || r < 1 ||
        c > kLargestPointerNumber || r > kLargestPointerNumber)
        return false;
    col = static_cast<int>(c);
    row = static_cast<int>(r);
    return true;
}

// click:COL,ROW and rclick:COL,ROW press and let go at a cell; drag:COL,ROW-COL,ROW and
// rdrag:COL,ROW-COL,ROW press at the first, move through the cells of the straight line to the
// second and let go there.
std::optional<ScriptEvent> PointerEvent(const std::string& token) {
    for (const PointerToken& kind : kPointerTokens) {
        size_t length = std::strlen(kind.prefix);
        if (token.compare(0, length, kind.prefix) != 0) continue;
        std::string body = token.substr(length);
        size_t dash = body.find('-');
        int col = 0, row = 0, toCol = 0, toRow = 0;
        // A malformed body ends the search at once, since no other prefix in the table can begin
        // the same token.
        if (kind.drag ? dash == std::string::npos || !ParseCell(body.substr(0, dash), col, row) ||
                            !ParseCell(body.substr(dash + 1), toCol, toRow)
                      : !ParseCell(body, col, row))
            return std::nullopt;
        // A click is kept as a drag that ends where it starts, so one kind of stroke serves both.
        if (!kind.drag) toCol = col, toRow = row;
        ScriptEvent event;
        event.kind = EventKind::Pointer;
        event.stroke = {kind.button, col, row, toCol, toRow};
        return event;
    }
    return std::nullopt;
}

// The reports of a stroke: pressed at its first cell, through the cells of the line, let go at
// its last. Made when the stroke comes, so that a script's size bounds what it holds.
std::vector<ScriptPointer> StrokeReports(const ScriptEvent::Stroke& stroke) {
    // The held buttons are a bit mask and the pressed button is an index. A right drag from 2,2 to
    // 3,2 reports mask 2 with press 1 at 2,2, mask 2 with no press at 3,2, then mask 0 at 3,2.
    int button = 1 << stroke.button, col = stroke.fromCol, row = stroke.fromRow;
    std::vector<ScriptPointer> reports = {{col, row, button, stroke.button}};
    for (const LineStep& step : LineSteps(col, row, stroke.toCol, stroke.toRow)) {
        col += step.dc;
        row += step.dr;
        reports.push_back({col, row, button, -1});
    }
    // Letting go is a report of its own even for a click, so the list has at least two entries,
    // which lets the caller take the first without a check.
    reports.push_back({stroke.toCol, stroke.toRow, 0, -1});
    return reports;
}

// Splits the script into tokens: blanks separate, "#" outside a quoted text comments to the
// line end, and a quoted text runs to its closing quote.
std::optional<std::vector<std::string>> Tokens(const std::string& text, std::string& error) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        size_t start = i;
        bool quoted = false;
        while (i < text.size()) {
            char d = text[i];
            // A quote may open in the middle of a token, which keeps a prefix and its text
            // together: paste:"a b" is one token although it holds a blank.
            if (d == '"') quoted = !quoted;
            if (quoted && d == '\\') {
                // The escaped character is skipped unseen, so \" does not close the text. A
                // backslash as the script's last character takes i past the end; the loop then
                // stops with the quote still open, which is an error.
                i += 2;
                continue;
            }
            // A # ends a token even with no blank before it, so Up#note is the key Up and a
            // comment.
            if (!quoted && (d == ' ' || d == '\t' || d == '\n' || d == '\r' || d == '#')) break;
            ++i;
        }
        if (quoted) {
            // At most 40 characters are quoted, since an open quote has swallowed the whole rest
            // of the script.
            error = "unterminated text: " + text.substr(start, 40);
            return std::nullopt;
        }
        tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// Length of the well-formed UTF-8 character at text[at] (no overlong forms, no surrogates),
// 0 when there is none.
size_t WellFormedUtf8(const std::string& text, size_t at) {
    char32_t cp = 0;
    size_t length = cp437::DecodeUtf8(text, at, cp);
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by the sequence's length and holds the smallest value that needs it, so
    // a two-byte form of a value below 0x80 is refused as overlong. Lengths 0 and 1 leave before
    // the lookup, so plain ASCII also gives 0.
    if (length < 2 || cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

// Text put together piece by piece, each piece written as a C++ output stream writes it with
// its default settings: characters as themselves, numbers in decimal, truth as 1 or 0.
class StreamText {
public:
    StreamText& operator<<(const std::string& text) {
        text_ += text;
        return *this;
    }
    // Needed for literals: without this overload a pointer would convert to bool before it
    // converted to std::string, and the text would come out as 1.
    StreamText& operator<<(const char* text) {
        text_ += text;
        return *this;
    }
    StreamText& operator<<(char c) {
        text_ += c;
        return *this;
    }
    StreamText& operator<<(signed char c) { return *this << static_cast<char>(c); }
    // Without the two narrow char overloads the integral template would match exactly and write a
    // byte as its number. Callers that want the number of a byte field therefore cast it to int
    // first.
    StreamText& operator<<(unsigned char c) { return *this << static_cast<char>(c); }
    StreamText& operator<<(bool flag) { return *this << (flag ? '1' : '0'); }
    template <std::integral Number>
    StreamText& operator<<(Number n) {
        text_ += std::to_string(n);
        return *this;
    }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

// Host names pass through as the UTF-8 they are; any other byte above 0x7F is text the user
// typed in code page 437, so the JSON stays valid UTF-8 either way.
void AppendJsonString(StreamText& out, const std::string& text) {
    out << '"';
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            size_t length = WellFormedUtf8(text, i);
            // A byte that begins no well-formed sequence is taken alone as code page 437: a lone
            // 0x80 becomes Ç and the scan moves on by one byte. The two bytes 0xC3 0xA9 together
            // stay é.
            out << (length ? text.substr(i, length) : cp437::ToUtf8(c));
            i += length ? length : 1;
            continue;
        }
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out << buf;
        } else {
            out << c;
        }
        ++i;
    }
    out << '"';
}

// Binary mode keeps line ends and screen bytes as given. Opening the file empties it, so a failed
// write can leave it short or empty.
bool WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool written =
        out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // The stream buffers, so a full disk may show only when fclose flushes the rest; its result
    // counts as part of the write.
    if (out != nullptr && std::fclose(out) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "klim: cannot write %s\n", cp437::Printable(path).c_str());
        return false;
    }
    return true;
}

}  // namespace

// The control bytes 1 to 26 are typed as Ctrl with a letter, so 3 gives 0x2E03. Carriage return,
// tab and backspace are kept out of that rule and get their own keys from the table: 13 gives
// 0x1C0D.
uint16_t CharKeyWord(uint8_t ch) {
    if (ch >= 1 && ch <= 26 && ch != '\r' && ch != '\t' && ch != '\b')
        return static_cast<uint16_t>(LetterScan(static_cast<char>('a' + ch - 1)) << 8 | ch);
    auto it = UsScanCodes().find(static_cast<char>(ch));
    // A byte no US key types has scan code 0 and only its character: 0xB0 gives 0x00B0.
    uint8_t scan = ch < 0x80 && it != UsScanCodes().end() ? it->second : 0;
    return static_cast<uint16_t>(scan << 8 | ch);
}

// Parsing is all or nothing: the first bad token sets the error and drops the events made so far,
// so a script never runs in part because of a misspelling further down.
std::optional<std::vector<ScriptEvent>> ParseScript(const std::string& text, std::string& error) {
    auto tokens = Tokens(text, error);
    if (!tokens) return std::nullopt;
    std::vector<ScriptEvent> events;
    for (std::string token : *tokens) {
        // The prefixes are cut off below, so the whole token is kept for the error messages.
        const std::string original = token;
        bool ahead = false, shift = false;
        if (token.compare(0, 6, "ahead:") == 0) {
            ahead = true;
            token = token.substr(6);
        }
        // Shift+ is looked for only after ahead: has been taken off, so ahead:Shift+Tab works and
        // the reverse order is an unknown token. Shift-F1, with a hyphen, is a key name and not
        // this prefix.
        if (token.compare(0, 6, "Shift+") == 0) {
            shift = true;
            token = token.substr(6);
        }
        std::vector<ScriptEvent> made;
        if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
            auto keys = TextKeys(token.substr(1, token.size() - 2));
            if (!keys) {
                error = "bad text token: " + original;
                return std::nullopt;
            }
            // One event for each key lets the program use up a key before the next one comes,
            // unless the keys are marked as typed ahead.
            for (uint16_t word : *keys) made.push_back({EventKind::Key, word});
        } else if (token.compare(0, 6, "paste:") == 0) {
            auto text = PasteText(token.substr(6));
            if (!text) {
                error = "bad paste token: " + original;
                return std::nullopt;
            }
            // A paste arrives at once, as keys typed ahead of the program, fitted to the rows
            // below the cursor then.
            ScriptEvent paste{EventKind::Paste};
            paste.text = *text;
            made.push_back(paste);
        } else if (auto word = SingleKey(token)) {
            made.push_back({EventKind::Key, *word});
        } else if (auto other = OtherEvent(token)) {
            made.push_back(*other);
        } else if (auto pointer = PointerEvent(token)) {
            made.push_back(*pointer);
        } else {
            error = "unknown token: " + original;
            return std::nullopt;
        }
        // A text makes nothing but keys, so looking at the first event is enough. An empty text
        // makes no event at all; it is accepted by itself but refused after a prefix.
        if ((ahead || shift) && (made.empty() || (made.front().kind != EventKind::Key &&
                                                  made.front().kind != EventKind::Break))) {
            error = "a prefix needs a key: " + original;
            return std::nullopt;
        }
        for (size_t i = 0; i < made.size(); ++i) {
            made[i].shift = shift;
            // Every key of an ahead text is typed ahead; the rest of a text follows its first.
            made[i].ahead = ahead || made[i].ahead;
        }
        events.insert(events.end(), made.begin(), made.end());
    }
    return events;
}

std::string DumpText(const uint8_t* page) {
    using geometry::kColumns, geometry::kRows;
    // A cell is its character followed by its attribute, and rows and columns count from 0 here.
    auto cell = [page](int row, int col) {
        return page + (row * kColumns + col) * geometry::kCellBytes;
    };
    // The characters come first, a line for each row, then an empty line, then the attributes in
    // the same layout with two hex digits a cell: attribute 0x1F becomes 1F.
    std::string out;
    for (int row = 0; row < kRows; ++row) {
        out += cp437::CellsToUtf8(cell(row, 0), kColumns);
        out += '\n';
    }
    out += '\n';
    static const char kHex[] = "0123456789ABCDEF";
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            uint8_t attr = cell(row, col)[1];
            out += kHex[attr >> 4];
            out += kHex[attr & 15];
        }
        out += '\n';
    }
    return out;
}

namespace {
// StreamText writes a bool as 1 or 0, while JSON needs the words.
const char* Bool(bool flag) { return flag ? "true" : "false"; }
}  // namespace

std::string StateJson() {
    const editor::EditorState& s = editor::state;
    StreamText out;
    out << "{\"cursor\":{\"col\":" << s.col << ",\"row\":" << s.row << "}";
    out << ",\"tiny\":" << Bool(s.tiny);
    out << ",\"colour\":" << int(s.colour);
    out << ",\"spacebar\":" << int(s.spacebar);
    out << ",\"quickLineSet\":" << s.quickLineSet;
    out << ",\"gradient\":{\"mode\":" << int(s.gradientMode) << ",\"low\":" << s.gradientLow
        << ",\"high\":" << s.gradientHigh << "}";
    out << ",\"shades\":[" << int(s.shades[0]) << "," << int(s.shades[1]) << "," << int(s.shades[2])
        << "]";
    out << ",\"justify\":";
    // The setting is a single character, made a string so that quotes and control characters in it
    // are escaped.
    AppendJsonString(out, std::string(1, s.justify));
    out << ",\"options\":{\"crAfterLastLine\":" << Bool(s.options.crAfterLastLine)
        << ",\"resetColours\":" << Bool(s.options.resetColours)
        << ",\"maxOutputWidth\":" << s.options.maxOutputWidth
        << ",\"noLineWrap\":" << Bool(s.options.noLineWrap) << "}";
    out << ",\"fileName\":";
    AppendJsonString(out, s.fileName);
    out << ",\"lastRect\":{\"w\":" << s.lastRectW << ",\"h\":" << s.lastRectH << "}";
    out << ",\"flashState\":" << s.flashState;
    out << ",\"ellipse\":{\"rx\":" << s.ellipse.rx << ",\"ry\":" << s.ellipse.ry
        << ",\"angle\":" << s.ellipse.angle << "}";
    out << ",\"font\":";
    AppendJsonString(out, draw::FontStateName(s.font));
    out << ",\"outlineStyle\":" << s.outlineStyle;
    out << ",\"shadow\":{\"kind\":" << s.shadowKind << ",\"colour\":" << int(s.shadowColour) << "}";
    const ui::PickerSettings& picker = ui::pickerSettings;
    out << ",\"picker\":{\"detail\":" << Bool(picker.detail)
        << ",\"ascending\":" << Bool(picker.ascending) << ",\"sortKey\":" << picker.sortKey
        << ",\"searchAttr\":" << int(picker.searchAttr) << ",\"zoomed\":" << Bool(picker.zoomed)
        << "}";
    out << ",\"buffers\":[";
    for (const blocks::BlockBuffer& b : blocks::buffers) {
        // The comma goes before each buffer but the first, which is known by its address, since
        // the loop has no index.
        out << (&b != &blocks::buffers[0] ? "," : "") << "{\"inUse\":" << Bool(b.inUse)
            << ",\"cells\":" << Bool(b.cells) << ",\"x1\":" << b.x1 << ",\"y1\":" << b.y1
            << ",\"x2\":" << b.x2 << ",\"y2\":" << b.y2 << "}";
    }
    out << "]";
    out << ",\"macros\":[";
    for (int slot = 1; slot <= editor::kMacroSlots; ++slot) {
        // Slots count from 1, and the first word of each is a header that packs the key count
        // together with the tiny flag, so the two masks take it apart.
        uint16_t header = editor::macros.slots[slot][0];
        out << (slot > 1 ? "," : "") << "{\"count\":" << (header & editor::kMacroCountMask)
            << ",\"tiny\":" << Bool(header & editor::kMacroTinyFlag) << "}";
    }
    out << "]";
    out << ",\"recording\":" << editor::macros.recordSlot;
    out << ",\"quit\":" << Bool(s.quit);
    editor::StatusView status = editor::ReadStatus();
    out << ",\"modified\":" << Bool(status.modified);
    out << ",\"mode\":";
    AppendJsonString(out, editor::StateModeName(status));
    out << ",\"document\":{\"rows\":" << editor::canvas.document.height
        << ",\"top\":" << editor::canvas.top << "}";
    out << ",\"history\":{\"back\":" << editor::StepsBack()
        << ",\"forward\":" << editor::StepsForward() << "}";
    out << ",\"notice\":";
    AppendJsonString(out, editor::canvas.notice);
    out << "}\n";
    return out.str();
}

std::vector<uint8_t> WorkingScreenAsShown() {
    const uint8_t* page = machine::WorkingScreen();
    std::vector<uint8_t> bytes(page, page + machine::kScreenBytes);
    const machine::BorrowedCell& cell = machine::m.borrowed;
    // The borrowed cell's own character and attribute are put over what the page holds there. The
    // offset counts bytes and both bytes must lie inside the screen. Only the copy changes, so
    // taking a dump leaves the page as it was.
    if (cell.active && cell.offset >= 0 && cell.offset + 1 < machine::kScreenBytes) {
        bytes[cell.offset] = cell.ch;
        bytes[cell.offset + 1] = cell.attr;
    }
    return bytes;
}

namespace {

// The document's rows with the page as shown in the window's place.
std::string DocumentBytes(const std::vector<uint8_t>& page) {
    const editor::Document& document = editor::canvas.document;
    std::string bytes(reinterpret_cast<const char*>(document.cells.data()),
                      document.cells.size() * sizeof(editor::Cell));
    // The window's top counts from 1, so with top at 6 the page replaces the document from its
    // sixth row, five rows of bytes in. The document must reach at least as far as the window
    // does.
    std::copy(page.begin(), page.end(),
              bytes.begin() + static_cast<long>(editor::canvas.top - 1) * editor::kRowBytes);
    return bytes;
}

}  // namespace

// Only the dumps given a path are written. A failure is remembered without stopping the others,
// and the screen is read once, so the binary, text and document dumps show the same page.
bool WriteDumps(const DumpRequest& dumps) {
    std::vector<uint8_t> screen = WorkingScreenAsShown();
    bool ok = true;
    if (!dumps.binary.empty())
        ok &= WriteFile(dumps.binary, std::string(screen.begin(), screen.end()));
    if (!dumps.text.empty()) ok &= WriteFile(dumps.text, DumpText(screen.data()));
    if (!dumps.state.empty()) ok &= WriteFile(dumps.state, StateJson());
    if (!dumps.document.empty()) ok &= WriteFile(dumps.document, DocumentBytes(screen));
    if (!dumps.status.empty()) {
        StatusCells rows = StatusRows(editor::ReadStatus(), machine::m.seconds, {});
        ok &= WriteFile(dumps.status, std::string(rows.begin(), rows.end()));
    }
    return ok;
}

ScriptFrontEnd::ScriptFrontEnd(std::vector<ScriptEvent> events, DumpRequest dumps)
    : events_(std::move(events)), dumps_(std::move(dumps)) {
    machine::m.mouse.present = true;
    ApplyHeapLimits();  // a script that starts with heap: limits the start-up work too
}

void ScriptFrontEnd::ApplyHeapLimits() {
    // Heap events in a row are all used up and the last one stands: heap:1000 heap:500 leaves 500.
    while (next_ < events_.size() && events_[next_].kind == EventKind::Heap)
        machine::m.heapLimit = events_[next_++].heapBytes;
}

void ScriptFrontEnd::QueueEvent(const ScriptEvent& event) {
    if (event.shift) {
        // The flag stays set until the queue is next seen empty, so keys queued ahead behind this
        // one are read with Shift down as well.
        machine::m.shiftFlags |= machine::kLeftShift;
        shiftHeld_ = true;
    }
    if (event.kind == EventKind::Break)
        machine::QueueBreak();
    else
        machine::QueueKey(event.keyWord);
}

// Meant to be called when no key is waiting. It first undoes what the last event held down, then
// moves time on by a frame, and then plays one thing: a pending pointer report, the next event or
// the end. The release comes first so that a held Shift or button does not leak into the next
// event.
void ScriptFrontEnd::LookAtEmptyQueue() {
    if (shiftHeld_) {
        machine::m.shiftFlags &= static_cast<uint8_t>(~machine::kLeftShift);
        shiftHeld_ = false;
    }
    machine::Mouse& mouse = machine::m.mouse;
    if (mouseMoved_) {  // back where it was, even when the program moved it meanwhile
        mouse.x = mouseBackX_;
        mouse.y = mouseBackY_;
        mouse.buttons = 0;
        mouseMoved_ = false;
    }
    machine::AdvanceTime(kFrame);
    ApplyHeapLimits();
    if (nextReport_ < reports_.size()) {
        // A stroke is finished before the next event is taken. A report that could not be
        // delivered yet is not counted, so the same one is tried again at the next look.
        if (DeliverPointer(reports_[nextReport_])) ++nextReport_;
        return;
    }
    if (next_ >= events_.size()) {
        Finish();
        return;
    }
    const ScriptEvent& event = events_[next_++];
    switch (event.kind) {
        case EventKind::Key:
        case EventKind::Break:
            // Events marked ahead join this one in the queue at once, so the program finds them
            // already waiting, as with keys typed faster than it reads.
            QueueEvent(event);
            while (next_ < events_.size() && events_[next_].ahead) QueueEvent(events_[next_++]);
            break;
        case EventKind::Chord: {
            uint8_t before = machine::m.shiftFlags;
            machine::m.shiftFlags |= event.chordFlags;
            // The shift keys are down for one BIOS tick of simulated time, so whatever runs on the
            // tick can see them. Afterwards they are all up, even one that was down before the
            // chord.
            machine::AdvanceTime(1.0 / machine::kBiosTickHz);
            machine::m.shiftFlags = before & static_cast<uint8_t>(~event.chordFlags);
            break;
        }
        case EventKind::Wait:
            child::Pump(event.seconds);  // a shell's child takes its time in real time
            machine::AdvanceTime(event.seconds);
            break;
        case EventKind::Mouse:
            // The position is saved because the motion is a nudge: the next look puts the pointer
            // back and lets the button go, so mouse:left moves it 32 pixels left for a single
            // look.
            mouseBackX_ = mouse.x;
            mouseBackY_ = mouse.y;
            mouse.x += event.mouseDx * kMouseStepX;
            mouse.y += event.mouseDy * kMouseStepY;
            if (event.mouseButton >= 0) {
                mouse.buttons = 1 << event.mouseButton;
                ++mouse.presses[event.mouseButton];
            }
            mouseMoved_ = true;
            break;
        case EventKind::Heap: break;
        case EventKind::Pointer:
            reports_ = StrokeReports(event.stroke);
            // The press goes out in this same look. When the window has to move first, the count
            // stays at 0 and the press is tried again.
            nextReport_ = DeliverPointer(reports_[0]) ? 1 : 0;
            break;
        case EventKind::Paste:
            editor::BeginHistoryStep();  // the paste is one step of the undo history
            // The text is fitted here and not when the script is parsed, because the room depends
            // on where the cursor is now.
            for (uint16_t word : PasteNow(event.text).words) machine::QueueKey(word);
            editor::EndHistoryStep();
            break;
    }
}

bool ScriptFrontEnd::DeliverPointer(const ScriptPointer& report) {
    PageSpot spot{report.col, report.row, false};
    editor::StatusView view = editor::ReadStatus();
    if (view.mode == editor::Mode::Tiny) {
        // A pixel row of the document: the window shows its rows from the window's top. A press
        // on a row outside the window first moves the window there (Ctrl-Up, Ctrl-Down) and
        // comes at the next look.
        int top = std::max(view.windowTop, 1), cellRow = (report.row + 1) / 2;
        // At most one of the two is above 0. With the window's top at 1, pixel row 61 is cell row
        // 31, which is 31 - 25 = 6 rows below, so six Ctrl-Downs are queued.
        int below = cellRow - (top + geometry::kRows - 1), above = top - cellRow;
        // Only a press moves the window. Later reports of the same stroke may fall outside it and
        // are passed on with a row outside the page.
        if (view.windowTop > 0 && report.pressed >= 0 && (below > 0 || above > 0)) {
            for (int i = 0; i < std::max(below, above); ++i)
                machine::QueueKey(below > 0 ? kWindowDownKey : kWindowUpKey);
            return false;
        }
        // Two pixel rows make a cell: after those six moves the top is 7, so pixel row 61 becomes
        // 49, the upper half of row 25. Rows above the window all become row 0, which the page
        // does not have.
        int pixel = report.row - 2 * (top - 1);
        spot.row = pixel > 0 ? (pixel + 1) / 2 : 0;
        spot.lowerHalf = pixel % 2 == 0;
    }
    if (!pickerMouse_) {
        for (uint16_t key : pointer_.Report({spot, report.buttons, report.pressed}).keys)
            machine::QueueKey(key);
        return true;
    }
    // The file picker: a click on an entry opens it; otherwise the driver's pointer follows the
    // report's motion and its buttons are the report's.
    machine::Mouse& mouse = machine::m.mouse;
    // The first report only sets the cell to measure from, since there is no earlier one to give a
    // motion. After that, going from column 10 to 12 moves the driver's pointer 16 pixels.
    if (pickerPointerKnown_) {
        mouse.x += (spot.col - pickerCol_) * kDriverPixelsPerCell;
        mouse.y += (spot.row - pickerRow_) * kDriverPixelsPerCell;
    }
    pickerPointerKnown_ = true;
    pickerCol_ = spot.col;
    pickerRow_ = spot.row;
    if (report.pressed == 0) {
        std::vector<uint16_t> keys = PickerClickKeys(ui::CurrentPickerLayout(), spot);
        for (uint16_t key : keys) machine::QueueKey(key);
        // A click that chose an entry ends here, before the press is counted, so the driver does
        // not report it to the picker a second time.
        if (!keys.empty()) return true;
    }
    if (report.pressed >= 0) ++mouse.presses[report.pressed];
    mouse.buttons = report.buttons;
    return true;
}

// The remembered cell is dropped at every switch, so a cell from an earlier picker cannot make the
// pointer jump in the next one.
void ScriptFrontEnd::MouseReports(bool on) {
    pickerMouse_ = on;
    pickerPointerKnown_ = false;
}

// Only simulated time passes, so a script does not sit through the program's pauses.
void ScriptFrontEnd::Wait(double seconds) { machine::AdvanceTime(seconds); }

std::time_t ScriptFrontEnd::StartTime() {
    std::tm start{};
    // A fixed start makes each run see the same clock. tm_year counts from 1900 and tm_mon from 0,
    // so this is noon on the first day of 2000 in local time, and -1 leaves daylight saving to
    // mktime.
    start.tm_year = 100;
    start.tm_mon = 0;
    start.tm_mday = 1;
    start.tm_hour = 12;
    start.tm_isdst = -1;
    return std::mktime(&start);
}

void ScriptFrontEnd::EditorFinished() {
    // The editor may end before the events do. The dumps are then made here, and the flag tells
    // Finish to leave them alone.
    if (!written_) WriteDumps(dumps_);
    written_ = true;
}

void ScriptFrontEnd::Finish() {
    bool ok = written_ || WriteDumps(dumps_);
    child::HangUp();
    written_ = true;
    std::fflush(nullptr);
    // exit does not return, so nothing after Finish runs. The status is 1 when the dumps written
    // in this call failed.
    std::exit(ok ? 0 : 1);
}

}  // namespace frontend
