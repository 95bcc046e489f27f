// The timer interrupt chain (vector 08h and the timer's channel 0), the fast timer that speeds
// it up 32 times, and the idle screen saver with its keyboard and timer hooks.
#pragma once

#include <cstdint>

namespace editor {

// A handler on the timer vector; each one passes the tick on to the handler it replaced.
using TickHandler = void (*)();
TickHandler TimerVector();
void SetTimerVector(TickHandler handler);
// Channel 0's divisor of the 1193182 Hz timer clock; 65536 is the standard 18.2 Hz.
void ProgramTimer(uint32_t divisor);

constexpr int kFastRateExponent = 5;
void InstallFastTimer(int exponent);

// rows of the text screen, timeout in seconds (0 switches the saver off), the hole's colour.
void InstallScreenSaver(int rows, int seconds, uint8_t holeAttr);
bool ScreenSaverActive();
uint16_t IdleTicks();

}  // namespace editor
