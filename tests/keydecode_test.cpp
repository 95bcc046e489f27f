// The terminal key decoder: what each terminal sends for a key, and the BIOS key word and shift
// flags the program gets for it.
#include "frontend/keydecode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"

namespace {

using frontend::InputEvent;
using frontend::InputKind;
using frontend::KeyDecoder;
using frontend::ShiftedFunctionKeys;

constexpr uint8_t kShift = machine::kLeftShift;
constexpr uint8_t kCtrl = machine::kCtrl;
constexpr uint8_t kAlt = machine::kAlt;
constexpr uint16_t kBreak = 0xFFFF;  // stands for a Ctrl-C break in the table

struct KeyCase {
    const char* terminal;  // "rxvt" and "linux" number the shifted function keys from F11
    const char* bytes;
    uint16_t keyWord;
    uint8_t flags;
};

const KeyCase kKeyCases[] = {
    // Typed text, control characters and the keys that send them.
    {"xterm", "a", 0x1E61, 0},
    {"xterm", "A", 0x1E41, 0},
    {"xterm", " ", 0x3920, 0},
    {"xterm", "\r", 0x1C0D, 0},
    {"xterm", "\t", 0x0F09, 0},
    {"xterm", "\x7f", 0x0E08, 0},  // Backspace as DEL
    {"linux", "\x08", 0x0E08, 0},  // Backspace as ^H
    {"xterm", "\x1b", 0x011B, 0},  // Esc alone, after the pause
    {"xterm", "\x01", 0x1E01, kCtrl},
    {"xterm", "\x1a", 0x2C1A, kCtrl},
    {"xterm", "\x03", kBreak, 0},
    {"xterm", "\xe2\x96\x88", 0x00DB, 0},  // full block, as UTF-8
    {"xterm", "\xc3\xa9", 0x0082, 0},      // e acute
    {"xterm", "\xe2\x95\x94", 0x00C9, 0},  // double box corner
    // Alt as an ESC prefix.
    {"xterm",
     "\x1b"
     "a",
     0x1E00, kAlt},
    {"xterm",
     "\x1b"
     "x",
     0x2D00, kAlt},
    {"xterm", "\x1bL", 0x2600, kAlt | kShift},  // Shift-Alt-L
    {"xterm",
     "\x1b"
     "1",
     0x7800, kAlt},
    {"xterm",
     "\x1b"
     "9",
     0x8000, kAlt},
    {"xterm",
     "\x1b"
     "0",
     0x8100, kAlt},
    {"xterm", "\x1b-", 0x8200, kAlt},
    {"xterm", "\x1b=", 0x8300, kAlt},
    {"xterm", "\x1b+", 0x8300, kAlt},  // Alt with Shift and = is still the = key
    {"xterm", "\x1b[", 0x1A00, kAlt},  // Alt-[ , not the start of a sequence after the pause
    // Function keys with their modifiers (xterm, VTE, tmux).
    {"xterm", "\x1bOP", 0x3B00, 0},
    {"xterm", "\x1bOS", 0x3E00, 0},
    {"xterm", "\x1b[15~", 0x3F00, 0},
    {"xterm", "\x1b[21~", 0x4400, 0},
    {"xterm", "\x1b[1;2P", 0x5400, kShift},
    {"xterm", "\x1b[21;2~", 0x5D00, kShift},
    {"xterm", "\x1b[1;5P", 0x5E00, kCtrl},
    {"xterm", "\x1b[1;5Q", 0x5F00, kCtrl},
    {"xterm", "\x1b[1;5R", 0x6000, kCtrl},
    {"xterm", "\x1b[15;5~", 0x6200, kCtrl},
    {"xterm", "\x1b[1;3P", 0x6800, kAlt},
    {"xterm", "\x1b[21;3~", 0x7100, kAlt},
    {"xterm", "\x1b[25~", 0x5400, kShift},  // F13 as Shift-F1
    {"xterm", "\x1b[23~", 0x8500, 0},       // F11
    // Cursor keys.
    {"xterm", "\x1b[A", 0x4800, 0},
    {"xterm", "\x1bOB", 0x5000, 0},  // application cursor mode
    {"xterm", "\x1b[H", 0x4700, 0},
    {"xterm", "\x1b[F", 0x4F00, 0},
    {"xterm", "\x1b[2~", 0x5200, 0},
    {"xterm", "\x1b[3~", 0x5300, 0},
    {"xterm", "\x1b[5~", 0x4900, 0},
    {"xterm", "\x1b[6~", 0x5100, 0},
    {"xterm", "\x1b[1;5D", 0x7300, kCtrl},
    {"xterm", "\x1b[1;5C", 0x7400, kCtrl},
    {"xterm", "\x1b[1;5F", 0x7500, kCtrl},
    {"xterm", "\x1b[6;5~", 0x7600, kCtrl},
    {"xterm", "\x1b[1;5H", 0x7700, kCtrl},
    {"xterm", "\x1b[5;5~", 0x8400, kCtrl},
    // Shift with the cursor keys: the keypad's shifted digits.
    {"xterm", "\x1b[1;2F", 0x4F31, kShift},
    {"xterm", "\x1b[1;2B", 0x5032, kShift},
    {"xterm", "\x1b[6;2~", 0x5133, kShift},
    {"xterm", "\x1b[1;2D", 0x4B34, kShift},
    {"xterm", "\x1b[1;2E", 0x4C35, kShift},
    {"xterm", "\x1b[1;2C", 0x4D36, kShift},
    {"xterm", "\x1b[1;2H", 0x4737, kShift},
    {"xterm", "\x1b[1;2A", 0x4838, kShift},
    {"xterm", "\x1b[2;2~", 0x5200, kShift},  // Shift with Ins and Del: the keys themselves
    {"xterm", "\x1b[3;2~", 0x5300, kShift},
    {"xterm", "\x1b[5;2~", 0x4939, kShift},
    {"xterm", "\x1b[Z", 0x0F00, kShift},
    // tmux (TERM=screen or tmux-256color).
    {"tmux", "\x1b[1~", 0x4700, 0},
    {"tmux", "\x1b[4~", 0x4F00, 0},
    {"tmux", "\x1b[1;2D", 0x4B34, kShift},
    {"tmux", "\x1b[1;5Q", 0x5F00, kCtrl},
    {"tmux", "\x1b=", 0x8300, kAlt},
    // rxvt.
    {"rxvt", "\x1b[11~", 0x3B00, 0},
    {"rxvt", "\x1b[14~", 0x3E00, 0},
    {"rxvt", "\x1b[23~", 0x5400, kShift},
    {"rxvt", "\x1b[34~", 0x5D00, kShift},
    {"rxvt", "\x1b[11^", 0x5E00, kCtrl},
    {"rxvt", "\x1b[7~", 0x4700, 0},
    {"rxvt", "\x1b[8~", 0x4F00, 0},
    {"rxvt", "\x1b[d", 0x4B34, kShift},
    {"rxvt", "\x1b[a", 0x4838, kShift},
    {"rxvt", "\x1b[7$", 0x4737, kShift},
    {"rxvt", "\x1b[6$", 0x5133, kShift},
    {"rxvt", "\x1b[3$", 0x5300, kShift},  // Shift-Del stays Del
    {"rxvt", "\x1bOd", 0x7300, kCtrl},
    {"rxvt", "\x1bOc", 0x7400, kCtrl},
    {"rxvt", "\x1b[5^", 0x8400, kCtrl},
    {"rxvt", "\x1b[8^", 0x7500, kCtrl},
    // rxvt's Meta: an ESC before the key's own sequence.
    {"rxvt", "\x1b\x1b[11~", 0x6800, kAlt},
    {"rxvt", "\x1b\x1b[21~", 0x7100, kAlt},
    {"rxvt", "\x1b\x1b[23~", 0x6800, kShift | kAlt},
    {"rxvt", "\x1b\x1b[11^", 0x6800, kCtrl | kAlt},
    {"rxvt", "\x1b\x1b[A", 0x4800, kAlt},
    {"rxvt", "\x1b\x1bOd", 0x7300, kCtrl | kAlt},
    // The Linux console.
    {"linux", "\x1b[[A", 0x3B00, 0},
    {"linux", "\x1b[[E", 0x3F00, 0},
    {"linux", "\x1b[17~", 0x4000, 0},
    {"linux", "\x1b[23~", 0x5400, kShift},
    {"linux", "\x1b[1~", 0x4700, 0},
    {"linux", "\x1b[4~", 0x4F00, 0},
    {"linux", "\x1b[G", 0x4C00, 0},
    {"linux", "\x1bx", 0x2D00, kAlt},
    // kitty's keyboard protocol.
    {"kitty", "\x1b[97u", 0x1E61, 0},
    {"kitty", "\x1b[97;2;65u", 0x1E41, kShift},
    {"kitty", "\x1b[97:65;2u", 0x1E41, kShift},
    {"kitty", "\x1b[97;3u", 0x1E00, kAlt},
    {"kitty", "\x1b[108;4u", 0x2600, kShift | kAlt},
    {"kitty", "\x1b[61;3u", 0x8300, kAlt},
    {"kitty", "\x1b[45;3u", 0x8200, kAlt},
    {"kitty", "\x1b[49;3u", 0x7800, kAlt},
    {"kitty", "\x1b[49:33;4u", 0x7800, kShift | kAlt},
    {"kitty", "\x1b[97;5u", 0x1E01, kCtrl},
    {"kitty", "\x1b[99;5u", kBreak, 0},
    {"kitty", "\x1b[27u", 0x011B, 0},
    {"kitty", "\x1b[13u", 0x1C0D, 0},
    {"kitty", "\x1b[9;2u", 0x0F00, kShift},
    {"kitty", "\x1b[127u", 0x0E08, 0},
    {"kitty", "\x1b[233;1;233u", 0x0082, 0},
    {"kitty", "\x1b[1;2D", 0x4B34, kShift},
    {"kitty", "\x1b[1;5P", 0x5E00, kCtrl},
    {"kitty", "\x1b[15;2~", 0x5800, kShift},
    {"kitty", "\x1b[57417;2u", 0x4B34, kShift},  // keypad Left with Shift
    {"kitty", "\x1b[57423u", 0x4700, 0},         // keypad Home
    {"kitty", "\x1b[57399;129u", 0x0B30, 0},     // keypad 0 with Numlock
};

KeyDecoder DecoderFor(const std::string& terminal) {
    KeyDecoder decoder;
    if (terminal == "rxvt" || terminal == "linux")
        decoder.shiftedFunctionKeys = ShiftedFunctionKeys::FromF11;
    return decoder;
}

std::vector<InputEvent> DecodeAll(KeyDecoder& decoder, const std::string& bytes) {
    std::vector<InputEvent> events = frontend::Decode(decoder, bytes);
    for (const InputEvent& event : frontend::FlushPending(decoder)) events.push_back(event);
    return events;
}

std::string Printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        char buf[8];
        if (c < 0x20 || c >= 0x7F)
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
        else
            std::snprintf(buf, sizeof buf, "%c", c);
        out += buf;
    }
    return out;
}

