// What the undo history keeps (editor/history.h has what it does): the steps, and what the pass of
// the editing loop now running started from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "editor/document.h"
#include "editor/screen.h"

namespace editor {

constexpr size_t kHistoryBytes = size_t{64} << 20;

struct Cursor {
    int col = 1, row = 1;
    bool tiny = false;
};

// A document row as a step keeps it.
struct KeptRow {
    int row;                   // 1-based
    uint8_t cells[kRowBytes];  // as the row's bytes
};

// The rows the steps keep, step after step, in chunks of many rows: a step takes no memory of
// its own, and the rows of dropped steps give theirs back a chunk at a time.
struct KeptRows {
    static constexpr size_t kChunkRows = 256;
    std::deque<std::unique_ptr<KeptRow[]>> chunks;
    size_t chunksFrom = 0;  // the number of the first row of the first chunk
    size_t first = 0;       // the number of the first row kept (those before went with their steps)
    size_t end = 0;         // and of the row after the last
};

struct HistoryStep {
    size_t firstRow = 0;  // the number of its first row in History::rows
    size_t rowCount = 0;
    std::unique_ptr<Document> document;  // the whole document, for a step that replaced it
    Cursor cursor[2];                    // before and after the step
    int top[2] = {1, 1};                 // the window's first row before and after
    uint32_t group = 0;                  // the paste or stroke it belongs to (0: none)
    size_t Bytes() const;
};

// What a pass of the editing loop started from, until it ends.
struct PassStart {
    bool open = false;
    PageCopy page{};  // the window's rows as the pass found them
    int top = 1;
    Cursor cursor;
    std::map<int, std::vector<Cell>> leftRows;  // rows the window left, as the pass found them
    std::unique_ptr<Document> document;         // the document, once the pass replaces it
    std::vector<int> changed;                   // the document rows the pass changed
    bool windowLeft = false;                    // the window moved since the pass began
    bool undoKey = false;                       // the pass was Ctrl-Z or Ctrl-Y
    // page already holds the window's rows at top as the last pass left them: nothing changes
    // the page between passes, so a pass need not copy it.
    bool pageKnown = false;
};

struct History {
    std::deque<HistoryStep> steps;
    size_t back = 0;  // steps[0..back) can be undone, steps[back..] redone
    KeptRows rows;
    size_t bytes = 0;
    size_t limit = kHistoryBytes;
    PassStart pass;
    // Off, the editing loops run their passes as they did before there was a history: the
    // benchmarks weigh a keystroke with and without it.
    bool on = true;
    // A paste or mouse stroke being made one step: its number, how many begins are open, and
    // whether it ends once the keys queued for it are used up.
    uint32_t group = 0, lastGroup = 0;
    int groupDepth = 0;
};

extern History& history;

}  // namespace editor
