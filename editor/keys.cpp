#include "editor/keys.h"

#include <algorithm>
#include <deque>

#include "editor/screen.h"
#include "editor/state.h"
#include "editor/status.h"
#include "platform/machine.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace editor {

namespace {

constexpr uint8_t kMessageAttr = 0x4E;
constexpr double kMessageSeconds = 1.5;  // what 15000 keyboard polls took
constexpr int kKeysBetweenYields = 100;
constexpr uint16_t kBreakKeyWord = 0x0000;

// Cursor colours of the indicator flags, highest priority first.
int IndicatorColour(int phase) {
    const Indicators& ind = state.indicators;
    if (ind.largeText) return 5;
    if (ind.blockMarking) return 1;
    if (ind.boxFrame) return 2;
    if (ind.lineDrawing) return 4;
    return phase;
}

Key ReadKeyboardKey() {
    Key key;
    key.ascii = ui::ReadRawKey(true);
    if (key.ascii == 0)
        key.scan = ui::ReadRawKey();
    else if (ui::RawKeyWasGlyph())
        key.scan = kGlyphScan;
    return key;
}

// The macro is complete before its message shows, so that it is whole whatever the user
// does while the message stands.
void EndRecording(int count) {
    macros.slots[macros.recordSlot][0] += static_cast<uint16_t>(count);
    macros.recordSlot = macros.recordPos = 0;
    ShowMessage("Recording Stopped");
}

void Record(Key key) {
    macros.slots[macros.recordSlot][macros.recordPos] =
        static_cast<uint16_t>(key.ascii << 8 | key.scan);
    if (++macros.recordPos > kMacroKeys) EndRecording(kMacroKeys);
}

void StopAllPlayback() {
    macros.playSlot = macros.playPos = 0;
    macros.stackCount = 0;
}

bool StackFull() { return macros.stackCount + 2 > static_cast<int>(macros.stack.size()); }

// Gives the machine its turn. Only a macro that plays itself fills the whole stack; keys typed
// meanwhile are then set aside for the look, so that the front end still delivers a Ctrl-Break
// while they wait.
void LookDuringPlayback() {
    auto& keys = machine::m.keys;
    if (!StackFull() || keys.empty()) {
        machine::LookForKey();
        return;
    }
    std::deque<uint16_t> typed;
    typed.swap(keys);
    machine::LookForKey();
    keys.insert(keys.begin(), typed.begin(), typed.end());
}

// A playing macro reads no keys, so every 100 played keys the machine gets a turn, and a
// Ctrl-Break typed meanwhile ends all playback.
void YieldDuringPlayback() {
    if (macros.playedSinceYield < kKeysBetweenYields) return;
    macros.playedSinceYield = 0;
    LookDuringPlayback();
    auto& keys = machine::m.keys;
    auto brk = std::find(keys.begin(), keys.end(), kBreakKeyWord);
    if (brk == keys.end()) return;
    keys.erase(brk);
    machine::m.breakRecorded = false;
    StopAllPlayback();
}

uint16_t PopStack() { return macros.stackCount > 0 ? macros.stack[--macros.stackCount] : 0; }

int PlayingCount() {
    return std::min<int>(macros.slots[macros.playSlot][0] & kMacroCountMask, kMacroKeys);
}

// One playback step; false when the outermost macro has ended (or a Ctrl-Break ended it).
bool PlaybackStep(Key& key) {
    YieldDuringPlayback();
    if (macros.playPos == 0) return false;
    if (PlayingCount() >= macros.playPos) {
        uint16_t word = macros.slots[macros.playSlot][macros.playPos++];
        key = {static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word & 0xFF)};
        ++macros.playedSinceYield;
        return true;
    }
    macros.playPos = PopStack();
    macros.playSlot = PopStack();
    key = {};
    return macros.playSlot != 0;
}

// Waits for a key while the cell at the cursor cycles through the phase colours.
void WaitWithCellCursor() {
    int x = state.col, y = state.row;
    int offset = CellOffset(x, y);
    uint8_t ch = GetChar(x, y), attr = GetAttr(x, y);
    uint8_t resting = attr;
    if (ch == kFullBlock) {
        PutCell(x, y, attr, kBlank);
        resting = static_cast<uint8_t>((attr & 0x0F) * 16);
        PutAttr(x, y, resting);
    }
    machine::BorrowCell(offset, ch, attr);
    int phase = 0;
    while (!ui::KeyReady()) {
        phase = IndicatorColour(phase);
        PutAttr(x, y, static_cast<uint8_t>(phase * 16));
        ui::KeyWaiting();  // the page is shown in this phase colour while the machine waits
        PutAttr(x, y, resting);
        phase = (phase + 1) & 7;
    }
    PutCell(x, y, attr, ch);
    machine::ReturnCell();
}

