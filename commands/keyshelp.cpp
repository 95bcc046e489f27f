#include "commands/keyshelp.h"

#include <algorithm>
#include <string>
#include <vector>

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

constexpr int kColumnsOfKeys = 3;
constexpr int kColumnWidth = 26;
constexpr int kPerPage = kRowsOfKeys * kColumnsOfKeys;

const char* const kFooter =
    " F1: the help screen    PgDn, PgUp: the other pages    other keys: back";

std::string Padded(std::string text, int width) {
    text.resize(static_cast<size_t>(width), ' ');
    return text;
}

// One page: some of the rows of a mode, in table order.
struct Page {
    bool tiny;
    std::vector<const Command*> rows;
    int number, of;  // of the mode's pages
};

std::vector<Page> Pages() {
    std::vector<Page> pages;
    for (bool tiny : {false, true}) {
        std::vector<const Command*> rows;
        for (const Command& command : CommandTable())
            if (command.modes & (tiny ? kTiny : kNormal)) rows.push_back(&command);
        int count = std::max(1, (static_cast<int>(rows.size()) + kPerPage - 1) / kPerPage);
        for (int n = 0; n < count; ++n) {
            auto from = rows.begin() + std::min<size_t>(rows.size(), n * size_t{kPerPage});
            auto to = rows.begin() + std::min<size_t>(rows.size(), (n + 1) * size_t{kPerPage});
            pages.push_back({tiny, std::vector<const Command*>(from, to), n + 1, count});
        }
    }
    return pages;
}

void DrawPage(const Page& page) {
    std::string title =
        page.tiny ? " klim's keys  -  tiny block mode" : " klim's keys  -  normal mode";
    if (page.of > 1)
        title += " (" + std::to_string(page.number) + " of " + std::to_string(page.of) + ")";
    ui::WriteAt(Padded(title, editor::kColumns), 1, 1, kTitleAttr);
    const std::string blank(editor::kColumns, ' ');
    for (int row = 2; row < editor::kRows; ++row) ui::WriteAt(blank, row, 1, kNameAttr);
    for (size_t i = 0; i < page.rows.size(); ++i) {
        int row = kFirstRow + static_cast<int>(i) % kRowsOfKeys;
        int col = 2 + static_cast<int>(i) / kRowsOfKeys * kColumnWidth;
        ui::WriteAt(Padded(page.rows[i]->key, kKeyWidth), row, col, kKeyAttr);
        ui::WriteAt(Padded(page.rows[i]->name, kNameWidth), row, col + kKeyWidth, kNameAttr);
    }
    ui::WriteAt(Padded(kFooter, editor::kColumns), editor::kRows, 1, kTitleAttr);
}

}  // namespace

void ShowKeysHelp() {
    ui::NamedDialog named("klim's keys");
    editor::PageCopy saved;
    editor::CopyScreenTo(saved);
    std::vector<Page> pages = Pages();
    // The first page of the mode the editor is in.
    size_t at = 0;
    while (at + 1 < pages.size() && pages[at].tiny != editor::state.tiny) ++at;
    DrawPage(pages[at]);
    while (ui::KeyWaiting()) editor::ReadPlainKey();  // type-ahead is thrown away, as for F1
    for (;;) {
        editor::Key key = editor::ReadPlainKey();
        if (key.ascii == 0 && key.scan == editor::scan::kPgDn)
            at = (at + 1) % pages.size();
        else if (key.ascii == 0 && key.scan == editor::scan::kPgUp)
            at = (at + pages.size() - 1) % pages.size();
        else
            break;
        DrawPage(pages[at]);
    }
    editor::CopyScreenFrom(saved);
}

}  // namespace commands
