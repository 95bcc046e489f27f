// Lettering fonts for large text: font collections (.TDF) made by a small generator from a text
// description and read back, refused or partly kept when damaged; FIGlet fonts read from their
// text; and typing with both through key scripts, with golden screens of the shipped collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "draw/figlet.h"
#include "draw/largetext.h"
#include "draw/tdf.h"
#include "platform/cp437.h"
#include "tests/harness.h"

namespace {

using testing_support::ExpectGolden;
using testing_support::GotoKeys;
using testing_support::RunScript;
using testing_support::ScriptRun;
using testing_support::WriteFile;

// ---------------------------------------------------------------- the fixture generator

// A collection from a description, one item a line:
//   font KIND SPACING NAME      starts a font (KIND: outline, block or colour)
//   glyph C WIDTH HEIGHT [AA]   starts the glyph of character C (colour fonts: attribute AA)
//   |ROW|                       a row of the glyph (cells as written, in code page 437)
//   damage WHAT                 spoils what comes next: signature (the whole file), offset
//                               (this font's first glyph offset past its data), size (the
//                               glyph's rows longer than its width), data (this font's data
//                               size past the end of the file)
std::string TdfFrom(const std::string& description) {
    struct Glyph {
        uint8_t ch;
        int width, height, attr;
        std::vector<std::string> rows;
    };
    struct Font {
        std::string kind, name;
        int spacing;
        std::vector<Glyph> glyphs;
        std::string damage;
    };
    std::vector<Font> fonts;
    bool badSignature = false;
    std::istringstream in(description);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "font") {
            Font f;
            words >> f.kind >> f.spacing;
            std::getline(words >> std::ws, f.name);
            fonts.push_back(f);
        } else if (what == "glyph") {
            Glyph g{};
            std::string ch, attr;
            words >> ch >> g.width >> g.height >> attr;
            g.ch = static_cast<uint8_t>(ch[0]);
            g.attr = attr.empty() ? 0x0F : std::stoi(attr, nullptr, 16);
            fonts.back().glyphs.push_back(g);
        } else if (what.size() >= 2 && what[0] == '|') {
            size_t open = line.find('|'), close = line.rfind('|');
            std::string text = line.substr(open + 1, close - open - 1), row;
            for (size_t at = 0; at < text.size();) {
                char32_t cp = 0;
                size_t length = std::max<size_t>(1, cp437::DecodeUtf8(text, at, cp));
                row += static_cast<char>(cp < 0x80 ? cp : cp437::FromUnicode(cp));
                at += length;
            }
            fonts.back().glyphs.back().rows.push_back(row);
        } else if (what == "damage") {
            std::string kind;
            words >> kind;
            if (kind == "signature")
                badSignature = true;
            else
                fonts.back().damage = kind;
        }
    }
    std::string out = badSignature ? std::string("\x13\x54\x68\x65\x44\x72\x61\x77\x20\x46\x4F\x4E\x54\x53\x20\x66\x69\x4C\x45\x1A", 20)
                                   : std::string("\x13\x54\x68\x65\x44\x72\x61\x77\x20\x46\x4F\x4E\x54\x53\x20\x66\x69\x6C\x65\x1A", 20);
    auto word = [](std::string& s, int v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8 & 0xFF);
    };
    for (const Font& f : fonts) {
        std::string data;
        std::vector<int> table(draw::kTdfChars, 0xFFFF);
        for (const Glyph& g : f.glyphs) {
            table[g.ch - draw::kTdfFirstChar] = static_cast<int>(data.size());
            data += static_cast<char>(g.width);
            data += static_cast<char>(g.height);
            for (size_t r = 0; r < g.rows.size(); ++r) {
                std::string row = g.rows[r];
                if (f.damage == "size") row += "xx";
                for (char c : row) {
                    data += c;
                    if (f.kind == "colour") data += static_cast<char>(g.attr);
                }
                data += r + 1 < g.rows.size() ? '\x0D' : '\0';
            }
        }
        if (f.damage == "offset") table[f.glyphs.front().ch - draw::kTdfFirstChar] = 60000;
        out += std::string("\x55\xAA\x00\xFF", 4);
        out += static_cast<char>(f.name.size());
        out += (f.name + std::string(12, '\0')).substr(0, 12);
        out += std::string(4, '\0');
        out += static_cast<char>(f.kind == "outline" ? 0 : f.kind == "block" ? 1 : 2);
        out += static_cast<char>(f.spacing);
        word(out, static_cast<int>(data.size()) + (f.damage == "data" ? 1000 : 0));
        for (int offset : table) word(out, offset);
        out += data;
    }
    return out;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Three fonts, one of each kind: a block font with spacing 2 and no 'B', a colour font and an
