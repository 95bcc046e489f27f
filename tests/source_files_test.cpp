// The files of the text and source writers for whole screens: golden files of a small varied
// screen, and the generated programs compiled and run by real compilers and a real BASIC, each
// with a stand-in for its console library where the program targets DOS, so that the screen it
// draws can be compared with the screen that was saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "editor/screen.h"
#include "tests/harness.h"

namespace {

using editor::PageCopy;
using testing_support::ExpectGolden;
using testing_support::FreshTempDir;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

void Put(PageCopy& page, int col, int row, uint8_t ch, uint8_t attr) {
    page[editor::CellOffset(col, row)] = ch;
    page[editor::CellOffset(col, row) + 1] = attr;
}

void PutText(PageCopy& page, int col, int row, const std::string& text, uint8_t attr) {
    for (unsigned char ch : text) Put(page, col++, row, ch, attr);
}

PageCopy Filled(uint8_t ch, uint8_t attr) {
    PageCopy page;
    for (size_t i = 0; i < page.size(); i += 2) page[i] = ch, page[i + 1] = attr;
    return page;
}

std::string Bytes(const PageCopy& page) { return std::string(page.begin(), page.end()); }

// A title bar, text with the characters each language quotes, graphics, painted blanks, two
// runs of one colour in a row, blinking cells, control glyphs and a row that ends at column 80.
PageCopy VariedScreen() {
    PageCopy page = Filled(' ', 0x07);
    PutText(page, 1, 1, std::string(80, ' '), 0x1F);
    PutText(page, 30, 1, "Klim's \"sample\"", 0x1F);
    PutText(page, 3, 3, "  50% off\\on ^ ?\?= {x}  ", 0x0E);
    PutText(page, 3, 4, "\xC9\xCD\xCD\xBB", 0x0B);
    PutText(page, 7, 4, "\xB0\xB1\xB2\xDB", 0x4C);
    PutText(page, 11, 4, "\xC9\xCD\xCD\xBB", 0x0B);
    PutText(page, 1, 6, "blink", 0x8E);
    PutText(page, 7, 6, "   ", 0x20);
    PutText(page, 10, 6,
            std::string("\x01\x1B\x1A"
                        "a\x00"
                        "b\x02",
                        7),
            0x3F);
    PutText(page, 71, 7, "column 80!", 0x70);
    PutText(page, 1, 8, std::string("x\x00\x01", 3), 0x07);  // control glyphs end a run on black
    return page;
}

// Runs klim IN.BIN name in a fresh folder holding the page; returns the folder.
std::string Convert(const PageCopy& page, const std::string& name) {
    auto run = RunScript("", {"IN.BIN", name},
                         [&](const std::string& dir) { WriteFile(dir + "/IN.BIN", Bytes(page)); });
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.errors;
    return run.dir;
}

struct GoldenCase {
    const char* output;
    const char* golden;
};

const GoldenCase kGoldenCases[] = {
    {"OUT.PAS", "source_pascal"},
    {"OUT.C", "source_c"},
    {"OUT.BAS", "source_basic"},
    {"OUT.ASC", "text_ascii"},
};

TEST(SourceFiles, GoldenFilesOfAVariedScreen) {
    for (const GoldenCase& c : kGoldenCases) {
        std::string dir = Convert(VariedScreen(), c.output);
        ExpectGolden(c.golden, ReadFile(dir + "/" + c.output));
    }
    // Norton Guides source comes from the menu only; Tab takes the automatic area.
    auto run = RunScript(R"(Alt-S "GUIDE" Enter "G" Tab)", {"IN.BIN"}, [](const std::string& dir) {
        WriteFile(dir + "/IN.BIN", Bytes(VariedScreen()));
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("text_ngs", ReadFile(run.dir + "/GUIDE.NGS"));
}

bool Installed(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

int RunIn(const std::string& dir, const std::string& command) {
    return std::system(("cd '" + dir + "' && " + command + " >peer.log 2>&1").c_str());
}

std::string PeerLog(const std::string& dir) { return ReadFile(dir + "/peer.log"); }

// What a program drawing the saved rows top..end-1 leaves on a cleared screen: runs on black
// lose their trailing characters at or below a space, and nothing else is left out.
PageCopy DrawnScreen(const PageCopy& saved, int end = 26) {
    PageCopy drawn = Filled(' ', 0x07);
    for (int row = 1; row < end; ++row) {
        for (int col = 80; col >= 1;) {
            uint8_t attr = saved[editor::CellOffset(col, row) + 1];
            int first = col;
            while (first > 1 && saved[editor::CellOffset(first - 1, row) + 1] == attr) --first;
            bool trailing = attr < 0x10;
            for (int c = col; c >= first; --c) {
                uint8_t ch = saved[editor::CellOffset(c, row)];
                trailing = trailing && ch <= 0x20;
                if (!trailing) Put(drawn, c, row, ch, attr);
            }
            col = first - 1;
        }
    }
    return drawn;
}

// C and BASIC cannot print a NUL, and write the blank it shows instead.
PageCopy NulsAsBlanks(PageCopy page) {
    for (size_t i = 0; i < page.size(); i += 2)
        if (page[i] == 0) page[i] = ' ';
    return page;
}

// Random characters in a few colours, with long runs; without the bytes in avoid.
PageCopy RandomScreen(unsigned seed, const std::string& avoid) {
    std::mt19937 random(seed);
    const uint8_t attrs[] = {0x07, 0x0F, 0x1E, 0x1F, 0x4F, 0x70, 0x02, 0x1E};
    PageCopy page;
    uint8_t attr = 0x07;
    for (size_t i = 0; i < page.size(); i += 2) {
        if (random() % 6 == 0) attr = attrs[random() % 8];
        uint8_t ch;
        do ch = static_cast<uint8_t>(random() % 4 == 0 ? ' ' : random() % 256);
        while (avoid.find(static_cast<char>(ch)) != std::string::npos);
        page[i] = ch;
        page[i + 1] = attr;
    }
    return page;
}

// The stand-ins for the DOS console libraries take BEL, BS, LF and CR as controls, as theirs do.
const std::string kConsoleControls = "\a\b\n\r";

struct PeerScreen {
    const char* what;
    PageCopy page;
};

std::vector<PeerScreen> PeerScreens() {
    return {{"varied", VariedScreen()},
            {"random", RandomScreen(7, kConsoleControls)},
            {"blank", Filled(' ', 0x07)},
            {"painted", Filled(' ', 0x1F)}};
}

std::string PeerDir(const char* name) {
    return std::string(KLIM_SOURCE_DIR) + "/tests/peers/" + name;
}

TEST(SourcePeers, TheCProgramCompilesAndDrawsTheScreen) {
    if (!Installed("gcc")) GTEST_SKIP() << "gcc is not installed";
    for (const PeerScreen& screen : PeerScreens()) {
        std::string dir = Convert(screen.page, "OUT.C");
        // The format checks see a stray % in the text; void main is DOS style.
        ASSERT_EQ(RunIn(dir, "gcc -x c -std=c99 -Wall -Wno-main -Werror -I" + PeerDir("") +
                                 " OUT.C -o out"),
                  0)
            << screen.what << PeerLog(dir);
        RunIn(dir, "./out");  // void main leaves the exit code undefined
        EXPECT_EQ(ReadFile(dir + "/SCREEN.DMP"), Bytes(NulsAsBlanks(DrawnScreen(screen.page))))
            << screen.what;
    }
}

TEST(SourcePeers, ThePascalProgramCompilesWithCrtAndDrawsTheScreen) {
    if (!Installed("fpc")) GTEST_SKIP() << "fpc (fp-compiler) is not installed";
    for (const PeerScreen& screen : PeerScreens()) {
        std::string dir = Convert(screen.page, "OUT.PAS");
        ASSERT_EQ(RunIn(dir, "mkdir real && cp OUT.PAS real/ && cd real && fpc -v0 OUT.PAS"), 0)
            << screen.what << " with the real Crt: " << PeerLog(dir);
        ASSERT_EQ(RunIn(dir, "cp " + PeerDir("crt.pas") + " . && fpc -v0 OUT.PAS && ./OUT"), 0)
            << screen.what << PeerLog(dir);
        EXPECT_EQ(ReadFile(dir + "/SCREEN.DMP"), Bytes(DrawnScreen(screen.page))) << screen.what;
    }
}

// GW-BASIC prints codes 0-15 and 28-31 as controls; a screen to compare holds none of them.
const std::string kBasicControls =
    std::string("\0\1\2\3\4\5\6\a\b\t\n\v\f\r\16\17", 16) + "\x1C\x1D\x1E\x1F";

// Dumps video memory as hexadecimal lines once the generated program has drawn.
constexpr const char* kBasicDumpLine =
    "65529 DEF SEG=&HB800: OPEN \"SCREEN.HEX\" FOR OUTPUT AS #1: FOR I=0 TO 3999: "
    "PRINT #1, HEX$(PEEK(I)): NEXT: CLOSE #1: SYSTEM\r\n";

std::string HexDumpBytes(const std::string& text) {
    std::string bytes;
    size_t at = 0;
    while (bytes.size() < 4000 && at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) break;
        bytes += static_cast<char>(std::strtol(text.substr(at, end - at).c_str(), nullptr, 16));
        at = end + 2;
    }
    return bytes;
}

// The colour statement gives the high nibble as the background, which GW-BASIC takes modulo 8:
// blinking cells are drawn without blink there.
PageCopy WithoutBlink(PageCopy page) {
    for (size_t i = 1; i < page.size(); i += 2) page[i] &= 0x7F;
    return page;
}

TEST(SourcePeers, TheBasicProgramRunsInGwBasicAndDrawsTheScreen) {
    if (!Installed("pcbasic")) GTEST_SKIP() << "pcbasic (python3-pcbasic) is not installed";
    PageCopy varied = VariedScreen();
    PutText(varied, 10, 6, std::string(7, 'c'), 0x3F);  // no control codes
    PageCopy random = RandomScreen(11, kBasicControls);
    for (const PageCopy& page : {varied, random}) {
        std::string dir = Convert(page, "OUT.BAS");
        WriteFile(dir + "/RUN.BAS", ReadFile(dir + "/OUT.BAS") + kBasicDumpLine);
        ASSERT_EQ(RunIn(dir, "HOME=. timeout 60 pcbasic RUN.BAS --interface=none"), 0)
            << PeerLog(dir);
        EXPECT_EQ(HexDumpBytes(ReadFile(dir + "/SCREEN.HEX")),
                  Bytes(WithoutBlink(NulsAsBlanks(DrawnScreen(page)))))
            << PeerLog(dir);
    }
}

}  // namespace
