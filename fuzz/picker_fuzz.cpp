// Lists a folder of arbitrary names and titles as the file picker does: the first line is the
// mask, each further line a file name whose own bytes (a length-prefixed title, as fill patterns
// and font sets begin) follow a tab. The listing, its sorting and both views never crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/dos.h"
#include "ui/picker.h"

namespace {

constexpr size_t kMaxFiles = 32;

// A host file name from fuzzed bytes: no slash, no NUL, not empty, within the host's limit.
std::string HostName(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';
    if (name.empty() || name == "." || name == "..") name += "x";
    return name.substr(0, 255);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    std::string dir = fuzz_support::ScratchDir() + "/listing/";
    std::error_code error;
    fs::remove_all(dir, error);
    fs::create_directories(dir, error);
    std::string text(reinterpret_cast<const char*>(data), size), mask;
    size_t at = 0, files = 0;
    for (bool first = true; at <= text.size() && files < kMaxFiles; first = false) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (first) {
            mask = line;
            continue;
        }
        size_t tab = line.find('\t');
        std::string name = HostName(line.substr(0, tab));
        std::string body = tab == std::string::npos ? "" : line.substr(tab + 1);
        fuzz_support::WriteScratch("listing/" + name, reinterpret_cast<const uint8_t*>(body.data()),
                                   body.size());
        ++files;
    }
    fuzz_support::FreshMachine();
    for (bool descriptions : {false, true}) {
        std::vector<ui::FileEntry> entries;
        ui::ReadEntries(dir, mask.empty() ? "*.*" : mask, 0x16, descriptions, entries);
        for (int key = 0; key < 4; ++key) ui::SortEntries(entries, key, descriptions);
        for (const ui::FileEntry& entry : entries) {
            ui::NameViewText(entry, descriptions);
            ui::DetailViewText(entry, descriptions);
        }
        ui::ReleaseEntries(entries);
    }
    std::string splitDir, splitMask;
    ui::SplitMask(mask, dir, splitDir, splitMask);
    dos::MatchMask(mask, text.substr(0, 300));
    return 0;
}
