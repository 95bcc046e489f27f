// The plain text, Norton Guides and source-code encoders on screens built cell by cell.
#include <gtest/gtest.h>

#include "editor/screen.h"
#include "output/source.h"
#include "output/text.h"
#include "tests/harness.h"

namespace output {
namespace {

using testing_support::FreshMachine;

// A fresh working screen of blanks in attr.
void BlankScreen(uint8_t attr = 0x07) {
    FreshMachine();
    for (int row = 1; row <= editor::kRows; ++row)
        for (int col = 1; col <= editor::kColumns; ++col) editor::PutCell(col, row, attr, ' ');
}

void PutText(int col, int row, const std::string& text, uint8_t attr) {
    for (unsigned char ch : text) editor::PutCell(col++, row, attr, ch);
}

// The area takes rows from top up to but not including end, while its columns count from 0 and
// include both edges. Rows(1, 3) is thus rows 1 and 2, with screen columns 1 to 78.
OutputArea Rows(int top, int end) { return OutputArea{top, end, 0, 77}; }

std::string Ascii(const OutputArea& area, bool crAfterLastLine = true) {
    return EncodeAsciiText(editor::Screen(), area, crAfterLastLine);
}

TEST(AsciiText, RowsLoseTrailingBlanksAndControlCodesOnly) {
    BlankScreen();
    PutText(3, 1, "  Hi \xDB\x0D", 0x1F);  // leading spaces and graphics stay, the CR goes
    PutText(1, 3,
            "a\x01"
            "b\x00\x1B",
            0x07);
    // Column 80 lies outside the 78 columns that Rows asks for, yet the expected line has 79
    // blanks and the bar: the ASCII encoder takes whole rows and needs the area just to know which
    // ones.
    editor::PutCell(80, 4, 0x4E, '|');
    EXPECT_EQ(Ascii(Rows(1, 5)),
              "    Hi \xDB\r\n\r\na\x01"
              "b\r\n" +
                  std::string(79, ' ') + "|\r\n");
}

TEST(AsciiText, TheLastLineBreakFollowsTheOption) {
    BlankScreen();
    PutText(1, 1, "top", 0x07);
    // Rows 1 and 2 are in the area. With the option on, both end in a line break; with it off,
    // just the break after row 2 goes, and the one that ends "top" stays because another row
    // follows.
    EXPECT_EQ(Ascii(Rows(1, 3), true), "top\r\n\r\n");
    EXPECT_EQ(Ascii(Rows(1, 3), false), "top\r\n");  // a blank last row writes nothing
    EXPECT_EQ(Ascii(Rows(1, 2), false), "top");
}

std::string Ng(const OutputArea& area) { return EncodeNgSource(editor::Screen(), area); }

TEST(NgSource, ColoursAndSpecialCharactersInCaretNotation) {
    BlankScreen();
    PutText(1, 1, "A^B", 0x07);
    // The colour changes at column 4, so a new ^A code with two hex digits comes before the escape
    // character, itself written as ^C and its hex code, while DBh stays as it is. The codes take
    // no room on the line: 3 cells in 07h, 2 in 1Eh and 73 blanks make the 78 columns.
    PutText(4, 1, "\x1B\xDB", 0x1E);
    std::string row1 = Ng(Rows(1, 2));
    EXPECT_EQ(row1.substr(0, 9), "^A07A^^B^");
    EXPECT_EQ(row1, "^A07A^^B^A1E^C1B\xDB^A07" + std::string(73, ' ') + "^N\r\n");
}

TEST(NgSource, EveryRowStatesItsColourAndKeepsItsIndent) {
    BlankScreen(0x1F);
    // Columns 5 to 7 counted from 0 are screen columns 6 to 8, where the text goes. The left edge
    // of 5 comes out as five blanks before the colour code, and row 3 keeps the blank of its third
    // cell, since this encoder does not trim rows.
    OutputArea area{2, 4, 5, 7};
    PutText(6, 2, "abc", 0x1F);
    PutText(6, 3, "de", 0x1F);
    EXPECT_EQ(Ng(area), "     ^A1Fabc^N\r\n     ^A1Fde ^N\r\n");
}

TEST(ProgressBar, FullBlocksInProportionRoundedDown) {
    EXPECT_EQ(MakeProgressBar(0, 255, 62), std::string(62, '\xB0'));
    EXPECT_EQ(MakeProgressBar(255, 255, 63), std::string(63, '\xDB'));
    // 128 * 62 / 255 is 31.1, so 31 of the 62 positions are full blocks and the rest is light
    // shade.
    EXPECT_EQ(MakeProgressBar(128, 255, 62), std::string(31, '\xDB') + std::string(31, '\xB0'));
    EXPECT_EQ(MakeProgressBar(4, 255, 59), std::string(59, '\xB0'));  // 0.93 of a block
    EXPECT_EQ(MakeProgressBar(5, 255, 59), "\xDB" + std::string(58, '\xB0'));
}

// Scans rows 1 to end - 1, so the default of 26 covers all 25 rows of the screen. The default
// LineNumbering writes BASIC without line numbers.
std::string Source(SourceLanguage language, int end = 26, LineNumbering numbering = {}) {
    return EncodeSource(language, 1, end, numbering);
}

const std::string kPascalHead = "Uses Crt;\r\n\r\nBegin\r\n  ClrScr;\r\n";
const std::string kCHead = "#include <conio.h>\r\n\r\nvoid main ()\r\n{\r\n  clrscr ();\r\n";

TEST(SourceWriters, ABlankScreenOnBlackGivesOnlyHeaderAndTrailer) {
    BlankScreen();
    EXPECT_EQ(Source(SourceLanguage::kPascal), kPascalHead + "End.\r\n");
    EXPECT_EQ(Source(SourceLanguage::kC), kCHead + "}\r\n");
    EXPECT_EQ(Source(SourceLanguage::kBasic, 26, {1000, 1}), "1000  Cls\r\n");
}

TEST(SourceWriters, TheStatementsOfOneRun) {
    BlankScreen();
    // Attribute 1Fh is 31 for TextAttr and textattr, but BASIC takes it apart into foreground 15
    // and background 1. BASIC also names the row first, so column 5, row 3 is (5,3) in Pascal and
    // C and 3,5 after Locate.
    PutText(5, 3, "Hi", 0x1F);
    EXPECT_EQ(Source(SourceLanguage::kPascal),
              kPascalHead + "  TextAttr := 31;\r\n  GotoXy(5,3);       Write('Hi');\r\nEnd.\r\n");
    EXPECT_EQ(Source(SourceLanguage::kC),
              kCHead + "  textattr (31);\r\n  gotoxy(5,3);       cprintf(\"Hi\");\r\n}\r\n");
    EXPECT_EQ(Source(SourceLanguage::kBasic, 26, {1000, 10}),
              "1000  Cls\r\n1010  Color 15,1\r\n1020  Locate 3,5 : Print \"Hi\";\r\n");
}

TEST(SourceWriters, RunsOnBlackLoseTrailingBlanksAndPaintedOnesKeepThem) {
    BlankScreen();
    PutText(10, 2, "  word  ", 0x0E);
    PutText(1, 4, "    ", 0x1F);  // blanks on blue paint the background
    PutText(1, 5, "   ", 0x0E);   // blanks on black need nothing
    EXPECT_EQ(Source(SourceLanguage::kPascal), kPascalHead +
                                                   "  TextAttr := 14;\r\n"
                                                   "  GotoXy(10,2);       Write('  word');\r\n"
                                                   "  TextAttr := 31;\r\n"
                                                   "  GotoXy(1,4);       Write('    ');\r\n"
                                                   "End.\r\n");
}

TEST(SourceWriters, OneColourStatementPerAttributeAndRunsEndAtColumn80) {
    BlankScreen();
    // On the screen the run in 2Fh stands between two runs in 1Eh, yet the program writes all of
    // 1Eh first: grouping by attribute is what makes one colour statement each enough. "gh" ends
    // at column 80 and "ij" goes on in row 2 in the same colour, but they stay two runs, each with
    // its own position.
    PutText(1, 1, "ab", 0x1E);
    PutText(3, 1, "cd", 0x2F);
    PutText(5, 1, "ef", 0x1E);
    PutText(79, 1, "gh", 0x1E);
    PutText(1, 2, "ij", 0x1E);
    EXPECT_EQ(Source(SourceLanguage::kC), kCHead +
                                              "  textattr (30);\r\n"
                                              "  gotoxy(1,1);       cprintf(\"ab\");\r\n"
                                              "  gotoxy(5,1);       cprintf(\"ef\");\r\n"
                                              "  gotoxy(79,1);       cprintf(\"gh\");\r\n"
                                              "  gotoxy(1,2);       cprintf(\"ij\");\r\n"
                                              "  textattr (47);\r\n"
                                              "  gotoxy(3,1);       cprintf(\"cd\");\r\n"
                                              "}\r\n");
}

TEST(SourceWriters, OnlyTheOutputAreaIsScanned) {
    BlankScreen();
    PutText(1, 1, "in", 0x0F);
    PutText(1, 3, "out", 0x0F);
    EXPECT_EQ(EncodeSource(SourceLanguage::kBasic, 1, 3, {}),
              "Cls\r\nColor 15,0\r\nLocate 1,1 : Print \"in\";\r\n");
}

TEST(SourceWriters, BlinkingAttributesGiveABasicBackgroundOf8To15) {
    BlankScreen();
    // The high four bits go to the background whole, blink bit included: 8Eh gives 14,8 and F0h
    // gives 0,15.
    PutText(1, 1, "x", 0x8E);
    PutText(1, 2, "y", 0xF0);
    EXPECT_EQ(Source(SourceLanguage::kBasic),
              "Cls\r\nColor 14,8\r\nLocate 1,1 : Print \"x\";\r\n"
              "Color 0,15\r\nLocate 2,1 : Print \"y\";\r\n");
}

struct NumberingCase {
    LineNumbering numbering;
    std::vector<std::string> labels;  // of the five lines
};

// Labels fill six columns. The number is cut to 16 bits as it grows: 65530 + 10 is 65540, which
// leaves 4. Steps of 2 from 65530 reach exactly 0 on the fourth line, which gets no label, and the
// count goes on to 2.
const NumberingCase kNumberingCases[] = {
    {{0, 0}, {"", "", "", "", ""}},
    {{1000, 1}, {"1000  ", "1001  ", "1002  ", "1003  ", "1004  "}},
    {{65530, 10}, {"65530 ", "4     ", "14    ", "24    ", "34    "}},
    {{65530, 2}, {"65530 ", "65532 ", "65534 ", "", "2     "}},  // 0 is never written
    {{1, 10}, {"1     ", "11    ", "21    ", "31    ", "41    "}},
};

TEST(SourceWriters, BasicLineNumbersWrapIn16Bits) {
    BlankScreen();
    PutText(1, 1, "a", 0x1F);
    PutText(1, 2, "b", 0x2F);
    const std::string statements[] = {"Cls", "Color 15,1", "Locate 1,1 : Print \"a\";",
                                      "Color 15,2", "Locate 2,1 : Print \"b\";"};
    for (const NumberingCase& c : kNumberingCases) {
        std::string expected;
        for (int i = 0; i < 5; ++i) expected += c.labels[i] + statements[i] + "\r\n";
        EXPECT_EQ(Source(SourceLanguage::kBasic, 26, c.numbering), expected)
            << c.numbering.first << " by " << c.numbering.step;
    }
}

struct QuotingCase {
    std::string text;
    const char* pascal;
    const char* c;
    const char* basic;
};

// Plain text goes between the quotes as it is; what cannot stand there is spelled so that the
// program still compiles and prints the saved character.
const QuotingCase kQuotingCases[] = {
    {"Hi \xDB\xB0", "'Hi \xDB\xB0'", "\"Hi \xDB\xB0\"", "\"Hi \xDB\xB0\""},
    {"it's", "'it''s'", "\"it's\"", "\"it's\""},
    {"\"q\"", "'\"q\"'", "\"\\\"q\\\"\"", "\"\"; CHR$(34); \"q\"; CHR$(34); \"\""},
    {"50% a\\b", "'50% a\\b'", "\"50%% a\\\\b\"", "\"50% a\\b\""},
    {"?\?=", "'?\?='", "\"?\\?=\"", "\"?\?=\""},
    {"a\x1B\x01z", "'a'#27#1'z'", "\"a\\033\\001z\"", "\"a\"; CHR$(27); CHR$(1); \"z\""},
    {"\x1A"
     "end",
     "''#26'end'", "\"\\032end\"", "\"\"; CHR$(26); \"end\""},
    {"end\x1A", "'end'#26''", "\"end\\032\"", "\"end\"; CHR$(26); \"\""},
    {std::string("x\0y", 3), "'x'#0'y'", "\"x y\"", "\"x y\""},  // a NUL shows as a blank
};

TEST(SourceWriters, TextBetweenTheQuotes) {
    for (const QuotingCase& c : kQuotingCases) {
        BlankScreen();
        PutText(1, 1, c.text, 0x1F);
        std::string pascal = Source(SourceLanguage::kPascal, 2);
        EXPECT_NE(pascal.find("  GotoXy(1,1);       Write(" + std::string(c.pascal) + ");\r\n"),
                  std::string::npos)
            << pascal;
        // An octal escape ends after three digits, so \032 before "end" stays one character, where
        // a hex escape would take the e as a further digit. The percent sign is doubled because
        // cprintf reads its first argument as a format.
        std::string cSource = Source(SourceLanguage::kC, 2);
        EXPECT_NE(cSource.find("  gotoxy(1,1);       cprintf(" + std::string(c.c) + ");\r\n"),
                  std::string::npos)
            << cSource;
        std::string basic = Source(SourceLanguage::kBasic, 2);
        EXPECT_NE(basic.find("Locate 1,1 : Print " + std::string(c.basic) + ";\r\n"),
                  std::string::npos)
            << basic;
    }
}

TEST(SourceWriters, TheProgressLineDoesNotReachTheOutput) {
    BlankScreen();
    PutText(1, 25, "bottom", 0x1F);
    // Its yellow on black would show as a run of attribute 14 in row 25.
    EXPECT_EQ(
        Source(SourceLanguage::kPascal),
        kPascalHead + "  TextAttr := 31;\r\n  GotoXy(1,25);       Write('bottom');\r\nEnd.\r\n");
    EXPECT_EQ(editor::GetChar(1, 25), 'b');  // put back before it was read
    // Above row 25 the last progress line stays until the writer restores the screen.
    Source(SourceLanguage::kBasic, 25);
    // With end 25 the writer scans rows 1 to 24 and has no need to put row 25 back for reading.
    // The message fills the row exactly: 16 characters of text, 63 blocks and a closing blank.
    std::string row25;
    for (int col = 1; col <= 80; ++col) row25 += static_cast<char>(editor::GetChar(col, 25));
    EXPECT_EQ(row25, " Saving BASIC : " + std::string(63, '\xDB') + " ");
    EXPECT_EQ(editor::GetAttr(1, 25), 0x0E);
}

}  // namespace
}  // namespace output
