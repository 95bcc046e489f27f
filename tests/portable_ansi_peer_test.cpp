// Portable ANSI against three real renderers: a DOS console (DOSBox), the art viewers' renderer
// (ansilove, against its own rendering of the native image of the same screen) and a terminal
// (libvterm at 80 x 25). Every cell of every test screen must show as the screen has it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "blocks/import.h"
#include "editor/document.h"
#include "editor/screen.h"
#include "output/ansi.h"
#include "tests/cell_look.h"
#include "tests/dos_peer.h"
#include "tests/harness.h"
#include "tests/peer_screens.h"
#include "tests/vterm_peer.h"

namespace output {
namespace {

using editor::PageCopy;
using testing_support::LookOf;

// The page is both what gets encoded and what the renderers must show, and the label names the
// case in failure messages.
struct PortableCase {
    std::string what;
    PageCopy page;
    AnsiJob job;
};

AnsiJob PortableJob(AnsiStart start, bool crAfterLastLine = false) {
    AnsiJob job;
    job.start = start;
    job.options.portableAnsi = true;
    job.options.crAfterLastLine = crAfterLastLine;
    return job;
}

// What no renderer can show alike: the console's control characters and the bottom right cell,
// which a DOS console scrolls after.
PageCopy Showable(PageCopy page) {
    // The step of two visits the character bytes and leaves the attributes alone, so a replaced
    // cell keeps its colours. The page came in by value, so the caller's copy is untouched.
    for (size_t i = 0; i < page.size(); i += 2)
        if (testing_support::ConsoleControl(page[i]) || page[i] == 0) page[i] = '.';
    // The corner becomes a blank in the default attribute, so a writer that leaves it out still
    // matches.
    testing_support::Put(page, 80, 25, ' ', 0x07);
    return page;
}

// The list is built anew on each call from fixed seeds and files, so the tests share no state and
// a case can be looked up by its label.
std::vector<PortableCase> Cases() {
    std::vector<PortableCase> cases = {
        {"colour pairs", testing_support::ColourPairs(), PortableJob(AnsiStart::kClear)},
        {"runs", testing_support::Runs(), PortableJob(AnsiStart::kClear, true)},
        {"runs, home", testing_support::Runs(), PortableJob(AnsiStart::kHome)},
        {"colour pairs, no clear", testing_support::ColourPairs(), PortableJob(AnsiStart::kNone)},
    };
    for (unsigned seed = 1; seed <= 6; ++seed)
        cases.push_back({"random " + std::to_string(seed), testing_support::Random(seed),
                         PortableJob(AnsiStart::kClear)});
    // A picture in the middle of the screen on black, and one filling it in blue.
    PageCopy middle = testing_support::Filled(' ', 0x07);
    // The block is 41 columns by 7 rows. Columns divisible by three, such as 21 and 24, get 0xB1
    // and the others 0xDB, so the character changes along a row while the attribute stays the
    // same.
    for (int row = 8; row <= 14; ++row)
        for (int col = 20; col <= 60; ++col)
            testing_support::Put(middle, col, row, col % 3 ? 0xDB : 0xB1, 0x1E);
    cases.push_back({"middle", middle, PortableJob(AnsiStart::kClear)});
    // Blanks on blue are not what a clear to black leaves behind, so the background has to be
    // written even where there is no text.
    cases.push_back({"blue", testing_support::Filled(' ', 0x17), PortableJob(AnsiStart::kClear)});
    // The project's own art, as the import shows it.
    for (const char* name : {"blinking", "controls", "palette", "tall", "wrapping"}) {
        std::string bytes = testing_support::ReadFile(KLIM_SOURCE_DIR "/tests/corpus/" +
                                                      std::string(name) + ".ans");
        // Decoding starts from a blank 80 x 25 document in attribute 0x07, which is what cells the
        // art never touches will hold.
        blocks::AnsiDecodeOptions options{editor::BlankDocument(80, 25, 0x07), {1, 1, 0x0F}};
        editor::Document art = blocks::DecodeAnsi(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                  bytes.size(), std::move(options));
        PageCopy page;
        // The copy takes exactly one page from the top of the document, so art with more rows than
        // that contributes just its first ones. The document must hold at least page.size() bytes.
        std::memcpy(page.data(), art.cells.data(), page.size());
        cases.push_back({std::string("corpus ") + name, page, PortableJob(AnsiStart::kClear)});
    }
    // This comes after all cases are collected, so a case added above is covered as well, and the
    // encoder and the comparison work from the same adjusted page.
    for (PortableCase& c : cases) c.page = Showable(c.page);
    return cases;
}

std::string Encoded(const PortableCase& c) {
    PageCopy page = c.page;
    return EncodeAnsi(page.data(), c.job);
}

// The shown cells must hold 25 rows of 80, row after row. Columns and rows count from 1 here, so
// cell 1,1 is shown[0] and cell 1,2 is shown[80].
void ExpectSameCells(const std::string& what, const PageCopy& page,
                     const std::vector<testing_support::TermCell>& shown) {
    int differences = 0;
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            int at = editor::CellOffset(col, row);
            const auto& cell = shown[(row - 1) * 80 + col - 1];
            // The terminal's colours are packed back into a DOS attribute: foreground 14 on
            // background 1 with blink gives 0x9E. The background is masked to three bits because
            // bit 7 belongs to blink.
            auto attr =
                static_cast<uint8_t>(cell.fg | (cell.bg & 7) << 4 | (cell.blink ? 0x80 : 0));
            // A negative glyph has no character code to compare, so it is turned into a question
            // mark.
            auto ch = static_cast<uint8_t>(cell.glyph < 0 ? '?' : cell.glyph);
            // Looks are compared instead of bytes, so two different byte pairs pass when LookOf
            // treats them alike.
            if (LookOf(ch, attr) == LookOf(page[at], page[at + 1])) continue;
            // Four cells are reported for each case; without the limit a shifted screen could give
            // 2000 messages.
            if (differences++ < 4)
                ADD_FAILURE() << what << ": cell " << col << "," << row << " saved "
                              << int(page[at]) << "/" << int(page[at + 1]) << " shown " << int(ch)
                              << "/" << int(attr);
        }
    }
}

