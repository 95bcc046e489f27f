#include "platform/vtguard.h"

#include <algorithm>

namespace vtguard {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kBell = 0x07, kCancel = 0x18, kSubstitute = 0x1A;
constexpr unsigned char kC1Lead = 0xC2;  // U+0080..U+009F are C2 80..C2 9F

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsFinal(char c) { return c >= 0x40 && c <= 0x7E; }

using State = Guard::State;

// A digit of a number: kept while the number is short enough.
void PassDigit(Guard& guard, char c, std::string& out) {
    if (guard.digits++ < kMaxDigits) out += c;
}

// A byte of text: it starts the last character shown, or continues it.
void ShowText(Guard& guard, char c, std::string& out) {
    constexpr size_t kMaxCharBytes = 4;
    auto byte = static_cast<unsigned char>(c);
    out += c;
    if (byte < 0x20 || byte == 0x7F) return;
    if ((byte & 0xC0) != 0x80)
        guard.lastChar.assign(1, c);
    else if (guard.lastChar.size() < kMaxCharBytes)
        guard.lastChar += c;
}

// The end of a control sequence; a repeat is carried out here.
void FinishControl(Guard& guard, char c, std::string& out) {
    guard.state = State::kText;
    if (c != 'b' || !guard.plain) {
        out += c;
        return;
    }
    out += kIgnoredFinal;
    long count = std::clamp(guard.firstParameter, 1L, kMaxRepeat);
    if (guard.lastChar.empty()) return;
    for (long i = 0; i < count; ++i) out += guard.lastChar;
}

void Take(Guard& guard, char c, std::string& out) {
    auto byte = static_cast<unsigned char>(c);
    // An escape inside a string may end it or start a sequence: either way it is taken as the
    // start of a sequence, which the guard checks more strictly than the emulator needs.
    if (c == kEsc) {
        guard.state = State::kEscape;
        out += c;
        return;
    }
    if (c == kCancel || c == kSubstitute) {
        guard.state = State::kText;
        out += c;
        return;
    }
    // Other controls are carried out inside a sequence without ending it.
    bool control = byte < 0x20 || byte == 0x7F;
    bool inString = guard.state == State::kString || guard.state == State::kCommand;
    if (control && !(c == kBell && inString)) {
        out += c;
        return;
    }
    switch (guard.state) {
        case State::kText:
            if (byte == kC1Lead) {
                guard.heldLead = true;
                return;
            }
            ShowText(guard, c, out);
            return;
        case State::kEscape:
            out += c;
            // The emulator skips bytes past 7Fh and stays in the escape; intermediates may still
            // be followed by a control sequence.
            if (byte >= 0x80 || (byte >= 0x20 && byte <= 0x2F)) return;
            guard.separators = guard.digits = 0;
            guard.plain = true;
            guard.firstParameter = -1;
            guard.state = State::kText;
            if (c == '[') guard.state = State::kControl;
            if (c == ']') guard.state = State::kCommand;
            if (c == 'P' || c == 'X' || c == '^' || c == '_') guard.state = State::kString;
            return;
        case State::kControl:
            if (guard.separators >= kMaxParameters && byte >= 0x30 && byte <= 0x3F) return;
            if (IsDigit(c)) {
                if (guard.separators == 0)
                    guard.firstParameter =
                        std::min(std::max(guard.firstParameter, 0L) * 10 + (c - '0'), kMaxRepeat);
                return PassDigit(guard, c, out);
            }
            if (c == ';' || c == ':') {
                guard.digits = 0;
                if (++guard.separators < kMaxParameters) out += c;
                return;
            }
            if (IsFinal(c)) return FinishControl(guard, c, out);
            if ((byte >= 0x20 && byte <= 0x2F) || (byte >= 0x3C && byte <= 0x3F))
                guard.plain = false;
            out += c;
            return;
        case State::kCommand:  // "ESC ] number ;" and then the string
            if (IsDigit(c)) return PassDigit(guard, c, out);
            guard.state = c == kBell ? State::kText : State::kString;
            out += c;
            return;
        case State::kString:
            if (c == kBell) guard.state = State::kText;
            out += c;
            return;
    }
}

}  // namespace

std::string Filter(Guard& guard, std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        if (guard.heldLead) {
            guard.heldLead = false;
            auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x80 && byte <= 0x9F) {
                ShowText(guard, kControlStandIn, out);
                continue;
            }
            ShowText(guard, static_cast<char>(kC1Lead), out);
        }
        Take(guard, c, out);
    }
    return out;
}

}  // namespace vtguard
