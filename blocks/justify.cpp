/*
 * Re-aligns the text of a screen row by a chosen type, and blanks characters whose colours hide
 * them. The chosen type lives in the shared editor state as a letter: the prompt sets it and
 * rejustifying a line reads it back. A row is read as plain text, rebuilt at full width and
 * written over itself.
 */
#include "blocks/justify.h"

#include "editor/keys.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "platform/geometry.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace blocks {

namespace {

using geometry::kPromptRow;
using ui::ascii::kEsc;

constexpr int kPromptCol = 3;
constexpr uint8_t kPromptAttr = 0x1E;
constexpr uint8_t kSpace = 0x20;

struct JustifyType {
    char letter;
    const char* message;
};

// The letters here are both the accepted answers and the keys to the messages, so a new type also
// needs its place in the prompt text and in Rejustify.
constexpr JustifyType kTypes[] = {
    {'C', "Centered"},        {'J', "Justified"},   {'L', "Left Justified"},
    {'R', "Right Justified"}, {'U', "Unjustified"},
};

// Blanks and control characters: nothing worth keeping at the edge of a line.
bool Filler(char ch) { return static_cast<uint8_t>(ch) <= kSpace; }

std::string TrimFront(const std::string& text) {
    size_t first = 0;
    while (first < text.size() && Filler(text[first])) ++first;
    // A row of nothing but filler leaves first at the text's size, for which substr gives an empty
    // string.
    return text.substr(first);
}

std::string TrimBack(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && Filler(text[end - 1])) --end;
    return text.substr(0, end);
}

// The text placed starting at col of an otherwise blank row.
std::string PlaceAt(const std::string& text, int col) {
    std::string row(editor::kColumns, static_cast<char>(kSpace));
    // As many blanks are replaced as characters put in, so the row keeps its width provided the
    // text fits from col onwards.
    row.replace(col - 1, text.size(), text);
    return row;
}

// Esc or a type's letter.
ui::CharSet Answers() {
    ui::CharSet answers = ui::Chars(std::string(1, kEsc));
    for (const JustifyType& type : kTypes) answers.set(static_cast<uint8_t>(type.letter));
    return answers;
}

void AnnounceType(char letter) {
    for (const JustifyType& type : kTypes)
        if (type.letter == letter) editor::ShowMessage(type.message);
}

uint8_t AskType() {
    ui::OpenPromptBar();
    return ui::ChooseKey("Justify Type : (J)ustified  (L)eft  (R)ight  (U)njustified  (C)entered ",
                         kPromptRow, kPromptCol, kPromptAttr, Answers());
}

}  // namespace

std::string Rejustify(const std::string& row, char type) {
    std::string text = ui::StripChars('B', kSpace, row);
    switch (type) {
        case 'L': return PlaceAt(TrimFront(text), 1);
        case 'C':
        case 'R': {
            text = TrimBack(TrimFront(text));
            // With 80 columns, 11 characters leave 69 spare: centred text starts at column 69 / 2
            // + 1 = 35, right-justified text at 70, ending at 80. An empty text is placed at
            // column 81 at most, which replace still accepts as the end of the row.
            int spare = editor::kColumns - static_cast<int>(text.size());
            return PlaceAt(text, (type == 'C' ? spare / 2 : spare) + 1);
        }
        default: return row;
    }
}

// The blink bit is masked off the background: 0x91 counts as invisible, while 0x99, bright on dim,
// does not.
bool Invisible(uint8_t attr) { return (attr & 0x0F) == ((attr >> 4) & 0x07); }

}  // namespace blocks

namespace editor {

void ChooseJustification() {
    PageCopy saved;
    CopyScreenTo(saved);
    uint8_t answer = blocks::AskType();
    if (answer != blocks::kEsc) state.justify = static_cast<char>(answer);
    CopyScreenFrom(saved);
    // Announced after the page is back, so the restore cannot overwrite the message; after Esc it
    // names the type still in force.
    blocks::AnnounceType(state.justify);
}

void RejustifyLine() {
    std::string text;
    ui::ReadCharsAt(kColumns, state.row, 1, text);
    ui::WriteCharsAt(blocks::Rejustify(text, state.justify), state.row, 1);
}

void WipeOut() {
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kColumns; ++col)
            if (blocks::Invisible(GetAttr(col, row))) PutCell(col, row, GetAttr(col, row), 0);
}

}  // namespace editor