TEST(KeyDecode, EachTerminalSequenceGivesItsKeyWordAndShiftFlags) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(std::string(c.terminal) + " " + Printable(c.bytes));
        KeyDecoder decoder = DecoderFor(c.terminal);
        std::vector<InputEvent> events = DecodeAll(decoder, c.bytes);
        ASSERT_EQ(events.size(), 1u);
        if (c.keyWord == kBreak) {
            EXPECT_EQ(events[0].kind, InputKind::Break);
            continue;
        }
        EXPECT_EQ(events[0].kind, InputKind::Key);
        EXPECT_EQ(events[0].keyWord, c.keyWord) << std::hex << events[0].keyWord;
        EXPECT_EQ(events[0].flags, c.flags);
        EXPECT_TRUE(decoder.pending.empty());
    }
}

TEST(KeyDecode, UnfinishedSequenceWaitsForTheRestOfIt) {
    KeyDecoder decoder;
    EXPECT_TRUE(frontend::Decode(decoder, "\x1b[1;").empty());
    std::vector<InputEvent> events = frontend::Decode(decoder, "5D");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyWord, 0x7300);
    EXPECT_TRUE(frontend::Decode(decoder, "\x1b").empty());  // Esc waits for the pause
    EXPECT_EQ(frontend::FlushPending(decoder).at(0).keyWord, 0x011B);
    EXPECT_TRUE(frontend::Decode(decoder, "\xe2\x96").empty());  // half a UTF-8 character
    EXPECT_EQ(frontend::Decode(decoder, "\x88").at(0).keyWord, 0x00DB);
}

