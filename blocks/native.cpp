#include "blocks/native.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "blocks/import.h"
#include "editor/canvas.h"
#include "editor/screen.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "platform/dos.h"
#include "ui/screen.h"

namespace blocks {

namespace {

constexpr const char* kReadFailure = " ERROR : FILE NOT FOUND OR DISK READ ERROR ";
constexpr int kMessageRow = 25;
constexpr uint8_t kMessageAttr = 0x1F;
constexpr int kMessageMs = 1000;
constexpr uint8_t kBlankImageAttr = 0x07;

// The bytes of the file that hold cells: all of it but a SAUCE trailer that follows at least a
// page.
bool ReadCells(const std::string& path, std::vector<uint8_t>& bytes) {
    if (!dos::ReadWholeFile(dos::ResolveName(path), bytes)) return false;
    size_t tail = std::min(bytes.size(), kMaxSauceTrailerBytes);
    size_t cells = bytes.size() - SauceTrailerBytes(bytes.data() + bytes.size() - tail, tail);
    if (cells >= editor::kScreenBytes) bytes.resize(cells);
    return true;
}

int ImageRows(size_t bytes) {
    size_t rows = (bytes + editor::kRowBytes - 1) / editor::kRowBytes;
    return static_cast<int>(std::min<size_t>(rows, editor::kMaxDocumentRows));
}

// An image of more rows than the page, as a document of its rows; a part row at its end is
// filled with blanks.
editor::Document TallImage(const std::vector<uint8_t>& bytes) {
    editor::Document document =
        editor::BlankDocument(editor::kColumns, ImageRows(bytes.size()), kBlankImageAttr);
    size_t count = std::min(bytes.size(), document.cells.size() * sizeof(editor::Cell));
    std::memcpy(document.cells.data(), bytes.data(), count);
    return document;
}

}  // namespace

bool LoadNativeImage(const std::string& path) {
    editor::PageCopy before;
    editor::CopyScreenTo(before);
    editor::state.fileName = BaseName(path);
    std::vector<uint8_t> bytes;
    if (ReadCells(path, bytes) && bytes.size() >= editor::kScreenBytes) {
        int rows = ImageRows(bytes.size());
        if (rows > editor::kRows && editor::tallCanvas) {
            editor::TakeDocument(TallImage(bytes));
            return true;
        }
        if (rows > editor::kRows) editor::NoteRowsOverPage(dos::LastComponent(path), rows);
        std::memcpy(editor::Screen(), bytes.data(), editor::kScreenBytes);
        editor::TakePageAsDocument();
        return true;
    }
    if (editor::conversion.unattended) {
        editor::ConversionFailed("cannot read " + path + ": no native image of 4000 bytes");
        return false;
    }
    ui::WriteAt(kReadFailure, kMessageRow, 1, kMessageAttr);
    ui::WaitMs(kMessageMs);
    editor::CopyScreenFrom(before);
    return false;
}

}  // namespace blocks
