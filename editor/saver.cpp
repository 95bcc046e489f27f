#include "editor/saver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "editor/screen.h"
#include "editor/tools.h"
#include "platform/machine.h"

namespace editor {

namespace {

// The timer as the hooks see it: the vector's handler runs once for each tick of channel 0,
// which the machine's clock moves on.
struct TimerChip {
    TickHandler vector = nullptr;  // nullptr: the system's own handler, which needs no call
    uint32_t divisor = 65536;
    uint64_t ticksRun = 0;
    int hookId = 0;
};

TimerChip timer;

uint64_t ChannelTicks() {
    return static_cast<uint64_t>(std::floor(machine::m.seconds * machine::kPitHz / timer.divisor));
}

void RunTimerTicks() {
    for (uint64_t now = ChannelTicks(); timer.ticksRun < now && timer.vector;) {
        ++timer.ticksRun;
        timer.vector();
    }
}

bool TimerHookPresent() {
    return std::any_of(machine::m.timerHooks.begin(), machine::m.timerHooks.end(),
                       [](const machine::Hook& hook) { return hook.id == timer.hookId; });
}

// Fast timer.
struct FastTimer {
    int exponent = kFastRateExponent;
    int countdown = 0;
    TickHandler previous = nullptr;
};

FastTimer fast;

constexpr uint32_t kStandardDivisor = 65536;

void FastHook() {
    if (--fast.countdown > 0) return;
    fast.countdown = 1 << fast.exponent;
    if (fast.previous) fast.previous();
}

// Screen saver.
constexpr int kSaverSeconds = 60;
constexpr uint8_t kSaverHoleAttr = 0x08;
constexpr uint8_t kHoleChar = 0xDB;
constexpr int kSaverPage = 2;
constexpr int kSaverCopyBytes = 2 * machine::kPageBytes;  // pages 0 and 1 onto pages 2 and 3
constexpr int kTileWidth = 10;
constexpr int kTileBytes = kTileWidth * kCellBytes;  // one row of a tile
constexpr int kTileRowsPerScreen = 5;
constexpr uint16_t kSaverStartHigh = 0x10;  // CRT start address high byte of page 2

// Hole directions: 2 moves the hole left, 4 right, 6 up, 8 down.
constexpr std::array<uint8_t, 72> kMoves = {8, 4, 8, 8, 2, 6, 4, 4, 8, 8, 4, 6, 4, 4, 6, 2, 2, 6,
                                            6, 2, 8, 4, 4, 4, 4, 6, 2, 8, 8, 2, 6, 6, 4, 8, 4, 4,
                                            6, 2, 8, 8, 2, 8, 4, 8, 4, 6, 6, 2, 8, 2, 8, 2, 6, 2,
                                            6, 2, 8, 8, 2, 6, 2, 8, 4, 6, 4, 6, 2, 6, 4, 6, 2, 2};

struct Animation {
    int phase = 0;  // 0 chooses the next move, otherwise the direction in progress
    int holeCol = 0, holeRow = 0;
    int remaining = 0;
    size_t moveIndex = 0;
};

struct Saver {
    int horizontalStep = 2;
    int tileHeight = 5;
    uint16_t timeout = 0;  // in timer ticks; 0 keeps the saver off
    uint8_t holeAttr = kSaverHoleAttr;
    uint16_t idle = 0;
    bool active = false;
    Animation animation;
    TickHandler previousTimer = nullptr;
    machine::KeyboardHook previousKeyboard;
};

Saver saver;

void SetStartAddressHigh(uint16_t high) {
    machine::Crtc& crtc = machine::m.crtc;
    crtc.startAddress = static_cast<uint16_t>(high << 8 | (crtc.startAddress & 0xFF));
}

void Wake() {
    saver.active = false;
    SetStartAddressHigh(0);
}

void Activate() {
    saver.active = true;
    SetStartAddressHigh(kSaverStartHigh);
    saver.animation = Animation{};
    std::memcpy(machine::Page(kSaverPage), machine::Page(0), kSaverCopyBytes);
}

uint8_t* SaverCell(int col, int row) {
    return machine::Page(kSaverPage) + row * kRowBytes + col * kCellBytes;
}

// Moves the tile whose top-left cell is (col, row), 0-based, by (dx, dy) cells and fills
// what it uncovers with hole cells.
void SlideTile(int col, int row, int dx, int dy) {
    const int height = saver.tileHeight;
    std::vector<uint8_t> tile(static_cast<size_t>(kTileBytes * height));
    for (int r = 0; r < height; ++r)
        std::memcpy(&tile[r * kTileBytes], SaverCell(col, row + r), kTileBytes);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < kTileWidth; ++c) {
            uint8_t* cell = SaverCell(col + c, row + r);
            cell[0] = kHoleChar;
            cell[1] = saver.holeAttr;
        }
    }
    for (int r = 0; r < height; ++r)
        std::memcpy(SaverCell(col + dx, row + dy + r), &tile[r * kTileBytes], kTileBytes);
}

