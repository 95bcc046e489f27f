/*
 * Turns text into key words and, when the editor waits for a command in normal mode, cuts them to
 * the rows it can still fill. PasteNow converts the text first, then reads the room from the
 * editor's status, so the fit holds for the cursor and window of that moment.
 */
#include "frontend/paste.h"

#include "editor/status.h"
#include "frontend/keydecode.h"
#include "frontend/keywords.h"
#include "platform/geometry.h"

namespace frontend {

namespace {

// The lines of the words from at on; a line end at the very end starts no line.
int LinesFrom(const std::vector<uint16_t>& words, size_t at) {
    int lines = 0;
    bool inLine = false;
    for (size_t i = at; i < words.size(); ++i) {
        if (words[i] == kEnterKey) {
            // An Enter inside a line only ends it, while one right after another Enter is an empty
            // line of its own: a, Enter, Enter, b counts 3.
            lines += inLine ? 0 : 1;
            inLine = false;
            continue;
        }
        if (!inLine) ++lines;
        inLine = true;
    }
    return lines;
}

}  // namespace

PasteRoom PasteRoomNow() {
    editor::StatusView view = editor::ReadStatus();
    PasteRoom room;
    room.limited =
        view.waitingForCommand && view.dialog.empty() && view.mode == editor::Mode::Normal;
    room.rowsBelow = geometry::kRows - view.row;
    // A document of 40 rows with the window's top at 10 shows rows 10 to 34, which leaves 6.
    if (view.documentRows > 0)
        room.windowRows = view.documentRows - (view.windowTop + geometry::kRows - 1);
    return room;
}

PasteKeys FitPaste(std::vector<uint16_t> words, const PasteRoom& room) {
    PasteKeys paste;
    if (!room.limited) {
        paste.words = std::move(words);
        return paste;
    }
    int rowsBelow = room.rowsBelow, windowRows = room.windowRows;
    for (size_t i = 0; i < words.size(); ++i) {
        uint16_t word = words[i];
        if (word != kEnterKey) {
            paste.words.push_back(word);
            continue;
        }
        if (rowsBelow > 0) {
            --rowsBelow;
            paste.words.push_back(word);
        } else if (windowRows > 0) {
            --windowRows;
            paste.words.push_back(word);
            paste.words.push_back(kDownKey);
        } else {
            // The Enter that found no room is left out too. With 1 row below and no window rows,
            // a, Enter, b, Enter, c keeps a, Enter, b and counts 1 dropped.
            paste.dropped = LinesFrom(words, i + 1);
            break;
        }
    }
    return paste;
}

PasteKeys PasteNow(std::string_view text) {
    int skipped = 0;
    std::vector<uint16_t> words = PasteKeyWords(text, skipped);
    PasteKeys paste = FitPaste(std::move(words), PasteRoomNow());
    paste.skipped = skipped;
    return paste;
}

std::string PasteNotice(const PasteKeys& paste) {
    std::string said;
    if (paste.dropped > 0)
        said = std::to_string(paste.dropped) + (paste.dropped == 1 ? " line" : " lines") +
               " past the last row dropped";
    if (paste.skipped > 0)
        said +=
            (said.empty() ? "" : ", ") + std::to_string(paste.skipped) + " without a glyph skipped";
    return said.empty() ? "" : "paste: " + said;
}

}  // namespace frontend
