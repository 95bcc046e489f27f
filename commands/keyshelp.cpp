#include "commands/keyshelp.h"

#include <string>
#include <vector>

#include "commands/table.h"
#include "editor/keys.h"
#include "editor/screen.h"
#include "ui/dialog.h"
#include "ui/screen.h"

namespace commands {

namespace {

constexpr uint8_t kTitleAttr = 0x1F;  // as the F1 screen's title
constexpr uint8_t kHeadingAttr = 0x0B;
constexpr uint8_t kKeyAttr = 0x0E;
constexpr uint8_t kNameAttr = 0x07;
constexpr int kFirstRow = 2, kLastRow = 24;
constexpr int kIndent = 3;  // where a section's second and later lines begin
constexpr int kGap = 2;     // blanks between two keys

const char* const kTitle = " klim's keys: each key and what it does in each mode";
const char* const kFooter = " F1: the help screen of the original keys          any key: back";

// The sections: the keys that work alike in both modes, then those of each mode.
constexpr struct {
    uint8_t modes;
    const char* heading;
} kSections[] = {
    {kBothModes, "Both modes:"},
    {kNormal, "Normal mode:"},
    {kTiny, "Tiny block mode:"},
};

std::string Padded(std::string text, int width) {
    text.resize(static_cast<size_t>(width), ' ');
    return text;
}

// Lays the keys of the sections out one after another, each key with its name, a section's
// lines wrapped at the page's edge, sectionGap blank rows between sections; draws them when
// asked (what does not fit above the footer is left out). Returns the last row it needs.
int LayOutKeys(bool draw, int sectionGap) {
    int row = kFirstRow, col = 1;
    auto put = [&](const std::string& text, uint8_t attr) {
        if (draw && row <= kLastRow) ui::WriteAt(text, row, col, attr);
        col += static_cast<int>(text.size());
    };
    for (const auto& section : kSections) {
        if (&section != kSections) row += 1 + sectionGap;
        col = 2;
        put(section.heading, kHeadingAttr);
        for (const Command& command : CommandTable()) {
            if (command.modes != section.modes) continue;
            std::string key = command.key, name = command.name;
            int width = static_cast<int>(kGap + key.size() + 1 + name.size());
            if (col + width >= editor::kColumns) {
                ++row;
                col = kIndent - kGap;
            }
            col += kGap;
            put(key, kKeyAttr);
            put(" " + name, kNameAttr);
        }
    }
    return row;
}

// The sections with a blank row between them where the page has the room.
void DrawKeys() { LayOutKeys(true, LayOutKeys(false, 1) <= kLastRow ? 1 : 0); }

void DrawScreen() {
    ui::WriteAt(Padded(kTitle, editor::kColumns), 1, 1, kTitleAttr);
    const std::string blank(editor::kColumns, ' ');
    for (int row = kFirstRow; row <= kLastRow; ++row) ui::WriteAt(blank, row, 1, kNameAttr);
    DrawKeys();
    ui::WriteAt(Padded(kFooter, editor::kColumns), editor::kRows, 1, kTitleAttr);
}

}  // namespace

void ShowKeysHelp() {
    ui::NamedDialog named("klim's keys");
    editor::PageCopy saved;
    editor::CopyScreenTo(saved);
    DrawScreen();
    while (ui::KeyWaiting()) editor::ReadPlainKey();  // type-ahead is thrown away, as for F1
    editor::ReadPlainKey();
    editor::CopyScreenFrom(saved);
}

}  // namespace commands