Key ReadKey(bool withCursor) {
    Key key;
    if (macros.playPos != 0) {
        bool delivered = PlaybackStep(key);
        if (delivered) return key;
    }
    if (withCursor) {
        NoteAtRest();
        WaitWithCellCursor();
    }
    key = ReadKeyboardKey();
    NoteCommandKeyRead();
    if (macros.recordPos != 0) Record(key);
    return key;
}

}  // namespace

Key ReadCommandKey() { return ReadKey(true); }

Key ReadPlainKey() { return ReadKey(false); }

Key ReadPixelKey() {
    // The pixel cursor flashes until a key is there; the key itself comes from ReadPlainKey
    // with the cell still borrowed, so that a dump taken meanwhile shows the real cell.
    NoteAtRest();
    int x = state.col, y = state.row;
    int cellRow = (y + 1) / 2;
    bool upper = y % 2 == 1;
    uint8_t ch = GetChar(x, cellRow), attr = GetAttr(x, cellRow);
    uint8_t restingBack = static_cast<uint8_t>((GetPixel(x, y) & 7) * 16);
    uint8_t partner = GetPixel(x, upper ? y + 1 : y - 1);
    PutCell(x, cellRow, partner, upper ? kLowerHalf : kUpperHalf);
    machine::BorrowCell(CellOffset(x, cellRow), ch, attr);
    int phase = 0;
    while (!ui::KeyReady() && !MacroKeyPending()) {
        if (state.indicators.blockMarking) phase = 1;
        PutAttr(x, cellRow, static_cast<uint8_t>(phase * 16 + partner));
        ui::KeyWaiting();
        PutAttr(x, cellRow, static_cast<uint8_t>(restingBack + partner));
        phase = (phase + 1) & 7;
    }
    Key key = ReadPlainKey();
    PutCell(x, cellRow, attr, ch);
    machine::ReturnCell();
    return key;
}

// Also true when the playing macro is used up but an outer one goes on: the next read then
// gives the empty key between them, and a waiting loop must not stall on the keyboard there.
bool MacroKeyPending() {
    if (macros.playPos == 0) return false;
    if (PlayingCount() >= macros.playPos) return true;
    return macros.stackCount >= 2 && macros.stack[macros.stackCount - 2] != 0;
}

void ShowMessage(const std::string& text) {
    ui::SavedRect row;
    ui::SaveRect(1, kPromptRow, kColumns, kPromptRow, false, row);
    ui::WriteAt(" " + text + " ", kPromptRow, kColumns - 1 - static_cast<int>(text.size()), kMessageAttr);
    double until = machine::m.seconds + kMessageSeconds;
    while (machine::m.seconds < until && !ui::KeyWaiting()) {
    }
    ui::RestoreRect(1, kPromptRow, kColumns, kPromptRow, false, row);
}

void StartRecording(bool tiny) {
    if (macros.recordSlot != 0) return;
    PageCopy saved;
    CopyScreenTo(saved);
    ui::OpenPromptBar();
    bool cancelled = false;
    std::string text = "1";
    ui::EditField("  Select macro number (1-10) : ", kPromptRow, 1, 2, 0x1E, 0x1F, 0x1E, cancelled, text);
    CopyScreenFrom(saved);
    if (cancelled || text.empty()) return;
    std::optional<int32_t> slot = ui::ParseNumber(text);
    if (!slot || *slot < 1 || *slot > kMacroSlots) return;
    macros.recordSlot = *slot;
    macros.recordPos = 1;
    macros.slots[*slot][0] = tiny ? kMacroTinyFlag : 0;
    ShowMessage("Recording Started");
}

// The F8 that stops the recording was recorded last and is not counted. A recording stopped
// before its first key (F8 from a macro) holds nothing.
void StopRecording() { EndRecording(std::max(macros.recordPos - 2, 0)); }

void PlayMacro(int slot) {
    if (macros.playPos == 0) macros.playedSinceYield = 0;
    if (!StackFull()) {
        macros.stack[macros.stackCount++] = static_cast<uint16_t>(macros.playSlot);
        macros.stack[macros.stackCount++] = static_cast<uint16_t>(macros.playPos);
    }
    macros.playSlot = slot;
    macros.playPos = 1;
}

}  // namespace editor
