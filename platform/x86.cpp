#include "platform/x86.h"

#include <x86emu.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/library.h"

namespace x86 {

namespace {

// The real-mode address space: 1 MiB and the 64 KiB less 16 bytes above it that FFFF:xxxx
// reaches.
constexpr unsigned kAddressLimit = 0x10FFF0;
constexpr uint16_t kStackSegment = 0x2000;
constexpr uint16_t kStackTop = 0xFFFE;
// The far call returns to a HLT here, which is how a normal return is told apart.
constexpr uint16_t kStubSegment = 0x3000;
constexpr uint8_t kHalt = 0xF4;
constexpr uint16_t kCleanFlags = 0x0002;     // the bit that always reads as one
constexpr unsigned kProtectedMode = 0x0001;  // CR0.PE
constexpr uint8_t kOperandSize = 0x66, kAddressSize = 0x67, kRepeatNe = 0xF2, kRepeat = 0xF3;
constexpr uint8_t kPrefixes[] = {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0x66, 0x67, 0xF0, 0xF2, 0xF3};
constexpr int kMaxInstruction = 15;  // bytes, prefixes included; longer ones fault
// The string instructions, which a repeat prefix runs CX (ECX with 32-bit addresses) times.
constexpr uint8_t kStringOpcodes[] = {0x6C, 0x6D, 0x6E, 0x6F, 0xA4, 0xA5, 0xA6,
                                      0xA7, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
constexpr uint8_t kAam = 0xD4, kGroup3Word = 0xF7, kIdivReg = 7;

unsigned Linear(uint16_t segment, uint16_t offset) { return (unsigned{segment} << 4) + offset; }

// The emulator library is loaded by the first fill: every other run of the program (a
// conversion above all) would pay for loading it at its start.
constexpr const char* kLibraryName = "libx86emu.so.3";

struct Emulator {
    decltype(&x86emu_new) create = nullptr;
    decltype(&x86emu_done) done = nullptr;
    decltype(&x86emu_run) run = nullptr;
    decltype(&x86emu_stop) stop = nullptr;
    decltype(&x86emu_set_intr_handler) setInterruptHandler = nullptr;
    decltype(&x86emu_set_code_handler) setCodeHandler = nullptr;
    decltype(&x86emu_set_memio_handler) setMemoryHandler = nullptr;
    decltype(&x86emu_read_byte_noperm) readByte = nullptr;
    decltype(&x86emu_write_byte_noperm) writeByte = nullptr;
    decltype(&x86emu_write_word) writeWord = nullptr;
    decltype(&x86emu_set_seg_register) setSegment = nullptr;
};

Emulator emulator;  // filled by LoadEmulator before any session exists

bool LoadEmulator() {
    static const bool loaded = [] {
        void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        return library != nullptr &&
               platform::FindFunction(library, "x86emu_new", emulator.create) &&
               platform::FindFunction(library, "x86emu_done", emulator.done) &&
               platform::FindFunction(library, "x86emu_run", emulator.run) &&
               platform::FindFunction(library, "x86emu_stop", emulator.stop) &&
               platform::FindFunction(library, "x86emu_set_intr_handler",
                                      emulator.setInterruptHandler) &&
               platform::FindFunction(library, "x86emu_set_code_handler",
                                      emulator.setCodeHandler) &&
               platform::FindFunction(library, "x86emu_set_memio_handler",
                                      emulator.setMemoryHandler) &&
               platform::FindFunction(library, "x86emu_read_byte_noperm", emulator.readByte) &&
               platform::FindFunction(library, "x86emu_write_byte_noperm", emulator.writeByte) &&
               platform::FindFunction(library, "x86emu_write_word", emulator.writeWord) &&
               platform::FindFunction(library, "x86emu_set_seg_register", emulator.setSegment);
    }();
    return loaded;
}

}  // namespace

struct Session {
    x86emu_t* emu = nullptr;
    x86emu_memio_handler_t memory = nullptr;  // the emulator's own memory access
    bool faulted = false, touchedPort = false, tooLong = false, stopped = false;
    uint64_t steps = 0;      // all the work done in the session
    uint64_t stepLimit = 0;  // where the current call stops
    uint64_t checkEvery = 0, nextCheck = 0;
    StopCheck stopCheck;
};

void SessionEnd::operator()(Session* session) const {
    emulator.done(session->emu);
    delete session;
}

namespace {

Session& SessionOf(x86emu_t* emu) { return *static_cast<Session*>(emu->_private); }

// Every interrupt, raised by an INT instruction or by a fault such as a division by zero or an
// unknown opcode, stops the code: nothing answers it here.
int StopOnInterrupt(x86emu_t* emu, u8, unsigned) {
    SessionOf(emu).faulted = true;
    emulator.stop(emu);
    return 1;
}

// Ports stop the code and read as all ones; memory beyond the real-mode address space faults.
unsigned ConfinedAccess(x86emu_t* emu, u32 addr, u32* val, unsigned type) {
    Session& session = SessionOf(emu);
    unsigned kind = type & 0xFF00;
    if (kind == X86EMU_MEMIO_I || kind == X86EMU_MEMIO_O) {
        session.touchedPort = true;
        emulator.stop(emu);
        *val = 0xFFFFFFFF;
        return 0;
    }
    if (addr >= kAddressLimit) {
        session.faulted = true;
        emulator.stop(emu);
        *val = 0;
        return 0;
    }
    return session.memory(emu, addr, val, type);
}

bool IsOneOf(uint8_t byte, const uint8_t* table, size_t size) {
    return std::find(table, table + size, byte) != table + size;
}
bool IsPrefix(uint8_t byte) { return IsOneOf(byte, kPrefixes, std::size(kPrefixes)); }
bool IsStringOpcode(uint8_t byte) {
    return IsOneOf(byte, kStringOpcodes, std::size(kStringOpcodes));
}

// What the next instruction costs: a repeated string instruction is charged its whole count
// before it runs (a compare or scan that ends early is charged the same), so that one instruction
// can never do more than the budget allows.
uint64_t StepsOf(x86emu_t* emu, uint8_t opcode, bool repeated, bool wideAddress) {
    if (!repeated || !IsStringOpcode(opcode)) return 1;
    return 1 + uint64_t{wideAddress ? emu->x86.R_ECX : emu->x86.R_CX};
}

// Charges the next instruction to the session; false when it must not run.
bool ChargeSteps(Session& session, uint64_t steps) {
    session.steps += steps;
    if (session.steps > session.stepLimit) {
        session.tooLong = true;
        return false;
    }
    if (!session.stopCheck || session.steps < session.nextCheck) return true;
    session.nextCheck = session.steps + session.checkEvery;
    session.stopped = session.stopCheck();
    return !session.stopped;
}

// The only dividend whose signed word or double-word division leaves the host's range for every
// divisor (the quotient never fits, so the 8086 raises a divide error for it).
bool SmallestDividend(x86emu_t* emu, bool wide) {
    if (wide) return emu->x86.R_EDX == 0x80000000u && emu->x86.R_EAX == 0;
    return emu->x86.R_DX == 0x8000 && emu->x86.R_AX == 0;
}

// Runs before every instruction. The emulator divides on the host, where IDIV of the smallest
// dividend by -1 and AAM 0 would trap the editor itself; both are divide errors on the 8086 and
// stop the code here instead. The code is kept in real mode, so that the operand and address
// sizes are 16 bits unless a prefix makes them 32. An instruction of more than 15 bytes faults,
// as on later processors (the emulator itself cannot take an endless run of prefixes).
int CheckNextInstruction(x86emu_t* emu) {
    Session& session = SessionOf(emu);
    auto byteAt = [emu](int i) {
        auto offset = static_cast<uint16_t>(emu->x86.R_IP + i);
        return static_cast<uint8_t>(emulator.readByte(emu, emu->x86.R_CS_BASE + offset));
    };
    bool wide = false, wideAddress = false, repeated = false;
    int i = 0;
    for (; i < kMaxInstruction && IsPrefix(byteAt(i)); ++i) {
        uint8_t prefix = byteAt(i);
        wide |= prefix == kOperandSize;
        wideAddress |= prefix == kAddressSize;
        repeated |= prefix == kRepeat || prefix == kRepeatNe;
    }
    uint8_t opcode = byteAt(i), next = byteAt(i + 1);
    bool divideError =
        (opcode == kAam && next == 0) ||
        (opcode == kGroup3Word && (next >> 3 & 7) == kIdivReg && SmallestDividend(emu, wide));
    bool leftRealMode = (emu->x86.R_CR0 & kProtectedMode) != 0;
    if (i == kMaxInstruction || divideError || leftRealMode) {
        session.faulted = true;
        return 1;
    }
    return ChargeSteps(session, StepsOf(emu, opcode, repeated, wideAddress)) ? 0 : 1;
}

void PushWord(x86emu_t* emu, uint16_t value) {
    emu->x86.R_SP = static_cast<u16>(emu->x86.R_SP - 2);
    emulator.writeWord(emu, Linear(kStackSegment, emu->x86.R_SP), value);
}

}  // namespace

SessionPtr OpenSession(const uint8_t* code, size_t size) {
    if (!LoadEmulator()) return nullptr;
    SessionPtr session(new Session);
    x86emu_t* emu = emulator.create(X86EMU_PERM_RWX, 0);
    session->emu = emu;
    emu->_private = session.get();
    emulator.setInterruptHandler(emu, StopOnInterrupt);
    emulator.setCodeHandler(emu, CheckNextInstruction);
    session->memory = emulator.setMemoryHandler(emu, ConfinedAccess);
    unsigned base = Linear(kCodeSegment, kCodeOffset);
    for (size_t i = 0; i < size && i < kMaxCode; ++i)
        emulator.writeByte(emu, base + static_cast<unsigned>(i), code[i]);
    emulator.writeByte(emu, Linear(kStubSegment, 0), kHalt);
    return session;
}

void SetStopCheck(Session& session, uint64_t everySteps, StopCheck check) {
    session.checkEvery = everySteps;
    session.nextCheck = session.steps + everySteps;
    session.stopCheck = std::move(check);
}

CallResult FarCall(Session& session, const Registers& regs, const uint16_t* words, size_t count,
                   uint64_t maxSteps) {
    x86emu_t* emu = session.emu;
    session.faulted = session.touchedPort = session.tooLong = session.stopped = false;
    emu->x86.mode = 0;  // no longer halted from the last return
    emu->x86.R_EFLG = kCleanFlags;
    emu->x86.R_AX = regs.ax;
    emu->x86.R_BX = regs.bx;
    emu->x86.R_CX = regs.cx;
    emu->x86.R_DX = regs.dx;
    emu->x86.R_SI = regs.si;
    emu->x86.R_DI = regs.di;
    emu->x86.R_BP = 0;
    emulator.setSegment(emu, emu->x86.R_DS_SEL, kCodeSegment);
    emulator.setSegment(emu, emu->x86.R_ES_SEL, kCodeSegment);
    emulator.setSegment(emu, emu->x86.R_SS_SEL, kStackSegment);
    emu->x86.R_SP = kStackTop;
    for (size_t i = 0; i < count; ++i) PushWord(emu, words[i]);
    PushWord(emu, kStubSegment);
    PushWord(emu, 0);
    emulator.setSegment(emu, emu->x86.R_CS_SEL, kCodeSegment);
    emu->x86.R_IP = kCodeOffset;
    session.stepLimit = session.steps + maxSteps;

    emulator.run(emu, 0);
    CallResult result;
    bool atStub = emu->x86.R_CS == kStubSegment && emu->x86.R_IP == 1;
    if (session.touchedPort)
        result.end = CallEnd::kPort;
    else if (session.faulted)
        result.end = CallEnd::kFault;
    else if (session.tooLong)
        result.end = CallEnd::kTooLong;
    else if (session.stopped)
        result.end = CallEnd::kStopped;
    else if (atStub)
        result.end = CallEnd::kReturned;
    result.ax = static_cast<uint16_t>(emu->x86.R_AX);
    return result;
}

}  // namespace x86
