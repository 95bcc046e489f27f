/*
 * Passes waits straight to the machine's clock and turns each look at an empty key queue into a
 * keystroke.
 */
#include "frontend/headless.h"

#include <ctime>

namespace frontend {

namespace {
constexpr uint16_t kEscKey = 0x011B;
}

HeadlessFrontEnd::HeadlessFrontEnd() : start_(std::time(nullptr)) {}

void HeadlessFrontEnd::LookAtEmptyQueue() {
    // Time moves one frame per look, so a loop polling for keys also sees the clock advance.
    machine::AdvanceTime(machine::kFrameSeconds);
    machine::QueueKey(kEscKey);
}

void HeadlessFrontEnd::Wait(double seconds) { machine::AdvanceTime(seconds); }

std::time_t HeadlessFrontEnd::StartTime() { return start_; }

}  // namespace frontend
