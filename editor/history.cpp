#include "editor/history.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "editor/canvas.h"
#include "editor/history_store.h"
#include "editor/state.h"
#include "editor/status.h"
#include "platform/machine.h"

namespace editor {

namespace {

using Row = std::vector<Cell>;

const Cell* PageRow(const uint8_t* page, int y) {
    return reinterpret_cast<const Cell*>(page + (y - 1) * kRowBytes);
}
Cell* DocumentRow(Document& document, int r) { return &CellAt(document, 1, r); }

bool InWindow(int r) { return r >= canvas.top && r < canvas.top + kRows; }

// Row r as the pass found it.
const Cell* StartRow(int r) {
    PassStart& pass = history.pass;
    auto left = pass.leftRows.find(r);
    if (left != pass.leftRows.end()) return left->second.data();
    if (!pass.windowLeft && InWindow(r)) return PageRow(pass.page.data(), r - pass.top + 1);
    return DocumentRow(canvas.document, r);
}

const Cell* RowNow(int r) {
    if (InWindow(r)) return PageRow(Screen(), r - canvas.top + 1);
    return DocumentRow(canvas.document, r);
}

bool SameRow(const Cell* a, const Cell* b) {
    return std::memcmp(a, b, sizeof(Cell) * kColumns) == 0;
}

Cursor CursorNow() { return {state.col, state.row, state.tiny}; }

// A cursor of one mode in the other: a cell row is the upper pixel of the cell.
void PutCursor(const Cursor& c) {
    int row = c.row;
    if (c.tiny && !state.tiny) row = (row + 1) / 2;
    if (!c.tiny && state.tiny) row = row * 2 - 1;
    state.col = std::clamp(c.col, 1, kColumns);
    state.row = std::clamp(row, 1, state.tiny ? kPixelRows : kRows);
}

void DropAhead() {
    while (history.steps.size() > history.back) {
        history.bytes -= history.steps.back().Bytes();
        history.steps.pop_back();
    }
}

void DropOldest() {
    while (history.bytes > history.limit && history.steps.size() > 1) {
        history.bytes -= history.steps.front().Bytes();
        history.steps.pop_front();
        if (history.back > 0) --history.back;
    }
}

// The step of a paste or stroke joins the one before it.
void Merge(HistoryStep& last, HistoryStep& step) {
    if (step.document && !last.document) {
        // The document before both: the later one's, with the earlier step's rows put back.
        last.document = std::move(step.document);
        for (size_t i = 0; i < last.rows.size(); ++i)
            if (last.rows[i] <= last.document->height)
                std::memcpy(DocumentRow(*last.document, last.rows[i]), &last.cells[i * kColumns],
                            sizeof(Cell) * kColumns);
        last.rows.clear();
        last.cells.clear();
    } else if (!last.document) {
        for (size_t i = 0; i < step.rows.size(); ++i) {
            if (std::find(last.rows.begin(), last.rows.end(), step.rows[i]) != last.rows.end())
                continue;
            last.rows.push_back(step.rows[i]);
            last.cells.insert(last.cells.end(), step.cells.begin() + i * kColumns,
                              step.cells.begin() + (i + 1) * kColumns);
        }
    }
    last.cursor[1] = step.cursor[1];
    last.top[1] = step.top[1];
}

void Push(HistoryStep step) {
    DropAhead();
    if (step.group != 0 && !history.steps.empty() && history.steps.back().group == step.group) {
        HistoryStep& last = history.steps.back();
        history.bytes -= last.Bytes();
        Merge(last, step);
        history.bytes += last.Bytes();
    } else {
        history.bytes += step.Bytes();
        history.steps.push_back(std::move(step));
        ++history.back;
    }
    DropOldest();
}

// The group ends once nothing queued for it is left.
void CloseGroupWhenDone() {
    if (history.groupDepth == 0 && machine::QueueEmpty()) history.group = 0;
}

// Exchanges the step's side of the document with the document's own and shows the step's rows.
void Exchange(HistoryStep& step, int side) {
    WritePageBack();
    if (step.document) {
        std::swap(canvas.document.cells, step.document->cells);
        std::swap(canvas.document.height, step.document->height);
        std::swap(canvas.document.width, step.document->width);
    } else {
        Row held(kColumns);
        for (size_t i = 0; i < step.rows.size(); ++i) {
            if (step.rows[i] > canvas.document.height) continue;
            Cell* row = DocumentRow(canvas.document, step.rows[i]);
            Cell* kept = &step.cells[i * kColumns];
            std::memcpy(held.data(), row, sizeof(Cell) * kColumns);
            std::memcpy(row, kept, sizeof(Cell) * kColumns);
            std::memcpy(kept, held.data(), sizeof(Cell) * kColumns);
        }
    }
    int top = std::clamp(step.top[side], 1, std::max(1, LastWindowTop()));
    if (top != canvas.top) NoteWindowMoved();
    canvas.top = top;
    ShowPage(canvas.document, top);
    PutCursor(step.cursor[side]);
    history.pass.undoKey = true;
}

// What the next pass starts from: the page as this one leaves it. Only the rows a pass changed
// need copying, unless the window moved or the document changed under it.
void KeepPageForNextPass(const HistoryStep& step) {
    PassStart& pass = history.pass;
    bool whole = !pass.pageKnown || pass.undoKey || pass.windowLeft || step.document ||
                 pass.top != canvas.top;
    if (whole) {
        std::memcpy(pass.page.data(), Screen(), kScreenBytes);
    } else {
        for (int r : step.rows)
            if (InWindow(r))
                std::memcpy(pass.page.data() + (r - canvas.top) * kRowBytes,
                            Screen() + (r - canvas.top) * kRowBytes, kRowBytes);
    }
    pass.top = canvas.top;
    pass.pageKnown = true;
}

}  // namespace

size_t HistoryStep::Bytes() const {
    size_t bytes = sizeof(HistoryStep) + rows.size() * sizeof(int) + cells.size() * sizeof(Cell);
    if (document) bytes += sizeof(Document) + document->cells.size() * sizeof(Cell);
    return bytes;
}

void BeginHistoryPass() {
    PassStart& pass = history.pass;
    pass.open = true;
    if (!pass.pageKnown || pass.top != canvas.top)
        std::memcpy(pass.page.data(), Screen(), kScreenBytes);
    pass.top = canvas.top;
    pass.cursor = CursorNow();
    pass.leftRows.clear();
    pass.document.reset();
    pass.windowLeft = false;
    pass.undoKey = false;
}

void EndHistoryPass() {
    PassStart& pass = history.pass;
    if (!pass.open) return;
    pass.open = false;
    HistoryStep step;
    if (pass.undoKey) {
        KeepPageForNextPass(step);
        return;
    }
    if (pass.document) {
        step.document = std::move(pass.document);
    } else {
        auto note = [&](int r) {
            const Cell* start = StartRow(r);
            if (SameRow(start, RowNow(r))) return;
            step.rows.push_back(r);
            step.cells.insert(step.cells.end(), start, start + kColumns);
        };
        for (const auto& [r, cells] : pass.leftRows)
            if (!InWindow(r)) note(r);
        for (int r = canvas.top; r < canvas.top + kRows; ++r) note(r);
        if (step.rows.empty()) {
            KeepPageForNextPass(step);
            CloseGroupWhenDone();
            return;
        }
    }
    step.cursor[0] = pass.cursor;
    step.cursor[1] = CursorNow();
    step.top[0] = pass.top;
    step.top[1] = canvas.top;
    step.group = history.group;
    KeepPageForNextPass(step);
    Push(std::move(step));
    CloseGroupWhenDone();
}

void BeginHistoryStep() {
    if (history.groupDepth++ == 0) history.group = ++history.lastGroup;
}

void EndHistoryStep() {
    if (history.groupDepth > 0) --history.groupDepth;
    CloseGroupWhenDone();
}

void UndoStep() {
    if (history.back == 0) {
        history.pass.undoKey = true;
        return;
    }
    --history.back;
    Exchange(history.steps[history.back], 0);
}

void RedoStep() {
    if (history.back == history.steps.size()) {
        history.pass.undoKey = true;
        return;
    }
    Exchange(history.steps[history.back], 1);
    ++history.back;
}

size_t StepsBack() { return history.back; }
size_t StepsForward() { return history.steps.size() - history.back; }

void NoteWindowLeaving() {
    PassStart& pass = history.pass;
    if (!pass.open || pass.document) return;
    for (int r = canvas.top; r < canvas.top + kRows; ++r)
        if (!pass.leftRows.count(r)) {
            const Cell* start = StartRow(r);
            pass.leftRows.emplace(r, Row(start, start + kColumns));
        }
    pass.windowLeft = true;
}

void NoteDocumentReplacing() {
    PassStart& pass = history.pass;
    if (!pass.open || pass.document) return;
    auto start = std::make_unique<Document>(canvas.document);
    for (int r = canvas.top; r < canvas.top + kRows && r <= start->height; ++r)
        std::memcpy(DocumentRow(*start, r), StartRow(r), sizeof(Cell) * kColumns);
    for (const auto& [r, cells] : pass.leftRows)
        if (r <= start->height)
            std::memcpy(DocumentRow(*start, r), cells.data(), sizeof(Cell) * kColumns);
    pass.document = std::move(start);
}

}  // namespace editor
