// The save pieces in process: command-line conversions through the native image loader and the
// writers, failures reported to the conversion or on row 25, and the batch file's notation.
#include "output/save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "blocks/native.h"
#include "editor/screen.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "output/ansi.h"
#include "tests/harness.h"
#include "ui/screen.h"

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

// Runs the save code directly, either unattended, with errors collected in editor::conversion, or
// interactively, with keys fed to a watching front end and messages sought by Saw. The conversion
// record, the screen and the output area are shared globals, so tests reset what they rely on.
// Image supplies 2000 cells of character and attribute, 4000 bytes; with a letter in each cell no
// row is blank, and the automatic area covers all 25 rows.
std::string Image() {
    std::string image;
    for (int i = 0; i < 2000; ++i) {
        image += static_cast<char>('A' + i % 26);
        image += static_cast<char>(i < 160 ? 0x1E : 0x07);
    }
    return image;
}

// Returns a copy, so a later comparison still sees the screen as it was at the call.
PageCopy ScreenNow() {
    PageCopy page;
    editor::CopyScreenTo(page);
    return page;
}

// Switches to unattended mode for one scope. Resetting at both ends keeps a failure or message
// from reaching the next block, even when an ASSERT leaves the test early.
struct Unattended {
    Unattended() {
        editor::conversion = editor::Conversion{};
        editor::conversion.unattended = true;
    }
    ~Unattended() { editor::conversion = editor::Conversion{}; }
};

TEST(SaveConversion, ANativeImageBecomesAnAnsiFileUnderTheNameAsTyped) {
    FreshMachine();
    Unattended unattended;
    std::string dir = FreshTempDir();
    WriteFile(dir + "/IN.BIN", Image() + "trailing bytes are ignored");
    ASSERT_TRUE(blocks::LoadNativeImage(dir + "/IN.BIN"));
    EXPECT_EQ(editor::state.fileName, "IN");
    PageCopy loaded = ScreenNow();
    EXPECT_EQ(std::string(loaded.begin(), loaded.end()), Image());
    SaveScreen(dir + "/out.ans", 'N');
    EXPECT_FALSE(editor::conversion.failed) << editor::conversion.message;
    AnsiJob job;  // a clear to black, the automatic area (all rows hold letters), the defaults
    EXPECT_EQ(ReadFile(dir + "/out.ans"), EncodeAnsi(loaded.data(), job));
    EXPECT_FALSE(fs::exists(dir + "/out.ANS"));
    // The save keeps the directory in the name and drops only the extension, while the load above
    // kept just IN.
    EXPECT_EQ(editor::state.fileName, dir + "/out");
    // An existing file is replaced without a question.
    SaveScreen(dir + "/out.bin", 'D');
    SaveScreen(dir + "/out.bin", 'D');
    EXPECT_EQ(ReadFile(dir + "/out.bin").size(), 4000u);
    EXPECT_FALSE(editor::conversion.failed);
}

TEST(SaveConversion, FailuresGoToTheConversionAndWriteNothing) {
    FreshMachine();
    std::string dir = FreshTempDir();
    {
        Unattended unattended;
        // One byte short of the 4000 an image needs, so the load must fail without changing the
        // screen.
        WriteFile(dir + "/SHORT.BIN", Image().substr(0, 3999));
        PageCopy before = ScreenNow();
        EXPECT_FALSE(blocks::LoadNativeImage(dir + "/SHORT.BIN"));
        EXPECT_TRUE(editor::conversion.failed);
        EXPECT_NE(editor::conversion.message.find("SHORT.BIN"), std::string::npos);
        EXPECT_EQ(ScreenNow(), before);
    }
    {
        Unattended unattended;
        EXPECT_FALSE(blocks::LoadNativeImage(dir + "/MISSING.BIN"));
        EXPECT_TRUE(editor::conversion.failed);
    }
    {
        Unattended unattended;
        SaveScreen(dir + "/nodir/out.ans", 'N');
        EXPECT_TRUE(editor::conversion.failed);
        EXPECT_NE(editor::conversion.message.find("nodir/out.ans"), std::string::npos);
        EXPECT_FALSE(fs::exists(dir + "/nodir"));
    }
}

TEST(SaveInteractive, AnUnreadableImageIsReportedForASecond) {
    WatchingFrontEnd& frontEnd = FreshWatchedMachine("");
    std::string dir = FreshTempDir();
    WriteFile(dir + "/SHORT.BIN", "short");
    // The error appears on row 25, so a letter there shows whether the row is put back afterwards.
    editor::PutCell(1, 25, 0x0F, 'k');
    PageCopy before = ScreenNow();
    EXPECT_FALSE(blocks::LoadNativeImage(dir + "/SHORT.BIN"));
    EXPECT_TRUE(Saw(frontEnd, " ERROR : FILE NOT FOUND OR DISK READ ERROR "));
    EXPECT_EQ(ScreenNow(), before);
    EXPECT_FALSE(editor::conversion.failed);
}

TEST(SaveInteractive, ACreateFailureIsShownAndTheScreenComesBack) {
    std::string dir = FreshTempDir();
    WatchingFrontEnd& frontEnd = FreshWatchedMachine(dir + "/nodir/PIC\nD");
    editor::PutCell(1, 1, 0x0F, 'k');
    PageCopy before = ScreenNow();
    SaveScreen("", 0);
    EXPECT_TRUE(Saw(frontEnd, " Invalid filename or disk write failure "));
    EXPECT_EQ(ScreenNow(), before);
}

