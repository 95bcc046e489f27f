/*
 * Keeps the emulated PC in the one global m and moves keys and time through it. Key words enter by
 * QueueKey or QueueBreak, pass the keyboard hook, and leave in order by TakeKey. AdvanceTime moves
 * the clock that the tick counts and WallClock are computed from, then runs the timer hooks. What
 * needs the host goes to the front end if one is attached.
 */
#include "platform/machine.h"

#include <algorithm>
#include <cmath>

namespace machine {

Machine m;

void Reset() {
    // The front end is attached from outside, so its pointer outlives the reset; hooks, queued
    // keys and video memory do not.
    FrontEnd* frontEnd = m.frontEnd;
    m = Machine{};
    m.frontEnd = frontEnd;
}

uint8_t* Page(int n) {
    // Writes through the returned pointer can't be tracked, so a fresh PageWrites marks every row,
    // whichever page n is.
    m.pageWrites = {};
    return m.video.data() + n * kPageBytes;
}

const uint8_t* DisplayedPage() {
    // The start address counts two-byte cells: 2048 gives byte 4096, page 1, and 8192 wraps to 0.
    int offset = (m.crtc.startAddress * 2) % (kPageBytes * kPageCount);
    return m.video.data() + offset;
}

void QueueKey(uint16_t keyWord) {
    if (m.keyboardHook && m.keyboardHook(keyWord)) return;
    m.keys.push_back(keyWord);
}

// A key the keyboard hook swallows never reaches the BIOS, so neither does its break.
void QueueBreak() {
    if (m.keyboardHook && m.keyboardHook(0x0000)) return;
    if (m.breakChecking) m.breakRecorded = true;
    m.keys.push_back(0x0000);
}

bool QueueEmpty() { return m.keys.empty(); }

// A key that arrives during the front end's turn is reported by the next call, not this one;
// AwaitKey does the same.
bool LookForKey() {
    if (!m.keys.empty()) return true;
    if (m.frontEnd) m.frontEnd->LookAtEmptyQueue();
    return false;
}

bool AwaitKey() {
    if (!m.keys.empty()) return true;
    if (m.frontEnd) m.frontEnd->WaitForKey();
    return false;
}

uint16_t TakeKey() {
    while (m.keys.empty()) {
        // With no front end nothing could fill the queue during the loop, so 0 comes back, the
        // same word a break queues.
        if (!m.frontEnd) return 0;
        m.frontEnd->WaitForKey();
    }
    uint16_t key = m.keys.front();
    m.keys.pop_front();
    return key;
}

void AdvanceTime(double seconds) {
    if (seconds <= 0) return;
    m.seconds += seconds;
    // Hooks may remove themselves while they run.
    std::vector<Hook> hooks = m.timerHooks;
    // Running over a copy means a hook removed during this pass may still run once, and one added
    // waits for the next advance.
    for (const Hook& hook : hooks) hook.run();
}

void Wait(double seconds) {
    if (m.frontEnd)
        m.frontEnd->Wait(seconds);
    else
        AdvanceTime(seconds);
}

uint32_t BiosTicks() { return static_cast<uint32_t>(std::floor(m.seconds * kBiosTickHz)); }

uint16_t FastTicks() {
    // The 64-bit step makes the count wrap at 65536, about every 112 seconds; one second gives
    // 582.
    return static_cast<uint16_t>(static_cast<uint64_t>(std::floor(m.seconds * kFastTickHz)));
}

std::time_t WallClock() {
    std::time_t start = m.frontEnd ? m.frontEnd->StartTime() : 0;
    return start + static_cast<std::time_t>(m.seconds);
}

int AddTimerHook(std::function<void()> run) {
    int id = m.nextHookId++;
    m.timerHooks.push_back({id, std::move(run)});
    return id;
}

void RemoveTimerHook(int id) {
    std::erase_if(m.timerHooks, [id](const Hook& h) { return h.id == id; });
}

bool HeapTake(size_t bytes) {
    if (m.heapUsed + bytes > m.heapLimit) return false;
    m.heapUsed += bytes;
    return true;
}

// Giving back more than is in use leaves 0 instead of wrapping the unsigned count.
void HeapGive(size_t bytes) { m.heapUsed -= std::min(bytes, m.heapUsed); }

void CopyToClipboard(const std::string& text) {
    if (m.frontEnd) m.frontEnd->CopyToClipboard(text);
}

void ToneOn(int hz) {
    if (m.frontEnd) m.frontEnd->ToneOn(hz);
}

void ToneOff() {
    if (m.frontEnd) m.frontEnd->ToneOff();
}

void Bell() {
    if (m.frontEnd) m.frontEnd->Bell();
}

void BorrowCell(int offset, uint8_t ch, uint8_t attr) { m.borrowed = {true, offset, ch, attr}; }

void ReturnCell() { m.borrowed.active = false; }

}  // namespace machine
