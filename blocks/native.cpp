#include "blocks/native.h"

#include "blocks/import.h"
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

bool ReadImage(const std::string& path, editor::PageCopy& image) {
    dos::File file;
    if (!dos::Open(dos::ResolveName(path), file)) return false;
    size_t got = 0;
    while (got < image.size()) {
        long count = dos::Read(file, image.data() + got, image.size() - got);
        if (count <= 0) break;
        got += static_cast<size_t>(count);
    }
    dos::Close(file);
    return got == image.size();
}

}  // namespace

bool LoadNativeImage(const std::string& path) {
    editor::PageCopy before;
    editor::CopyScreenTo(before);
    editor::state.fileName = BaseName(path);
    editor::PageCopy image;
    if (ReadImage(path, image)) {
        editor::CopyScreenFrom(image);
        TakeSauceOf(path, true);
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
