// The assembler writer in process: the generated source for a varied screen (golden file), the
// layout of its lines, the data file that lives only while the writer runs, failures that keep
// the old file, and the program itself assembled and run on DOSBox, cell by cell.
#include "output/assembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "editor/screen.h"
#include "editor/startup.h"
#include "output/save.h"
#include "tests/dos_peer.h"
#include "tests/harness.h"

namespace output {
namespace {

namespace fs = std::filesystem;
using editor::PageCopy;
using testing_support::FreshMachine;
using testing_support::FreshTempDir;
using testing_support::FreshWatchedMachine;
using testing_support::ReadFile;
using testing_support::Saw;
using testing_support::WatchingFrontEnd;
using testing_support::WriteFile;

void Put(PageCopy& page, int col, int row, uint8_t ch, uint8_t attr) {
    page[editor::CellOffset(col, row)] = ch;
    page[editor::CellOffset(col, row) + 1] = attr;
}

void PutText(PageCopy& page, int col, int row, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i)
        Put(page, col + static_cast<int>(i), row, static_cast<uint8_t>(text[i]), attr);
}

PageCopy BlankPage(uint8_t attr = 0x07) {
    PageCopy page;
    for (int row = 1; row <= editor::kRows; ++row)
        for (int col = 1; col <= editor::kColumns; ++col) Put(page, col, row, ' ', attr);
    return page;
}

// Every kind of run the writer meets, few enough to read in the golden file.
PageCopy VariedPage() {
    PageCopy page = BlankPage();
    PutText(page, 5, 3, "Hi", 0x1E);                   // a word on blue
    PutText(page, 10, 4, "  word  ", 0x02);            // blanks around it on black
    PutText(page, 30, 6, std::string(12, ' '), 0x10);  // blanks that paint blue
    PutText(page, 1, 7, "red", 0x4F);                  // one attribute twice in a row,
    PutText(page, 4, 7, "|", 0x07);                    // with another between
    PutText(page, 5, 7, "red again", 0x4F);
    PutText(page, 75, 8, "edge!", 0x2F);  // a run that ends at column 80
    PutText(page, 1, 9, "ten", 0x2F);     // and the same colour below it
    PutText(page, 3, 10, "  It's a text longer than the comment holds  ", 0x70);
    PutText(page, 40, 12, "blink", 0xCE);               // blinking yellow on red
    PutText(page, 1, 25, "bottom \xDB\xB0 row", 0x0A);  // row 25, under the progress bar
    return page;
}

void ShowPage(const PageCopy& page) { editor::CopyScreenFrom(page); }

PageCopy ScreenNow() {
    PageCopy page;
    editor::CopyScreenTo(page);
    return page;
}

struct Unattended {
    Unattended() {
        editor::conversion = editor::Conversion{};
        editor::conversion.unattended = true;
    }
    ~Unattended() { editor::conversion = editor::Conversion{}; }
};

// Saves the page as the command line would; returns the file.
std::string SaveAsm(const PageCopy& page, const std::string& path) {
    FreshMachine();
    Unattended unattended;
    ShowPage(page);
    SaveScreen(path, 'A');
    EXPECT_FALSE(editor::conversion.failed) << editor::conversion.message;
    EXPECT_EQ(ScreenNow(), page) << "the working screen was not put back";
    return ReadFile(path);
}

std::vector<std::string> SourceLines(const std::string& source) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = source.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(source.substr(at, end - at));
    EXPECT_EQ(at, source.size()) << "the file does not end with CR LF";
    return lines;
}

std::string WithLineFeeds(std::string text) {
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
}

std::vector<std::string> FolderEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

size_t Find(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
}

