/*
 * Draws a filled rectangle by asking for a fill character and then letting the user stretch the
 * shape from the cursor. Prompt and previews are drawn on the page itself and undone from page
 * copies, so no box stays until Enter makes DrawBox fill the final rectangle. The colour comes
 * from the shared editor state, where the cursor is also moved to follow the active corner.
 */
#include "draw/boxes.h"

#include <optional>

#include "editor/keys.h"
#include "editor/rectangle.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "platform/geometry.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace draw {

namespace {

using geometry::kPromptRow;
using ui::ascii::kTab;
using ui::ascii::kEnter;
using ui::ascii::kEsc;

constexpr uint8_t kPromptAttr = 0x1E;
// The prompt text, kFillChars and this digit must agree: it comes right after the last digit that
// has a fixed character.
constexpr char kOtherChoice = '5';
constexpr int kOtherPromptCol = 3;
// Esc lies below this range, so as a cancel key it cannot be confused with a fill character.
constexpr uint8_t kFirstOtherChar = 0x20, kLastOtherChar = 0xFE;

constexpr const char* kFillChoices =
    " Fill Type : 0    1 \xB0\xB0   2 \xB1\xB1   3 \xB2\xB2   4 \xDB\xDB   5 Other";

// Fill characters of the choices 0 to 4.
constexpr uint8_t kFillChars[] = {0x20, 0xB0, 0xB1, 0xB2, 0xDB};

bool IsFillChoice(uint8_t ch) { return ch >= '0' && ch <= kOtherChoice; }

// Asks for the character of "Other"; nothing when Esc cancels.
std::optional<uint8_t> AskOtherChar() {
    ui::CharSet allowed;
    allowed.set(kEsc);
    for (int ch = kFirstOtherChar; ch <= kLastOtherChar; ++ch) allowed.set(ch);
    uint8_t ch = ui::ChooseKey("Enter character to fill box with ", kPromptRow, kOtherPromptCol,
                               kPromptAttr, allowed);
    if (ch == kEsc) return std::nullopt;
    return ch;
}

// The fill character the user picks on the prompt line; nothing when Esc cancels.
std::optional<uint8_t> AskFillChar() {
    ui::OpenPromptBar();
    ui::WriteAt(kFillChoices, kPromptRow, 1, kPromptAttr);
    editor::Key key;
    do {
        key = editor::ReadPlainKey();
    } while (key.ascii != kEsc && !IsFillChoice(key.ascii));
    ui::OpenPromptBar();
    if (key.ascii == kEsc) return std::nullopt;
    // Tested first, because BoxFillChar returns 0 for this digit.
    if (key.ascii == kOtherChoice) return AskOtherChar();
    return BoxFillChar(key.ascii);
}

void FillBox(const editor::Rect& r, uint8_t ch) {
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) editor::PutCell(x, y, editor::state.colour, ch);
}

void MoveCursorTo(const editor::Rect& r, editor::Corner active) {
    bool first = active == editor::Corner::First;
    editor::state.col = first ? r.x1 : r.x2;
    editor::state.row = first ? r.y1 : r.y2;
}

// Stretches the box with a live preview until Enter or Esc, which it returns.
uint8_t StretchBox(editor::Rect& r, uint8_t fill) {
    editor::Corner active = editor::Corner::Second;
    editor::PageCopy before;
    for (;;) {
        // Copied on each pass and restored before the key is acted on, so a shrinking box leaves
        // no trace and the caller gets the page back without the preview.
        editor::CopyScreenTo(before);
        FillBox(r, fill);
        MoveCursorTo(r, active);
        editor::Key key = editor::ReadCommandKey();
        editor::CopyScreenFrom(before);
        if (key.ascii == kEnter || key.ascii == kEsc) return key.ascii;
        if (key.ascii == kTab)
            active = editor::OtherCorner(active);
        else if (key.ascii == 0)
            editor::MoveCorner(r, active, key.scan);
    }
}

}  // namespace

uint8_t BoxFillChar(uint8_t digit) {
    if (digit < '0' || digit >= kOtherChoice) return 0;
    return kFillChars[digit - '0'];
}

}  // namespace draw

namespace editor {

void DrawBox() {
    state.indicators.boxFrame = true;
    PageCopy before;
    CopyScreenTo(before);
    std::optional<uint8_t> fill = draw::AskFillChar();
    // The prompt must be gone before StretchBox copies the page, or its restores would bring the
    // prompt back.
    CopyScreenFrom(before);
    if (fill) {
        Rect r{state.col, state.row, state.col, state.row};
        // The last preview has been removed by now, so Enter needs this second fill to keep the
        // box.
        if (draw::StretchBox(r, *fill) == draw::kEnter) draw::FillBox(r, *fill);
    }
    state.indicators.boxFrame = false;
}

}  // namespace editor
