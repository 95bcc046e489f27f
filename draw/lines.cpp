/*
 * Turns cursor movement and typed keys into box-drawing characters. In line drawing mode each key
 * read goes through the key handler, and an arrow key writes a joining character into the cell
 * being left before the cursor moves. That character is found by collecting the arms the four
 * neighbours point at the cell, setting the arm of the movement and looking the pattern up in a
 * table. The mode's settings live in one local record, while cursor and colour are the shared
 * editor state. The quick line sets work apart from the mode: they map a key to a character by its
 * position in a key list, and can show that mapping in a help box.
 */
#include "draw/lines.h"

#include <cctype>
#include <string>

#include "draw/frames.h"
#include "editor/keys.h"
#include "editor/loop.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "ui/screen.h"

namespace draw {

namespace {

constexpr ArmPattern kNoArms = {'0', '0', '0', '0'};

}  // namespace

ArmPattern ArmsOf(uint8_t ch) {
    if (ch < kFirstLineChar || ch > kLastLineChar) return kNoArms;
    std::string_view arms = kArms[ch - kFirstLineChar];
    return {arms[0], arms[1], arms[2], arms[3]};
}

// Every pattern in the table has at least two arms, so a cell with one arm or none gives 0. Since
// real results start at 0xB3, 0 cannot be mistaken for a character.
uint8_t CharWithArms(const ArmPattern& arms) {
    std::string_view wanted(arms.data(), arms.size());
    for (size_t i = 0; i < kArms.size(); ++i)
        if (kArms[i] == wanted) return static_cast<uint8_t>(kFirstLineChar + i);
    return 0;
}

int EffectiveStyle(int style, Direction d) {
    bool vertical = d == kUp || d == kDown;
    switch (style) {
        case kSingleDouble: return vertical ? kSingle : kDouble;
        case kDoubleSingle: return vertical ? kDouble : kSingle;
        default: return style;
    }
}

// Leaving a cell to the right in single style, with 0xB3 above it and nothing else around, gives
// the arms "1100" and so the corner 0xC0. With no neighbours at all the pattern is "0100", which
// no character has, and the fallback gives the plain piece 0xC4.
uint8_t JoiningChar(int x, int y, Direction d, int style) {
    using editor::GetChar;
    int effective = EffectiveStyle(style, d);
    // Each neighbour contributes the arm that points at this cell.
    ArmPattern arms = {ArmsOf(GetChar(x, y - 1))[kDown], ArmsOf(GetChar(x + 1, y))[kLeft],
                       ArmsOf(GetChar(x, y + 1))[kUp], ArmsOf(GetChar(x - 1, y))[kRight]};
    // The arm of the movement replaces whatever the neighbour ahead contributed, so an old line
    // there takes on the new style, or is cut off when erasing. The effective style must be 0 to
    // 2, as it is both the digit here and the row of the fallback table.
    arms[d] = static_cast<char>('0' + effective);
    uint8_t joined = CharWithArms(arms);
    return joined != 0 ? joined : kFallback[effective][d];
}

}  // namespace draw