TEST(AsmWriter, AVariedScreen) {
    std::string dir = FreshTempDir();
    std::string source = SaveAsm(VariedPage(), dir + "/VARIED.ASM");
    testing_support::ExpectGolden("asm_varied", WithLineFeeds(source));
    std::vector<std::string> lines = SourceLines(source);
    // Every line is CR LF terminated: no bare line feed is left.
    EXPECT_EQ(WithLineFeeds(source).size(), source.size() - lines.size());
    // Grouped by colour: one attrib line for the two red runs, in reading order.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "                  mov       attrib ,79"), 1);
    size_t red = Find(lines, "mess7             db         'red',0");
    ASSERT_LT(red + 1, lines.size());
    EXPECT_EQ(lines[red + 1], "mess8             db         'red again',0");
    // Black runs lose their trailing blanks and keep the leading ones; painted ones keep all.
    EXPECT_LT(Find(lines, "mess0             db         '  word',0"), lines.size());
    EXPECT_LT(Find(lines, "mess3             db         '" + std::string(12, ' ') + "',0"),
              lines.size());
    // The progress line on row 25 is not read as the screen.
    EXPECT_LT(Find(lines, "mess2             db         'bottom \xDB\xB0 row',0"), lines.size());
    EXPECT_EQ(lines.back(), " end start");
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"VARIED.ASM"});
}

// The head: procedures, then start up to its three empty lines.
constexpr size_t kHeadLines = 93;
// The tail: from the cursor hiding to the two variables.
constexpr size_t kTailLines = 17;

TEST(AsmWriter, ABlankScreenGivesTheFixedProgramOnly) {
    std::string dir = FreshTempDir();
    std::vector<std::string> lines = SourceLines(SaveAsm(BlankPage(), dir + "/BLANK.ASM"));
    ASSERT_EQ(lines.size(), kHeadLines + kTailLines + 2);
    const std::vector<std::string> first = {
        "DOSSEG", "", ".MODEL SMALL", "", ".STACK 64", "", ".CODE", "", "write_string      proc"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9), first);
    EXPECT_EQ(lines[kHeadLines - 4], "                  call      clear_screen");
    EXPECT_EQ(lines[kHeadLines], "                  mov       ah, 01h");
    const std::vector<std::string> last = {"                  mov       ah, 4ch",
                                           "                  Int       21h",
                                           "start             endp",
                                           "",
                                           ".DATA",
                                           "",
                                           "attrib            db  0",
                                           "screen_ptr        dw  0",
                                           "",
                                           " end start"};
    EXPECT_EQ(std::vector<std::string>(lines.end() - 10, lines.end()), last);
    for (const std::string& line : lines) EXPECT_EQ(line.find("mess"), std::string::npos);
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"BLANK.ASM"});
}

// The lines of the one run on a page, after the head.
std::vector<std::string> OneRun(const std::string& text, uint8_t attr) {
    PageCopy page = BlankPage(0x00);
    PutText(page, 3, 2, text, attr);
    std::string dir = FreshTempDir();
    std::vector<std::string> lines = SourceLines(SaveAsm(page, dir + "/ONE.ASM"));
    EXPECT_EQ(lines.size(), kHeadLines + 7 + kTailLines + 3);
    std::vector<std::string> run(lines.begin() + kHeadLines, lines.begin() + kHeadLines + 7);
    run.push_back(lines[lines.size() - 3]);  // its data line, behind the variables
    return run;
}

struct RunCase {
    const char* what;
    std::string text;
    uint8_t attr;
    std::string comment;  // what follows "; "
    std::string items;    // between "db         " and ",0"
};

const RunCase kRunCases[] = {
    {"twelve blanks on blue", std::string(12, ' '), 0x10, "12 space(s).",
     "'" + std::string(12, ' ') + "'"},
    {"a long text: its first 28 characters, trimmed", "  " + std::string(40, 'x') + "y", 0x1F,
     std::string(28, 'x'), "'  " + std::string(40, 'x') + "y'"},
    {"a short text is padded to 28", "ab c", 0x07, "ab c" + std::string(24, ' '), "'ab c'"},
    {"control codes count as blanks at the ends", "\x01\x02z\x1F", 0x17, "z" + std::string(27, ' '),
     "'\x01\x02z\x1F'"},
    {"an apostrophe is doubled", "it's", 0x07, "it's" + std::string(24, ' '), "'it''s'"},
    {"line ends and the end-of-file mark become numbers", "a\rb\n\x1A", 0x30,
     "a b" + std::string(25, ' '), "'a',13,'b',10,26"},
    {"a leading line end", "\r\rc", 0x30, "c" + std::string(27, ' '), "13,13,'c'"},
    {"a NUL is drawn as the blank it shows", std::string("n\0n", 3), 0x07,
     "n n" + std::string(25, ' '), "'n n'"},
};

