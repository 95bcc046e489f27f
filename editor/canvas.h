// The document being edited and the window onto it: the page (video page 0, where every tool
// works) shows 25 rows of an 80-column document of 25 to 5000 rows, from document row top on.
// While the page is edited, the document's rows under the window are stale: they are brought up
// to date (the page written back) whenever the window moves and before the document is read
// as a whole. A document of 25 rows is the page itself.
#pragma once

#include <cstdint>
#include <string>

#include "editor/document.h"

namespace editor {

constexpr int kMaxDocumentRows = 5000;

struct Canvas {
    Document document;
    int top = 1;  // the document row on the page's row 1
    // What the editor has to say about the last load, for a front end to show beside the page.
    std::string notice;
    // The file of the last load and how many loads there were, for a quick save (F12).
    std::string loadedPath;
    int loads = 0;
    // The file the last load cut to the page, and the rows it had (0: the load kept them all).
    std::string cutPath;
    int cutRows = 0;
    // The rows the file loaded last drew, when fewer than the page's (0: the page's or more):
    // the picture of a conversion shows only those, as the renderer draws such a file.
    int fileRows = 0;
};
extern Canvas& canvas;

// The "tall canvas" setting: a file taller than the page loads as a document of all its rows.
// Off, it loads as it always did, over the page's last row. tallCanvas is --tall, for one run;
// tallCanvasSetting is what KLIM.INI keeps.
extern bool tallCanvas;
extern bool tallCanvasSetting;
inline bool TallCanvasOn() { return tallCanvas || tallCanvasSetting; }

inline bool TallDocument() { return canvas.document.height > kRows; }
// The row the window starts at when it shows the document's end.
inline int LastWindowTop() { return canvas.document.height - kRows + 1; }

// Where the window stands, for a front end to show beside the page: "rows 26-50 of 252";
// empty while the document is one page.
std::string WindowPosition();

// The page into the window's rows of the document.
void WritePageBack();
// The whole document, the page written back first.
Document& WholeDocument();

// Moves the window to start at row top (kept inside the document) and shows it.
void ShowWindowAt(int top);
void MoveWindowBy(int rows);
// Ctrl-End: a blank row below the last one, shown on the page's last row; nothing while the
// document is one page and the tall canvas is off.
void AddRowAtBottom();

// A load: the page became the whole document; or a document replaces it, shown from its top
// (a tall one also becomes what F6 brings back).
void TakePageAsDocument();
void TakeDocument(Document document);

// A file of more rows than the page loaded without the tall canvas setting: the notice says so
// (after the load has taken the page, which drops the notice of the load before).
// A load of path has taken the page: a quick save writes the document back to it.
void NoteLoadedFile(const std::string& path);
// The load's file is remembered, so that saving over it can ask before the cut rows are lost.
void NoteRowsOverPage(const std::string& path, int rows);
// Adds to what the notice says about the load.
void AddNotice(const std::string& text);

// A cell that saving counts as blank: a space on black without blink, or a full block whose
// foreground is black.
bool BlankForSaving(uint8_t ch, uint8_t attr);
// The rows of a document down to its last row that saving does not count as blank; at least 25.
int RowsToSave(const Document& document);
// Before a save: blank rows at the bottom go, down to one page; a document that then fits the
// page is shown from its first row.
void DropBlankRowsAtBottom();

// The editing keys' edge rules for a tall document: Down on the page's last row and Up on its
// first move the window a row; false when the window cannot move (the key then does what it
// always does).
bool ScrollAtBottomEdge();
bool ScrollAtTopEdge();

}  // namespace editor
