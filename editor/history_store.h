// What the undo history keeps (editor/history.h has what it does): the steps, and what the pass of
// the editing loop now running started from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "editor/document.h"
#include "editor/screen.h"

namespace editor {

constexpr size_t kHistoryBytes = size_t{64} << 20;

struct Cursor {
    int16_t col = 1, row = 1;  // a page's cell or pixel
    bool tiny = false;
};

// A document row as a step keeps it.
struct KeptRow {
    int row;                   // 1-based
    uint8_t cells[kRowBytes];  // as the row's bytes
};

// A queue in chunks of many items: items come at the back and go at either end, and memory is
// taken, or given back, a chunk at a time. Items are numbered from the first ever queued, so a
// number stays an item's while it is queued.
template <typename T, size_t kChunk>
class ChunkQueue {
public:
    size_t First() const { return first_; }
    size_t End() const { return end_; }
    size_t size() const { return end_ - first_; }
    T& At(size_t number) {
        size_t n = number - chunksFrom_;
        return chunks_[firstChunk_ + n / kChunk][n % kChunk];
    }
    const T& At(size_t number) const { return const_cast<ChunkQueue*>(this)->At(number); }
    T& operator[](size_t i) { return At(first_ + i); }
    T& back() { return At(end_ - 1); }
    T& front() { return At(first_); }
    // A new item at the back, to be filled: it holds what it was made with, or was left with
    // when dropped (an item that owns memory gives it back then).
    T& push_back() {
        if (end_ == chunksFrom_ + (chunks_.size() - firstChunk_) * kChunk) AddChunk();
        return At(end_++);
    }
    // Drops the items from number on; one empty chunk stays for the next ones.
    void DropFrom(size_t number) {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (size_t n = number; n < end_; ++n) At(n) = T{};
        end_ = number;
        while (chunks_.size() - firstChunk_ >= 2 &&
               chunksFrom_ + (chunks_.size() - firstChunk_ - 2) * kChunk >= end_)
            chunks_.pop_back();
    }
    void pop_back() { DropFrom(end_ - 1); }
    // Drops the first count items. A chunk they leave empty is kept for the next chunk needed,
    // its place in the list goes once such places are half of it.
    void DropFirst(size_t count) {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (size_t n = first_; n < first_ + count; ++n) At(n) = T{};
        first_ += count;
        while (firstChunk_ < chunks_.size() && first_ >= chunksFrom_ + kChunk) {
            spare_ = std::move(chunks_[firstChunk_++]);  // its items dropped, for the next chunk
            chunksFrom_ += kChunk;
        }
        if (firstChunk_ > chunks_.size() / 2) {
            chunks_.erase(chunks_.begin(),
                          chunks_.begin() + static_cast<std::ptrdiff_t>(firstChunk_));
            firstChunk_ = 0;
        }
    }
    void pop_front() { DropFirst(1); }

private:
    [[gnu::noinline]] void AddChunk() {
        chunks_.push_back(spare_ ? std::move(spare_) : std::make_unique_for_overwrite<T[]>(kChunk));
    }

    std::vector<std::unique_ptr<T[]>> chunks_;
    std::unique_ptr<T[]> spare_;  // the chunk the oldest items left, kept for the newest
    size_t firstChunk_ = 0;       // chunks before it are given back already
    size_t chunksFrom_ = 0;       // the number of the first item of chunk firstChunk_
    size_t first_ = 0, end_ = 0;
};

// The one cell a step changed (a typed character), when that was all: where it is on the page
// (the window at the step's top) and what it held.
struct KeptCell {
    int16_t offset = -1;  // in the page's bytes; -1 when the step keeps rows
    Cell cell;
};

constexpr size_t kNoDocument = SIZE_MAX;

// A step is plain data, its rows and document kept beside it: dropping one costs nothing.
struct HistoryStep {
    size_t firstRow = 0;  // the number of its first row in History::rows
    // The number of the whole document it keeps in History::documents, when it replaced it.
    size_t document = kNoDocument;
    uint32_t rowCount = 0;  // its rows follow
    KeptCell cell;
    Cursor cursor[2];     // before and after the step
    int top[2] = {1, 1};  // the window's first row before and after
    uint32_t group = 0;   // the paste or stroke it belongs to (0: none)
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
    // page holds the window's rows at top as they are but for those machine::m.pageWrites has
    // written since: a pass need not copy the page, nor compare more than those.
    bool pageKnown = false;
};

constexpr size_t kStepsInAChunk = 256;
constexpr size_t kDocumentsInAChunk = 16;

struct History {
    ChunkQueue<HistoryStep, kStepsInAChunk> steps;
    size_t back = 0;  // steps[0..back) can be undone, steps[back..] redone
    // The rows and documents the steps keep, step after step: a step takes no memory of its own.
    ChunkQueue<KeptRow, kStepsInAChunk> rows;
    ChunkQueue<std::unique_ptr<Document>, kDocumentsInAChunk> documents;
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
