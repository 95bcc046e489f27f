// Tall documents through key scripts: the window keys and the page's edges, tools used at the
// window's edges and then scrolled away and back, undo after a scroll, growing the document,
// saving the whole of it, and a page-sized document that behaves as it always did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness.h"

namespace {

using testing_support::GotoKeys;
using testing_support::ReadFile;
using testing_support::RepeatKeys;
using testing_support::RunScript;
using testing_support::ScriptRun;
using testing_support::WriteFile;

constexpr int kRowBytes = 160;

// A native image of rows rows, each row's cells telling its number: "r" and the row in
// digits, then letters, in a colour of its own.
std::string NumberedImage(int rows) {
    std::string image;
    for (int row = 1; row <= rows; ++row) {
        std::string text = "r" + std::to_string(row) + " ";
        while (text.size() < 80) text += static_cast<char>('a' + (row + text.size()) % 26);
        for (char ch : text) {
            image += ch;
            image += static_cast<char>(0x01 + row % 15);
        }
    }
    return image;
}

// Runs keys with the image loaded as a tall document; the whole document is dumped too.
struct TallRun {
    ScriptRun run;
    std::string document;
};

TallRun RunTall(const std::string& image, const std::string& keys) {
    TallRun tall;
    tall.run = RunScript(keys, {"--tall", "TALL.BIN", "--dump-document", "DOC.BIN"},
                         [&image](const std::string& dir) { WriteFile(dir + "/TALL.BIN", image); });
    tall.document = ReadFile(tall.run.dir + "/DOC.BIN");
    return tall;
}

std::string PageOf(const ScriptRun& run) {
    return std::string(run.screen.begin(), run.screen.end());
}

std::string Rows(const std::string& image, int first, int count) {
    return image.substr(static_cast<size_t>(first - 1) * kRowBytes,
                        static_cast<size_t>(count) * kRowBytes);
}

TEST(TallCanvas, TheWindowKeysMoveThePageOverTheDocument) {
    std::string image = NumberedImage(100);
    struct Case {
        const char* keys;
        int top;
    };
    const Case cases[] = {
        {"", 1},
        {"Ctrl-PgDn", 26},
        {"Ctrl-PgDn Ctrl-PgDn Ctrl-PgDn Ctrl-PgDn", 76},  // the last window
        {"Ctrl-PgDn Ctrl-Down Ctrl-Down", 28},
        {"Ctrl-PgDn Ctrl-Up", 25},
        {"Ctrl-Up Ctrl-PgUp", 1},
        {"Ctrl-PgDn Ctrl-PgDn Ctrl-PgUp", 26},
    };
    for (const Case& c : cases) {
        TallRun tall = RunTall(image, c.keys);
        ASSERT_EQ(tall.run.exitCode, 0) << tall.run.errors;
        EXPECT_EQ(tall.run.StateValue("document.rows"), 100) << c.keys;
        EXPECT_EQ(tall.run.StateValue("document.top"), c.top) << c.keys;
        EXPECT_TRUE(PageOf(tall.run) == Rows(image, c.top, 25)) << c.keys;
        EXPECT_TRUE(tall.document == image) << c.keys;
        // The cursor stays where it was on the page, and moving changes nothing.
        EXPECT_EQ(tall.run.StateValue("cursor.row"), 1) << c.keys;
        EXPECT_EQ(tall.run.StateValue("modified"), 0) << c.keys;
    }
    // A change stays a change when the window moves away from it.
    TallRun typed = RunTall(image, "Ctrl-PgDn \"x\" Ctrl-PgDn Ctrl-PgUp Ctrl-PgUp");
    EXPECT_EQ(typed.run.StateValue("modified"), 1);
}

TEST(TallCanvas, DownOnTheLastRowAndUpOnTheFirstMoveTheWindowByARow) {
    std::string image = NumberedImage(30);
    TallRun down = RunTall(image, GotoKeys(1, 25) + RepeatKeys("Down", 3));
    EXPECT_EQ(down.run.StateValue("document.top"), 4);
    EXPECT_EQ(down.run.StateValue("cursor.row"), 25);
    EXPECT_EQ(down.run.Row(25, 1, 4), "r28 ");
    // At the document's end Down does what it does on a page.
    TallRun end = RunTall(image, GotoKeys(1, 25) + RepeatKeys("Down", 9));
    EXPECT_EQ(end.run.StateValue("document.top"), 6);
    EXPECT_EQ(end.run.StateValue("cursor.row"), 25);
    TallRun up = RunTall(image, "Ctrl-PgDn PgUp Up Up Up");
    EXPECT_EQ(up.run.StateValue("document.top"), 3);
    EXPECT_EQ(up.run.StateValue("cursor.row"), 1);
    // Tiny block mode: the pixel beyond the edge, on the row the window brought in.
    TallRun tiny = RunTall(image, "F9 PgDn Down Down Down");
    EXPECT_EQ(tiny.run.StateValue("document.top"), 3);
    EXPECT_EQ(tiny.run.StateValue("cursor.row"), 49);
    TallRun tinyUp = RunTall(image, "Ctrl-PgDn F9 PgUp Up");
    EXPECT_EQ(tinyUp.run.StateValue("document.top"), 5);
    EXPECT_EQ(tinyUp.run.StateValue("cursor.row"), 2);
}

TEST(TallCanvas, APageSizedDocumentKeepsItsKeys) {
    auto run = RunScript(GotoKeys(3, 25) + "Down Down PgUp Up Ctrl-PgDn Ctrl-Down \"x\"");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("document.rows"), 25);
    EXPECT_EQ(run.StateValue("document.top"), 1);
    EXPECT_EQ(run.StateValue("cursor.row"), 1);
    EXPECT_EQ(run.Char(3, 1), 'x');
}

