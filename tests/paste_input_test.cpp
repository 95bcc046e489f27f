// Glyphs and pastes from the terminal: a glyph that shares its code with a control key is typed
// as the glyph, a bracketed paste types characters, the wheel and the colour query's answer are
// events of their own.
#include <gtest/gtest.h>

#include "frontend/keydecode.h"
#include "platform/machine.h"

namespace {

using frontend::InputEvent;
using frontend::InputKind;

std::vector<uint16_t> Keys(const std::vector<InputEvent>& events) {
    std::vector<uint16_t> keys;
    for (const InputEvent& e : events)
        if (e.kind == InputKind::Key) keys.push_back(e.keyWord);
    return keys;
}

TEST(GlyphInput, EveryControlCodeGlyphIsAGlyphKey) {
    const char* glyphs[] = {"☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂",
                            "♀", "♪", "♫", "☼", "►", "◄", "↕", "‼", "¶", "§", "▬",
                            "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
    for (int code = 1; code < 32; ++code) {
        frontend::KeyDecoder decoder;
        EXPECT_EQ(Keys(frontend::Decode(decoder, glyphs[code - 1])),
                  std::vector<uint16_t>{machine::GlyphKeyWord(static_cast<uint8_t>(code))})
            << glyphs[code - 1];
    }
}

TEST(GlyphInput, ControlKeysKeepTheirMeaning) {
    frontend::KeyDecoder decoder;
    EXPECT_EQ(Keys(frontend::Decode(decoder, "\r\t\x7f\x01")),
              (std::vector<uint16_t>{0x1C0D, 0x0F09, 0x0E08, 0x1E01}));
}

TEST(PasteInput, ABracketedPasteTypesCharacters) {
    frontend::KeyDecoder decoder;
    auto events = frontend::Decode(decoder, "\x1b[200~a\x01\r\n♪€");
    EXPECT_TRUE(Keys(events).empty());  // the paste goes on
    events = frontend::Decode(decoder, "b\tx\x1b[201");
    events = frontend::Decode(decoder, "~\x1bOP");
    // The euro sign has no glyph: it is typed as iconv's look-alike, EUR.
    EXPECT_EQ(Keys(events),
              (std::vector<uint16_t>{0x1E61, 0x1C0D, machine::GlyphKeyWord(13), 0x1245, 0x1655,
                                     0x1352, 0x3062, 0x0F09, 0x2D78, 0x3B00}));
    int skipped = -1;
    for (const InputEvent& e : events)
        if (e.kind == InputKind::Pasted) skipped = e.skipped;
    EXPECT_EQ(skipped, 1);  // the control byte
}

TEST(PasteInput, PasteKeyWordsCountWhatHasNoGlyph) {
    int skipped = 0;
    EXPECT_EQ(frontend::PasteKeyWords("é\nz\x80", skipped),
              (std::vector<uint16_t>{0x0082, 0x1C0D, 0x2C7A}));
    EXPECT_EQ(skipped, 1);
}

TEST(MouseInput, TheWheelIsAnEventOfItsOwn) {
    frontend::KeyDecoder decoder;
    auto events = frontend::Decode(decoder, "\x1b[<64;10;5M\x1b[<65;10;5M");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputKind::Wheel);
    EXPECT_EQ(events[0].wheel, -1);
    EXPECT_EQ(events[1].wheel, 1);
    EXPECT_EQ(events[1].col, 10);
}

TEST(ColourQuery, TheAnswerTellsWhetherTrueColourWorks) {
    frontend::KeyDecoder decoder;
    decoder.expectingReplies = true;
    auto events = frontend::Decode(decoder, "\x1bP1$r48:2::1:2:3m\x1b\\\x1bP0$r\x1b\\");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].answer);
    EXPECT_FALSE(events[1].answer);
    frontend::KeyDecoder typing;  // without a query outstanding, ESC P is Alt-P
    EXPECT_EQ(Keys(frontend::Decode(typing, "\x1bP")), std::vector<uint16_t>{0x1900});
}