TEST(AsmWriter, TheLinesOfOneRun) {
    for (const RunCase& c : kRunCases) {
        std::vector<std::string> run = OneRun(c.text, c.attr);
        ASSERT_EQ(run.size(), 8u) << c.what;
        const std::vector<std::string> expected = {
            "                  mov       attrib ," + std::to_string(c.attr),
            "                  mov       dh, 1",
            "                  mov       dl, 2",
            "                  call      goto_xy",
            "                  lea       dx, mess0",
            "                  call      write_string        ; " + c.comment,
            "",
            "mess0             db         " + c.items + ",0",
        };
        EXPECT_EQ(run, expected) << c.what;
        EXPECT_EQ(run[7].find("db"), 18u) << c.what;  // column 19
    }
}

TEST(AsmWriter, TheDataFileLivesOnlyWhileTheWriterRuns) {
    std::string dir = FreshTempDir();
    // A file of the data file's name is overwritten without a question, then deleted.
    WriteFile(dir + "/PIC.$$$", "an old scratch file");
    WatchingFrontEnd& frontEnd = FreshWatchedMachine(dir + "/PIC\nA\t");
    bool seenWhileSelecting = false;
    frontEnd.atLook = [&] {
        for (const std::string& name : FolderEntries(dir))
            if (name != "PIC.$$$" && name.find("PIC.$$$") != std::string::npos)
                seenWhileSelecting = true;
    };
    ShowPage(VariedPage());
    SaveScreen("", 0);
    EXPECT_TRUE(seenWhileSelecting);
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"PIC.ASM"}));
    EXPECT_EQ(ReadFile(dir + "/PIC.ASM"), SaveAsm(VariedPage(), dir + "/AGAIN.ASM"));
}

TEST(AsmWriter, ADataFileThatCannotBeMadeIsReportedAndTheOldFileStays) {
    std::string dir = FreshTempDir();
    WriteFile(dir + "/PIC.ASM", "old source");
    fs::create_directory(dir + "/PIC.$$$");  // nothing can be created under that name
    {
        FreshMachine();
        Unattended unattended;
        ShowPage(VariedPage());
        SaveScreen(dir + "/PIC.ASM", 'A');
        EXPECT_TRUE(editor::conversion.failed);
        EXPECT_NE(editor::conversion.message.find("PIC.$$$"), std::string::npos);
        EXPECT_EQ(ScreenNow(), VariedPage());
    }
    WatchingFrontEnd& frontEnd = FreshWatchedMachine(dir + "/PIC\nAY");
    ShowPage(VariedPage());
    SaveScreen("", 0);
    EXPECT_TRUE(Saw(frontEnd, " Invalid filename or disk write failure "));
    EXPECT_EQ(ScreenNow(), VariedPage());
    EXPECT_FALSE(editor::conversion.failed);
    EXPECT_EQ(ReadFile(dir + "/PIC.ASM"), "old source");
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"PIC.$$$", "PIC.ASM"}));
}

TEST(AsmWriter, AFolderThatGoesAwayWhileSavingKeepsTheOldFile) {
    std::string dir = FreshTempDir() + "/sub";
    fs::create_directory(dir);
    WriteFile(dir + "/PIC.ASM", "old source");
    WatchingFrontEnd& frontEnd = FreshWatchedMachine(dir + "/PIC\nAY\t");
    std::string moved = dir + ".moved";
    frontEnd.atLook = [&] {
        if (frontEnd.keys.size() == 1 && !fs::exists(moved)) {  // the area selection's Tab
            fs::rename(dir, moved);
            fs::create_directory(dir);
            fs::remove(dir);
        }
    };
    ShowPage(VariedPage());
    SaveScreen("", 0);
    EXPECT_TRUE(Saw(frontEnd, " Invalid filename or disk write failure "));
    EXPECT_EQ(ReadFile(moved + "/PIC.ASM"), "old source");
    EXPECT_EQ(ScreenNow(), VariedPage());
}

struct ItemsCase {
    std::string text;
    std::string items;
};