TEST(TallCanvas, BoxesAtTheWindowsEdgesSurviveScrollingAwayAndBack) {
    std::string image = NumberedImage(120);
    // Boxes across the page's first two rows and its last two, with the window at row 40.
    std::string draw = "Ctrl-PgDn" + RepeatKeys("Ctrl-Down", 14) + GotoKeys(5, 1) +
                       "Alt-B \"0\" Right Right Right Down Enter" + GotoKeys(60, 24) +
                       "Alt-B \"1\" Right Right Right Right Down Enter";
    TallRun drawn = RunTall(image, draw);
    ASSERT_EQ(drawn.run.exitCode, 0) << drawn.run.errors;
    ASSERT_EQ(drawn.run.StateValue("document.top"), 40);
    ASSERT_FALSE(PageOf(drawn.run) == Rows(image, 40, 25)) << "the boxes were not drawn";
    // Only the window's rows changed.
    EXPECT_TRUE(Rows(drawn.document, 1, 39) == Rows(image, 1, 39));
    EXPECT_TRUE(Rows(drawn.document, 65, 56) == Rows(image, 65, 56));
    EXPECT_TRUE(Rows(drawn.document, 40, 25) == PageOf(drawn.run));

    // Away to the end and to the top, then back by a page and rows.
    TallRun back = RunTall(image, draw +
                                      " Ctrl-PgDn Ctrl-PgDn Ctrl-PgDn Ctrl-Down Ctrl-PgUp "
                                      "Ctrl-Up Ctrl-PgUp Ctrl-PgUp Ctrl-PgUp Ctrl-PgUp "
                                      "Ctrl-PgDn" +
                                      RepeatKeys("Ctrl-Down", 14));
    ASSERT_EQ(back.run.StateValue("document.top"), 40);
    EXPECT_TRUE(PageOf(back.run) == PageOf(drawn.run));
    EXPECT_TRUE(back.document == drawn.document);
}

