/*
 * Keeps the page on screen and the document's rows in step while the window moves, rows are added
 * or dropped, and loads replace everything. Edits collect on the screen, and WritePageBack carries
 * them into the rows from canvas.top on, so it has to run before top changes or the cells are
 * read. A load skips it, because the page no longer belongs to the document being dropped.
 * NoteDocumentReplacing comes before the cells are replaced or resized.
 */
#include "editor/canvas.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "editor/history.h"
#include "editor/screen.h"
#include "editor/status.h"
#include "editor/tools.h"
#include "platform/dos.h"

namespace editor {

bool tallCanvas = false;
bool tallCanvasSetting = false;

namespace {

// Rows added at the bottom look like a fresh page.
constexpr uint8_t kNewRowAttr = 0x0F;

bool RowBlankForSaving(const Document& document, int y) {
    for (int x = 1; x <= document.width; ++x) {
        const Cell& cell = CellAt(document, x, y);
        if (!BlankForSaving(cell.ch, cell.attr)) return false;
    }
    return true;
}

}  // namespace

std::string WindowPosition() {
    if (!TallDocument()) return "";
    return "rows " + std::to_string(canvas.top) + "-" + std::to_string(canvas.top + kRows - 1) +
           " of " + std::to_string(canvas.document.height);
}

void WritePageBack() {
    // One copy covers all 25 rows, which works because the cells lie row after row, as wide as the
    // page, in the screen's own character and attribute order.
    std::memcpy(&CellAt(canvas.document, 1, canvas.top), Screen(), kScreenBytes);
}

Document& WholeDocument() {
    WritePageBack();
    return canvas.document;
}

void ShowWindowAt(int top) {
    top = std::clamp(top, 1, LastWindowTop());
    if (top == canvas.top) return;
    NoteWindowLeaving();
    // The write-back goes by the old top; after the assignment below, the edits would land in the
    // wrong rows.
    WritePageBack();
    canvas.top = top;
    ShowPage(canvas.document, top);
    NoteWindowMoved();
}

void MoveWindowBy(int rows) { ShowWindowAt(canvas.top + rows); }

void AddRowAtBottom() {
    Document& document = canvas.document;
    // A one-page document stays the page unless tall documents are wanted.
    if (!TallDocument() && !TallCanvasOn()) return;
    if (document.height >= kMaxDocumentRows) return;
    NoteDocumentReplacing();
    // The new cells go on the end, so the rows under the window keep their places and ShowWindowAt
    // can still write the page back at the old top.
    document.cells.resize(document.cells.size() + document.width, Cell{kBlank, kNewRowAttr});
    ++document.height;
    ShowWindowAt(LastWindowTop());
}

namespace {

// The SAUCE record, the iCE flag and where the record goes stay with the page: a loader sets
// them itself, before or after the cells.
void TakeCellsOf(Document document) {
    document.sauce = std::move(canvas.document.sauce);
    document.iceColours = canvas.document.iceColours;
    document.sauceInImage = canvas.document.sauceInImage;
    canvas.document = std::move(document);
}

}  // namespace

void TakePageAsDocument() {
    NoteDocumentReplacing();
    TakeCellsOf(PageDocument());
    canvas.top = 1;
    canvas.notice.clear();
    canvas.cutPath.clear();
    canvas.cutRows = 0;
    canvas.fileRows = 0;
}

void TakeDocument(Document document) {
    NoteDocumentReplacing();
    TakeCellsOf(std::move(document));
    canvas.top = 1;
    canvas.notice.clear();
    canvas.cutPath.clear();
    canvas.cutRows = 0;
    canvas.fileRows = 0;
    ShowPage(canvas.document, 1);
    // The rows of the snapshot belong to the document before: F6 must not put them in this one.
    if (TallDocument()) TakeUndoSnapshot();
}

void NoteLoadedFile(const std::string& path) {
    canvas.loadedPath = path;
    // Goes up for a repeated load of the same path too.
    ++canvas.loads;
}

void NoteRowsOverPage(const std::string& path, int rows) {
    AddNotice(dos::LastComponent(path) + " has " + std::to_string(rows) +
              " rows, the page 25: the tall canvas setting (or --tall) keeps them all");
    canvas.cutPath = path;
    canvas.cutRows = rows;
}

void AddNotice(const std::string& text) {
    canvas.notice += (canvas.notice.empty() ? "" : "; ") + text;
}

bool BlankForSaving(uint8_t ch, uint8_t attr) {
    return (ch == kBlank && attr < 0x10) || (ch == kFullBlock && (attr & 0x0F) == 0);
}

int RowsToSave(const Document& document) {
    // Stops at 25 rows even when all of them are blank.
    int height = document.height;
    while (height > kRows && RowBlankForSaving(document, height)) --height;
    return height;
}

void DropBlankRowsAtBottom() {
    Document& document = WholeDocument();
    int height = RowsToSave(document);
    if (height == document.height) return;
    NoteDocumentReplacing();
    // With 60 rows cut to 40, a window at row 36 moves to 16, the last top that still fits.
    // ShowWindowAt would clamp against the height before the cut.
    if (canvas.top > height - kRows + 1) {
        canvas.top = height - kRows + 1;
        ShowPage(document, canvas.top);
    }
    document.height = height;
    document.cells.resize(static_cast<size_t>(height) * document.width);
}

bool ScrollAtBottomEdge() {
    if (canvas.top >= LastWindowTop()) return false;
    MoveWindowBy(1);
    return true;
}

bool ScrollAtTopEdge() {
    if (canvas.top <= 1) return false;
    MoveWindowBy(-1);
    return true;
}

}  // namespace editor