TEST(SaveInteractive, AFailedCloseIsShownAndTheOldFileStays) {
    std::string dir = FreshTempDir() + "/sub";
    fs::create_directory(dir);
    WriteFile(dir + "/ART.ANS", "old art");
    // Keys in order: the name, N for ANSI, Y to overwrite, C to clear, B for black and Tab for the
    // automatic area.
    WatchingFrontEnd& frontEnd = FreshWatchedMachine(dir + "/ART\nNYCB\t");
    // While the writer asks its questions, the folder goes away under the new file.
    std::string moved = dir + ".moved";
    frontEnd.atLook = [&] {
        std::string row;
        ui::ReadCharsAt(10, 25, 1, row);
        // By the colour question the overwrite has been agreed. The second condition lets the move
        // happen once, however often the question is seen.
        if (row == " Colour [B" && !fs::exists(moved)) {
            fs::rename(dir, moved);
            fs::create_directory(dir);
            fs::remove(dir);
        }
    };
    editor::PutCell(1, 1, 0x0F, 'k');
    SaveScreen("", 0);
    EXPECT_TRUE(Saw(frontEnd, " Invalid filename or disk write failure "));
    EXPECT_EQ(ReadFile(moved + "/ART.ANS"), "old art");
    EXPECT_EQ(editor::GetChar(1, 1), 'k');
    EXPECT_EQ(editor::GetChar(1, 25), ' ');
}

struct AreaCase {
    const char* what;
    std::function<void()> draw;
    int end;
};

TEST(SaveArea, TheAutomaticAreaDropsBlankRowsAtTheBottom) {
    // The end is the row after the last one kept, so a mark on row 10 gives 11. A full block shows
    // only its foreground: in 0x10 that is black, so row 11 drops out; in 0x08 it is grey and
    // stays.
    const AreaCase cases[] = {
        {"an all-blank screen keeps row 1", [] {}, 2},
        {"black full blocks on blue count as blank",
         [] {
             editor::PutCell(3, 10, 0x0F, 'x');
             for (int col = 1; col <= 80; ++col) editor::PutCell(col, 11, 0x10, 0xDB);
         },
         11},
        {"a space on blue is not blank", [] { editor::PutCell(80, 25, 0x10, ' '); }, 26},
        {"a dark grey block is not blank", [] { editor::PutCell(1, 7, 0x08, 0xDB); }, 8},
        {"a blinking space is not blank", [] { editor::PutCell(1, 4, 0x80, ' '); }, 5},
    };
    for (const AreaCase& c : cases) {
        FreshMachine();
        ui::console::textAttr = 0x07;
        ui::console::Clear();
        c.draw();
        // Puts in a value no case expects, so a result left by the case before cannot pass for
        // this one.
        area.end = 0;
        SelectOutputArea(true, false);
        EXPECT_EQ(area.top, 1) << c.what;
        EXPECT_EQ(area.end, c.end) << c.what;
        // Columns count from 0 here and rows from 1: 0 to 77 are screen columns 1 to 78.
        EXPECT_EQ(area.left, 0) << c.what;
        EXPECT_EQ(area.right, 77) << c.what;
    }
}

// The DOS PROMPT command's notation read back.
std::string FromDollarNotation(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A $ at the very end has no code letter after it and is copied as it is.
        if (text[i] != '$' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
            case 'e': out += '\x1b'; break;
            case '_': out += '\n'; break;
            case '$': out += '$'; break;
            case 'l': out += '<'; break;
            case 'g': out += '>'; break;
            case 'b': out += '|'; break;
            case 'q': out += '='; break;
            // An unknown code keeps its $, so it shows up as a difference in the comparison.
            default: out += '$', out += text[i]; break;
        }
    }
    return out;
}

std::string WithLineFeeds(std::string bytes) {
    // The code $_ reads back as a single line feed, so the carriage returns are taken out of the
    // ANSI stream before the two are compared.
    for (size_t at; (at = bytes.find("\r\n")) != std::string::npos;) bytes.erase(at, 1);
    return bytes;
}

TEST(SaveBatch, TheBatchFileDecodesToTheAnsiStream) {
    PageCopy page;
    for (size_t i = 0; i < page.size(); i += 2) {
        // The 15 characters include $, <, >, | and =, each with a code of its own. Their cycle of
        // 15 and the attributes' cycles of 7 and 11 do not line up, so many pairs come up; cell
        // 12, for example, is g in 0x41.
        const char text[] = "a$b<c>d|e=f g\xdb\xdc";
        page[i] = static_cast<uint8_t>(text[i / 2 % (sizeof text - 1)]);
        page[i + 1] = static_cast<uint8_t>(i / 2 % 7 == 0 ? 0x1E : i / 2 % 11 + 0x40);
    }
    for (int clear : {0, 4}) {
        for (bool cr : {false, true}) {
            AnsiJob job;
            job.clearColour = clear;
            job.options.crAfterLastLine = cr;
            // Each run gets its own copy, so anything EncodeAnsi changes in the first cannot
            // affect the second; the last check wants both pages left alike.
            PageCopy forAnsi = page, forBatch = page;
            std::string ansi = EncodeAnsi(forAnsi.data(), job);
            job.target = AnsiTarget::kPromptBatch;
            std::string batch = EncodeAnsi(forBatch.data(), job);
            ASSERT_EQ(batch.rfind("prompt ", 0), 0u);
            EXPECT_EQ(FromDollarNotation(batch.substr(7)), WithLineFeeds(ansi));
            EXPECT_EQ(forBatch, forAnsi);
        }
    }
}

}  // namespace
}  // namespace output