TEST(TallCanvas, UndoAfterAScrollPutsTheRowsBackWhereTheyCameFrom) {
    std::string image = NumberedImage(80);
    TallRun undone = RunTall(image, "Ctrl-PgDn \"X\" Ctrl-PgDn Ctrl-Down F6");
    ASSERT_EQ(undone.run.exitCode, 0) << undone.run.errors;
    // F6 goes back to the window the snapshot holds, and puts it back there.
    EXPECT_EQ(undone.run.StateValue("document.top"), 26);
    EXPECT_TRUE(PageOf(undone.run) == Rows(image, 26, 25));
    EXPECT_TRUE(undone.document == image);
    // F6 again brings the typing back, in the same rows.
    TallRun redone = RunTall(image, "Ctrl-PgDn \"X\" Ctrl-PgDn F6 Ctrl-PgUp Ctrl-PgUp F6");
    EXPECT_EQ(redone.run.StateValue("document.top"), 26);
    EXPECT_EQ(redone.run.Row(1, 1, 3), "X26");
    EXPECT_EQ(redone.document.substr(25 * kRowBytes, 2), std::string("X\x0F"));
    // Right after a tall load there is nothing of another document to bring back.
    TallRun loaded = RunTall(image, "F6");
    EXPECT_TRUE(PageOf(loaded.run) == Rows(image, 1, 25));
    EXPECT_TRUE(loaded.document == image);
}

TEST(TallCanvas, CtrlEndAddsRowsAndASaveDropsTheBlankOnes) {
    auto run = RunScript(
        "\"top\" Ctrl-End Ctrl-End Ctrl-End PgDn \"bottom\" Ctrl-End Ctrl-End "
        "Alt-S \"GROWN\" Enter \"d\"",
        {"--tall", "--dump-document", "DOC.BIN"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Two blank rows went at the save: the document ends with "bottom" on row 28.
    EXPECT_EQ(run.StateValue("document.rows"), 28);
    EXPECT_EQ(run.StateValue("document.top"), 4);
    std::string saved = ReadFile(run.dir + "/GROWN.BIN");
    ASSERT_EQ(saved.size(), 28u * kRowBytes);
    EXPECT_EQ(saved.substr(0, 6), std::string("t\x0Fo\x0Fp\x0F"));
    EXPECT_EQ(saved.substr(27 * kRowBytes, 10), std::string(" \x0F \x0F \x0F"
                                                            "b\x0Fo\x0F"));
    EXPECT_TRUE(ReadFile(run.dir + "/DOC.BIN") == saved);
}

// Without the setting a one-page document stays the page: Ctrl-End is a key the page has no use
// for, and does nothing.
TEST(TallCanvas, CtrlEndLeavesAOnePageDocumentAlone) {
    auto run = RunScript("\"HELLO\" Ctrl-End Ctrl-End");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("document.rows"), 25);
    EXPECT_EQ(run.StateValue("document.top"), 1);
    EXPECT_EQ(run.Row(1, 1, 5), "HELLO");
    auto tall = RunScript("\"HELLO\" Ctrl-End", {"--tall"});
    EXPECT_EQ(tall.StateValue("document.rows"), 26);
}

TEST(TallCanvas, TheSaveMenuSaysWhichFormatsWriteTheWindow) {
    auto tall = RunTall(NumberedImage(40), "Alt-S \"X\" Enter");
    EXPECT_EQ(tall.run.Row(4, 41, 32), " [N]  Ansi Text File            ");
    EXPECT_EQ(tall.run.Row(5, 41, 32), " [P]  PASCAL Source (window)    ");
    EXPECT_EQ(tall.run.Row(13, 41, 32), " [G]  Norton Guides (window)    ");
    EXPECT_EQ(tall.run.Attr(41, 5), 0x1E);
    // A one-screen writer saves the window.
    auto pascal = RunTall(NumberedImage(40), "Ctrl-PgDn Alt-S \"X\" Enter \"p\" Tab");
    std::string source = ReadFile(pascal.run.dir + "/X.PAS");
    EXPECT_NE(source.find("r40 "), std::string::npos);
    EXPECT_EQ(source.find("r1 "), std::string::npos);
}

TEST(TallCanvas, ALoadWithoutTheSettingSaysHowManyRowsTheFileHad) {
    auto run = RunScript("", {"TALL.BIN"}, [](const std::string& dir) {
        WriteFile(dir + "/TALL.BIN", NumberedImage(60));
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.StateValue("document.rows"), 25);
    EXPECT_TRUE(PageOf(run) == Rows(NumberedImage(60), 1, 25));
    EXPECT_NE(run.state.find("TALL.BIN has 60 rows"), std::string::npos) << run.state;
    EXPECT_EQ(run.errors, "");
}

}  // namespace
