// A confined real-mode 8086 for machine code that comes from files (fill pattern bodies): its
// own 1 MiB of memory and a processor, and nothing else. There is no BIOS, no DOS and no port;
// an interrupt, a port access or a run past the step limit stops the code. Work is counted in
// steps: one for each instruction, and one for each time a repeated string instruction repeats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace x86 {

// Where the code is loaded: its segment is also its data segment.
constexpr uint16_t kCodeSegment = 0x1000;
constexpr uint16_t kCodeOffset = 0x0100;
constexpr size_t kMaxCode = 0x10000 - kCodeOffset;

struct Session;  // the memory image with the code loaded, and the processor
struct SessionEnd {
    void operator()(Session* session) const;
};
using SessionPtr = std::unique_ptr<Session, SessionEnd>;

// A fresh memory image, zero but for size bytes of code at kCodeSegment:kCodeOffset (at most
// kMaxCode). The memory keeps what the code writes from one call to the next. Null when the
// emulator library cannot be loaded.
constexpr const char* kEmulatorMissing = "cannot run fill patterns without libx86emu.so.3";
SessionPtr OpenSession(const uint8_t* code, size_t size);

struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
};

// Asked every so many steps of a session's work, over all its calls: true stops the code.
using StopCheck = std::function<bool()>;
void SetStopCheck(Session& session, uint64_t everySteps, StopCheck check);

enum class CallEnd { kReturned, kFault, kTooLong, kPort, kStopped };
struct CallResult {
    CallEnd end = CallEnd::kFault;
    uint16_t ax = 0;  // meaningful when the code returned
};

// Far-calls the code at kCodeSegment:kCodeOffset with regs, DS = ES = kCodeSegment, on a fresh
// stack holding the count words (words[0] pushed first) under the return address. Stops it
// before it takes more than maxSteps steps.
CallResult FarCall(Session& session, const Registers& regs, const uint16_t* words, size_t count,
                   uint64_t maxSteps);

}  // namespace x86
