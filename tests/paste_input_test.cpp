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

}  // namespace