// outline font.
constexpr const char* kThreeFonts = R"(font block 2 Blocky
glyph A 3 2
|▄█▄|
|█ █|
glyph a 2 1
|▄▄|
font colour 0 Painted
glyph A 2 2 4E
|██|
|▀▀|
glyph ! 1 1 1A
|!|
font outline 1 Lined
glyph A 3 3
|EAF|
|K@L|
|C C|
)";

draw::TdfCollection ReadOrFail(const std::string& description) {
    draw::TdfCollection collection;
    std::string problem;
    EXPECT_TRUE(draw::ReadTdf(Bytes(TdfFrom(description)), collection, problem)) << problem;
    return collection;
}

// ---------------------------------------------------------------- reading collections

TEST(TdfReader, ACollectionOfEveryKind) {
    draw::TdfCollection c = ReadOrFail(kThreeFonts);
    ASSERT_EQ(c.fonts.size(), 3u);
    EXPECT_TRUE(c.leftOut.empty());
    const draw::TdfFont& block = c.fonts[0];
    EXPECT_EQ(block.name, "Blocky");
    EXPECT_EQ(block.kind, draw::TdfKind::kBlock);
    EXPECT_EQ(block.spacing, 2);
    EXPECT_EQ(block.position, 1);
    ASSERT_TRUE(block.glyphs['A' - '!']);
    EXPECT_EQ(block.glyphs['A' - '!']->width, 3);
    EXPECT_EQ(block.glyphs['A' - '!']->height, 2);
    EXPECT_FALSE(block.glyphs['B' - '!']);  // a character the font lacks
    // A block cell is its character in ink; a space is a hole.
    const std::vector<uint8_t>& cells = block.glyphs['A' - '!']->cells;
    EXPECT_EQ(cells[0], 0xDC);
    EXPECT_EQ(cells[1], 0x0F);
    EXPECT_EQ(cells[8], 0x20);
    EXPECT_EQ(cells[9], 0x00);
    EXPECT_EQ(c.fonts[1].kind, draw::TdfKind::kColour);
    EXPECT_EQ(c.fonts[1].glyphs['A' - '!']->cells[1], 0x4E);
    EXPECT_EQ(c.fonts[2].kind, draw::TdfKind::kOutline);
    EXPECT_EQ(c.fonts[2].name, "Lined");
    EXPECT_EQ(c.fonts[2].position, 3);
}

TEST(TdfReader, OutlineStylesAndLetterPlacement) {
    draw::TdfCollection c = ReadOrFail(kThreeFonts);
    draw::FontSet set;
    draw::TdfToFontSet(c.fonts[2], 1, set);
    const draw::GlyphEntry* a = draw::FindGlyph(set, 'A');
    ASSERT_NE(a, nullptr);
    const uint8_t* cell = set.data.data() + a->dataPos - 1;
    // Style 1: single lines, the inside a drawn space.
    EXPECT_EQ(cell[0], 0xDA);
    EXPECT_EQ(cell[2], 0xC4);
    EXPECT_EQ(cell[4], 0xBF);
    EXPECT_EQ(cell[6], 0xC3);
    EXPECT_EQ(cell[8], 0x20);
    EXPECT_EQ(cell[9], draw::kOpaqueSpaceAttr);
    EXPECT_EQ(a->extraAdvance, 1);  // the font's spacing
    draw::TdfToFontSet(c.fonts[2], 2, set);
    EXPECT_EQ(set.data[draw::FindGlyph(set, 'A')->dataPos - 1], 0xC9);  // style 2: double
    // Small letters: the font's own, or its capital; a space is half the widest letter.
    draw::TdfToFontSet(c.fonts[0], 1, set);
    EXPECT_EQ(draw::FindGlyph(set, 'a')->width, 2);
    draw::TdfToFontSet(c.fonts[2], 1, set);
    EXPECT_EQ(draw::FindGlyph(set, 'a')->width, 3);
    EXPECT_EQ(draw::FindGlyph(set, ' ')->width, 2);
    EXPECT_EQ(draw::FindGlyph(set, 'B'), nullptr);
    EXPECT_EQ(set.lineHeight, 3);
}