TEST(KeyDecode, PastedTextAndKeysComeInOrder) {
    KeyDecoder decoder;
    std::vector<InputEvent> events = DecodeAll(decoder,
                                               "ab\x1b[Ac\x1b"
                                               "d\r");
    std::vector<uint16_t> words;
    for (const InputEvent& event : events) words.push_back(event.keyWord);
    EXPECT_EQ(words, (std::vector<uint16_t>{0x1E61, 0x3062, 0x4800, 0x2E63, 0x2000, 0x1C0D}));
}

TEST(KeyDecode, EscBeforeEscOrTextStaysEsc) {
    KeyDecoder decoder;
    std::vector<uint16_t> words;
    for (const InputEvent& event : DecodeAll(decoder, "\x1b\x1bx\x1b\x1b"))
        words.push_back(event.keyWord);
    EXPECT_EQ(words, (std::vector<uint16_t>{0x011B, 0x2D00, 0x011B, 0x011B}));
    EXPECT_TRUE(frontend::Decode(decoder, "\x1b\x1b[1").empty());  // the rest may follow
    EXPECT_EQ(frontend::Decode(decoder, "1~").at(0).keyWord, 0x6800);
}

// The second ESC of rxvt's Meta prefix may end one read and its sequence begin the next.
TEST(KeyDecode, EscEscWaitsForTheSequenceAfterIt) {
    KeyDecoder decoder;
    EXPECT_TRUE(frontend::Decode(decoder, "\x1b\x1b").empty());
    auto events = frontend::Decode(decoder, "[A");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyWord, 0x4800);  // Up with Alt held
    EXPECT_EQ(events[0].flags, kAlt);
    EXPECT_TRUE(frontend::Decode(decoder, "\x1b\x1b").empty());
    auto paused = frontend::FlushPending(decoder);
    ASSERT_EQ(paused.size(), 2u);  // nothing came in the pause: Esc twice
    EXPECT_EQ(paused[1].keyWord, 0x011B);
}