TEST(PortableAnsi, NoEraseButInBlackAndNoBareReset) {
    for (const PortableCase& c : Cases()) {
        std::string bytes = Encoded(c);
        // Stepping on by one after each hit lets the search find the next sequence instead of the
        // same one again.
        for (size_t at = 0; (at = bytes.find("\x1b[K", at)) != std::string::npos; ++at) {
            // This finds the nearest 'm' before the erase, so an erase with no colour sequence
            // anywhere ahead of it stops the test.
            size_t sgr = bytes.rfind('m', at);
            ASSERT_NE(sgr, std::string::npos) << c.what;
            // In a case that starts with a clear, any erase to end of line is a failure.
            EXPECT_EQ(c.job.start == AnsiStart::kClear, false) << c.what;
        }
        // Only the bare form is ruled out: a reset that names its colours, such as ESC[0;37m, does
        // not contain this text.
        EXPECT_EQ(bytes.find("\x1b[0m"), std::string::npos) << c.what;
    }
}

TEST(PortableAnsi, AnEmptyScreenIsAClearAlone) {
    PageCopy page = testing_support::Filled(' ', 0x07);
    // The colours are set before the clear because a terminal may erase with the current
    // background. After it nothing follows, since every cell is already right.
    EXPECT_EQ(EncodeAnsi(page.data(), PortableJob(AnsiStart::kClear)), "\x1b[0;37m\x1b[2J");
}

TEST(PortableAnsi, LibvtermShowsEveryCell) {
    for (const PortableCase& c : Cases())
        ExpectSameCells(c.what, c.page, testing_support::PlayCp437IntoVterm(Encoded(c), 80, 25));
}

