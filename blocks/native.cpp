#include "blocks/native.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "blocks/import.h"
#include "editor/canvas.h"
#include "editor/document.h"
#include "editor/look.h"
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

// The cells of the file at path: all of it but a SAUCE trailer that follows at least a page, in
// rows of the width the record gives. Empty, with why it failed, when there is no page.
struct ImageCells {
    std::vector<uint8_t> bytes;
    int width = editor::kColumns;
};

std::optional<ImageCells> ReadCells(const std::string& path, std::string& failure) {
    dos::File file;
    if (!dos::Open(dos::ResolveName(path), file)) {
        failure = "cannot open " + path + ": " + dos::FailureText(file);
        return std::nullopt;
    }
    // Rows past the document's largest are never shown, so they are not read either.
    constexpr size_t kMostBytes =
        size_t{editor::kMaxDocumentRows} * editor::kRowBytes + kMaxSauceTrailerBytes;
    ImageCells image;
    std::vector<uint8_t>& bytes = image.bytes;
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
    const uint8_t* tailStart = bytes.data() + bytes.size() - tail;
    size_t cells = bytes.size() - SauceTrailerBytes(tailStart, tail);
    if (int width = SauceImageWidth(tailStart, tail); width > 0) image.width = width;
    if (cells >= editor::kScreenBytes) bytes.resize(cells);
    return image;
}

int ImageRows(const ImageCells& image) {
    size_t rowBytes = static_cast<size_t>(image.width) * sizeof(editor::Cell);
    size_t rows = (image.bytes.size() + rowBytes - 1) / rowBytes;
    return static_cast<int>(std::min<size_t>(rows, editor::kMaxDocumentRows));
}

// The first rows of the image as a document: its first 80 columns, a narrower image and a part
// row at the end filled with blanks.
editor::Document ImageDocument(const ImageCells& image, int rows) {
    editor::Document document = editor::BlankDocument(editor::kColumns, rows, kBlankImageAttr);
    size_t rowBytes = static_cast<size_t>(image.width) * sizeof(editor::Cell);
    size_t kept = std::min(rowBytes, size_t{editor::kRowBytes});
    auto* cells = reinterpret_cast<uint8_t*>(document.cells.data());
    for (size_t row = 0; row < static_cast<size_t>(rows); ++row) {
        size_t from = row * rowBytes;
        if (from >= image.bytes.size()) break;
        size_t count = std::min(kept, image.bytes.size() - from);
        std::memcpy(cells + row * editor::kRowBytes, image.bytes.data() + from, count);
    }
    return document;
}

}  // namespace

bool LoadNativeImage(const std::string& path) {
    editor::PageCopy before;
    editor::CopyScreenTo(before);
    editor::state.fileName = BaseName(path);
    std::string failure;
    if (std::optional<ImageCells> image = ReadCells(path, failure)) {
        int rows = ImageRows(*image);
        bool tall = rows > editor::kRows && editor::TallCanvasOn();
        // A page is its first 4000 bytes, whatever the width, as it always was.
        if (!tall) image->width = editor::kColumns;
        editor::TakeDocument(ImageDocument(*image, tall ? rows : editor::kRows));
        TakeSauceOf(path, true);
        if (rows > editor::kRows && !tall) editor::NoteRowsOverPage(path, rows);
        // The renderer draws the whole rows of an image.
        size_t wholeRows =
            image->bytes.size() / (static_cast<size_t>(image->width) * sizeof(editor::Cell));
        if (wholeRows < editor::kRows)
            editor::canvas.fileRows = std::max<int>(1, static_cast<int>(wholeRows));
        editor::NotePageLoaded();
        editor::NoteLoadedFile(path);
        editor::pageLook = editor::PageLook{};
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