TEST(KeyDecode, KittyReleasesAndModifierKeys) {
    KeyDecoder decoder;
    EXPECT_TRUE(DecodeAll(decoder, "\x1b[97;1:3u").empty());  // a released key
    EXPECT_TRUE(DecodeAll(decoder, "\x1b[1;1:3D").empty());   // a released arrow
    auto held = DecodeAll(decoder, "\x1b[57442;5u\x1b[57443;7u\x1b[57441;8u");
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[2].kind, InputKind::Modifiers);
    EXPECT_EQ(held[2].flags, kCtrl | kAlt | kShift);  // the Ctrl+Alt+Shift chord
    auto released = DecodeAll(decoder, "\x1b[57441;8:3u");
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].flags, kCtrl | kAlt);
}

TEST(KeyDecode, TerminalRepliesAreNotKeys) {
    KeyDecoder decoder;
    auto events = DecodeAll(decoder, "\x1b[?31u\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputKind::KittyFlags);
    EXPECT_EQ(events[1].kind, InputKind::Attributes);  // xterm's reply, a dozen parameters
}

TEST(KeyDecode, SequenceBrokenOffIsDroppedUpToTheBreak) {
    KeyDecoder decoder;
    auto events = DecodeAll(decoder, "\x1b[12\x01x");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].keyWord, 0x1E01);
    EXPECT_EQ(events[1].keyWord, 0x2D78);
}

TEST(KeyDecode, MouseReportsGiveCellsAndButtons) {
    KeyDecoder decoder;
    auto events = DecodeAll(decoder, "\x1b[<35;11;5M\x1b[<0;12;6M\x1b[<0;12;6m\x1b[<2;3;4M");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, InputKind::Mouse);
    EXPECT_EQ(events[0].col, 11);
    EXPECT_EQ(events[0].row, 5);
    EXPECT_EQ(events[0].pressed, -1);
    EXPECT_EQ(events[1].pressed, 0);
    EXPECT_EQ(events[1].buttons, 1);
    EXPECT_EQ(events[2].buttons, 0);
    EXPECT_EQ(events[3].pressed, 1);
    EXPECT_EQ(events[3].buttons, 2);
    auto x10 =
        DecodeAll(decoder, std::string("\x1b[M") + char(32 + 0) + char(32 + 7) + char(32 + 8));
    ASSERT_EQ(x10.size(), 1u);
    EXPECT_EQ(x10[0].col, 7);
    EXPECT_EQ(x10[0].row, 8);
}

// The extended form of the X10 report sends a column past 95 as a UTF-8 character.
TEST(KeyDecode, X10ReportsWithUtf8Coordinates) {
    KeyDecoder decoder;
    auto events = DecodeAll(decoder, "\x1b[M#\xc2\x84%x");  // column 100, row 5, then "x"
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputKind::Mouse);
    EXPECT_EQ(events[0].col, 100);
    EXPECT_EQ(events[0].row, 5);
    EXPECT_EQ(events[1].keyWord, 0x2D78);
}

// "ESC [ M" with parameters is no X10 report: there are no raw bytes after it to read. Text
// before the sequence puts it at the end of a buffer of its own on the heap.
TEST(KeyDecode, MouseFinalWithParametersCarriesNoRawBytes) {
    for (const char* sequence : {"\x1b[1M", "\x1b[1;2M", "\x1b[M1"}) {
        KeyDecoder decoder;
        std::string typed(20, 'a');
        auto events = DecodeAll(decoder, typed + sequence);
        size_t mice = 0;
        for (const InputEvent& event : events) mice += event.kind == InputKind::Mouse;
        EXPECT_EQ(mice, 0u) << Printable(sequence);
        EXPECT_GE(events.size(), typed.size()) << Printable(sequence);
    }
}

}  // namespace
