// Loading a native image: the 4000 bytes of a page, as the ".BIN" writer saves them.
#pragma once

#include <string>

#include "editor/formats.h"

namespace blocks {

// Loads the native image at path (the caller has chosen it) into the working screen and sets
// the current file name. A file that cannot be read or holds fewer than 4000 bytes is reported
// (on row 25, or as the failure of a command-line conversion) and leaves the screen as it was.
bool LoadNativeImage(const std::string& path);

// The reader of native images: the file named, or chosen in the picker with the format's mask.
void ReadNativeImage(const std::string& name, const editor::InputFormat& format);

}  // namespace blocks
