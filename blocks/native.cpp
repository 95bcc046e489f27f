#include "blocks/native.h"

#include <optional>

#include "blocks/import.h"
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

// The page of the file at path; empty, with why it failed, when there is none.
std::optional<editor::Document> ReadImage(const std::string& path, std::string& failure) {
    dos::File file;
    if (!dos::Open(dos::ResolveName(path), file)) {
        failure = "cannot open " + path + ": " + dos::FailureText(file);
        return std::nullopt;
    }
    editor::Document image;
    auto* bytes = reinterpret_cast<uint8_t*>(image.cells.data());
    size_t wanted = image.cells.size() * sizeof(editor::Cell), got = 0;
    while (got < wanted) {
        long count = dos::Read(file, bytes + got, wanted - got);
        if (count < 0) {
            failure = "cannot read " + path + ": " + dos::FailureText(file);
            return std::nullopt;
        }
        if (count == 0) break;
        got += static_cast<size_t>(count);
    }
    if (got < wanted) {
        failure = "cannot read " + path + ": no native image of 4000 bytes";
        return std::nullopt;
    }
    return image;
}

}  // namespace

bool LoadNativeImage(const std::string& path) {
    editor::PageCopy before;
    editor::CopyScreenTo(before);
    editor::state.fileName = BaseName(path);
    std::string failure;
    if (std::optional<editor::Document> image = ReadImage(path, failure)) {
        editor::ShowPage(*image);
        editor::NotePageLoaded();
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