TEST(TdfReader, DamageIsRefusedOrLeavesTheFontOut) {
    struct Case {
        const char* what;
        std::string description;
        bool usable;
        size_t fonts;
        const char* problem;  // in the file's problem or the first font left out
    };
    std::string one = "font block 0 One\nglyph A 1 1\n|#|\n";
    std::string two = "font block 0 Two\nglyph A 1 1\n|#|\n";
    const Case kCases[] = {
        {"wrong signature", "damage signature\n" + one, false, 0, "wrong signature"},
        {"offset past the end", one + "damage offset\n", false, 0, "offset past the end"},
        {"a glyph past its size", one + "damage size\n", false, 0, "past its stated size"},
        {"data past the end", one + "damage data\n", false, 0, "past the end of the file"},
        {"a bad font among good", one + two + "damage size\n" + one, true, 2,
         "font 2: a glyph past its stated size"},
        {"the last font cut short", one + two + "damage data\n", true, 1, "font 2:"},
        {"a glyph too big", "font block 0 Big\nglyph A 31 1\n|#|\n", false, 0, "30 x 12"},
    };
    for (const Case& c : kCases) {
        draw::TdfCollection collection;
        std::string problem;
        EXPECT_EQ(draw::ReadTdf(Bytes(TdfFrom(c.description)), collection, problem), c.usable)
            << c.what;
        EXPECT_EQ(collection.fonts.size(), c.fonts) << c.what;
        std::string said = c.usable ? collection.leftOut.at(0) : problem;
        EXPECT_NE(said.find(c.problem), std::string::npos) << c.what << ": " << said;
    }
    // Cut anywhere, a file is refused or read, never read past its end.
    std::string whole = TdfFrom(kThreeFonts);
    for (size_t length = 0; length < whole.size(); ++length) {
        draw::TdfCollection collection;
        std::string problem;
        draw::ReadTdf(Bytes(whole.substr(0, length)), collection, problem);
    }
}

// ---------------------------------------------------------------- reading FIGlet fonts

std::string FigletFont(const std::string& header, int comments, int height, bool german) {
    std::string out = header + "\n";
    for (int i = 0; i < comments; ++i) out += "comment " + std::to_string(i) + "\n";
    int letters = 95 + (german ? 7 : 0);
    for (int ch = 0; ch < letters; ++ch) {
        for (int row = 0; row < height; ++row) {
            char c = static_cast<char>(ch < 95 ? 32 + ch : 'g');
            std::string cells = ch == 0 ? "$" : std::string(1, c) + "$ ";
            out += cells + (row + 1 < height ? "@\n" : "@@\n");
        }
    }
    return out;
}

TEST(FigletReader, HeaderLettersAndEndMarks) {
    draw::FontSet set;
    std::string problem;
    ASSERT_TRUE(draw::ReadFiglet(Bytes(FigletFont("flf2a$ 2 2 8 0 3", 3, 2, true)), set, problem))
        << problem;
    EXPECT_EQ(set.title, "comment 0");
    EXPECT_EQ(set.lineHeight, 2);
    EXPECT_EQ(set.mode, draw::ColourMode::kMono);
    const draw::GlyphEntry* x = draw::FindGlyph(set, 'x');
    ASSERT_NE(x, nullptr);
    // "x$ @": the blank before the end mark goes, the hardblank is a drawn space.
    EXPECT_EQ(x->width, 3);
    EXPECT_EQ(x->height, 2);
    const uint8_t* cell = set.data.data() + x->dataPos - 1;
    EXPECT_EQ(cell[0], 'x');
    EXPECT_EQ(cell[2], 0x20);
    EXPECT_EQ(cell[3], draw::kOpaqueSpaceAttr);
    EXPECT_EQ(cell[5], 0x00);                        // a blank is a hole
    EXPECT_NE(draw::FindGlyph(set, 0x8E), nullptr);  // the German capital A with diaeresis
    EXPECT_EQ(draw::FindGlyph(set, 'X')->width, 3);  // capitals are their own letters
}

