// Reads arbitrary bytes as KLIM.CFG: any record is taken field by field or refused, and the
// settings it leaves encode to a record that reads back to the same settings.
#include <cstddef>
#include <cstdint>

#include "editor/config.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::WriteScratch(editor::kConfigName, data, size);
    editor::state = editor::EditorState{};
    editor::state.programDir = fuzz_support::ScratchDir() + "/";  // none in the current folder
    editor::LoadConfig();
    editor::ConfigRecord record = editor::EncodeConfig();
    if (!editor::ApplyConfig(record.data(), record.size())) __builtin_trap();
    if (editor::EncodeConfig() != record) __builtin_trap();
    return 0;
}
