#include "commands/keyshelp.h"

#include <algorithm>

#include "commands/table.h"
#include "editor/loop.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "ui/dialog.h"
#include "ui/screen.h"

namespace commands {

namespace {

constexpr uint8_t kTitleAttr = 0x1F;  // as the F1 screen's title
constexpr uint8_t kKeyAttr = 0x0E;
constexpr uint8_t kNameAttr = 0x07;
constexpr int kFirstRow = 2, kLastRow = 24;
constexpr int kRowsOfKeys = kLastRow - kFirstRow + 1;
constexpr int kKeyWidth = 14;   // "Shift-F1..F10" and a blank
constexpr int kNameWidth = 13;  // "delete in row"

const char* const kTitles[] = {" klim's keys  -  normal mode", " klim's keys  -  tiny block mode"};
const char* const kFooter =
    " F1: the help screen    PgDn, PgUp: the other mode    other keys: back";

std::string Padded(std::string text, int width) {
    text.resize(static_cast<size_t>(width), ' ');
    return text;
}

// The rows of the mode, in table order.
std::vector<const Command*> RowsOf(bool tiny) {
    std::vector<const Command*> rows;
    for (const Command& command : CommandTable())
        if (command.modes & (tiny ? kTiny : kNormal)) rows.push_back(&command);
    return rows;
}

void DrawPage(bool tiny) {
    const std::string blank(editor::kColumns, ' ');
    for (int row = 2; row < editor::kRows; ++row) ui::WriteAt(blank, row, 1, kNameAttr);
    ui::WriteAt(Padded(kTitles[tiny], editor::kColumns), 1, 1, kTitleAttr);
    std::vector<const Command*> rows = RowsOf(tiny);
    // As many columns as the keys need, as wide as the page allows.
    int columns = std::max(1, (static_cast<int>(rows.size()) + kRowsOfKeys - 1) / kRowsOfKeys);
    int width = editor::kColumns / columns;
    int keyWidth = std::min(kKeyWidth, width / 2 + 1);
    int nameWidth = std::min(kNameWidth, width - keyWidth - 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        int row = kFirstRow + static_cast<int>(i) % kRowsOfKeys;
        int col = 2 + static_cast<int>(i) / kRowsOfKeys * width;
        ui::WriteAt(Padded(rows[i]->key, keyWidth), row, col, kKeyAttr);
        ui::WriteAt(Padded(rows[i]->name, nameWidth), row, col + keyWidth, kNameAttr);
    }
    ui::WriteAt(Padded(kFooter, editor::kColumns), editor::kRows, 1, kTitleAttr);
}

}  // namespace

void ShowKeysHelp() {
    ui::NamedDialog named("klim's keys");
    editor::PageCopy saved;
    editor::CopyScreenTo(saved);
    bool tiny = editor::state.tiny;
    DrawPage(tiny);
    while (ui::KeyWaiting()) editor::ReadPlainKey();  // type-ahead is thrown away, as for F1
    for (;;) {
        editor::Key key = editor::ReadPlainKey();
        if (key.ascii != 0 || (key.scan != editor::scan::kPgDn && key.scan != editor::scan::kPgUp))
            break;
        tiny = !tiny;
        DrawPage(tiny);
    }
    editor::CopyScreenFrom(saved);
}

}  // namespace commands
