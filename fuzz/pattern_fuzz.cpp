// Reads arbitrary bytes as a fill pattern file and runs its body in the emulator for a few
// cells: loops, faults, ports, far jumps and code that rewrites itself are all stopped or
// returned from, and never reach the editor.
#include <cstddef>
#include <cstdint>

#include "draw/patterns.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz_support::WriteScratch("FILL.PAT", data, size);
    draw::Pattern pattern;
    if (!draw::ReadPatternFile(path, pattern)) return 0;
    x86::SessionPtr session = x86::OpenSession(pattern.body.data(), pattern.size);
    draw::PatternCall call;
    call.base = x86::kCodeOffset;
    call.first = true;
    call.seedChar = 0xB1;
    call.seedAttr = 0x17;
    const int kCells[][2] = {{1, 1}, {80, 25}, {40, 12}};
    for (const auto& cell : kCells) {
        call.x = cell[0];
        call.y = cell[1];
        call.random = static_cast<uint8_t>(call.x * 31 + call.y);
        if (draw::CallPatternBody(*session, call).end != x86::CallEnd::kReturned) break;
        call.first = false;
    }
    return 0;
}
