// Art metadata and settings end to end: SAUCE records through loading and saving, the SAUCE
// dialog (Alt-N) read back by ansilove, iCE colours (Alt-V), the settings dialog (Alt-O) and
// KLIM.INI, and --portable.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "editor/sauce.h"
#include "editor/settings.h"
#include "output/ansi.h"
#include "tests/harness.h"

namespace {

namespace fs = std::filesystem;
using editor::ParseSauce;
using editor::Sauce;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

// The record the loading tests attach to their input. Data type, file type, file size and info
// stay unset here because they depend on the picture, so the tests check separately what the save
// puts there. The trailer size in the first test counts on exactly two comment lines.
Sauce Loaded() {
    Sauce s;
    s.title = "Harbour at dusk";
    s.author = "Ann Artist";
    s.group = "Blue Lines";
    s.date = "19961031";
    s.flags = 0x03;  // iCE colours, 8-pixel letters
    s.font = "IBM VGA";
    s.comments = {"drawn for the autumn pack", "second comment line"};
    return s;
}

// What the record says beyond the page's size and type.
void ExpectSameFields(const Sauce& a, const Sauce& b) {
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.author, b.author);
    EXPECT_EQ(a.group, b.group);
    EXPECT_EQ(a.date, b.date);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.font, b.font);
    EXPECT_EQ(a.comments, b.comments);
}

// A full 80 by 25 page in the layout of a text-mode BIN file: 2000 cells of character then
// attribute, 4000 bytes, every cell the same.
std::string Image(uint8_t ch, uint8_t attr) {
    std::string image;
    for (int i = 0; i < 2000; ++i) image += {static_cast<char>(ch), static_cast<char>(attr)};
    return image;
}

// One conversion from in to out. data is the picture without its record; dataType and fileType are
// what the saved record must say, since the loaded one leaves them unset.
struct SauceCase {
    const char* in;
    const char* out;
    std::string data;
    uint8_t dataType, fileType;
};

TEST(ArtScripts, ALoadedFileSavesWithTheSameSauce) {
    // In SAUCE, type 1 is character data, with file type 1 for ANSI and 0 for plain ASCII. Type 5
    // is binary text, whose file type holds half the width: 80 columns give 40.
    const SauceCase cases[] = {
        {"IN.ANS", "OUT.ANS", "\x1b[1;33;44mhello", 1, 1},
        {"IN.ASC", "OUT.ASC", "hello\r\n", 1, 0},
        {"IN.BIN", "OUT.BIN", Image('x', 0x9E), 5, 40},
    };
    for (const SauceCase& c : cases) {
        Sauce loaded = Loaded();
        // With no keys and two file names the program only converts. The callback fills the run's
        // directory with the input before the program starts.
        auto run = RunScript("", {c.in, c.out}, [&](const std::string& dir) {
            WriteFile(dir + "/" + c.in, c.data + editor::EncodeSauce(loaded, c.data.size()));
        });
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        std::string saved = ReadFile(run.dir + "/" + c.out);
        std::optional<Sauce> back = ParseSauce(saved);
        ASSERT_TRUE(back) << c.out;
        ExpectSameFields(*back, loaded);
        EXPECT_EQ(back->dataType, c.dataType) << c.out;
        EXPECT_EQ(back->fileType, c.fileType) << c.out;
        // What follows the picture: the end-of-file byte, the 5-byte comment block tag, two
        // comment lines of 64 bytes and the 128-byte record, 262 bytes in all. A BIN of 4000
        // picture bytes is therefore 4262 bytes long, and the record must say 4000.
        size_t trailer = 1 + 5 + 2 * 64 + 128;
        EXPECT_EQ(back->fileSize, saved.size() - trailer) << c.out;
        EXPECT_EQ(saved[saved.size() - trailer], '\x1a') << c.out;
        // Only character data keeps its width in the first info field; binary text has it in the
        // file type, checked above.
        if (c.dataType == 1) {
            EXPECT_EQ(back->info[0], 80) << c.out;
        }
    }
}