namespace editor {

namespace {

using draw::Direction;

constexpr uint8_t kEnterChar = 13;
constexpr uint8_t kHelpKeyScan = scan::kF1;

struct LineMode {
    bool drawing = true;
    bool erasing = false;
    int style = draw::kSingle;
    int savedStyle = draw::kSingle;
};

// Indexed by style less one, so the order must follow the style numbers 1 to 4.
const char* const kStyleMessages[] = {"Single Lines", "Double Lines", "Single double",
                                      "Double single"};

struct Step {
    uint8_t scan;
    Direction direction;
    int dx, dy;
};

const Step kSteps[] = {
    {scan::kUp, draw::kUp, 0, -1},
    {scan::kRight, draw::kRight, 1, 0},
    {scan::kDown, draw::kDown, 0, 1},
    {scan::kLeft, draw::kLeft, -1, 0},
};

// A cell gets its line when the cursor leaves it, so the cell where it rests stays as it is.
void MoveCursor(const LineMode& mode, const Step& step) {
    int x = state.col + step.dx, y = state.row + step.dy;
    // A step off the screen is dropped before anything is written, so pushing against an edge
    // leaves the cell unchanged.
    if (!OnScreen(x, y)) return;
    if (mode.drawing)
        PutCell(state.col, state.row, state.colour,
                draw::JoiningChar(state.col, state.row, step.direction, mode.style));
    state.col = x;
    state.row = y;
}

void EndErasing(LineMode& mode) {
    mode.style = mode.savedStyle;
    mode.erasing = false;
    ShowMessage("Erasing Off");
}

void ToggleErasing(LineMode& mode) {
    if (mode.style == draw::kErasing) {
        EndErasing(mode);
        return;
    }
    mode.savedStyle = mode.style;
    mode.style = draw::kErasing;
    mode.erasing = true;
    ShowMessage("Erasing On");
}

void ToggleDrawing(LineMode& mode) {
    if (!mode.drawing) {
        mode.drawing = true;
        ShowMessage("Drawing On");
        return;
    }
    // Erasing ends first, while its saved style is at hand, so drawing resumes later with a line
    // style instead of the eraser.
    if (mode.erasing) EndErasing(mode);
    mode.drawing = false;
    ShowMessage("Drawing Off");
}

void HandleKey(LineMode& mode, Key key) {
    // Keys without a character are told apart by scan code. Arrows work with drawing off too, and
    // then only move the cursor.
    if (key.ascii == 0) {
        for (const Step& step : kSteps)
            if (step.scan == key.scan) MoveCursor(mode, step);
        return;
    }
    int ch = std::toupper(key.ascii);
    if (ch == 'D') {
        ToggleDrawing(mode);
    } else if (!mode.drawing) {
        return;
    } else if (ch >= '1' && ch <= '4') {
        mode.style = ch - '0';
        ShowMessage(kStyleMessages[ch - '1']);
    } else if (ch == 'E') {
        ToggleErasing(mode);
    }
}

constexpr int kHelpWidth = 79;
constexpr int kHelpTopRow = 21;
constexpr uint8_t kHelpTitleAttr = 0x4E;
constexpr uint8_t kHelpTextAttr = 0x0F;

// Columns count from 1, and a right column of 0 means the line has no right-hand part.
struct HelpLine {
    std::string_view left;
    int rightCol;
    std::string_view right;
    uint8_t attr;
};

// The right-hand column is placed so that the colons line up.
const HelpLine kHelpLines[] = {
    {" Line Drawing : Keys", 0, "", kHelpTitleAttr},
    {"", 0, "", kHelpTextAttr},
    {" Arrow Keys : Move Cursor", 48, "D : Toggle Line Drawing", kHelpTextAttr},
    {"          1 : Single Lines", 48, "E : Toggle Erasing", kHelpTextAttr},
    {"          2 : Double Lines", 44, "ENTER : Exit Line Drawing", kHelpTextAttr},
};

// Shows the keys of the mode until a key is there; the key is left for the next read.
void ShowLineHelp() {
    // The help overwrites the bottom rows of the page, so the whole page is copied first and put
    // back afterwards.
    PageCopy saved;
    CopyScreenTo(saved);
    int row = kHelpTopRow;
    for (const HelpLine& help : kHelpLines) {
        std::string line(kHelpWidth, ' ');
        line.replace(0, help.left.size(), help.left);
        if (help.rightCol != 0) line.replace(help.rightCol - 1, help.right.size(), help.right);
        ui::WriteAt(line, row++, 1, help.attr);
    }
    while (!ui::KeyWaiting() && !MacroKeyPending()) {
    }
    CopyScreenFrom(saved);
}

// Where each key's character sits in the quick line help: line index and column.
struct HelpPlace {
    int line, col;
};
// One entry per quick key, in the order of the key list, with columns counted from 1. The slash
// and plus keys share a place, which works because each set gives both the same character.
constexpr HelpPlace kQuickHelpPlaces[draw::kQuickKeys.size()] = {
    {0, 5},  {0, 11}, {0, 17}, {1, 5},  {1, 11}, {1, 17}, {2, 5},
    {2, 11}, {2, 17}, {3, 15}, {4, 15}, {4, 15}, {5, 15},
};
constexpr const char* kQuickHelpTemplate[] = {
    " Q: \xDA  W: \xC2  E: \xBF ", " A: \xC3  S: \xC5  D: \xB4 ", " Z: \xC0  X: \xC1  C: \xD9 ",
    "       Minus: \xC4   ",       " Plus/Divide: \xB3   ",       "    Spacebar:     ",
};
// Offset 4 is left out, which leaves a gap between the letter keys and the other three.
constexpr int kQuickHelpRowOffsets[] = {1, 2, 3, 5, 6, 7};
constexpr uint8_t kQuickHelpTextAttr = 0x1F;
constexpr int kQuickHelpLeftCol = 10, kQuickHelpRightCol = 50;
constexpr int kQuickHelpUpperRow = 3, kQuickHelpLowerRow = 15;

}  // namespace

void RunLineDrawing() {
    state.indicators.lineDrawing = true;
    // A fresh record on each entry means the mode starts out drawing single lines, whatever was
    // chosen last time.
    LineMode mode;
    for (;;) {
        Key key = ReadCommandKey();
        HandleKey(mode, key);
        if (key.ascii == 0 && key.scan == kHelpKeyScan) ShowLineHelp();
        if (key.ascii == kEnterChar && key.scan == 0) break;
    }
    state.indicators.lineDrawing = false;
}

// Sets count from 1. In set 2, 'q' is raised to 'Q', found at position 0, and gives 0xC9; the key
// list and each set's characters must therefore stay in the same order.
uint8_t TranslateQuickKey(int set, uint8_t ch) {
    if (set < 1 || set > draw::kQuickSets) return 0;
    size_t at = draw::kQuickKeys.find(static_cast<char>(std::toupper(ch)));
    return at == std::string_view::npos ? 0 : draw::kQuickChars[set - 1][at];
}

void ShowQuickLineHelp(int col, int row) {
    if (state.quickLineSet < 1 || state.quickLineSet > draw::kQuickSets) return;
    std::string lines[std::size(kQuickHelpTemplate)];
    for (size_t i = 0; i < std::size(lines); ++i) lines[i] = kQuickHelpTemplate[i];
    const auto& chars = draw::kQuickChars[state.quickLineSet - 1];
    for (size_t key = 0; key < chars.size(); ++key) {
        const HelpPlace& place = kQuickHelpPlaces[key];
        lines[place.line][place.col - 1] = static_cast<char>(chars[key]);
    }
    // The box keeps to the half of the screen away from the cursor.
    int left = col <= kColumns / 2 ? kQuickHelpRightCol : kQuickHelpLeftCol;
    int top = row <= kRows / 2 ? kQuickHelpLowerRow : kQuickHelpUpperRow;
    draw::PaintHelpBox(top, left);
    for (size_t i = 0; i < std::size(lines); ++i)
        ui::WriteAt(lines[i], top + kQuickHelpRowOffsets[i], left + 2, kQuickHelpTextAttr);
}

}  // namespace editor
