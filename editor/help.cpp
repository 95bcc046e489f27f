// The help screen, the quit and erase confirmations, and the one-level undo.
#include <array>
#include <string>

#include "editor/canvas.h"
#include "editor/keys.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "ui/dialog.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace editor {

namespace {

constexpr uint8_t kTitleAttr = 0x1F;
constexpr uint8_t kHelpAttr = 0x0F;
// The 21 help lines fill rows 3 to 23 of the 25.
constexpr int kFirstHelpRow = 3;
constexpr int kQuestionCol = 3;
constexpr uint8_t kQuestionAttr = 0x1E;

const std::string kTitle = " klim " KLIM_VERSION "  -  colour text screen designer";

constexpr std::array<const char*, 21> kHelpLines = {
    "  Arrows : Move                       Any other : Write to screen",
    "   Alt-B : Draw a box                        F1 : Help",
    "   Alt-X : Quit                              F2 : ASCII Chart",
    "   Alt-S : Save Screen                       F3 : Spacebar Redefine",
    "   Alt-G : Get Screen                        F4 : Flash Mode Toggle",
    "   Alt-A : Attribute Change                  F5 : DOS Shell",
    "   Alt-E : Erase Screen                      F6 : Undo Last Operation",
    "   Alt-D : Draw Lines                        F7 : Set Output Options",
    "   Alt-J : Text Justification                F8 : Macro record",
    "   Alt-W : Wipeout invisible characters      F9 : Tiny Block Mode",
    "   Alt-C : Copy screen block to buffer      F10 : Rejustify Current Line",
    "   Alt-M : Move screen block to buffer",
    "   Alt-P : Place Block",
    "   Alt-Q : Place Transparent Block   Ctrl-F1:F5 : Quick block/line modes",
    "   Alt-F : Draw a frame/Flood Fill",
    "   Alt-L : Draw Line/Pattern Fill",
    "   Alt-U : Use colour below cursor",
    "   Alt-O : Draw Circle or Ellipse         Alt-Z : Cycle Colours",
    "   Alt-T : Large Text                     Alt-K : Toggle border format",
    "   Alt-R : Replace Colour                 Alt-I : Shade border",
    "   Alt-= : Toggle Flashing                Alt-H : Gradient palette",
};

// The bar covers part of the page, so both callers copy the screen before they ask.
bool AskOnPromptBar(const std::string& question) {
    ui::OpenPromptBar();
    return ui::AskYesNo(question, kPromptRow, kQuestionCol, kQuestionAttr, 'N');  // Enter: no
}

}  // namespace

// Draws the help text on the working screen itself, so the snapshot has to come first: taken
// later, it would hold the help text instead of the page before it.
void BuildHelpScreen() {
    // The start-up page, blank, is also what F6 brings back before anything was edited.
    TakeUndoSnapshot();
    std::string title = kTitle;
    // Padding to the full 80 columns carries the title's attribute across the whole row; a longer
    // title would be cut.
    title.resize(kColumns, ' ');
    ui::WriteAt(title, 1, 1, kTitleAttr);
    for (size_t i = 0; i < kHelpLines.size(); ++i)
        ui::WriteAt(kHelpLines[i], kFirstHelpRow + static_cast<int>(i), 1, kHelpAttr);
}

// Puts the ready-made helpImage over the page, waits for one key and puts the page back.
void ShowHelp() {
    ui::NamedDialog named("help");
    PageCopy saved;
    CopyScreenTo(saved);
    CopyScreenFrom(helpImage);
    while (ui::KeyWaiting()) ReadPlainKey();  // type-ahead is thrown away
    // The key only closes the help: its value is dropped, so it is not carried out as a command.
    ReadPlainKey();
    CopyScreenFrom(saved);
}

// The answer is passed on through state.quit alone; the function returns normally either way.
void ConfirmQuit() {
    PageCopy saved;
    CopyScreenTo(saved);
    ui::NamedDialog named("quit?");
    if (AskOnPromptBar("Are you sure you want to quit ? ")) {
        ui::console::Clear();
        state.quit = true;
    }
    // The page stays in view until the shutdown clears it.
    CopyScreenFrom(saved);
}

// The saved page is needed only for a "no". After a "yes" the loop overwrites every cell, the
// prompt bar's row included, with blanks in the current colour.
void ConfirmErase() {
    PageCopy saved;
    CopyScreenTo(saved);
    ui::NamedDialog named("clear the screen?");
    if (!AskOnPromptBar("Are you sure you want to clear the screen ? ")) {
        CopyScreenFrom(saved);
        return;
    }
    for (int y = 1; y <= kRows; ++y)
        for (int x = 1; x <= kColumns; ++x) PutCell(x, y, state.colour, kBlank);
}

// The snapshot holds the rows of the window it was taken in: F6 goes back there first.
void TakeUndoSnapshot() {
    // There is one level: each snapshot replaces the one before.
    CopyScreenTo(undoCopy);
    undoTop = canvas.top;
}

// The window must move before the exchange, or the kept rows would land on other rows of a tall
// document. Since the screen and undoCopy trade contents and undoTop stays as it is, a second call
// brings the undone page back.
void Undo() {
    ShowWindowAt(undoTop);
    ExchangeScreen(undoCopy);
}

}  // namespace editor
