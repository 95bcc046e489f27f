#include "editor/history.h"

#include <algorithm>
#include <bit>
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

KeptRow& Kept(size_t number) { return history.rows.At(number); }
Document& KeptDocument(const HistoryStep& step) { return *history.documents.At(step.document); }

// Documents are rare beside typed characters: their parts are out of the keystroke's way.
[[gnu::noinline]] size_t DocumentBytes(const HistoryStep& step) {
    return sizeof(Document) + KeptDocument(step).cells.size() * sizeof(Cell);
}
[[gnu::noinline]] void DropOldestDocument() { history.documents.pop_front(); }

size_t StepBytes(const HistoryStep& step) {
    size_t bytes = sizeof(HistoryStep) + step.rowCount * sizeof(KeptRow);
    if (step.document != kNoDocument) bytes += DocumentBytes(step);
    return bytes;
}

const Cell* PageRow(const uint8_t* page, int y) {
    return reinterpret_cast<const Cell*>(page + (y - 1) * kRowBytes);
}
Cell* DocumentRow(Document& document, int r) { return &CellAt(document, 1, r); }

// The pass's copy of the page is the page again: only what is written from here on can differ.
void PageCopyIsCurrent() {
    history.pass.top = canvas.top;
    history.pass.pageKnown = true;
    machine::m.pageWrites = {0, machine::kManyCells};
}

bool InWindow(int r) { return r >= canvas.top && r < canvas.top + kRows; }

// Row r as the pass found it.
const Cell* StartRow(int r) {
    PassStart& pass = history.pass;
    if (!pass.windowLeft)
        return InWindow(r) ? PageRow(pass.page.data(), r - pass.top + 1)
                           : DocumentRow(canvas.document, r);
    auto left = pass.leftRows.find(r);  // rows are left only once the window moved
    if (left != pass.leftRows.end()) return left->second.data();
    return DocumentRow(canvas.document, r);
}

const Cell* RowNow(int r) {
    if (InWindow(r)) return PageRow(ScreenToRead(), r - canvas.top + 1);
    return DocumentRow(canvas.document, r);
}

bool SameRow(const Cell* a, const Cell* b) {
    return std::memcmp(a, b, sizeof(Cell) * kColumns) == 0;
}

Cursor CursorNow() {
    return {static_cast<int16_t>(state.col), static_cast<int16_t>(state.row), state.tiny};
}

// A cursor of one mode in the other: a cell row is the upper pixel of the cell.
void PutCursor(const Cursor& c) {
    int row = c.row;
    if (c.tiny && !state.tiny) row = (row + 1) / 2;
    if (!c.tiny && state.tiny) row = row * 2 - 1;
    state.col = std::clamp<int>(c.col, 1, kColumns);
    state.row = std::clamp(row, 1, state.tiny ? kPixelRows : kRows);
}

// Out of the way of a keystroke's pass, which rarely has steps ahead to drop.
[[gnu::noinline]] void DropAhead() {
    while (history.steps.size() > history.back) {
        history.bytes -= StepBytes(history.steps.back());
        history.rows.DropFrom(history.steps.back().firstRow);
        if (history.steps.back().document != kNoDocument)
            history.documents.DropFrom(history.steps.back().document);
        history.steps.pop_back();
    }
}

void DropOldest() {
    while (history.bytes > history.limit && history.steps.size() > 1) {
        const HistoryStep& oldest = history.steps.front();
        history.bytes -= StepBytes(oldest);
        if (oldest.rowCount != 0) history.rows.DropFirst(oldest.rowCount);
        if (oldest.document != kNoDocument) DropOldestDocument();
        history.steps.pop_front();
        if (history.back > 0) --history.back;
    }
}

// The step of a paste or stroke joins the one before it; its rows follow that one's.
void Merge(HistoryStep& last, HistoryStep& step) {
    size_t lastEnd = last.firstRow + last.rowCount;
    if (step.document != kNoDocument && last.document == kNoDocument) {
        // The document before both: the later one's, with the earlier step's rows put back.
        last.document = step.document;
        step.document = kNoDocument;
        Document& document = KeptDocument(last);
        for (size_t n = last.firstRow; n < lastEnd; ++n)
            if (Kept(n).row <= document.height)
                std::memcpy(DocumentRow(document, Kept(n).row), Kept(n).cells, kRowBytes);
        last.rowCount = 0;
    } else if (last.document == kNoDocument) {
        // The later step's rows that the earlier one keeps already go.
        size_t end = lastEnd;
        for (size_t n = step.firstRow; n < step.firstRow + step.rowCount; ++n) {
            bool kept = false;
            for (size_t k = last.firstRow; k < lastEnd && !kept; ++k)
                kept = Kept(k).row == Kept(n).row;
            if (kept) continue;
            if (end != n) Kept(end) = Kept(n);
            ++end;
        }
        last.rowCount = static_cast<uint32_t>(end - last.firstRow);
    }
    history.rows.DropFrom(last.firstRow + last.rowCount);
    if (step.document != kNoDocument) history.documents.DropFrom(step.document);
    last.cursor[1] = step.cursor[1];
    last.top[1] = step.top[1];
}

// A new step at the back, for the pass ending now; the steps ahead go. Its rows follow.
[[gnu::always_inline]] inline HistoryStep& NewStep() {
    if (history.steps.size() > history.back) DropAhead();
    HistoryStep& step = history.steps.push_back();
    step = HistoryStep{};
    step.firstRow = history.rows.End();
    step.group = history.group;
    return step;
}

