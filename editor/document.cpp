/*
 * Moves whole pages between documents and the working screen with single memory copies, which
 * works because a Cell is laid out as the screen's byte pairs are.
 */
#include "editor/document.h"

#include <algorithm>
#include <cstring>

#include "editor/canvas.h"
#include "editor/state.h"

namespace editor {

Document BlankDocument(int width, int height, uint8_t attr) {
    Document document;
    document.width = width;
    document.height = height;
    document.cells.assign(static_cast<size_t>(width) * height, Cell{kBlank, attr});
    return document;
}

Document PageDocument() {
    Document document;
    // A default Document already has 80 x 25 cells, room for the page.
    std::memcpy(document.cells.data(), Screen(), kScreenBytes);
    document.sauce = PageSauce();
    document.iceColours = canvas.document.iceColours;
    document.sauceInImage = canvas.document.sauceInImage;
    return document;
}

void ShowPage(const Document& document, int top) {
    // Height 30 with top 11 leaves 20 rows.
    int rows = std::min(document.height - (top - 1), kRows);
    if (rows <= 0) return;
    std::memcpy(Screen(), &CellAt(document, 1, top), static_cast<size_t>(rows) * kRowBytes);
}

}  // namespace editor