// A paste whose end marker is broken (or never sent) ends when the input pauses for long; what it
// held is typed, and the keys after it are keys again.
TEST(PasteInput, APasteWithNoEndIsTypedWhenItStalls) {
    frontend::KeyDecoder decoder;
    EXPECT_TRUE(Keys(frontend::Decode(decoder, "\x1b[200~abc")).empty());
    EXPECT_TRUE(Keys(frontend::Decode(decoder, "\x1b[201")).empty());
    EXPECT_TRUE(Keys(frontend::FlushPending(decoder)).empty());  // the short pause is no end
    auto events = frontend::EndPaste(decoder);
    EXPECT_EQ(Keys(events), (std::vector<uint16_t>{0x1E61, 0x3062, 0x2E63}));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, InputKind::Pasted);
    EXPECT_EQ(Keys(frontend::Decode(decoder, "\x1bx")), std::vector<uint16_t>{0x2D00});
    EXPECT_TRUE(frontend::EndPaste(decoder).empty());  // no paste going on
}

TEST(PasteInput, APasteKeepsAtMostItsCap) {
    frontend::KeyDecoder decoder;
    std::string text(frontend::kLongestPaste + 10, 'a');
    frontend::Decode(decoder, "\x1b[200~");
    for (size_t at = 0; at < text.size(); at += 65536)
        frontend::Decode(decoder, text.substr(at, 65536));
    EXPECT_LE(decoder.pasteText.size(), frontend::kLongestPaste);
    auto events = frontend::Decode(decoder, "\x1b[201~x");
    ASSERT_EQ(events.size(), frontend::kLongestPaste + 2);
    EXPECT_EQ(events[frontend::kLongestPaste].kind, InputKind::Pasted);
    EXPECT_EQ(events[frontend::kLongestPaste].skipped, 10);
    EXPECT_EQ(events.back().keyWord, 0x2D78);
}

// Strings a terminal sends, asked or not: colour answers, device control strings, application
// program commands, privacy messages, start-of-string blocks. None is a key, with ST or BEL.
TEST(ControlStrings, TerminalStringsAreDroppedAtAnyTime) {
    const char* strings[] = {"\x1b]11;rgb:0000/0000/0000\x1b\\",
                             "\x1b]10;rgb:ffff/ffff/ffff\a",
                             "\x1b]4;1;rgb:cdcd/0000/0000\x1b\\",
                             "\x1bP1$r0m\x1b\\",
                             "\x1bP>|xterm(390)\x1b\\",
                             "\x1b_Gi=31;OK\x1b\\",
                             "\x1b^privacy\x1b\\",
                             "\x1bXstart of string\a",
                             "\x1b]52;c;aGVsbG8=\a"};
    for (const char* string : strings) {
        frontend::KeyDecoder decoder;
        EXPECT_EQ(Keys(frontend::Decode(decoder, std::string("a") + string + "b")),
                  (std::vector<uint16_t>{0x1E61, 0x3062}))
            << string + 1;
        // Cut in two reads, the string still goes.
        frontend::KeyDecoder split;
        std::string whole = string;
        auto first = frontend::Decode(split, whole.substr(0, 5));
        auto second = frontend::Decode(split, whole.substr(5) + "b");
        EXPECT_TRUE(Keys(first).empty()) << string + 1;
        EXPECT_EQ(Keys(second), std::vector<uint16_t>{0x3062}) << string + 1;
    }
}

TEST(ControlStrings, TheIntroducerAloneIsStillAnAltKey) {
    frontend::KeyDecoder decoder;
    EXPECT_EQ(Keys(frontend::Decode(decoder, "\x1b]")), std::vector<uint16_t>{0x1B00});
    EXPECT_EQ(Keys(frontend::Decode(decoder, "\x1bX")), std::vector<uint16_t>{0x2D00});
    // Alt-] with typing after it in one read, no string end before the pause: the keys as typed.
    EXPECT_TRUE(Keys(frontend::Decode(decoder, "\x1b]ab")).empty());
    EXPECT_EQ(Keys(frontend::FlushPending(decoder)),
              (std::vector<uint16_t>{0x1B00, 0x1E61, 0x3062}));
}

TEST(ControlStrings, AStringLongerThanAnyAnswerIsDroppedToItsEnd) {
    frontend::KeyDecoder decoder;
    std::string body(200000, 'x');
    EXPECT_TRUE(Keys(frontend::Decode(decoder, "\x1b]2;" + body)).empty());
    EXPECT_TRUE(decoder.pending.size() < 100000u);
    EXPECT_TRUE(Keys(frontend::Decode(decoder, body)).empty());
    EXPECT_EQ(Keys(frontend::Decode(decoder, "\x1b\\a")), std::vector<uint16_t>{0x1E61});
}

}  // namespace