// The new step is kept, or joins the one before it when both belong to one paste or stroke.
[[gnu::always_inline]] inline void KeepNewStep(HistoryStep& step) {
    size_t count = history.steps.size();
    if (step.group != 0 && count >= 2 && history.steps[count - 2].group == step.group) {
        HistoryStep& last = history.steps[count - 2];
        history.bytes -= StepBytes(last);
        Merge(last, step);
        history.bytes += StepBytes(last);
        history.steps.pop_back();
    } else {
        history.bytes += StepBytes(step);
        ++history.back;
    }
    if (history.bytes > history.limit) DropOldest();
}

// The group ends once nothing queued for it is left.
void CloseGroupWhenDone() {
    if (history.groupDepth == 0 && machine::QueueEmpty()) history.group = 0;
}

// Exchanges the step's side of the document with the document's own and shows the step's rows.
void Exchange(HistoryStep& step, int side) {
    WritePageBack();
    if (step.document != kNoDocument) {
        Document& kept = KeptDocument(step);
        std::swap(canvas.document.cells, kept.cells);
        std::swap(canvas.document.height, kept.height);
        std::swap(canvas.document.width, kept.width);
    } else if (step.cell.offset >= 0) {
        int r = step.top[0] + step.cell.offset / kRowBytes;
        if (r <= canvas.document.height)
            std::swap(step.cell.cell,
                      CellAt(canvas.document, step.cell.offset % kRowBytes / kCellBytes + 1, r));
    } else {
        for (size_t n = step.firstRow; n < step.firstRow + step.rowCount; ++n) {
            KeptRow& kept = Kept(n);
            if (kept.row > canvas.document.height) continue;
            std::swap_ranges(kept.cells, kept.cells + kRowBytes,
                             reinterpret_cast<uint8_t*>(DocumentRow(canvas.document, kept.row)));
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
// need copying, unless the window moved or the document changed under it. From here on the
// copy is the page but for the rows written after.
void KeepPageForNextPass(bool stepOfDocument) {
    PassStart& pass = history.pass;
    bool whole = !pass.pageKnown || pass.undoKey || pass.windowLeft || stepOfDocument ||
                 pass.top != canvas.top;
    if (whole) {
        std::memcpy(pass.page.data(), ScreenToRead(), kScreenBytes);
    } else {
        for (int r : pass.changed)
            if (InWindow(r))
                std::memcpy(pass.page.data() + (r - canvas.top) * kRowBytes,
                            ScreenToRead() + (r - canvas.top) * kRowBytes, kRowBytes);
    }
    PageCopyIsCurrent();
}

// The rows the pass changed: of the rows the window left, and of the window's rows those written
// since the last pass (they alone can differ from the copy of the page).
void NoteChangedRows() {
    PassStart& pass = history.pass;
    pass.changed.clear();
    auto note = [&](int r) {
        if (!SameRow(StartRow(r), RowNow(r))) pass.changed.push_back(r);
    };
    for (const auto& [r, cells] : pass.leftRows)
        if (!InWindow(r)) note(r);
    uint32_t written = pass.windowLeft ? machine::kEveryRow : machine::m.pageWrites.rows;
    for (; written != 0; written &= written - 1) note(canvas.top + std::countr_zero(written));
}

// The pass wrote one cell of the window and nothing else, outside a paste or stroke: a typed
// character.
bool OneCellWritten() {
    const PassStart& pass = history.pass;
    return machine::m.pageWrites.cell != machine::kManyCells && !pass.document &&
           !pass.windowLeft && pass.top == canvas.top && history.group == 0;
}

// Its step keeps that cell alone, when it changed.
void EndWithOneCell() {
    PassStart& pass = history.pass;
    int offset = machine::m.pageWrites.cell;
    const uint8_t* now = ScreenToRead() + offset;
    uint8_t* start = pass.page.data() + offset;
    PageCopyIsCurrent();
    if (now[0] == start[0] && now[1] == start[1]) return;
    HistoryStep& step = NewStep();
    step.cell = {static_cast<int16_t>(offset), {start[0], start[1]}};
    step.cursor[0] = pass.cursor;
    step.cursor[1] = CursorNow();
    step.top[0] = step.top[1] = canvas.top;
    start[0] = now[0];
    start[1] = now[1];
    KeepNewStep(step);
}

}  // namespace

void BeginHistoryPass() {
    PassStart& pass = history.pass;
    if (!history.on) {
        pass.pageKnown = false;  // the passes meanwhile change the page unseen
        return;
    }
    pass.open = true;
    if (!pass.pageKnown || pass.top != canvas.top) {
        std::memcpy(pass.page.data(), ScreenToRead(), kScreenBytes);
        PageCopyIsCurrent();
    }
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
    if (pass.undoKey) {
        KeepPageForNextPass(false);
        return;
    }
    if (OneCellWritten()) {
        EndWithOneCell();  // outside a group, which has nothing to close
        return;
    }
    if (!pass.document) {
        NoteChangedRows();
        if (pass.changed.empty()) {
            KeepPageForNextPass(false);
            CloseGroupWhenDone();
            return;
        }
    }
    HistoryStep& step = NewStep();
    if (pass.document) {
        step.document = history.documents.End();
        history.documents.push_back() = std::move(pass.document);
    } else {
        step.rowCount = static_cast<uint32_t>(pass.changed.size());
        for (int r : pass.changed) {
            KeptRow& kept = history.rows.push_back();
            kept.row = r;
            std::memcpy(kept.cells, StartRow(r), kRowBytes);
        }
    }
    step.cursor[0] = pass.cursor;
    step.cursor[1] = CursorNow();
    step.top[0] = pass.top;
    step.top[1] = canvas.top;
    KeepPageForNextPass(step.document != kNoDocument);
    KeepNewStep(step);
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
