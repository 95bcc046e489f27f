/*
 * Turns each key of normal mode into one pass of editing. EditStep reads a key, takes the undo
 * snapshot and sorts the key into extended, typed or control; the helper for that kind handles it
 * itself or hands it to RunCommand, which looks it up in the command table. What a typed character
 * does depends on the shared editor state: the gradient mode, the quick line set and the
 * large-text font. The later functions are actions the table points to, and InstallMainSteps hands
 * the passes to the main sequence.
 */
#include "commands/loop.h"

#include <algorithm>

#include "blocks/buffers.h"
#include "blocks/justify.h"
#include "blocks/load.h"
#include "commands/session.h"
#include "commands/table.h"
#include "draw/boxes.h"
#include "draw/colours.h"
#include "draw/frames.h"
#include "draw/gradients.h"
#include "draw/largetext.h"
#include "draw/lines.h"
#include "draw/patterns.h"
#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/loop.h"
#include "editor/sauce.h"
#include "editor/screen.h"
#include "editor/settings.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/tools.h"
#include "output/save.h"
#include "ui/screen.h"

namespace editor {

namespace {

using ui::ascii::kBackspace;
using ui::ascii::kEnter;
using ui::ascii::kEsc;
using ui::ascii::kTab;

uint8_t UpperCase(uint8_t ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; }

void PickShadeColours() {
    for (uint8_t& shade : state.shades) shade = PickColourFrom(shade);
}

void DispatchExtended(uint8_t scanCode) {
    if (scanCode >= scan::kCtrlF1 && scanCode <= scan::kCtrlF5) {
        // Ctrl-F1 gives set 1 and Ctrl-F5 set 5, which leaves 0 to mean that no set is on.
        state.quickLineSet = scanCode - scan::kCtrlF1 + 1;
        return;
    }
    RunCommand({0, scanCode}, false);
}

// Shift with a digit while gradient mode is on: range changes and gradient fills.
void GradientCommand(int digit) {
    switch (digit) {
        case 1:
        case 7:
        case 3:
        case 9: MoveGradientRange(digit); break;
        case 5: GradientBlockFill(); break;
        case 2:
        case 4:
        case 6:
        case 8: GradientFill(state.col, state.row, digit); break;
        default: break;
    }
}

void DispatchControl(uint8_t ch) { RunCommand({ch, 0}, false); }

// The order of the tests is the precedence: a shifted digit is never typed, and gradient mode
// claims it before the screen shift does.
void DispatchTyping(uint8_t ch) {
    bool shiftedDigit = ch >= '1' && ch <= '9' && ui::ShiftHeld();
    if (shiftedDigit && state.gradientMode != 0) {
        GradientCommand(ch - '0');
        return;
    }
    if (shiftedDigit) {
        ShiftScreen(ch - '0');
        return;
    }
    if (state.quickLineSet == 0) {
        // The spacebar's character is put in before the font test, so large text gets it too; a
        // quick set bypasses both.
        if (ch == ' ') ch = state.spacebar;
        if (!state.font.empty()) {
            TypeLargeText(ch);
            return;
        }
    } else {
        // Letters are translated in upper case, 'a' (97) becoming 'A' (65); a result of 0 types
        // nothing.
        ch = TranslateQuickKey(state.quickLineSet, UpperCase(ch));
        if (ch == 0) return;
    }
    TypeChar(ch);
}

}  // namespace

bool RunCommand(Key key, bool tiny) {
    // These must be caught before the lookup, as their one table row has neither a code nor an
    // action.
    if (key.ascii == 0 && key.scan >= scan::kShiftF1 && key.scan <= scan::kShiftF10) {
        PlayMacroKey(key.scan);
        return true;
    }
    const commands::Command* command = commands::FindCommand(key, tiny);
    // A row can have a code and no action: Esc is listed for the help and its snapshot flag, while
    // EditStep does its work.
    if (command == nullptr || command->action == nullptr) return false;
    command->action();
    return true;
}

void PlayMacroKey(uint8_t scanCode) {
    int slot = scanCode - scan::kShiftF1 + 1;
    // A macro plays in the mode it was recorded in.
    bool tinyMacro = (macros.slots[slot][0] & kMacroTinyFlag) != 0;
    // At most one of the two switches runs, and it comes before playback so that the macro's first
    // key already meets its own mode.
    if (tinyMacro && !state.tiny) StartTinyMode();
    if (!tinyMacro && state.tiny) LeaveTinyMode();
    PlayMacro(slot);
}

void ToggleRecording() {
    if (macros.recordSlot != 0)
        StopRecording();
    else
        StartRecording(state.tiny);
}

// A key without the snapshot in one mode goes without it in both, as it always did.
bool SkipsUndoSnapshot(Key key) {
    for (const commands::Command& command : commands::CommandTable())
        if (command.code == key && (command.flags & commands::kNoSnapshot)) return true;
    return false;
}

void EditStep() {
    bool overlay = state.quickLineSet != 0 || state.gradientMode != 0;
    if (overlay) {
        // The help and the palette are drawn over the page itself, so the page is copied first.
        CopyScreenTo(screenCopy);
        if (state.quickLineSet != 0) ShowQuickLineHelp(state.col, state.row);
        if (state.gradientMode != 0) ShowGradientPalette(state.col, state.row);
    }
    NoteEditingLoopReads(true);
    Key key = ReadCommandKey();
    NoteEditingLoopReads(false);
    // The page must be whole again before the snapshot and the command, or both would take the
    // overlay for part of the drawing.
    if (overlay) CopyScreenFrom(screenCopy);
    BeginHistoryPass();
    if (key.ascii == kEsc && key.scan == 0) {
        state.quickLineSet = 0;
        state.gradientMode = 0;
    }
    if (!SkipsUndoSnapshot(key)) TakeUndoSnapshot();
    // 'A' (65) is typed and Enter (13) is a control key, but with kGlyphScan even a code such as
    // 13 is typed as a character.
    if (key.ascii == 0) {
        if (key.scan != 0) DispatchExtended(key.scan);
    } else if ((key.ascii >= 32 && key.ascii <= 254) || key.scan == kGlyphScan) {
        DispatchTyping(key.ascii);
    } else {
        DispatchControl(key.ascii);
    }
    EndHistoryPass();
}

void SetGradientFromColour() {
    // The 0x80 bit keeps the mode on for every colour: 0x1E gives 0x9E, and 0 gives 0x80 rather
    // than the 0 that means off.
    if (state.gradientMode != 0) state.gradientMode = state.colour | 0x80;
}

void UseColourBelowCursor() {
    SetColour(GetAttr(state.col, state.row));
    SetGradientFromColour();
}

// On one of the line characters listed here the key shades the border from the cursor; on any
// other, even a junction such as 0xC3, it asks for the shade colours instead.
void ShadeBorderKey() {
    static constexpr uint8_t kLineChars[] = {0xB3, 0xC4, 0xCD, 0xBA, 0xBF, 0xC0, 0xD9,
                                             0xDA, 0xC8, 0xC9, 0xBB, 0xBC, 0xD4, 0xD5,
                                             0xB8, 0xBE, 0xD3, 0xD6, 0xB7, 0xBD};
    uint8_t ch = GetChar(state.col, state.row);
    if (std::find(std::begin(kLineChars), std::end(kLineChars), ch) == std::end(kLineChars)) {
        PickShadeColours();
        return;
    }
    uint8_t attr = GetAttr(state.col, state.row);
    ShadeBorder(state.col, state.row, attr, 1);
    ShadeBorder(state.col, state.row, attr, 0);
}

// Works only on a corner: 0xC9 is found in the third class and gives style 3, while a straight
// line such as 0xC4 is in no class and nothing happens.
void ToggleBorderFormatKey() {
    struct CornerClass {
        int style;
        uint8_t chars[4];
    };
    static constexpr CornerClass kCornerClasses[] = {
        {1, {0xD6, 0xB7, 0xD3, 0xBD}},  // double vertical, single horizontal
        {2, {0xDA, 0xBF, 0xC0, 0xD9}},  // single
        {3, {0xC9, 0xBB, 0xC8, 0xBC}},  // double
        {4, {0xD5, 0xB8, 0xD4, 0xBE}},  // single vertical, double horizontal
    };
    uint8_t ch = GetChar(state.col, state.row);
    for (const CornerClass& c : kCornerClasses) {
        if (std::find(std::begin(c.chars), std::end(c.chars), ch) != std::end(c.chars)) {
            ToggleBorderFormat(state.col, state.row, c.style, 1);
            ToggleBorderFormat(state.col, state.row, c.style, 0);
            return;
        }
    }
}

}  // namespace editor

namespace commands {

void InstallMainSteps() {
    editor::mainSteps = {ResetSession, editor::LoadScreen, output::SaveScreen, editor::EditStep,
                         editor::TinyEditStep};
}

}  // namespace commands