TEST(ArtScripts, ATextFilesRecordStaysOutOfTheFixedImage) {
    auto run = RunScript("", {"IN.ANS", "OUT.BIN"}, [](const std::string& dir) {
        WriteFile(dir + "/IN.ANS", "hi" + editor::EncodeSauce(Loaded(), 2));
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Exactly the 2000 cells: a record that came in with a text file adds no trailer to the image,
    // unlike one that came in with a BIN.
    EXPECT_EQ(ReadFile(run.dir + "/OUT.BIN").size(), 4000u);
}

TEST(ArtScripts, ADamagedRecordIsDroppedAndThePageShowsAsBefore) {
    std::string record = editor::EncodeSauce(Loaded(), 2);
    // The date starts 82 bytes into the 128-byte record, after the tag (5), version (2), title
    // (35), author (20) and group (20). The replacement is also 8 bytes long, so only the date's
    // content is bad and all other fields stay in place.
    record.replace(record.size() - 128 + 82, 8, "1996OCT1");
    auto run = RunScript("", {"IN.ANS", "OUT.ANS"}, [&](const std::string& dir) {
        WriteFile(dir + "/IN.ANS", "hi" + record);
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::string saved = ReadFile(run.dir + "/OUT.ANS");
    EXPECT_FALSE(ParseSauce(saved));
    // ParseSauce would also refuse a damaged record that was copied through as it stood, so the
    // bytes themselves are searched for the tag.
    EXPECT_EQ(saved.find("SAUCE"), std::string::npos);
    // The blanks after the text show that the rejected record was not drawn as part of the
    // picture.
    EXPECT_EQ(run.Row(1, 1, 4), "hi  ");
}

TEST(ArtScripts, APageWithNoRecordSavesWithNone) {
    auto run = RunScript("", {"IN.ANS", "OUT.ANS"},
                         [](const std::string& dir) { WriteFile(dir + "/IN.ANS", "hi"); });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The end-of-file byte comes before a record, so its absence shows that not even an empty
    // trailer was written.
    EXPECT_EQ(ReadFile(run.dir + "/OUT.ANS").find('\x1a'), std::string::npos);
}

// Title, author, group, the date as offered (the script's clock), one comment, iCE colours on,
// 9-pixel letters, square pixels, the font as offered; then saved as ANSI with a clear to black.
constexpr const char* kSauceDialog =
    R"("x" Alt-N "Harbour" Enter "Ann" Enter "Blue Lines" Enter Enter "for the pack" Enter Enter )"
    R"("y" "9" "q" Enter Alt-S "ART" Enter "n" "c" "b" Enter)";

TEST(ArtScripts, TheDialogsRecordIsSavedAndAnsiloveReadsIt) {
    auto run = RunScript(kSauceDialog);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::string saved = ReadFile(run.dir + "/ART.ANS");
    std::optional<Sauce> back = ParseSauce(saved);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, "Harbour");
    EXPECT_EQ(back->author, "Ann");
    EXPECT_EQ(back->group, "Blue Lines");
    EXPECT_EQ(back->date, "20000101");
    EXPECT_EQ(back->comments, std::vector<std::string>{"for the pack"});
    EXPECT_TRUE(editor::IceColours(*back));
    EXPECT_EQ(editor::SpacingOf(*back), editor::LetterSpacing::kNine);
    EXPECT_EQ(editor::AspectOf(*back), editor::AspectRatio::kSquare);
    EXPECT_EQ(back->font, "IBM VGA");
    EXPECT_EQ(back->info[0], 80);
    EXPECT_EQ(back->info[1], 25);  // the whole screen, as Enter left the output area

    // A missing ansilove fails the test instead of skipping it, since reading the record with a
    // second program is half of what is checked.
    ASSERT_EQ(std::system("command -v ansilove >/dev/null"), 0)
        << "needs ansilove (tools/install-deps.sh --test)";
    std::string info = run.dir + "/info.txt";
    // With -s ansilove prints the record and renders no picture.
    ASSERT_EQ(std::system(("ansilove -s '" + run.dir + "/ART.ANS' > '" + info + "'").c_str()), 0);
    std::string shown = ReadFile(info);
    EXPECT_NE(shown.find("Title: Harbour"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Author: Ann"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Group: Blue Lines"), std::string::npos) << shown;
    // The picture goes back as it was.
    EXPECT_EQ(run.Row(1, 1, 2), "x ");
}

TEST(ArtScripts, EscapeInTheDialogKeepsThePageWithoutARecord) {
    // Escape comes at the second question, after the title was accepted with Enter, so an answer
    // already given must be discarded too.
    auto run = RunScript(R"("x" Alt-N "Harbour" Enter Esc Alt-S "ART" Enter "n" "c" "b" Enter)");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(ParseSauce(ReadFile(run.dir + "/ART.ANS")));
}

TEST(ArtScripts, IceColoursGoIntoTheSavedRecord) {
    // No dialog is opened: switching iCE colours on is enough to give the page a record.
    auto on = RunScript(R"(Alt-V Alt-S "ART" Enter "d")");
    ASSERT_EQ(on.exitCode, 0) << on.errors;
    std::string image = ReadFile(on.dir + "/ART.BIN");
    std::optional<Sauce> back = ParseSauce(image);
    ASSERT_TRUE(back);
    EXPECT_TRUE(editor::IceColours(*back));
    EXPECT_EQ(back->dataType, editor::kSauceBinaryText);
    EXPECT_EQ(back->fileSize, 4000u);
    // Twice is off again, and a page with nothing to say saves the plain image.
    auto off = RunScript(R"(Alt-V Alt-V Alt-S "ART" Enter "d")");
    ASSERT_EQ(off.exitCode, 0) << off.errors;
    // The size of the whole file this time, so there is no trailer after the image.
    EXPECT_EQ(ReadFile(off.dir + "/ART.BIN").size(), 4000u);
}

TEST(ArtScripts, TheSettingsDialogWritesKlimIni) {
    auto run = RunScript(R"(Alt-O "y" "y" "y" Alt-X "y")");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadFile(run.dir + "/KLIM.INI"),
              "portable_ansi = 1\nutf8_true_colour = 1\ntall_canvas = 1\n");
    // The three answers belong in KLIM.INI alone; KLIM.CFG must still come out at 22 bytes.
    EXPECT_EQ(ReadFile(run.dir + "/KLIM.CFG").size(), 22u);
    // Nothing changed: nothing written.
    auto plain = RunScript(R"(Alt-X "y")");
    EXPECT_FALSE(fs::exists(plain.dir + "/KLIM.INI"));
}

TEST(ArtScripts, KlimIniIsReadAndItsForeignLinesKept) {
    // Enter keeps the first answer, which shows that "yes" was read as on; "n" answers the second,
    // whose value in the file is neither on nor off; Enter leaves the third, absent from the file,
    // at its default.
    auto run = RunScript(R"(Alt-O Enter "n" Enter Alt-X "y")", {}, [](const std::string& dir) {
        WriteFile(dir + "/KLIM.INI", "# mine\nportable_ansi = yes\nutf8_true_colour = maybe\n");
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Known settings are written first, as 0 or 1 in a fixed order, and the line the program does
    // not know follows them unchanged.
    EXPECT_EQ(ReadFile(run.dir + "/KLIM.INI"),
              "portable_ansi = 1\nutf8_true_colour = 0\ntall_canvas = 0\n# mine\n");
}

// A settings file past the bound: what lies in the bound is read, the rest left at the defaults,
// and the file is never written back (it would lose what was not read).
TEST(ArtScripts, AnOversizedKlimIniIsReadInPartAndNotWrittenBack) {
    // The comment line alone is longer than the bound, so the first setting lies inside it and the
    // last one beyond it.
    std::string text = "portable_ansi = 1\n# " + std::string(editor::kLongestSettings, 'x') +
                       "\nutf8_true_colour = 1\n";
    auto run = RunScript(R"(Alt-O Enter Enter Enter Alt-X "y")", {},
                         [&](const std::string& dir) { WriteFile(dir + "/KLIM.INI", text); });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both texts, each over 64 KiB.
    EXPECT_TRUE(ReadFile(run.dir + "/KLIM.INI") == text);
    EXPECT_NE(run.errors.find("KLIM.INI is larger than 64 KiB"), std::string::npos) << run.errors;
    // The dialog showed what was read: portable on, the line past the bound at its default.
    auto shown = RunScript(R"(Alt-O Enter)", {},
                           [&](const std::string& dir) { WriteFile(dir + "/KLIM.INI", text); });
    EXPECT_NE(shown.text.find("UTF-8 ANSI in 24-bit colour ?  [N]"), std::string::npos)
        << shown.text;
}

TEST(ArtScripts, PortableAnsiFromTheSettingsAndFromTheCommandLine) {
    // An A followed by blanks on blue. Rows of coloured blanks are where the ordinary writer
    // erases to the end of the line with ESC[K, which the last check looks for.
    std::string image = Image(' ', 0x17);
    image[0] = 'A';
    editor::PageCopy page;
    std::copy(image.begin(), image.end(), page.begin());
    output::AnsiJob job;
    job.options.portableAnsi = true;
    // The expected bytes come from the encoder itself: this test is about whether the switch and
    // the setting reach it, not about the encoding.
    std::string portable = output::EncodePortableAnsi(page.data(), job);

    auto flag = RunScript("", {"IN.BIN", "OUT.ANS", "--portable"},
                          [&](const std::string& dir) { WriteFile(dir + "/IN.BIN", image); });
    ASSERT_EQ(flag.exitCode, 0) << flag.errors;
    EXPECT_EQ(ReadFile(flag.dir + "/OUT.ANS"), portable);
    // For that run only.
    EXPECT_FALSE(fs::exists(flag.dir + "/KLIM.INI"));

    auto ini = RunScript("", {"IN.BIN", "OUT.ANS"}, [&](const std::string& dir) {
        WriteFile(dir + "/IN.BIN", image);
        WriteFile(dir + "/KLIM.INI", "portable_ansi = 1\n");
    });
    EXPECT_EQ(ReadFile(ini.dir + "/OUT.ANS"), portable);

    // The control run, with neither switch nor setting, must give different bytes; otherwise the
    // two comparisons above would prove nothing.
    auto plain = RunScript("", {"IN.BIN", "OUT.ANS"},
                           [&](const std::string& dir) { WriteFile(dir + "/IN.BIN", image); });
    EXPECT_NE(ReadFile(plain.dir + "/OUT.ANS"), portable);
    EXPECT_NE(ReadFile(plain.dir + "/OUT.ANS").find("\x1b[K"), std::string::npos);
}

}  // namespace

namespace {

// A repeatable page that covers every character from 1 to 255 and all 256 attributes, since 37
// shares no factor with 255 nor 11 with 256. Cell 1, for example, gets character 38 and attribute
// 11. Every seventh cell is a blank, so blanks occur in many colours as well. Character 0 never
// occurs.
std::string RandomishImage() {
    std::string image;
    for (int i = 0; i < 2000; ++i) {
        auto ch = static_cast<uint8_t>(i % 7 == 0 ? ' ' : 1 + (i * 37) % 255);
        auto attr = static_cast<uint8_t>((i * 11) % 256);
        image += {static_cast<char>(ch), static_cast<char>(attr)};
    }
    return image;
}

TEST(ArtScripts, Utf8AnsiConvertsBothWays) {
    std::string image = RandomishImage();
    auto out = RunScript("", {"IN.BIN", "ART.UTF"},
                         [&](const std::string& dir) { WriteFile(dir + "/IN.BIN", image); });
    ASSERT_EQ(out.exitCode, 0) << out.errors;
    std::string text = ReadFile(out.dir + "/ART.UTF");
    EXPECT_NE(text.find("\xe2\x96\x88"), std::string::npos);  // the full block as UTF-8
    EXPECT_EQ(text.substr(text.size() - 6), "\x1b[0m\r\n");
    auto back = RunScript("", {"ART.UTF", "OUT.BIN"},
                          [&](const std::string& dir) { WriteFile(dir + "/ART.UTF", text); });
    ASSERT_EQ(back.exitCode, 0) << back.errors;
    // Every byte must survive the round trip, including the foreground colour of blanks, which
    // cannot be seen on the screen.
    EXPECT_EQ(ReadFile(back.dir + "/OUT.BIN"), image);
    // Silence means that no character had to be replaced on the way back.
    EXPECT_EQ(back.errors, "");
}

TEST(ArtScripts, TheFirstDotDecidesTheFormat) {
    // The name holds both endings. Going by the last dot would write code page 437 ANSI; going by
    // the first gives UTF-8, so the block 0xDB comes out as three bytes after the five of the
    // colour sequence.
    auto run = RunScript("", {"IN.ANS", "ART.UTF8.ANS"},
                         [](const std::string& dir) { WriteFile(dir + "/IN.ANS", "\xdb"); });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadFile(run.dir + "/ART.UTF8.ANS").substr(0, 8), "\x1b[97m\xe2\x96\x88");
}

TEST(ArtScripts, Utf8FromOtherToolsSaysWhatItReplaced) {
    auto run = RunScript("", {"ART.UTF", "OUT.BIN"}, [](const std::string& dir) {
        // Colour 196 of the 256-colour palette is pure red (16 + 36 * 5) and lands on attribute
        // 0x04. The é has a place in code page 437, at 0x82; the emoji and the Chinese character
        // have none.
        WriteFile(dir + "/ART.UTF", "\x1b[38;5;196mcaf\xc3\xa9 \xf0\x9f\x8d\xb5 \xe4\xb8\xad\n");
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::string image = ReadFile(run.dir + "/OUT.BIN");
    // The literal is split after each attribute because a hex escape takes in every hex digit that
    // follows: "\x04a" would be a single escape.
    EXPECT_EQ(image.substr(0, 10), std::string("c\x04"
                                               "a\x04"
                                               "f\x04"
                                               "\x82\x04"
                                               " \x04",
                                               10));
    // Five cells of two bytes come first, so byte 10 is the character of the sixth cell, where the
    // emoji stood.
    EXPECT_EQ(image[10], '?');
    EXPECT_NE(run.errors.find("2 characters without a glyph shown as ?"), std::string::npos)
        << run.errors;
}

TEST(ArtScripts, CodePage437FilesAreNeverDecodedAsUtf8) {
    auto run = RunScript("", {"IN.ANS", "OUT.BIN"},
                         [](const std::string& dir) { WriteFile(dir + "/IN.ANS", "\xc3\xa9"); });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadFile(run.dir + "/OUT.BIN").substr(0, 4), std::string("\xc3\x0f\xa9\x0f", 4));
}

TEST(ArtScripts, TheLoadPromptAndTheSaveMenuTakeU) {
    auto run =
        RunScript(R"(Alt-G "u" "ART.UTF" Enter Alt-S "OUT" Enter "d")", {},
                  [](const std::string& dir) { WriteFile(dir + "/ART.UTF", "\xe2\x94\x8c"); });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The box corner U+250C is 0xDA in code page 437. The file sets no colour, and its text
    // arrives in light grey on black, 0x07.
    EXPECT_EQ(ReadFile(run.dir + "/OUT.BIN").substr(0, 2), std::string("\xda\x07", 2));
    auto save = RunScript(R"("x" Alt-S "ART" Enter "u" Enter)");
    ASSERT_EQ(save.exitCode, 0) << save.errors;
    EXPECT_EQ(ReadFile(save.dir + "/ART.UTF").substr(0, 6), "\x1b[97mx");
}

}  // namespace

namespace {

TEST(ArtScripts, TheDialogsOnThePromptRow) {
    // The script ends with the title still being typed, so the captured screen shows the open
    // dialog.
    auto sauce = RunScript(R"("x" Alt-N "Harbour")");
    ASSERT_EQ(sauce.exitCode, 0) << sauce.errors;
    testing_support::ExpectGolden("sauce_dialog_title", sauce.text);
    auto settings = RunScript(R"(Alt-O)");
    ASSERT_EQ(settings.exitCode, 0) << settings.errors;
    testing_support::ExpectGolden("settings_dialog", settings.text);
}

}  // namespace