struct MoveShape {
    int direction;
    int tileDx, tileDy;  // where the moving tile starts, in tiles from the hole
};

constexpr MoveShape kMoveShapes[] = {{2, -1, 0}, {4, 1, 0}, {6, 0, -1}, {8, 0, 1}};

const MoveShape& ShapeOf(int direction) {
    return *std::find_if(std::begin(kMoveShapes), std::end(kMoveShapes),
                         [direction](const MoveShape& s) { return s.direction == direction; });
}

void ChooseMove(Animation& a) {
    a.phase = kMoves[a.moveIndex];
    a.moveIndex = (a.moveIndex + 1) % kMoves.size();
    a.remaining = ShapeOf(a.phase).tileDx != 0 ? kTileWidth : saver.tileHeight;
}

void AnimationStep() {
    Animation& a = saver.animation;
    if (a.phase == 0) return ChooseMove(a);
    const MoveShape& shape = ShapeOf(a.phase);
    const int distance = shape.tileDx != 0 ? kTileWidth : saver.tileHeight;
    const int step = shape.tileDx != 0 ? saver.horizontalStep : 1;
    const int moved = distance - a.remaining;
    // The tile travels towards the hole, against its own offset.
    int col = a.holeCol + shape.tileDx * (kTileWidth - moved);
    int row = a.holeRow + shape.tileDy * (saver.tileHeight - moved);
    SlideTile(col, row, -shape.tileDx * step, -shape.tileDy * step);
    a.remaining -= step;
    if (a.remaining > 0) return;
    a.holeCol += shape.tileDx * kTileWidth;
    a.holeRow += shape.tileDy * saver.tileHeight;
    a.phase = 0;
}

void SaverTimerHook() {
    if (saver.timeout != 0) {
        ++saver.idle;
        if (!saver.active && saver.idle == saver.timeout)
            Activate();
        else if (saver.active)
            AnimationStep();
        // The front end may sleep while nothing moves, but not past the saver's start.
        machine::m.timerDeadline =
            saver.active || saver.idle >= saver.timeout
                ? machine::m.seconds
                : machine::m.seconds + (saver.timeout - saver.idle) / machine::kBiosTickHz;
    }
    if (saver.previousTimer) saver.previousTimer();
}

bool SaverKeyboardHook(uint16_t keyWord) {
    saver.idle = 0;
    if (!saver.active) return saver.previousKeyboard && saver.previousKeyboard(keyWord);
    Wake();  // the waking key is used up here
    return true;
}

}  // namespace

TickHandler TimerVector() { return timer.vector; }

void SetTimerVector(TickHandler handler) {
    timer.vector = handler;
    if (handler && !TimerHookPresent()) {
        timer.ticksRun = ChannelTicks();
        timer.hookId = machine::AddTimerHook(RunTimerTicks);
    } else if (!handler && timer.hookId) {
        machine::RemoveTimerHook(timer.hookId);
        timer.hookId = 0;
    }
}

void ProgramTimer(uint32_t divisor) {
    timer.divisor = divisor;
    timer.ticksRun = ChannelTicks();
}

void InstallFastTimer(int exponent) {
    fast.previous = TimerVector();
    fast.exponent = exponent;
    fast.countdown = 1 << exponent;
    SetTimerVector(FastHook);
    ProgramTimer(kStandardDivisor >> exponent);
}

void InstallFastTimer() { InstallFastTimer(kFastRateExponent); }

void RemoveFastTimer() {
    SetTimerVector(fast.previous);
    ProgramTimer(kStandardDivisor);
}

void InstallScreenSaver(int rows, int seconds, uint8_t holeAttr) {
    saver.horizontalStep = rows <= 30 ? 2 : 1;
    saver.tileHeight = (rows + kTileRowsPerScreen - 1) / kTileRowsPerScreen;
    saver.timeout = static_cast<uint16_t>(seconds * 291 / 16);
    saver.holeAttr = holeAttr;
    saver.idle = 0;
    saver.active = false;
    saver.previousKeyboard = machine::m.keyboardHook;
    saver.previousTimer = TimerVector();
    machine::m.keyboardHook = SaverKeyboardHook;
    SetTimerVector(SaverTimerHook);
}

void InstallScreenSaver() { InstallScreenSaver(kRows, kSaverSeconds, kSaverHoleAttr); }

// A saver still showing at the end (a long unattended run) gives the display back too.
void RemoveScreenSaver() {
    machine::m.keyboardHook = saver.previousKeyboard;
    SetTimerVector(saver.previousTimer);
    machine::m.timerDeadline = -1;
    if (saver.active) Wake();
}

bool ScreenSaverActive() { return saver.active; }

uint16_t IdleTicks() { return saver.idle; }

}  // namespace editor
