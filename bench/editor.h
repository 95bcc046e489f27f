// The editor as a new process has it, on the benchmark's own front end: what the in-process
// benchmarks of editing start from.
#pragma once

#include "commands/session.h"
#include "editor/state.h"
#include "platform/machine.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace bench {

inline void StartEditor(machine::FrontEnd& frontEnd) {
    machine::Reset();
    machine::m.frontEnd = &frontEnd;
    ui::InitScreenServices();
    ui::InitPrompt();
    ui::SetVideoMode3();
    commands::ResetSession();
    editor::SetColour(0x0F);
}

}  // namespace bench
