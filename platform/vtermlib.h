// The terminal emulator library that the shell's child program plays into, loaded by the first
// child rather than at every start of the program (a conversion never needs it).
#pragma once

namespace vtermlib {

// Loads the library on the first call (vterm_new makes it too); true when it is there.
bool Loaded();

}  // namespace vtermlib
