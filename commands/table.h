// The command table: one row per command key of the editing loops, with everything known about
// it - the key, the modes it works in, its name and hint, whether it takes the undo snapshot
// and what it runs. The dispatch, the undo exemptions, the key hints of the status rows, the
// help and the README's key list all come from it.
#pragma once

#include <cstdint>
#include <span>

#include "editor/keys.h"

namespace commands {

// The modes a row works in.
enum Modes : uint8_t { kNormal = 1, kTiny = 2, kBothModes = kNormal | kTiny };

enum Flags : uint8_t {
    kNoSnapshot = 1,  // leaves the undo snapshot as it is (cursor keys, F1, F6, ...)
};

using Action = void (*)();

struct Command {
    // The key as the script driver and the README write it: "Alt-S", "F6", "Ctrl-Z"; a row
    // that stands for several keys names them all ("Shift-F1..F10") and has no code.
    const char* key;
    // What the key reader gives: ascii 0 and the scan code for an extended key, the ASCII
    // code and scan 0 for a control key; both 0 for a row handled outside the table.
    editor::Key code;
    uint8_t modes;
    const char* name;  // a word or two: the key hints row ("save")
    const char* hint;  // what the command does, a line of the help and the README's key list
    uint8_t flags;
    Action action;      // null for a row handled outside the table (typing, macros, quick sets)
    uint8_t hintModes;  // the modes whose key hints row names it, in table order
};

// Every row, in the order of the README's key list.
std::span<const Command> CommandTable();

// The row of key in the mode (tiny block mode or not); null when the key has none.
const Command* FindCommand(editor::Key key, bool tiny);

// The README's name of a row's modes: "both", "normal" or "tiny".
const char* ModesName(uint8_t modes);

}  // namespace commands
