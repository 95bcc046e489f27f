// Get screen (Alt-G) and the load that the key tables and the command line use; the import
// (blocks/import.cpp) defines them.
#pragma once

#include <string>

namespace editor {

// Loads a screen; an empty name asks for one. format: a letter of the input format table, 0 ask.
void GetScreen(const std::string& name, char format);
// GetScreen as the editing loops and the command line call it: the console text colour in force
// before comes back afterwards and the hardware cursor is hidden.
void LoadScreen(const std::string& name, char format);

}  // namespace editor
