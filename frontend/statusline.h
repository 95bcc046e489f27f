// The two rows a terminal taller than the page shows below it: the status line (mode, colour,
// the cell under the cursor, position, file and the last save) and the keys of the current mode.
// Built as cells of code page 437 characters and attribute bytes, as the page is.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "editor/status.h"
#include "platform/machine.h"

namespace frontend {

constexpr int kStatusRows = 2;  // the status line, then the key hints
constexpr double kNoticeSeconds = 3.0;

using StatusCells = std::array<uint8_t, machine::kColumns * 2>;

// A word the front end has for the user, shown for a few seconds (a paste's skipped characters).
struct Notice {
    double at = -1;  // machine seconds
    std::string text;
};

StatusCells StatusLine(const editor::StatusView& view, double now, const Notice& notice);
StatusCells HintsLine(const editor::StatusView& view);
// When the shown line next changes by itself (a notice running out); -1 never.
double StatusLineChangesAt(const editor::StatusView& view, double now, const Notice& notice);

}  // namespace frontend