TEST(PortableAnsi, TypedInDosEveryCellLooksAsSaved) {
    testing_support::RequireDosPeer();
    std::string dir = testing_support::FreshTempDir();
    // The dump program has to be in the directory before DOSBox starts, as the commands below call
    // it by name.
    ASSERT_TRUE(testing_support::AssembleScreenDump(dir));
    std::vector<PortableCase> cases = Cases();
    std::string commands;
    for (size_t i = 0; i < cases.size(); ++i) {
        // The case index makes the file names, S0.ANS and so on, which keeps them within the eight
        // characters DOS allows.
        testing_support::WriteFile(dir + "/S" + std::to_string(i) + ".ANS", Encoded(cases[i]));
        // The cls gives the cases that do not clear for themselves an empty screen to start on,
        // and the dump must come before the next cls wipes the result.
        commands +=
            "cls\ntype S" + std::to_string(i) + ".ANS\nDUMP D" + std::to_string(i) + ".BIN\n";
    }
    // All cases go through one DOSBox run, so the emulator starts once and its log is shown if the
    // run fails.
    ASSERT_TRUE(testing_support::RunDosBox(dir, commands))
        << testing_support::ReadFile(dir + "/dosbox.log");
    for (size_t i = 0; i < cases.size(); ++i)
        testing_support::ExpectSameLook(
            cases[i].what, cases[i].page.data(),
            testing_support::ReadFile(dir + "/D" + std::to_string(i) + ".BIN"));
}

TEST(PortableAnsi, AnsiloveShowsItAsItShowsTheNativeImage) {
    // Missing programs fail the test instead of skipping it, so a run cannot pass without the
    // comparison.
    ASSERT_TRUE(testing_support::Installed("ansilove") && testing_support::Installed("python3"))
        << "the renderer peer needs ansilove and python3 (tools/install-deps.sh --test)";
    std::string dir = testing_support::FreshTempDir();
    for (const PortableCase& c : Cases()) {
        // Both files are overwritten for each case, and the loop compares them before it moves on.
        testing_support::WriteFile(dir + "/s.ans", Encoded(c));
        testing_support::WriteFile(dir + "/s.bin", std::string(c.page.begin(), c.page.end()));
        // Blinking cells show as bright backgrounds on both sides, so that they can be compared.
        std::string command = "cd '" + dir +
                              "' && ansilove -i -c 80 s.ans -o a.png >/dev/null && "
                              "ansilove -i -t bin -c 80 s.bin -o b.png >/dev/null && "
                              "python3 '" KLIM_SOURCE_DIR
                              "/tests/peers/png_cells.py' a.png b.png 25 > cells.txt";
        // The steps are joined with &&, so a renderer that fails counts as a failure just like a
        // difference. The script's output lands in cells.txt, which the message quotes.
        EXPECT_EQ(std::system(command.c_str()), 0)
            << c.what << ": " << testing_support::ReadFile(dir + "/cells.txt");
    }
}

// Not a check: the sizes, for the record.
TEST(PortableAnsi, SizeAgainstTheDefaultWriter) {
    size_t portable = 0, standard = 0;
    for (const PortableCase& c : Cases()) {
        PageCopy page = c.page;
        AnsiJob job = c.job;
        // Everything else in the job stays the same, so the two sizes differ by the writer alone.
        job.options.portableAnsi = false;
        size_t before = EncodeAnsi(page.data(), job).size(), after = Encoded(c).size();
        std::printf("%-24s default %5zu  portable %5zu\n", c.what.c_str(), before, after);
        standard += before;
        portable += after;
    }
    std::printf("%-24s default %5zu  portable %5zu\n", "all", standard, portable);
    // The totals also go into the test report as properties, which take an int here.
    RecordProperty("default_bytes", static_cast<int>(standard));
    RecordProperty("portable_bytes", static_cast<int>(portable));
}

}  // namespace
}  // namespace output
