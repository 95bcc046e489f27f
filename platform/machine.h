// The PC our program believes it runs on: video memory, CRT controller, BIOS keyboard buffer
// and shift flags, the timer, interrupt hooks, speaker, mouse and heap. A front end drives it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace machine {

constexpr int kPageBytes = 4096;
constexpr int kPageCount = 4;
using geometry::kCellBytes;
using geometry::kColumns;
using geometry::kRowBytes;
using geometry::kRows;
using geometry::kScreenBytes;

// A set of rows of the working page: bit y - 1 for row y.
constexpr uint32_t kEveryRow = (uint32_t{1} << kRows) - 1;
constexpr int kManyCells = -1;

// What of the working page was written since the undo history last looked (it compares that
// much of the page after a command, not all of it): the rows, and the cell's offset when all
// that was written is one cell.
struct PageWrites {
    uint32_t rows = kEveryRow;
    int cell = kManyCells;
};

// BIOS shift flag bits (0040h:0017h).
constexpr uint8_t kRightShift = 0x01;
constexpr uint8_t kLeftShift = 0x02;
constexpr uint8_t kCtrl = 0x04;
constexpr uint8_t kAlt = 0x08;
constexpr uint8_t kAnyShift = kRightShift | kLeftShift;

// Timer rates: the BIOS tick runs at 1193182 / 65536 Hz, the fast tick 32 times faster.
constexpr double kPitHz = 1193182.0;
constexpr double kBiosTickHz = kPitHz / 65536.0;
constexpr double kFastTickHz = kPitHz / 2048.0;
constexpr double kFrameSeconds = 1.0 / 30.0;

// The scan code of a glyph key: a character below 32 typed or pasted as the glyph it shows, not
// as the control key that shares its code. No key of the keyboard has this scan code.
constexpr uint8_t kGlyphScan = 0xFF;
constexpr uint16_t GlyphKeyWord(uint8_t ch) { return static_cast<uint16_t>(kGlyphScan << 8 | ch); }

struct Crtc {
    uint16_t startAddress = 0;   // register 0Ch/0Dh, in cells: page n starts at n * 2048
    uint16_t cursorAddress = 0;  // registers 0Eh/0Fh, in cells from the start of video memory
    uint8_t cursorStart = 6;     // register 0Ah; 0x20 hides the cursor
    uint8_t cursorEnd = 7;       // register 0Bh
};

struct Mouse {
    bool present = false;
    int x = 0, y = 0;  // driver pixels: cell column x 8, cell row x 8
    int buttons = 0;   // bit 0 left, bit 1 right
    int presses[2] = {0, 0};
};

// The cell a key reader's cursor has taken over, so that a dump shows it as it was.
struct BorrowedCell {
    bool active = false;
    int offset = 0;
    uint8_t ch = 0, attr = 0;
};

struct Hook {
    int id;
    std::function<void()> run;
};

// A keyboard hook sees each key word before it is queued; returning true swallows it.
using KeyboardHook = std::function<bool(uint16_t)>;

class FrontEnd;

struct Machine {
    std::array<uint8_t, kPageBytes * kPageCount> video{};
    PageWrites pageWrites;
    Crtc crtc;
    uint16_t biosCursorPos = 0;         // 0040h:0050h, row in the high byte, column in the low
    uint16_t biosCursorShape = 0x0607;  // 0040h:0060h
    uint8_t videoMode = 3;
    // The attribute controller's blink enable (mode control bit 3): off, attribute bit 7 is a
    // bright background instead of blink.
    bool blinkEnabled = true;

    std::deque<uint16_t> keys;  // the BIOS keyboard buffer, unbounded
    uint8_t shiftFlags = 0;
    bool breakChecking = true;  // the break handler records Ctrl-Break only while this is on
    bool breakRecorded = false;

    double seconds = 0;  // time since start, real or virtual
    std::vector<Hook> timerHooks;
    KeyboardHook keyboardHook;
    // When a timer hook next acts by itself (the screen saver starting), in machine seconds;
    // -1 when none will. A front end that sleeps until a key comes wakes by then.
    double timerDeadline = -1;
    int nextHookId = 1;

    Mouse mouse;
    BorrowedCell borrowed;

    size_t heapLimit = size_t{256} << 20;
    size_t heapUsed = 0;

    FrontEnd* frontEnd = nullptr;
};

extern Machine m;

// The one interface between the machine and whatever shows the page and delivers keys.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // The program found the key queue empty: present the displayed page, take input, and let
    // up to one frame pass. Keys that arrive go through QueueKey.
    virtual void LookAtEmptyQueue() = 0;
    // The program found the queue empty and does nothing but wait for a key (a read, a prompt):
    // where nothing on the page moves meanwhile, a front end may sleep until input comes.
    virtual void WaitForKey() { LookAtEmptyQueue(); }
    // The program waits this long without looking at keys.
    virtual void Wait(double seconds) = 0;
    // Wall-clock time at the machine's start (the time of day and the random seed).
    virtual std::time_t StartTime() = 0;
    virtual void ToneOn(int hz) { (void)hz; }
    virtual void ToneOff() {}
    virtual void Bell() {}
    virtual void MouseReports(bool on) { (void)on; }
    // UTF-8 text for the host's clipboard, and a word to the user about it; empty when there
    // was nothing to copy.
    virtual void CopyToClipboard(const std::string& text) { (void)text; }
    // The editing loop has ended, or a conversion was done instead; the shutdown is about to
    // clear the screen.
    virtual void EditorFinished() {}
};

// Resets the whole machine to power-on state (tests use it between cases).
void Reset();

// A page to write anywhere: it counts as written in every row.
uint8_t* Page(int n);
inline uint8_t* WorkingScreen() { return Page(0); }
inline const uint8_t* PageToRead(int n) { return m.video.data() + n * kPageBytes; }
// The cell at column x, row y (1-based) of the working page, for writing it.
inline uint8_t* WorkingCell(int x, int y) {
    PageWrites& writes = m.pageWrites;
    int offset = (y - 1) * kRowBytes + (x - 1) * kCellBytes;
    if (writes.rows == 0)
        writes.cell = offset;
    else if (writes.cell != offset)
        writes.cell = kManyCells;
    writes.rows |= uint32_t{1} << (y - 1);
    return m.video.data() + offset;
}
const uint8_t* DisplayedPage();

// Keyboard: a key word arriving from the keyboard, through the keyboard hook.
void QueueKey(uint16_t keyWord);
// The front end saw Ctrl-Break: recorded when break checking is on, and key word 0 queued.
void QueueBreak();
bool QueueEmpty();
// Looks at the queue as KeyWaiting does: when it is empty the front end gets its turn first.
bool LookForKey();
// LookForKey where the program only waits for the key: the front end may sleep.
bool AwaitKey();
// Takes the next key word, waiting for one.
uint16_t TakeKey();

// Time.
void AdvanceTime(double seconds);
void Wait(double seconds);
uint32_t BiosTicks();
uint16_t FastTicks();
std::time_t WallClock();
int AddTimerHook(std::function<void()> run);
void RemoveTimerHook(int id);

// Heap budget.
bool HeapTake(size_t bytes);
void HeapGive(size_t bytes);

void ToneOn(int hz);
void CopyToClipboard(const std::string& text);
void ToneOff();
void Bell();

void BorrowCell(int offset, uint8_t ch, uint8_t attr);
void ReturnCell();

}  // namespace machine