TEST(FigletReader, RefusedFonts) {
    struct Case {
        std::string bytes;
        const char* problem;
    };
    const Case kCases[] = {
        {"flf2b$ 2 2 8 0 0\n", "wrong signature"},
        {"flf2a$ 2 2\n", "five numbers"},
        {"flf2a$ 40 2 8 0 0\n", "height"},
        {FigletFont("flf2a$ 2 2 8 0 0", 0, 2, false).substr(0, 300), "ends before"},
    };
    for (const Case& c : kCases) {
        draw::FontSet set;
        std::string problem;
        EXPECT_FALSE(draw::ReadFiglet(Bytes(c.bytes), set, problem)) << c.problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    // Without the German letters a font still reads.
    draw::FontSet set;
    std::string problem;
    EXPECT_TRUE(draw::ReadFiglet(Bytes(FigletFont("tlf2a$ 1 1 8 0 0", 0, 1, false)), set, problem));
}

// One-row letters, each its character twice, in the given full layout.
std::string DoubledLetters(int fullLayout) {
    std::string out = "flf2a$ 1 1 4 -1 0 0 " + std::to_string(fullLayout) + "\n";
    for (int ch = 32; ch <= 126; ++ch) {
        char mark = ch == '@' ? '#' : '@';
        out +=
            (ch == ' ' ? std::string("$$") : std::string(2, static_cast<char>(ch))) + mark + "\n";
    }
    return out;
}

TEST(FigletReader, LettersSmushByTheFontsRules) {
    struct Case {
        int layout;
        const char* text;
        const char* row;  // the line laid out, "" where the font is laid out at full width
    };
    const Case kCases[] = {
        {0, "ab", ""},              // full width: no layout of its own
        {64, "ab", "aabb"},         // kerning: letters touch, never overlap
        {128, "ab", "abb"},         // universal smushing: the later letter wins
        {128 + 1, "aa", "aaa"},     // equal characters
        {128 + 1, "ab", "aabb"},    // no rule for them: they only touch
        {128 + 2, "_|", "_||"},     // the underscore gives way
        {128 + 4, "|/", "|//"},     // hierarchy: '|' gives way to '/'
        {128 + 8, "[]", "[|]"},     // opposite brackets
        {128 + 16, "/\\", "/|\\"},  // big X
        {128 + 16, "><", ">X<"},
        {128 + 32, "  ", "$$$"},     // two hardblanks
        {128 + 1, "a a", "aa$$aa"},  // a hardblank only smushes by its own rule
    };
    for (const Case& c : kCases) {
        draw::FontSet set;
        std::string problem;
        ASSERT_TRUE(draw::ReadFiglet(Bytes(DoubledLetters(c.layout)), set, problem)) << problem;
        if (!c.row[0]) {
            EXPECT_EQ(set.figlet, nullptr) << c.layout;
            continue;
        }
        ASSERT_NE(set.figlet, nullptr) << c.layout;
        draw::FontSet line;
        draw::ComposeFigletLine(*set.figlet, c.text, line);
        const draw::GlyphEntry* e = draw::FindGlyph(line, draw::kComposedLine);
        ASSERT_NE(e, nullptr);
        std::string row;
        for (int k = 0; k < e->width; ++k) {
            uint8_t ch = line.data[2 * k], attr = line.data[2 * k + 1];
            row += ch == ' ' && attr == draw::kOpaqueSpaceAttr ? '$' : static_cast<char>(ch);
        }
        EXPECT_EQ(row, c.row) << c.layout << " " << c.text;
    }
}

TEST(LargeFontScripts, SmushedLinesAreLaidOutAgainAfterEachKey) {
    // Backspace takes the last letter out of the laid-out line; Esc the whole line.
    auto run = [](const std::string& keys) {
        return RunScript("Alt-T \"DBL.FLF\" Enter " + keys, {}, [](const std::string& dir) {
            WriteFile(dir + "/DBL.FLF", DoubledLetters(128 + 1));
        });
    };
    ScriptRun typed = run("\"aab\" Backspace Shift+Enter");
    ASSERT_EQ(typed.exitCode, 0) << typed.errors;
    EXPECT_EQ(typed.Row(1, 1, 5), "aaa  ");  // "aa" smushed
    EXPECT_EQ(typed.StateValue("cursor.col"), 4);
    ScriptRun gone = run("\"aab\" Esc");
    EXPECT_EQ(gone.Row(1, 1, 5), "     ");
    // 85 letters lay out 86 columns wide: the letters that fit are drawn, 79 of them.
    ScriptRun wide = run("\"" + std::string(85, 'a') + "\" Shift+Enter");
    EXPECT_EQ(wide.Row(1), std::string(80, 'a'));
}

// ---------------------------------------------------------------- typing with them

ScriptRun RunWithFonts(const std::string& keys) {
    return RunScript(keys, {}, [](const std::string& dir) {
        WriteFile(dir + "/THREE.TDF", TdfFrom(kThreeFonts));
        WriteFile(dir + "/BROKEN.TDF",
                  TdfFrom("font block 0 Good\nglyph A 1 1\n|#|\nfont block 0 Bad\nglyph A 1 "
                          "1\n|#|\ndamage size\n"));
        WriteFile(dir + "/BAD.TDF", TdfFrom("damage signature\nfont block 0 X\n"));
    });
}

TEST(LargeFontScripts, ShippedCollectionGoldenScreens) {
    // Each font of the shipped collection: block letters in the current colour, colour letters
    // in their own, outline letters in style 2 (chosen in the browser) over a cyan background.
    ScriptRun run = RunWithFonts(
        "Alt-T \"KLIM.TDF\" Enter \"Klim 1!\" Enter Alt-T Alt-T \"KLIM.TDF:2\" Enter "
        "\"Sun\" Enter Alt-T Alt-T F2 \"+\" Esc \"KLIM.TDF:3\" Enter \"A\" End End End PgUp "
        "\"rt\" Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("fonts_klim_collection", run.text);
    EXPECT_EQ(run.Attr(1, 1), 0x0F);  // block: the current colour on the page's black
    EXPECT_EQ(run.Attr(1, 5), 0x0E);  // colour: the font's own rows
    EXPECT_EQ(run.Attr(2, 8), 0x04);
    EXPECT_EQ(run.Char(1, 9), 0xC9);  // outline style 2: double lines
    EXPECT_EQ(run.Attr(1, 9), 0x0E);  // mono over black: the new foreground
    EXPECT_EQ(run.StateValue("outlineStyle"), 2);
    EXPECT_NE(run.state.find("/KLIM.TDF:3 Klim Outline\""), std::string::npos) << run.state;
}

TEST(LargeFontScripts, CollectionFontsSpacingAndMissingLetters) {
    // Blocky: A is 3 wide plus 2 of spacing, B is missing (not part of the line), a is its own.
    ScriptRun run =
        RunWithFonts("Alt-T \"THREE.TDF\" Enter " + GotoKeys(5, 5) + "\"ABa\" Shift+Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Row(5, 5, 8), "\xDC\xDB\xDC  \xDC\xDC ");
    EXPECT_EQ(run.Row(6, 5, 3), "\xDB \xDB");
    EXPECT_EQ(run.StateValue("cursor.col"), 5 + 5 + 4);
    EXPECT_NE(run.state.find("/THREE.TDF:1 Blocky\""), std::string::npos) << run.state;
    // Painted: colour cells as stored, with Ctrl-S a shadow as for font sets.
    run = RunWithFonts("Alt-T \"THREE.TDF:2\" Enter " + GotoKeys(5, 5) + "\"A!\" Ctrl-S Enter");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Attr(5, 5), 0x4E);
    EXPECT_EQ(run.Char(7, 5), '!');
    EXPECT_EQ(run.Attr(7, 5), 0x1A);
    EXPECT_EQ(run.Char(7, 6), 0xDB);             // the shadow of (5, 5)
    EXPECT_EQ(run.StateValue("cursor.row"), 7);  // down by the tallest letter
}

TEST(LargeFontScripts, DamagedFilesAreRefusedWithAMessage) {
    struct Case {
        const char* keys;
        const char* message;  // shown on the bottom row, "" for none
        const char* font;     // the state's font afterwards, "" for off
    };
    const Case kCases[] = {
        {"Alt-T \"BAD.TDF\" Enter", "BAD.TDF: not a font collection (wrong signature)", ""},
        {"Alt-T \"BROKEN.TDF:2\" Enter", "BROKEN.TDF: font 2: a glyph past its stated size", ""},
        {"Alt-T \"BROKEN.TDF\" Enter", "", "/BROKEN.TDF:1 Good"},
        {"Alt-T \"THREE.TDF:7\" Enter", "THREE.TDF: no font 7 in the collection", ""},
        {"Alt-T \"NONE.FLF\" Enter", "NONE.FLF: not found", ""},
    };
    for (const Case& c : kCases) {
        ScriptRun run = RunWithFonts(c.keys);
        ASSERT_EQ(run.exitCode, 0) << c.keys << run.errors;
        if (c.message[0]) {
            EXPECT_NE(run.Row(25).find(c.message), std::string::npos) << run.Row(25);
        }
        std::string font = run.state.substr(run.state.find("\"font\":"));
        if (c.font[0])
            EXPECT_NE(font.find(c.font), std::string::npos) << font;
        else
            EXPECT_EQ(font.rfind("\"font\":\"\"", 0), 0u) << font;
    }
}

TEST(LargeFontScripts, NamesAreLookedUpInOrder) {
    // The current directory's font comes before the shipped one of the same name; a FIGlet name
    // not found elsewhere comes from the system's fonts.
    ScriptRun run = RunScript("Alt-T \"KLIM.TDF\" Enter \"A\" Enter", {}, [](const std::string& d) {
        WriteFile(d + "/KLIM.TDF", TdfFrom("font block 0 Mine\nglyph A 1 1\n|@|\n"));
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.Char(1, 1), '@');
    EXPECT_NE(run.state.find(run.dir + "/KLIM.TDF:1 Mine\""), std::string::npos) << run.state;
    run = RunScript("Alt-T \"KLIM.TDF\" Enter");
    EXPECT_NE(run.state.find("/data/KLIM.TDF:1 Klim Block\""), std::string::npos) << run.state;
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the font browser

ScriptRun RunWithThreeFonts(const std::string& keys) {
    return RunScript(keys, {}, [](const std::string& dir) {
        WriteFile(dir + "/THREE.TDF", TdfFrom(kThreeFonts));
    });
}

TEST(FontBrowserScripts, ListsFontsWithASample) {
    // The current directory's collection first; its third font, an outline one, in style 2.
    ScriptRun run = RunWithThreeFonts("Alt-T F2 Down Down \"+\"");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("fonts_browser", run.text);
    EXPECT_NE(run.Row(2).find("Blocky"), std::string::npos);
    EXPECT_NE(run.Row(4).find("Lined"), std::string::npos);
    EXPECT_NE(run.Row(4).find("outline"), std::string::npos);
    EXPECT_NE(run.Row(4).find("THREE.TDF:3"), std::string::npos);
    EXPECT_EQ(run.Attr(3, 4), 0x30);   // the highlighted entry
    EXPECT_EQ(run.Char(5, 13), 0xC9);  // the sample's A in style 2, after a spaced gap
    EXPECT_EQ(run.StateValue("outlineStyle"), 2);
}

TEST(FontBrowserScripts, ChoosingTakesTheFont) {
    struct Case {
        const char* keys;  // then "A" Enter at (1, 1)
        const char* font;  // the end of the state's font, "" for off
        uint8_t ch;        // the cell at (1, 1)
    };
    const Case kCases[] = {
        {"Alt-T F2 Down Enter", "/THREE.TDF:2 Painted", 0xDB},
        {"Alt-T F2 mouse:down mouse:click-left", "/THREE.TDF:2 Painted", 0xDB},
        {"Alt-T F2 click:10,3", "/THREE.TDF:2 Painted", 0xDB},
        {"Alt-T F2 Down Down click:10,2", "/THREE.TDF:1 Blocky", 0xDC},
        {"Alt-T F2 End Home Enter", "/THREE.TDF:1 Blocky", 0xDC},
        // The style chosen there is the one outline fonts are drawn in.
        {"Alt-T F2 Down Down \"-\" Enter", "/THREE.TDF:3 Lined", '*'},
        {"Alt-T F2 Esc Esc", "", 'A'},  // large text stays off: an A typed
        {"Alt-T F2 mouse:click-right Esc", "", 'A'},
    };
    for (const Case& c : kCases) {
        ScriptRun run = RunWithThreeFonts(std::string(c.keys) + " \"A\" Enter");
        ASSERT_EQ(run.exitCode, 0) << c.keys << run.errors;
        std::string font = run.state.substr(run.state.find("\"font\":"));
        if (c.font[0])
            EXPECT_NE(font.find(std::string(c.font) + "\""), std::string::npos) << font;
        else
            EXPECT_EQ(font.rfind("\"font\":\"\"", 0), 0u) << c.keys << font;
        EXPECT_EQ(run.Char(1, 1), c.ch) << c.keys;
    }
}

}  // namespace