TEST(AsmWriter, StringItems) {
    const ItemsCase cases[] = {
        {"plain", "'plain'"},
        {"'", "''''"},
        {"''x", "'''''x'"},
        {"\r", "13"},
        {"x\n", "'x',10"},
        {"\x1A\x1A", "26,26"},
        {std::string("\0", 1), "' '"},
        {"\xDB\xB0\x09\x1B", "'\xDB\xB0\x09\x1B'"},  // other bytes go through as they are
    };
    for (const ItemsCase& c : cases) EXPECT_EQ(AsmStringItems(c.text), c.items) << c.text;
}

// The generated programs on a real DOS: translated for nasm (tests/peers/masm_to_nasm.py),
// assembled into an EXE, run in DOSBox, and the page dumped when the program waits for its key.

// On black, codes up to 0x20 count as blanks at the ends of a run and are not drawn there, so
// the glyphs of the control codes are shown on painted backgrounds only.
void OnlyBlanksOnBlack(PageCopy& page) {
    for (size_t i = 0; i < page.size(); i += 2)
        if (page[i + 1] < 0x10 && page[i] < 0x20) page[i] = ' ';
}

PageCopy RandomPage(unsigned seed) {
    std::mt19937 random(seed);
    PageCopy page;
    for (size_t i = 0; i < page.size(); i += 2) {
        page[i] = static_cast<uint8_t>(random());
        page[i + 1] = static_cast<uint8_t>(random() % 3 == 0 ? random() : random() % 0x20);
        if (random() % 2 == 0 && i >= 2) page[i + 1] = page[i - 1];  // longer runs
    }
    OnlyBlanksOnBlack(page);
    return page;
}

// Every byte, followed by an apostrophe, a CR and a NUL, in runs of every attribute.
PageCopy AllBytesPage() {
    PageCopy page = BlankPage();
    for (int i = 0; i < 256; ++i) {
        int row = i / 16 + 1;
        int col = i % 16 * 5 + 1;
        auto attr = static_cast<uint8_t>(0xFF - i);
        PutText(page, col, row, std::string(1, static_cast<char>(i)) + "'\r", attr);
        Put(page, col + 3, row, 0, attr);
        Put(page, col + 4, row, static_cast<uint8_t>(i), static_cast<uint8_t>(i));
    }
    OnlyBlanksOnBlack(page);
    return page;
}

bool Translate(const std::string& dir, const std::string& name) {
    std::string command =
        "cd '" + dir + "' && python3 '" KLIM_SOURCE_DIR "/tests/peers/masm_to_nasm.py' " + name +
        ".ASM " + name + ".NSM && nasm -f bin -o " + name + ".EXE " + name + ".NSM 2>>nasm.log";
    return std::system(command.c_str()) == 0;
}

TEST(AsmPeer, TheProgramDrawsTheSavedScreenOnDos) {
    testing_support::RequireDosPeer();
    ASSERT_TRUE(testing_support::Installed("python3"));
    std::string dir = FreshTempDir();
    ASSERT_TRUE(testing_support::AssembleScreenDump(dir));
    std::vector<std::pair<std::string, PageCopy>> pages = {
        {"varied", VariedPage()},
        {"every byte", AllBytesPage()},
        {"blank", BlankPage()},
    };
    for (unsigned seed = 1; seed <= 4; ++seed)
        pages.push_back({"random " + std::to_string(seed), RandomPage(seed)});
    std::string commands;
    for (size_t i = 0; i < pages.size(); ++i) {
        std::string name = "P" + std::to_string(i);
        SaveAsm(pages[i].second, dir + "/" + name + ".ASM");
        ASSERT_TRUE(Translate(dir, name)) << pages[i].first << "\n" << ReadFile(dir + "/nasm.log");
        commands += "DUMP /K D" + std::to_string(i) + ".BIN\n" + name + ".EXE\n";
    }
    ASSERT_TRUE(testing_support::RunDosBox(dir, commands)) << ReadFile(dir + "/dosbox.log");
    for (size_t i = 0; i < pages.size(); ++i) {
        testing_support::ExpectSameLook(pages[i].first, pages[i].second.data(),
                                        ReadFile(dir + "/D" + std::to_string(i) + ".BIN"));
    }
}

}  // namespace
}  // namespace output
