#include "platform/vtguard.h"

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
            out += c;
            return;
        case State::kEscape:
            out += c;
            // The emulator skips bytes past 7Fh and stays in the escape; intermediates may still
            // be followed by a control sequence.
            if (byte >= 0x80 || (byte >= 0x20 && byte <= 0x2F)) return;
            guard.separators = guard.digits = 0;
            guard.state = State::kText;
            if (c == '[') guard.state = State::kControl;
            if (c == ']') guard.state = State::kCommand;
            if (c == 'P' || c == 'X' || c == '^' || c == '_') guard.state = State::kString;
            return;
        case State::kControl:
            if (guard.separators >= kMaxParameters && byte >= 0x30 && byte <= 0x3F) return;
            if (IsDigit(c)) return PassDigit(guard, c, out);
            if (c == ';' || c == ':') {
                guard.digits = 0;
                if (++guard.separators < kMaxParameters) out += c;
                return;
            }
            if (IsFinal(c)) guard.state = State::kText;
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
                out += kControlStandIn;
                continue;
            }
            out += static_cast<char>(kC1Lead);
        }
        Take(guard, c, out);
    }
    return out;
}

}  // namespace vtguard
