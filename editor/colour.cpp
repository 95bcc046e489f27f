/*
 * Lets the user pick an attribute from a grid, edits blinking cells as two steady planes, and
 * shows a chart of the character codes. Flash mode is a cycle of three steps that share
 * planeStore: the page is split into a bright and a dark plane, the two are exchanged, and then
 * they are merged back into blinking cells. The picker and the chart each record when they are
 * waiting for a key, so that ShownColourGrid and AsciiChartCodeAt can tell what is on the page.
 */
#include "editor/colour.h"

#include <algorithm>
#include <cstdio>

#include "editor/keys.h"
#include "editor/loop.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "platform/machine.h"
#include "platform/vga.h"
#include "ui/dialog.h"
#include "ui/screen.h"

namespace editor {

namespace {

using ui::ascii::kEnter;
using ui::ascii::kEsc;

constexpr uint8_t kBlinkBit = 0x80;

// Colour picker.
constexpr int kForegrounds = kGridForegrounds;
constexpr int kBackgrounds = kGridBackgrounds;
constexpr int kPickerWidth = 18, kPickerHeight = 10;  // the frame; one more column and row saved
constexpr uint8_t kGridChar = 0xFE;
constexpr uint8_t kPickerFrameAttr = 0x1F;
constexpr uint8_t kPickerTitleAttr = 0x4E;
constexpr const char* kPickerTitle = " Change  Colour ";
constexpr uint8_t kMarkers[] = {0xC4, 0x5C, 0xB3, 0x2F};  // a bar turning clockwise
constexpr int kMarkerPhases = 4;
constexpr int kMarkerMs = 75;

// What the monochrome modes make of each colour.
constexpr uint8_t kMonochromeColours[16] = {0, 1, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 15, 15};
constexpr int kMonochromeMode = 7;

struct Selection {
    int fore, back;
};

struct Picker {
    int col, row;
    Selection at;
    int phase = 0;  // index into kMarkers
};

// The picker waiting for a key, for ShownColourGrid.
const Picker* waitingPicker = nullptr;

// The grid starts one cell inside the frame: with the picker at column 50, row 7, foreground 14 on
// background 1 is drawn at column 65, row 9 with attribute 0x1E.
void DrawGridCell(const Picker& p, uint8_t ch) {
    int attr = p.at.back * 16 + p.at.fore;
    PutCell(p.col + 1 + p.at.fore, p.row + 1 + p.at.back, MonochromeAttr(attr), ch);
}

void DrawPicker(const Picker& p) {
    ui::DrawFrame(p.col, p.row, p.col + kPickerWidth - 1, p.row + kPickerHeight - 1,
                  MonochromeAttr(kPickerFrameAttr), MonochromeAttr(kPickerTitleAttr), kPickerTitle);
    for (int b = 0; b < kBackgrounds; ++b)
        for (int f = 0; f < kForegrounds; ++f) DrawGridCell({p.col, p.row, {f, b}}, kGridChar);
}

// Turns the marker in the selected cell, one phase every 75 ms, until a key is there. The
// keyboard is looked at first: a selection that has just moved shows its marker only once no
// key follows at once.
void TurnMarkerUntilKey(Picker& p) {
    for (;;) {
        double stepStart = machine::m.seconds;
        if (MacroKeyPending() || ui::KeyWaiting()) return;
        DrawGridCell(p, kMarkers[p.phase]);
        p.phase = (p.phase + 1) % kMarkerPhases;
        // The look at the keyboard may already have let a display frame pass.
        int spentMs = static_cast<int>((machine::m.seconds - stepStart) * 1000);
        // Only the rest of the 75 ms is waited: 61 ms after 14 were spent, none when the step
        // already took longer.
        ui::WaitMs(std::max(kMarkerMs - spentMs, 0));
    }
}

// Left and Right run through all 128 cells as one line; Up and Down wrap within a column.
void MoveSelection(Selection& s, uint8_t scanCode) {
    switch (scanCode) {
        case scan::kLeft:
            if (--s.fore < 0) {
                s.fore = kForegrounds - 1;
                // Adding kBackgrounds first keeps the remainder from going negative: Left from
                // foreground 0 on background 0 lands on foreground 15, background 7.
                s.back = (s.back + kBackgrounds - 1) % kBackgrounds;
            }
            break;
        case scan::kRight:
            if (++s.fore == kForegrounds) {
                s.fore = 0;
                s.back = (s.back + 1) % kBackgrounds;
            }
            break;
        case scan::kUp: s.back = (s.back + kBackgrounds - 1) % kBackgrounds; break;
        case scan::kDown: s.back = (s.back + 1) % kBackgrounds; break;
        case scan::kHome: s.fore = 0; break;
        case scan::kEnd: s.fore = kForegrounds - 1; break;
        case scan::kPgUp: s.back = 0; break;
        case scan::kPgDn: s.back = kBackgrounds - 1; break;
        default: break;
    }
}

// Flash mode.
using vga::Background;
using vga::BlankGlyph;
using vga::Foreground;

// Such a cell shows a single colour: a blank glyph its background, a full block its foreground.
bool IsSolidChar(uint8_t ch) { return BlankGlyph(ch) || ch == kFullBlock; }
uint8_t Attr(int fore, int back) { return static_cast<uint8_t>(back << 4 | fore); }

// Both planes show one colour all over the cell.
Cell MergeSolid(Cell dark, Cell bright) {
    int darkColour = dark.ch == kFullBlock ? Foreground(dark.attr) : Background(dark.attr);
    int brightColour = BlankGlyph(bright.ch) ? Background(bright.attr) : Foreground(bright.attr);
    if (darkColour == brightColour) {
        int v = darkColour;
        // A background holds only colours 0 to 7, since its top bit is the blink bit, so colour 12
        // becomes a full block with 0x0C, while colour 4 becomes a blank with 0x40.
        return v >= 8 ? Cell{kFullBlock, Attr(v, 0)} : Cell{kBlank, Attr(0, v)};
    }
    // The block shows the bright colour while lit and the background while dark: dark colour 1 and
    // bright colour 14 give 0x9E.
    return {kFullBlock, static_cast<uint8_t>(Attr(brightColour, darkColour & 7) | kBlinkBit)};
}

// The bright plane's character blinks over the dark plane's one colour.
Cell MergeOverDark(Cell dark, Cell bright) {
    int k = dark.ch == kFullBlock ? Foreground(dark.attr) & 7 : Background(dark.attr);
    uint8_t ch = bright.ch;
    int fore = Foreground(bright.attr);
    bool halfBlock = ch == kLowerHalf || ch == kUpperHalf;
    // A half block in the dark colour would blink invisibly. Over dark colour 1, a lower half with
    // 0x41 becomes an upper half with 0x94.
    if (halfBlock && fore == k) {
        // The other half carries the lit colour, so the lit cell looks the same.
        ch = ch == kLowerHalf ? kUpperHalf : kLowerHalf;
        fore = Background(bright.attr);
    }
    return {ch, static_cast<uint8_t>(Attr(fore, k) | kBlinkBit)};
}

// Leaves the bright plane on the screen and the dark one in planeStore. A letter with 0x9E stays
// on the screen with 0x1E and is stored as a blank with 0x1E, from which MergePlanes makes 0x9E
// again.
void SplitPlanes() {
    CopyScreenTo(planeStore);
    uint8_t* screen = Screen();
    for (int i = 0; i < kScreenBytes; i += 2) {
        screen[i + 1] &= ~kBlinkBit;
        if (planeStore[i + 1] & kBlinkBit) {
            planeStore[i] = kBlank;
            planeStore[i + 1] &= ~kBlinkBit;
        }
    }
}

void ShowDarkPlane() { ExchangeScreen(planeStore); }

void MergeShownPlane() {
    uint8_t* screen = Screen();
    for (int i = 0; i < kScreenBytes; i += 2) {
        // ShowDarkPlane has swapped the planes, so the screen now holds the dark one and
        // planeStore the bright one.
        Cell merged = MergePlanes({screen[i], screen[i + 1]}, {planeStore[i], planeStore[i + 1]});
        screen[i] = merged.ch;
        screen[i + 1] = merged.attr;
    }
}

// The message names the state that the step leads to, not the one it starts from.
struct FlashStep {
    void (*run)();
    int next;
    const char* message;
};

// Indexed by the flash-mode state: normal, bright plane shown, dark plane shown.
constexpr FlashStep kFlashSteps[] = {
    {SplitPlanes, 1, "Bright Plane"},
    {ShowDarkPlane, 2, "Dark Plane"},
    {MergeShownPlane, 0, "Flashing"},
};

// ASCII chart.
constexpr int kChartFirstRow = 3, kChartFirstCol = 4;
// Twelve entries of six columns put the 256 codes on 22 lines, rows 3 to 24, which leaves the last
// row for the hint.
constexpr int kChartPerRow = 12, kChartEntryWidth = 6;
constexpr uint8_t kChartTitleAttr = 0x1F, kChartRuleAttr = 0x09, kChartEntryAttr = 0x0F;
constexpr uint8_t kChartHintAttr = 0x09;
constexpr int kChartHintCol = 50;
constexpr int kChartCodes = 256;
bool chartWaiting = false;  // for AsciiChartCodeAt

void DrawChart() {
    for (int y = 1; y <= kRows; ++y)
        for (int x = 1; x <= kColumns; ++x) PutCell(x, y, state.colour, kBlank);
    ui::WriteAt(ui::PadCentre("ASCII Chart", kColumns, ' '), 1, 1, kChartTitleAttr);
    ui::WriteAt(ui::Replicate(kColumns, kUpperHalf), 2, 1, kChartRuleAttr);
    for (int code = 0; code < kChartCodes; ++code) {
        char number[4];
        std::snprintf(number, sizeof number, "%3d", code);
        // The character is appended as a single char, so code 0 stays in the string instead of
        // ending it.
        std::string entry = std::string(number) + ' ' + static_cast<char>(code) + ' ';
        ui::WriteAt(entry, kChartFirstRow + code / kChartPerRow,
                    kChartFirstCol + kChartEntryWidth * (code % kChartPerRow), kChartEntryAttr);
    }
    ui::WriteAt("Press <Return> to continue...", kRows, kChartHintCol, kChartHintAttr);
}

}  // namespace

uint8_t MonochromeAttr(uint8_t attr) {
    int mode = machine::m.videoMode;
    if (mode != 0 && mode != 2 && mode != kMonochromeMode) return attr;
    int f = kMonochromeColours[attr & 0x0F];
    int g = kMonochromeColours[attr >> 4];
    // Mode 7 keeps only black, normal or bright on black, and reverse: 0x1F becomes 0x0F, and 0x4E
    // becomes 0x70.
    if (mode == kMonochromeMode) {
        g &= 7;
        if (f != 0 || g != 0) {
            if (f == 0 || g == 7) {
                f = 0;  // reverse video
                g = 7;
            } else {
                g = 0;
            }
        }
    }
    return static_cast<uint8_t>(g * 16 + f);
}

Cell MergePlanes(Cell dark, Cell bright) {
    dark.attr &= ~kBlinkBit;
    bright.attr &= ~kBlinkBit;
    // Solid cells come before the test for equal characters, because two blanks or two full blocks
    // may still differ in colour and have to blink.
    if (IsSolidChar(dark.ch) && IsSolidChar(bright.ch)) return MergeSolid(dark, bright);
    // SplitPlanes leaves a steady cell the same in both planes, so equal characters mean no
    // blinking.
    if (dark.ch == bright.ch) return bright;
    return MergeOverDark(dark, bright);
}

uint8_t PickColourFrom(uint8_t colour) {
    constexpr int kPickerCol = 50, kPickerRow = 7;
    // The blink bit goes before the call, so even Esc returns the colour without it.
    return PickColour(kPickerCol, kPickerRow, colour & 0x7F);
}

uint8_t PickColour(int col, int row, uint8_t colour) {
    ui::NamedDialog named("colour picker");
    ui::SavedRect saved;
    int col2 = col + kPickerWidth, row2 = row + kPickerHeight;
    if (!ui::SaveRect(col, row, col2, row2, true, saved)) return colour;
    ui::CursorState cursor = ui::GetCursor();
    ui::CursorHide();

    Picker p{col, row, {colour & 0x0F, (colour >> 4) & 0x07}};
    DrawPicker(p);
    DrawGridCell(p, kMarkers[p.phase]);
    uint8_t result = colour;
    for (;;) {
        // The pointer to this local is set only around the wait, so it does not outlive the
        // picker.
        waitingPicker = &p;
        TurnMarkerUntilKey(p);
        Key key = ReadPlainKey();
        waitingPicker = nullptr;
        bool closes = key.ascii == kEnter || key.ascii == kEsc;
        if (key.ascii != 0 && !closes) continue;
        // The marker has to be wiped before the selection moves, or it would stay behind in the
        // old cell.
        DrawGridCell(p, kGridChar);
        if (key.ascii == kEnter) result = Attr(p.at.fore, p.at.back);
        if (closes) break;
        MoveSelection(p.at, key.scan);
    }

    ui::RestoreRect(col, row, col2, row2, true, saved);
    ui::SetCursor(cursor);
    return result;
}

void ToggleFlashMode() {
    const FlashStep& step = kFlashSteps[state.flashState];
    step.run();
    state.flashState = step.next;
    ShowMessage(step.message);
}

void ShowAsciiChart() {
    ui::NamedDialog named("ASCII chart");
    PageCopy before;
    CopyScreenTo(before);
    DrawChart();
    chartWaiting = true;
    while (ReadCommandKey().ascii != kEnter) {
    }
    chartWaiting = false;
    CopyScreenFrom(before);
}

ColourGridView ShownColourGrid() {
    const Picker* p = waitingPicker;
    if (!p) return {};
    return {true, p->col + 1, p->row + 1, p->at.fore, p->at.back};
}

int AsciiChartCodeAt(int col, int row) {
    // Negative offsets are refused before dividing, as -3 / 6 is 0 and would pass for the first
    // entry. Column 23 on row 24 gives 21 * 12 + 3 = 255; the next entry would be 256 and gives
    // -1.
    int line = row - kChartFirstRow, column = col - kChartFirstCol;
    if (!chartWaiting || line < 0 || column < 0 || column / kChartEntryWidth >= kChartPerRow)
        return -1;
    int code = line * kChartPerRow + column / kChartEntryWidth;
    return code < kChartCodes ? code : -1;
}

}  // namespace editor
