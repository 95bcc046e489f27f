// Text commands on the working screen: the justification type (Alt-J), rejustifying the
// cursor's row by it (F10), and wiping out characters that cannot be seen (Alt-W).
#pragma once

#include <cstdint>
#include <string>

namespace blocks {

// The characters of a row re-aligned by the justification type; "J" and "U" leave it as it is.
std::string Rejustify(const std::string& row, char type);
// A cell whose foreground (dim colours only) equals its background shows nothing.
bool Invisible(uint8_t attr);

}  // namespace blocks

// The entry procedures the key tables call.
namespace editor {

void ChooseJustification();
void RejustifyLine();
void WipeOut();

}  // namespace editor
