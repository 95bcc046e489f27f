#include "blocks/native.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "blocks/import.h"
#include "editor/canvas.h"
#include "editor/document.h"
#include "editor/screen.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "editor/status.h"
#include "platform/dos.h"
#include "platform/geometry.h"
#include "ui/picker.h"
#include "ui/screen.h"

namespace blocks {

namespace {

constexpr const char* kReadFailure = " ERROR : FILE NOT FOUND OR DISK READ ERROR ";
constexpr uint8_t kMessageAttr = 0x1F;
constexpr int kMessageMs = 1000;
constexpr uint8_t kBlankImageAttr = 0x07;

// The bytes of the file at path that hold cells: all of it but a SAUCE trailer that follows at
// least a page. Empty, with why it failed, when there is no page.
std::optional<std::vector<uint8_t>> ReadCells(const std::string& path, std::string& failure) {
    dos::File file;
    if (!dos::Open(dos::ResolveName(path), file)) {
        failure = "cannot open " + path + ": " + dos::FailureText(file);
        return std::nullopt;
    }
    // Rows past the document's largest are never shown, so they are not read either.
    constexpr size_t kMostBytes =
        size_t{editor::kMaxDocumentRows} * editor::kRowBytes + kMaxSauceTrailerBytes;
    std::vector<uint8_t> bytes;
    uint8_t block[kReadBlockBytes];
    for (long count;
         bytes.size() < kMostBytes && (count = dos::Read(file, block, sizeof block)) != 0;) {
        if (count < 0) {
            failure = "cannot read " + path + ": " + dos::FailureText(file);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), block, block + count);
    }
    if (bytes.size() < editor::kScreenBytes) {
        failure = "cannot read " + path + ": no native image of 4000 bytes";
        return std::nullopt;
    }
    size_t tail = std::min(bytes.size(), kMaxSauceTrailerBytes);
    size_t cells = bytes.size() - SauceTrailerBytes(bytes.data() + bytes.size() - tail, tail);
    if (cells >= editor::kScreenBytes) bytes.resize(cells);
    return bytes;
}

int ImageRows(size_t bytes) {
    size_t rows = (bytes + editor::kRowBytes - 1) / editor::kRowBytes;
    return static_cast<int>(std::min<size_t>(rows, editor::kMaxDocumentRows));
}

// The image as a document of its rows, or of its first page; a part row at its end is filled
// with blanks.
editor::Document Image(const std::vector<uint8_t>& bytes, int rows) {
    editor::Document document = editor::BlankDocument(editor::kColumns, rows, kBlankImageAttr);
    size_t count = std::min(bytes.size(), document.cells.size() * sizeof(editor::Cell));
    std::memcpy(document.cells.data(), bytes.data(), count);
    return document;
}

}  // namespace

bool LoadNativeImage(const std::string& path) {
    editor::PageCopy before;
    editor::CopyScreenTo(before);
    editor::state.fileName = BaseName(path);
    std::string failure;
    if (std::optional<std::vector<uint8_t>> bytes = ReadCells(path, failure)) {
        int rows = ImageRows(bytes->size());
        bool tall = rows > editor::kRows && editor::tallCanvas;
        editor::TakeDocument(Image(*bytes, tall ? rows : editor::kRows));
        if (rows > editor::kRows && !tall) editor::NoteRowsOverPage(dos::LastComponent(path), rows);
        editor::NotePageLoaded();
        return true;
    }
    if (editor::conversion.unattended) {
        editor::ConversionFailed(failure);
        return false;
    }
    ui::WriteAt(kReadFailure, geometry::kPromptRow, 1, kMessageAttr);
    ui::WaitMs(kMessageMs);
    editor::CopyScreenFrom(before);
    return false;
}

void ReadNativeImage(const std::string& name, const editor::InputFormat& format) {
    editor::CopyScreenFrom(editor::screenCopy);
    std::string path = name;
    if (path.empty() && ui::PickFile(editor::PickerMask(format.extension), path) != ui::kPickChosen)
        return;
    LoadNativeImage(path);
}

}  // namespace blocks
