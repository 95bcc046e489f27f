// The status line and key hints as cells: what each part of the editor's state shows, and the
// save's report for three seconds.
#include <gtest/gtest.h>

#include <string>

#include "frontend/statusline.h"
#include "platform/cp437.h"

namespace {

std::string Text(const frontend::StatusCells& cells) {
    std::string text;
    for (int i = 0; i < machine::kColumns; ++i) text += cp437::ToUtf8(cells[i * 2]);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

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
    view.upperHalf = false;
    view.recording = 4;
    view.windowTop = 30;  // a tall document's window
    EXPECT_EQ(Text(frontend::StatusLine(view, 0, {})),
              " tiny block  recording macro 4  Ab 1E  ♥   3  12,5  lower window 30  LOGO*");
}

TEST(StatusLine, TheSwatchAndTheCellShowTheirOwnColours) {
    frontend::StatusCells cells = frontend::StatusLine(View(), 0, {});
    const int swatch = 9;  // after " normal  "
    EXPECT_EQ(cells[swatch * 2 + 1], 0x1E);
    EXPECT_EQ(cells[(swatch + 7) * 2], 0x03);
    EXPECT_EQ(cells[(swatch + 7) * 2 + 1], 0x4F);
}

TEST(StatusLine, ASaveIsReportedForThreeSeconds) {
    editor::StatusView view = View();
    view.save = {10.0, true, "LOGO.ANS", "Ansi Text File", 1234};
    std::string shown = Text(frontend::StatusLine(view, 12.9, {}));
    EXPECT_NE(shown.find("saved LOGO.ANS (Ansi Text File, 1234 bytes)"), std::string::npos);
    EXPECT_DOUBLE_EQ(frontend::StatusLineChangesAt(view, 12.9, {}), 13.0);
    EXPECT_EQ(Text(frontend::StatusLine(view, 13.0, {})).find("saved"), std::string::npos);
    view.save.ok = false;
    EXPECT_NE(Text(frontend::StatusLine(view, 11, {})).find("save failed: LOGO.ANS"),
              std::string::npos);
    // A later notice stands in its place.
    frontend::Notice notice{11.5, "paste: 2 without a glyph skipped"};
    EXPECT_NE(Text(frontend::StatusLine(view, 12, notice)).find("paste: 2"), std::string::npos);
}

TEST(KeyHints, EachModeHasItsKeysAndRecordingAddsItsOwn) {
    editor::StatusView view = View();
    EXPECT_EQ(Text(frontend::HintsLine(view)).find("F1 help Alt-S save"), 0u);
    // The keys of the SAUCE record and the settings are named where a user looks for keys.
    EXPECT_NE(Text(frontend::HintsLine(view)).find("Alt-N SAUCE Alt-O setup"), std::string::npos);
    view.mode = editor::Mode::LineDrawing;
    EXPECT_EQ(Text(frontend::HintsLine(view)), "arrows draw Enter done");
    view.recording = 2;
    EXPECT_EQ(Text(frontend::HintsLine(view)), "F8 stop recording arrows draw Enter done");
}

}  // namespace
