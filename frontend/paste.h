// A paste as it lands where the editor's cursor is: its lines go down the rows below the cursor
// (and, in a document taller than the page, down the rows below the window, which moves down as
// Down on row 25 moves it); lines past the last row are dropped and counted instead of being
// written over one another on row 25.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// The rows a paste's line ends can still take the cursor to.
struct PasteRoom {
    bool limited = false;  // false: the keys go as they are (a dialog, another mode's keys)
    int rowsBelow = 0;     // page rows below the cursor
    int windowRows = 0;    // document rows below the window
};

struct PasteKeys {
    std::vector<uint16_t> words;
    int skipped = 0;  // characters without a glyph or a look-alike
    int dropped = 0;  // lines that did not fit
};

// The room where the editor's cursor is now.
PasteRoom PasteRoomNow();
// The paste's key words fitted to room: a line end on the page's last row becomes Enter and Down
// while the window can move, and drops the rest of the paste when it cannot.
PasteKeys FitPaste(std::vector<uint16_t> words, const PasteRoom& room);
// The text's keys fitted to the room now.
PasteKeys PasteNow(std::string_view text);
// What the status line says of a paste that lost something; "" when it lost nothing.
std::string PasteNotice(const PasteKeys& paste);

}  // namespace frontend
