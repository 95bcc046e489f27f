/*
 * Writes text, frames and saved rectangles straight into the character and attribute cells of the
 * working screen, and provides the cursor, keyboard, sound and console services around it. The
 * positioned writers turn a 1-based row and column into a cell index and leave the cursor alone,
 * whereas the console functions write at the cursor and move it. Cursor changes go to the display
 * controller and the BIOS words together, and the saved state is read back from the BIOS words.
 * Raw key reading splits an extended key over two calls through one pending scan code, which the
 * key tests also consult.
 */
#include "ui/screen.h"

#include <algorithm>
#include <cstring>

#include "platform/geometry.h"
#include "platform/machine.h"

namespace ui {

namespace {

using geometry::kCellBytes;
using geometry::kCells;
using geometry::kColumns;
using geometry::kPromptRow;
using geometry::kRows;
// Bit 5 of the controller's cursor start register switches the cursor off.
constexpr uint8_t kHiddenCursorStart = 0x20;

// The second half of an extended key whose leading 0 has been handed out; 0 means that nothing is
// pending.
uint8_t pendingScan = 0;
bool rawKeyGlyph = false;

uint8_t* Video() { return machine::WorkingScreen(); }

// Cell index of (row, col), running on past the end of a row as the screen does.
int CellIndex(int row, int col) { return (row - 1) * kColumns + (col - 1); }

// Cells outside the screen are dropped, so text running past the last row is cut. Text running
// past the end of any other row goes on in the next one.
void PutCellAt(int index, uint8_t ch, uint8_t attr) {
    if (index < 0 || index >= kCells) return;
    Video()[index * kCellBytes] = ch;
    Video()[index * kCellBytes + 1] = attr;
}

// The shape is kept in two places that must agree, since GetCursor sees only the BIOS word. Start
// 6 and end 7 are stored there as 0x0607.
void SetShape(uint8_t start, uint8_t end) {
    machine::m.crtc.cursorStart = start;
    machine::m.crtc.cursorEnd = end;
    machine::m.biosCursorShape = static_cast<uint16_t>(start << 8 | end);
}

}  // namespace

void WriteAt(const std::string& text, int row, int col, uint8_t attr) {
    int index = CellIndex(row, col);
    for (unsigned char ch : text) PutCellAt(index++, ch, attr);
}

// Leaves the attributes as they are, so text can change without disturbing a highlight.
void WriteCharsAt(const std::string& text, int row, int col) {
    int index = CellIndex(row, col);
    for (unsigned char ch : text) {
        if (index >= 0 && index < kCells) Video()[index * kCellBytes] = ch;
        ++index;
    }
}

// Positions off the screen read as spaces, so the result has count characters whenever count is
// positive.
void ReadCharsAt(int count, int row, int col, std::string& text) {
    text.clear();
    int index = CellIndex(row, col);
    for (int i = 0; i < count; ++i, ++index)
        text.push_back(index >= 0 && index < kCells ? static_cast<char>(Video()[index * kCellBytes])
                                                    : ' ');
}

void FillAttr(int count, int row, int col, uint8_t attr) {
    int index = CellIndex(row, col);
    for (int i = 0; i < count; ++i, ++index)
        if (index >= 0 && index < kCells) Video()[index * kCellBytes + 1] = attr;
}

// The corners are inclusive and must lie on the screen, because rows are copied whole without the
// clipping that PutCellAt does. Columns 1 to 10 of rows 1 to 2 take 20 cells.
bool SaveRect(int col1, int row1, int col2, int row2, bool allocate, SavedRect& buffer) {
    size_t bytes = static_cast<size_t>((row2 - row1 + 1) * (col2 - col1 + 1) * kCellBytes);
    if (allocate) {
        // The heap is charged before the buffer is touched, so a failure leaves the buffer
        // unchanged.
        if (!machine::HeapTake(bytes)) return false;
        buffer.cells.assign(bytes, 0);
        buffer.allocated = true;
    } else if (buffer.cells.size() < bytes) {
        buffer.cells.resize(bytes);
    }
    size_t at = 0;
    for (int row = row1; row <= row2; ++row) {
        size_t rowBytes = static_cast<size_t>(col2 - col1 + 1) * kCellBytes;
        std::memcpy(&buffer.cells[at], Video() + CellIndex(row, col1) * kCellBytes, rowBytes);
        at += rowBytes;
    }
    return true;
}

// Rows are stored without gaps, so the width must match the one saved. Copying stops when the
// buffer has no full row left, so a released buffer restores nothing.
void RestoreRect(int col1, int row1, int col2, int row2, bool release, SavedRect& buffer) {
    size_t at = 0;
    size_t rowBytes = static_cast<size_t>(col2 - col1 + 1) * kCellBytes;
    for (int row = row1; row <= row2 && at + rowBytes <= buffer.cells.size(); ++row) {
        std::memcpy(Video() + CellIndex(row, col1) * kCellBytes, &buffer.cells[at], rowBytes);
        at += rowBytes;
    }
    if (release) ReleaseRect(buffer);
}

void ReleaseRect(SavedRect& buffer) {
    // The size must be read before the clear, which sets it to 0.
    if (buffer.allocated) machine::HeapGive(buffer.cells.size());
    buffer.cells.clear();
    buffer.cells.shrink_to_fit();
    buffer.allocated = false;
}

FrameChars frameChars;

void SetFrameChars(uint8_t vertical, uint8_t horizontal, uint8_t bottomRight, uint8_t topRight,
                   uint8_t bottomLeft, uint8_t topLeft) {
    // The values follow the member order of FrameChars, which differs from the parameter order.
    frameChars = {topLeft, bottomLeft, topRight, bottomRight, horizontal, vertical};
}

// Only the border is drawn and the inside keeps its contents. The title goes on last, over the top
// edge.
void DrawFrame(int col1, int row1, int col2, int row2, uint8_t frameAttr, uint8_t titleAttr,
               const std::string& title) {
    int width = col2 - col1 + 1;
    const FrameChars& f = frameChars;
    std::string inner(std::max(width - 2, 0), static_cast<char>(f.horizontal));
    WriteAt(std::string(1, f.topLeft) + inner + std::string(1, f.topRight), row1, col1, frameAttr);
    for (int row = row1 + 1; row <= row2 - 1; ++row) {
        WriteAt(std::string(1, f.vertical), row, col1, frameAttr);
        WriteAt(std::string(1, f.vertical), row, col2, frameAttr);
    }
    WriteAt(std::string(1, f.bottomLeft) + inner + std::string(1, f.bottomRight), row2, col1,
            frameAttr);
    if (!title.empty()) {
        // Cutting the title to width - 2 keeps both corners. In a frame 20 wide a title of 5
        // starts 7 cells from the left edge.
        std::string shown = title.substr(0, std::max(width - 2, 0));
        WriteAt(shown, row1, col1 + (width - static_cast<int>(shown.size())) / 2, titleAttr);
    }
}

void CursorNormal() { SetShape(6, 7); }
void CursorInsert() { SetShape(5, 7); }
void CursorBlock() { SetShape(0, 7); }
void CursorHide() { SetShape(kHiddenCursorStart, 0); }

CursorState GetCursor() { return {machine::m.biosCursorPos, machine::m.biosCursorShape}; }

// The stored position counts from 0 and GotoCursor from 1, so 0x0509 becomes row 6, column 10.
void SetCursor(CursorState cursor) {
    GotoCursor((cursor.position >> 8) + 1, (cursor.position & 0xFF) + 1);
    SetShape(cursor.shape >> 8, cursor.shape & 0xFF);
}

void GotoCursor(int row, int col) {
    machine::m.biosCursorPos = static_cast<uint16_t>((row - 1) << 8 | (col - 1));
    machine::m.crtc.cursorAddress = static_cast<uint16_t>(CellIndex(row, col));
}

// An extended key takes two calls: key word 0x4800 returns 0 first and 0x48 on the next call. A
// caller that gets 0 must therefore read again before it treats anything as a new key.
uint8_t ReadRawKey(bool takesGlyphs) {
    rawKeyGlyph = false;
    if (pendingScan) {
        uint8_t scan = pendingScan;
        pendingScan = 0;
        return scan;
    }
    machine::m.breakRecorded = false;  // a break request is ignored: the program goes on
    uint16_t key = machine::TakeKey();
    while (!takesGlyphs && IsGlyphKeyWord(key)) key = machine::TakeKey();
    rawKeyGlyph = IsGlyphKeyWord(key);
    // This must precede the test for character 0. Otherwise a break would return 0 with no scan
    // code pending, and the caller's second read would take an unrelated key.
    if (key == 0) return 3;
    uint8_t ch = key & 0xFF;
    if (ch == 0) pendingScan = key >> 8;
    return ch;
}

bool RawKeyWasGlyph() { return rawKeyGlyph; }

// A pending scan code counts as a key, so the second half of an extended key is reported as
// waiting.
bool KeyWaiting() {
    if (pendingScan) return true;
    machine::m.breakRecorded = false;
    return machine::LookForKey();
}

// Looks at the front key without removing it, so that any key other than Esc or break stays queued
// for the normal reader.
bool StopKeyTyped() {
    constexpr uint16_t kEscKey = 0x011B, kBreakKey = 0x0000;
    if (!machine::LookForKey()) return false;
    uint16_t key = machine::m.keys.front();
    if (key != kEscKey && key != kBreakKey) return false;
    machine::TakeKey();
    machine::m.breakRecorded = false;
    return true;
}

bool ShiftHeld() { return (machine::m.shiftFlags & machine::kAnyShift) != 0; }

// Unlike KeyWaiting, this leaves the recorded break alone.
bool KeyReady() { return pendingScan != 0 || !machine::QueueEmpty(); }

// Returns the former setting, so that a caller can pass it back when done.
bool SetBreakChecking(bool on) {
    bool was = machine::m.breakChecking;
    machine::m.breakChecking = on;
    return was;
}

// Dividing by 1000.0 keeps the fraction; with whole numbers a wait of 1 ms would become 0.
void WaitMs(int ms) { machine::Wait(ms / 1000.0); }

void ToneOn(int hz) {
    // A value of 18 or less does not silence a tone that is already sounding; ToneOff does that.
    if (hz > 18) machine::ToneOn(hz);
}

void ToneOff() { machine::ToneOff(); }

// The call returns only after both waits, 11 ms in total, and leaves the speaker off.
void OpenPromptBar() {
    WriteAt(std::string(kColumns, '\xDC'), kPromptRow - 1, 1, 0x09);
    WriteAt(std::string(kColumns, ' '), kPromptRow, 1, 0x1F);
    ToneOn(500);
    WaitMs(10);
    ToneOn(50);
    WaitMs(1);
    ToneOff();
}

// A count above one screen row gives a single character, not a longer or shortened run.
std::string Replicate(int count, uint8_t ch) {
    if (count <= 0) return "";
    if (count > kColumns) return std::string(1, static_cast<char>(ch));
    return std::string(count, static_cast<char>(ch));
}

// Text that is too long keeps its middle: 9 characters in width 4 lose 2 on the left and 3 on the
// right. An odd space goes to the right, so 5 characters in width 8 get 1 before and 2 after.
std::string PadCentre(const std::string& text, int width, uint8_t fill) {
    if (width <= 0) return "";
    int length = static_cast<int>(text.size());
    if (length >= width) return text.substr((length - width) / 2, width);
    std::string field(width, static_cast<char>(fill));
    field.replace((width - length) / 2, length, text);
    return field;
}

std::string StripChars(char mode, uint8_t ch, const std::string& text) {
    char c = static_cast<char>(ch);
    std::string out = text;
    switch (mode) {
        case 'L':
        // If the text holds nothing but ch, the search gives npos and everything is erased. In the
        // right-hand case npos + 1 wraps to 0, with the same result.
        case 'l': out.erase(0, out.find_first_not_of(c)); break;
        case 'R':
        case 'r': out.erase(out.find_last_not_of(c) + 1); break;
        case 'B':
        case 'b':
            out.erase(0, out.find_first_not_of(c));
            out.erase(out.find_last_not_of(c) + 1);
            break;
        case 'A':
        case 'a': std::erase(out, c); break;
        default: break;
    }
    return out;
}

namespace console {

// Used by the console functions only; the positioned writers take their attribute as an argument.
uint8_t textAttr = 0x07;

namespace {

int CursorRow() { return (machine::m.biosCursorPos >> 8) + 1; }
int CursorCol() { return (machine::m.biosCursorPos & 0xFF) + 1; }

void ScrollUp() {
    // Source and destination overlap, so this has to be memmove and not memcpy.
    std::memmove(Video(), Video() + kColumns * kCellBytes, (kCells - kColumns) * kCellBytes);
    for (int i = kCells - kColumns; i < kCells; ++i) PutCellAt(i, ' ', textAttr);
}

// On the last row the contents move up and the row number stays.
void NewLine(int& row) {
    if (row == kRows)
        ScrollUp();
    else
        ++row;
}

}  // namespace

// Backspace moves left without erasing, and 13 and 10 act separately, so a new line from column 1
// needs both. The bell returns early because the cursor does not move.
void Write(uint8_t ch) {
    int row = CursorRow(), col = CursorCol();
    switch (ch) {
        case 7: machine::Bell(); return;
        case 8:
            if (col > 1) --col;
            break;
        case 13: col = 1; break;
        case 10: NewLine(row); break;
        default:
            PutCellAt(CellIndex(row, col), ch, textAttr);
            // The wrap happens as soon as the last column is filled, so writing the bottom right
            // cell scrolls the screen at once.
            if (++col > kColumns) {
                col = 1;
                NewLine(row);
            }
    }
    GotoCursor(row, col);
}

void Write(const std::string& text) {
    for (unsigned char ch : text) Write(ch);
}

void Clear() {
    for (int i = 0; i < kCells; ++i) PutCellAt(i, ' ', textAttr);
    GotoCursor(1, 1);
}

// The cell under the cursor is cleared too, and the cursor stays where it is.
void ClearToEndOfLine() {
    int row = CursorRow();
    for (int col = CursorCol(); col <= kColumns; ++col)
        PutCellAt(CellIndex(row, col), ' ', textAttr);
}

// Takes the column first, the reverse of GotoCursor.
void GotoXY(int col, int row) { GotoCursor(row, col); }
int Column() { return CursorCol(); }
int Row() { return CursorRow(); }

}  // namespace console

// Clears the video memory over its full length rather than through Video(), then shows it from
// address 0 with the cursor at the top left.
void SetVideoMode3() {
    auto& video = machine::m.video;
    for (size_t i = 0; i < video.size(); i += 2) {
        video[i] = ' ';
        video[i + 1] = 0x07;
    }
    machine::m.videoMode = 3;
    machine::m.crtc.startAddress = 0;
    GotoCursor(1, 1);
    CursorNormal();
}

void InitScreenServices() {
    // Drops a half-read extended key, so that the first read does not return a stale scan code.
    pendingScan = 0;
    frameChars = FrameChars{};
    console::textAttr = 0x07;
    machine::m.breakChecking = true;
    machine::m.breakRecorded = false;
    // Normalise the BIOS cursor shape word as the start-up of a colour adapter does.
    if (machine::m.biosCursorShape == 0x0067) machine::m.biosCursorShape = 0x0607;
}

}  // namespace ui
