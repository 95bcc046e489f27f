// The status line and key hints as cells: what each part of the editor's state shows, and the
// save's report for three seconds.
#include <gtest/gtest.h>

#include <string>

#include "frontend/statusline.h"
#include "platform/cp437.h"
#include "tests/harness.h"

namespace {

// Cells come as pairs of bytes, character then attribute, so only the even bytes are read.
// Trailing blanks are cut; for a line of blanks alone find_last_not_of gives npos, and adding 1
// wraps it to 0, which leaves an empty string.
std::string Text(const frontend::StatusCells& cells) {
    std::string text;
    for (size_t i = 0; i < cells.size() / 2; ++i) text += cp437::ToUtf8(cells[i * 2]);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The state the tests start from, each changing only the fields it is about. Colour 0x1E appears
// as "1E", character 0x03 as both its glyph and the number 3, and col and row as "12,5".
editor::StatusView View() {
    editor::StatusView view;
    view.colour = 0x1E;
    view.col = 12;
    view.row = 5;
    view.ch = 0x03;
    view.attr = 0x4F;
    view.fileName = "LOGO";
    return view;
}

TEST(StatusLine, ShowsModeColourCellPositionAndFile) {
    editor::StatusView view = View();
    EXPECT_EQ(Text(frontend::StatusLine(view, 0, {})), " normal  Ab 1E  ♥   3  12,5   LOGO");
    view.modified = true;
    view.mode = editor::Mode::Tiny;
    // In the tiny block mode this puts "lower" after the position; modified adds the star after
    // the file name.
    view.upperHalf = false;
    view.recording = 4;
    view.windowTop = 30;  // a tall document's window
    EXPECT_EQ(Text(frontend::StatusLine(view, 0, {})),
              " tiny block  recording macro 4  Ab 1E  ♥   3  12,5  lower window 30  LOGO*");
}

TEST(StatusLine, TheSwatchAndTheCellShowTheirOwnColours) {
    frontend::StatusCells cells = frontend::StatusLine(View(), 0, {});
    // Counted from 0. The sample "Ab 1E  " is 7 cells long, so the character under the cursor
    // stands in cell 16, with its glyph in byte 32 and its attribute in byte 33.
    const int swatch = 9;  // after " normal  "
    EXPECT_EQ(cells[swatch * 2 + 1], 0x1E);
    EXPECT_EQ(cells[(swatch + 7) * 2], 0x03);
    EXPECT_EQ(cells[(swatch + 7) * 2 + 1], 0x4F);
}

TEST(StatusLine, ASaveIsReportedForThreeSeconds) {
    editor::StatusView view = View();
    // Saved at 10.0, so the report is still there at 12.9 and gone at exactly 13.0, the moment
    // StatusLineChangesAt gives for the next change.
    view.save = {10.0, true, "LOGO.ANS", "ANS", 1234};
    std::string shown = Text(frontend::StatusLine(view, 12.9, {}));
    EXPECT_NE(shown.find("saved LOGO.ANS (1234 bytes)"), std::string::npos);
    EXPECT_DOUBLE_EQ(frontend::StatusLineChangesAt(view, 12.9, {}), 13.0);
    EXPECT_EQ(Text(frontend::StatusLine(view, 13.0, {})).find("saved"), std::string::npos);
    view.save.ok = false;
    EXPECT_NE(Text(frontend::StatusLine(view, 11, {})).find("save failed: LOGO.ANS"),
              std::string::npos);
    // A later notice stands in its place.
    frontend::Notice notice{11.5, "paste: 2 without a glyph skipped"};
    // At 12 both the save of 10.0 and the notice of 11.5 are less than three seconds old, so this
    // shows that the newer one wins.
    EXPECT_NE(Text(frontend::StatusLine(view, 12, notice)).find("paste: 2"), std::string::npos);
}

TEST(StatusLine, TheSaveReportFitsWholeWithItsNameCutInTheMiddle) {
    // The same long name is tried at two widths: at 80 columns it is cut to its first 9 and last 9
    // characters around three dots, and at 120 it fits whole. The format is spelled out only where
    // the name has no extension to show it.
    const struct {
        const char* name;
        const char* format;
        int columns;
        const char* shown;  // the end of the line
    } cases[] = {
        {"ZEBRA.BIN", "BIN", 80, "ZEBRA  saved ZEBRA.BIN (4000 bytes)"},
        {"bs-alove.ans", "ANS", 100, "saved bs-alove.ans (4000 bytes)"},
        {"a-rather-long-name-for-a-picture-of-a-zebra.ANS", "ANS", 80,
         "saved a-rather-...zebra.ANS (4000 bytes)"},
        {"a-rather-long-name-for-a-picture-of-a-zebra.ANS", "ANS", 120,
         "saved a-rather-long-name-for-a-picture-of-a-zebra.ANS (4000 bytes)"},
        {"OUT", "UTF", 80, "saved OUT (UTF, 4000 bytes)"},  // a name that does not say it
    };
    for (const auto& c : cases) {
        editor::StatusView view = View();
        std::string name = c.name;
        // Without a dot find gives npos, and substr then takes the whole name, as for "OUT".
        view.fileName = name.substr(0, name.find('.'));
        view.save = {1.0, true, c.name, c.format, 4000};
        frontend::StatusCells cells = frontend::StatusLine(view, 2.0, {}, c.columns);
        ASSERT_EQ(cells.size(), 2u * c.columns);
        std::string shown = Text(cells), end = c.shown;
        // Checked first because the sizes are unsigned: a shorter line would make the subtraction
        // below wrap and substr throw.
        ASSERT_GE(shown.size(), end.size()) << shown;
        EXPECT_EQ(shown.substr(shown.size() - end.size()), end) << c.columns;
        // The report must not push the mode off the left end, even when the name is long.
        EXPECT_NE(shown.find(" normal "), std::string::npos) << shown;
    }
}

TEST(StatusLine, ADialogIsNamedAndMarkingIsAMode) {
    editor::StatusView view = View();
    view.dialog = "save: file name";
    // The dialog's name takes the place of the character and its code, while the colour sample,
    // position and file name stay.
    EXPECT_EQ(Text(frontend::StatusLine(view, 0, {})),
              " normal  Ab 1E  save: file name   12,5   LOGO");
    view.dialog.clear();
    view.mode = editor::Mode::Marking;
    EXPECT_EQ(Text(frontend::StatusLine(view, 0, {})).find(" marking "), 0u);
    EXPECT_EQ(Text(frontend::HintsLine(view, 100)),
              "arrows stretch Tab corner Enter done Esc cancel");
    EXPECT_STREQ(editor::StateModeName(view), "marking");
    view.recording = 3;
    // The mode is still Marking here, so a recording takes precedence over it in the reported
    // name.
    EXPECT_STREQ(editor::StateModeName(view), "recording");
}

TEST(KeyHints, EachModeHasItsKeysAndRecordingAddsItsOwn) {
    editor::StatusView view = View();
    // Position 0 means the line begins with these keys, not just that it holds them somewhere.
    EXPECT_EQ(Text(frontend::HintsLine(view)).find("F1 help Alt-S save"), 0u);
    // The keys of the SAUCE record and the settings are named where a user looks for keys.
    EXPECT_NE(Text(frontend::HintsLine(view)).find("Alt-N SAUCE Alt-O setup"), std::string::npos);
    view.mode = editor::Mode::LineDrawing;
    EXPECT_EQ(Text(frontend::HintsLine(view)), "arrows draw Enter done");
    view.recording = 2;
    // The recording key goes in front and the mode's own hints follow unchanged.
    EXPECT_EQ(Text(frontend::HintsLine(view)), "F8 stop recording arrows draw Enter done");
}

}  // namespace

namespace {

// Goes through real key scripts rather than a hand-made view, and looks for the mode in the state
// text that the run leaves behind.
TEST(StatusState, TheModeSaysMarkingAndRecording) {
    const struct {
        const char* keys;
        const char* mode;
    } cases[] = {
        {"", "\"mode\":\"normal\""},
        {"Alt-C Right", "\"mode\":\"marking\""},  // the block being marked
        {"Alt-C Right Enter Esc", "\"mode\":\"normal\""},
        {"F9 Alt-C Right", "\"mode\":\"marking\""},  // a pixel block too
        {"F8 \"3\" Enter \"ab\"", "\"mode\":\"recording\""},
    };
    for (const auto& c : cases) {
        auto run = testing_support::RunScript(c.keys);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_NE(run.state.find(c.mode), std::string::npos) << c.keys << ": " << run.state;
    }
    // The mode alone does not tell which macro is being recorded; the slot typed at the prompt, 3,
    // is reported in a value of its own.
    auto recording = testing_support::RunScript("F8 \"3\" Enter \"ab\"");
    EXPECT_EQ(recording.StateValue("recording"), 3);
}

}  // namespace
