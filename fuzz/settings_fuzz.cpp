// Reads arbitrary bytes as KLIM.INI and writes it back: a file read whole becomes what the
// settings encode to, one too large to read whole is left as it was, and what is written reads
// back as the same settings and the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/settings.h"
#include "editor/state.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz_support::WriteScratch(editor::kSettingsName, data, size);
    editor::state = editor::EditorState{};
    editor::state.programDir = fuzz_support::ScratchDir() + "/";  // none in the current folder
    editor::LoadSettings();
    bool whole = editor::settingsFile.whole;
    std::string settings = editor::EncodeSettings();
    editor::SaveSettings();
    std::string file = ReadBack(path);
    std::string original(reinterpret_cast<const char*>(data), size);
    if (!whole && file != original) std::abort();
    if (whole && size > 0 && file != settings) std::abort();
    editor::LoadSettings();
    if (editor::EncodeSettings() != settings) std::abort();
    return 0;
}
