// The two rows a terminal taller than the page shows below it (and the window's bar): the status
// line (mode, colour, the cell under the cursor or the dialog open, position, file and the last
// save) and the keys of the current mode.
// Built as cells of code page 437 characters and attribute bytes, as the page is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/status.h"
#include "platform/machine.h"

namespace frontend {

constexpr int kStatusRows = 2;  // the status line, then the key hints
constexpr double kNoticeSeconds = 3.0;

// A row of cells (character, attribute), as wide as the front end shows it.
using StatusCells = std::vector<uint8_t>;

// A word the front end has for the user, shown for a few seconds (a paste's skipped characters).
struct Notice {
    double at = -1;  // machine seconds
    std::string text;
};

// The rows for a width of columns (at least the page's).
StatusCells StatusLine(const editor::StatusView& view, double now, const Notice& notice,
                       int columns = machine::kColumns);
StatusCells HintsLine(const editor::StatusView& view, int columns = machine::kColumns);
// Both rows: the status line, then the key hints (the window's bar, --dump-status).
StatusCells StatusRows(const editor::StatusView& view, double now, const Notice& notice,
                       int columns = machine::kColumns);
// The save's report as the status line gives it, its name cut in the middle to fit in room
// characters.
std::string SaveText(const editor::SaveOutcome& save, int room);
// The editor's notice of the last load (rows a page could not hold) made the front end's notice
// when it is new; seen is the one taken last.
void TakeLoadNotice(std::string& seen, double now, Notice& notice);
// When the shown line next changes by itself (a notice running out); -1 never.
double StatusLineChangesAt(const editor::StatusView& view, double now, const Notice& notice);

}  // namespace frontend
