#include "editor/shell.h"

#include <cstring>
#include <string>

#include "editor/saver.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "platform/child.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "ui/screen.h"

namespace editor {

PageCopy* grabTarget = nullptr;

namespace {

constexpr uint8_t kChordKeys = machine::kAnyShift | machine::kCtrl | machine::kAlt;
constexpr uint8_t kChordThreshold = machine::kCtrl | machine::kAlt | machine::kRightShift;
constexpr uint8_t kShellTextAttr = 0x07;
constexpr uint16_t kAltG = 0x2200;

bool grabLatch = false;
TickHandler previousTimer = nullptr;

bool ChordHeld() { return (machine::m.shiftFlags & kChordKeys) >= kChordThreshold; }

// Hands the keys typed to the child and shows its output until it ends. Ctrl+Alt+Shift+G is
// how a terminal that cannot report the bare chord grabs: its G is not the child's.
void RunChild() {
    while (child::Running()) {
        while (!machine::QueueEmpty()) {
            uint16_t key = machine::TakeKey();
            if (key != kAltG || !ChordHeld()) child::SendKey(key);
        }
        machine::LookForKey();
    }
}

}  // namespace

void GrabHook() {
    uint8_t held = machine::m.shiftFlags & kChordKeys;
    if (ChordHeld() && !grabLatch) {
        grabLatch = true;
        int page = (held & machine::kRightShift) ? 1 : 0;
        if (grabTarget) std::memcpy(grabTarget->data(), machine::Page(page), kScreenBytes);
    }
    if (held == 0) grabLatch = false;
    if (previousTimer) previousTimer();
}

void DosShell() {
    std::string directory = dos::CurrentDirectory();
    CopyScreenTo(screenCopy);
    grabTarget = &screenCopy;
    grabLatch = false;
    previousTimer = TimerVector();
    SetTimerVector(GrabHook);
    ui::console::textAttr = kShellTextAttr;
    ui::console::Clear();
    ui::console::Write("Type EXIT to return to KLIM.\r\n");
    ui::console::Write("Press Ctrl-Alt-Shift to grab a screen.\r\n");
    ui::CursorNormal();
    if (child::Start(dos::CommandInterpreter())) RunChild();
    SetTimerVector(previousTimer);
    grabTarget = nullptr;
    ui::CursorHide();
    ui::console::textAttr = state.colour;
    CopyScreenFrom(screenCopy);
    // The directory may have gone meanwhile: then the shell's own stays current.
    dos::ChangeDirectory(directory);
}

}  // namespace editor
