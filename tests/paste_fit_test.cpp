// A paste fitted to the rows below the cursor: lines past the last row are dropped and counted,
// a tall document's window moves down instead while it can, and characters without a glyph are
// typed as iconv's look-alikes.
#include <gtest/gtest.h>

#include <string>

#include "frontend/keydecode.h"
#include "frontend/paste.h"
#include "platform/cp437.h"
#include "tests/harness.h"

namespace {

using frontend::PasteKeys;
using frontend::PasteRoom;

// The words as text: letters as themselves, Enter as "/", Down as "v".
std::string Shown(const std::vector<uint16_t>& words) {
    std::string text;
    for (uint16_t word : words)
        text += word == 0x1C0D ? '/' : word == 0x5000 ? 'v' : static_cast<char>(word & 0xFF);
    return text;
}

TEST(PasteFit, LinesPastTheLastRowAreDroppedAndCounted) {
    const struct {
        const char* text;
        PasteRoom room;
        const char* typed;
        int dropped;
    } cases[] = {
        {"a\nb\nc", {true, 5, 0}, "a/b/c", 0},
        {"a\nb\nc", {true, 1, 0}, "a/b", 1},   // row 24
        {"a\nb\nc", {true, 0, 0}, "a", 2},     // row 25 of a one-page document
        {"a\nb\n", {true, 0, 0}, "a", 1},      // the last line end starts no line
        {"a\n\nb", {true, 0, 0}, "a", 2},      // an empty line counts
        {"a\nb\nc", {true, 0, 1}, "a/vb", 1},  // a tall document's window moves down once
        {"a\nb\nc", {true, 1, 5}, "a/b/vc", 0},
        {"a\nb\nc", {false, 0, 0}, "a/b/c", 0},  // a dialog or another mode gets every key
    };
    for (const auto& c : cases) {
        int skipped = 0;
        PasteKeys paste = frontend::FitPaste(frontend::PasteKeyWords(c.text, skipped), c.room);
        EXPECT_EQ(Shown(paste.words), c.typed) << c.text << " " << c.room.rowsBelow;
        EXPECT_EQ(paste.dropped, c.dropped) << c.text << " " << c.room.rowsBelow;
    }
    EXPECT_EQ(frontend::PasteNotice({{}, 1, 2}),
              "paste: 2 lines past the last row dropped, 1 without a glyph skipped");
    EXPECT_EQ(frontend::PasteNotice({{}, 0, 0}), "");
}

TEST(PasteFit, CharactersWithoutAGlyphTakeIconvsLookAlike) {
    const struct {
        const char* text;
        const char* typed;
        int skipped;
    } cases[] = {
        {"\u2014", "--", 0},  {"\u201c\u201d", "\"\"", 0}, {"\u2018\u2019", "''", 0},
        {"\u2026", "...", 0}, {"\u20ac", "EUR", 0},        {"\u0141", "L", 0},
        {"\u4e2d", "", 1},    {"\u00e9", "\x82", 0},  // a glyph of its own stays itself
    };
    for (const auto& c : cases) {
        int skipped = 0;
        EXPECT_EQ(Shown(frontend::PasteKeyWords(c.text, skipped)), c.typed) << c.text;
        EXPECT_EQ(skipped, c.skipped) << c.text;
    }
    EXPECT_EQ(cp437::LookAlike(U'?'), "");
}

TEST(PasteFit, APasteOnRow25OfAPageKeepsRow25) {
    auto run = testing_support::RunScript(testing_support::GotoKeys(1, 24) +
                                          " paste:\"one\\ntwo\\nthree\\nfour\"");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(24, 1, 5), "one  ");
    EXPECT_EQ(run.Row(25, 1, 5), "two  ");  // not "four" written over it
}

}  // namespace
