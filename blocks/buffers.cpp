/*
 * Copies or moves a marked rectangle of the page into a numbered buffer and places it again
 * mirrored, turned or partly transparent, as character cells or as pixels two to a cell's height.
 * The editor's commands at the end enter through CopyOrMoveBlock and CopyOrMovePixelBlock, which
 * fill a buffer, and PlaceCellBlock and PlacePixels, which redraw the block after each key until
 * Enter or Esc. The buffers are shared by both kinds and remember which they hold, and their bytes
 * are counted against the machine's heap, so release, take and fill must stay in that order. A
 * screen copy taken before each prompt wipes the prompt bar and undoes trial drawings.
 */
#include "blocks/buffers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "blocks/marking.h"
#include "editor/keys.h"
#include "editor/loop.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/geometry.h"
#include "platform/machine.h"
#include "platform/maths.h"
#include "platform/vga.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace blocks {

namespace {

using geometry::kPromptRow;
constexpr int kPromptCol = 2;
constexpr uint8_t kPromptAttr = 0x1F;
constexpr uint8_t kMarkAttr = 0x13;
constexpr char kInUseMark = '\xFB';
constexpr char kEmptyMark = 'X';
constexpr const char* kSavePrompt = " Buffer to save block in (1 to 9) : ";
constexpr const char* kPlacePrompt = " Buffer to place block from (1 to 9) : ";
// These two are both the upper-cased key answered at the prompt and the kind passed on to
// PatternText, so a changed letter changes the key as well.
constexpr uint8_t kCharsAndColours = 'C';
constexpr uint8_t kCharsOnly = 'M';
constexpr const char* kPatternFile = "pattern.asm";
constexpr const char* kWriteFailure = " Invalid filename or disk write failure ";
constexpr int kFailureWaitMs = 1000;
constexpr size_t kCellBytes = geometry::kCellBytes, kPixelBytes = 1;
constexpr int kQuarterTurns = 4;
constexpr int kAngleStep = 15, kFullTurn = 360;
// Levels run from 0, no filling, to 5.
constexpr int kHoleLevels = 6;
constexpr uint8_t kColours = 16;
constexpr int kPixels = editor::kColumns * editor::kPixelRows;

// The table pairs its characters from the outside in: in a table of six, position 1 pairs with
// position 4. Mirroring twice therefore gives the first character back, as long as no character is
// listed twice. A character not in the table stays as it is.
uint8_t MirrorPartner(std::string_view table, uint8_t ch) {
    size_t p = table.find(static_cast<char>(ch));
    if (p == std::string_view::npos) return ch;
    return static_cast<uint8_t>(table[table.size() - 1 - p]);
}

// Both tables must be equally long, since the position found in one is read in the other. Swapping
// the tables gives the opposite turn.
uint8_t Exchange(std::string_view from, std::string_view to, uint8_t ch) {
    size_t p = from.find(static_cast<char>(ch));
    return p == std::string_view::npos ? ch : static_cast<uint8_t>(to[p]);
}

// The digit must be '1' to '9' as a character; Esc and the pattern letters have to be sorted out
// before this is called.
BlockBuffer& Buffer(uint8_t digit) { return buffers[digit - '1']; }

// Gives back as many bytes as the data holds, which equals what TakeBlockMemory took only because
// the copying loops fill the whole rectangle. The size must be read before the buffer is reset. An
// empty buffer gives back 0.
void ReleaseBuffer(BlockBuffer& b) {
    machine::HeapGive(b.data.size());
    b = BlockBuffer{};
}

// Takes the block's memory from the heap; false, with the buffer left empty, when it is not free.
bool TakeBlockMemory(BlockBuffer& b, const editor::Rect& r, size_t bytesPerEntry) {
    // Both corners belong to the block: columns 3 to 12 and rows 2 to 5 at two bytes a cell make
    // 10 * 4 * 2 = 80 bytes. The vector only reserves them; the caller appends the data.
    size_t bytes = static_cast<size_t>(r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1) * bytesPerEntry;
    if (!machine::HeapTake(bytes)) return false;
    b.data.reserve(bytes);
    return true;
}

// Called last, once the data is in, so a buffer whose memory could not be taken stays marked as
// not in use. The index comes from the address, so b must be an element of buffers, not a copy.
void Fill(BlockBuffer& b, const editor::Rect& r, bool cells) {
    lastFilledBuffer = static_cast<int>(&b - buffers.data());
    b.inUse = true;
    b.cells = cells;
    b.x1 = r.x1, b.y1 = r.y1, b.x2 = r.x2, b.y2 = r.y2;
}

// The prompt bar with each buffer's digit and whether it holds a block; returns the upper-cased
// answer: Esc, a digit, or (when offered) the pattern file's kinds.
uint8_t AskBuffer(const char* prompt, bool offerPattern) {
    ui::OpenPromptBar();
    for (int i = 1; i <= kBufferCount; ++i) {
        // Digit and mark sit side by side, three columns a buffer: buffer 1 at columns 53 and 54,
        // buffer 9 at 77 and 78.
        ui::WriteAt(std::string(1, static_cast<char>('0' + i)), kPromptRow, 3 * i + 50,
                    kPromptAttr);
        ui::WriteAt(std::string(1, buffers[i - 1].inUse ? kInUseMark : kEmptyMark), kPromptRow,
                    3 * i + 51, kMarkAttr);
    }
    ui::CharSet allowed = ui::Chars("123456789");
    allowed.set(kEsc);
    if (offerPattern) allowed.set(kCharsAndColours).set(kCharsOnly);
    return ui::ChooseKey(prompt, kPromptRow, kPromptCol, kPromptAttr, allowed);
}

// Asks until the answer is Esc (0) or a buffer holding a block of the kind wanted.
uint8_t ChoosePlacingBuffer(bool cells) {
    for (;;) {
        uint8_t answer = AskBuffer(kPlacePrompt, false);
        if (answer == kEsc) return 0;
        const BlockBuffer& b = Buffer(answer);
        // An empty buffer, or one holding the other kind of block, just brings the prompt up
        // again. The kinds must not mix, because a cell takes two bytes and a pixel one.
        if (b.inUse && b.cells == cells) return answer;
    }
}

std::string Line(const std::string& text) { return text + "\r\n"; }

// One row as assembler data. Cells A and B in attribute 31 give 'A',31,'B',31 with colours, and
// the single string 'AB' for characters only.
std::string PatternRow(const editor::PageCopy& page, const editor::Rect& r, int y, char kind) {
    std::string cells;
    for (int x = r.x1; x <= r.x2; ++x) {
        const uint8_t* cell = &page[editor::CellOffset(x, y)];
        if (kind == kCharsOnly) {
            cells += static_cast<char>(cell[0]);
            continue;
        }
        if (x > r.x1) cells += ',';
        cells += '\'';
        cells += static_cast<char>(cell[0]);
        cells += "'," + std::to_string(cell[1]);
    }
    return kind == kCharsOnly ? "'" + cells + "'" : cells;
}

// Leaves the message on the page; CopyOrMoveBlock restores the screen afterwards.
void ReportWriteFailure() {
    ui::OpenPromptBar();
    ui::WriteAt(kWriteFailure, kPromptRow, 1, kPromptAttr);
    ui::WaitMs(kFailureWaitMs);
}

void WritePatternFile(const editor::PageCopy& page, const editor::Rect& r, char kind) {
    dos::File file;
    bool written = dos::Create(kPatternFile, file);
    if (written) {
        written = dos::Write(file, PatternText(page, r, kind));
        // Close stands left of the && so that the file is closed even after a failed write, and a
        // failed close counts as a failure too.
        written = dos::Close(file) && written;
    }
    if (!written) ReportWriteFailure();
}

void CopyOrMoveBlock(bool move) {
    editor::EditorState& s = editor::state;
    editor::Rect r{s.col, s.row, s.col, s.row};
    if (MarkRectangle(r) == kEsc) return;
    editor::PageCopy before;
    editor::CopyScreenTo(before);
    // The page was copied before this prompt covers part of it. The pattern file is written from
    // that copy, and restoring it below also clears a failure message before the cells are read
    // from the screen.
    uint8_t answer = AskBuffer(kSavePrompt, true);
    bool pattern = answer == kCharsAndColours || answer == kCharsOnly;
    if (pattern) WritePatternFile(before, r, static_cast<char>(answer));
    editor::CopyScreenFrom(before);
    if (answer == kEsc || pattern) return;
    BlockBuffer& b = Buffer(answer);
    // The old block goes first, so its memory can serve the new one. When the new block still does
    // not fit, the buffer ends up empty and the function returns before a move blanks anything.
    ReleaseBuffer(b);
    if (!TakeBlockMemory(b, r, kCellBytes)) return;
    for (int y = r.y1; y <= r.y2; ++y) {
        const uint8_t* row = editor::Screen() + editor::CellOffset(r.x1, y);
        b.data.insert(b.data.end(), row, row + (r.x2 - r.x1 + 1) * kCellBytes);
    }
    // Blanking has to follow the copying loop, which reads the live screen.
    if (move) FillRectangleWithBlanks(r, s.colour);
    Fill(b, r, true);
}

void CopyOrMovePixelBlock(bool move) {
    // Every pixel is read before marking starts, so the block holds the picture as it was then,
    // whatever marking and the prompt draw over it, and whatever a move has already painted.
    std::array<uint8_t, kPixels> snapshot;
    for (int y = 1; y <= editor::kPixelRows; ++y)
        for (int x = 1; x <= editor::kColumns; ++x)
            snapshot[(y - 1) * editor::kColumns + x - 1] = editor::GetPixel(x, y);
    editor::CopyScreenTo(editor::screenCopy);
    editor::Rect r;
    if (MarkPixelRectangle(r) == kEsc) return;
    uint8_t answer = AskBuffer(kSavePrompt, false);
    editor::CopyScreenFrom(editor::screenCopy);
    if (answer == kEsc) return;
    BlockBuffer& b = Buffer(answer);
    ReleaseBuffer(b);
    if (!TakeBlockMemory(b, r, kPixelBytes)) return;
    uint8_t fill = editor::state.colour & 0x0F;
    for (int y = r.y1; y <= r.y2; ++y) {
        for (int x = r.x1; x <= r.x2; ++x) {
            b.data.push_back(snapshot[(y - 1) * editor::kColumns + x - 1]);
            if (move) editor::SetPixel(x, y, fill);
        }
    }
    Fill(b, r, false);
}

// Where a block is being placed and how it is mirrored and turned.
struct Placing {
    // The top left corner of the block before mirroring and turning, counted from 1, in cells or
    // in pixels according to the block's kind.
    int x = 1, y = 1;
    bool hMirror = false, vMirror = false;
    int quarterTurns = 0;  // counter-clockwise, cell blocks
    int angle = 0;         // degrees clockwise, pixel blocks
};

// Home and End switch the mirrors, the arrows move the block within the screen.
void SteerPlacing(Placing& p, uint8_t scanCode, int lastRow) {
    switch (scanCode) {
        case editor::scan::kHome: p.hMirror = !p.hMirror; break;
        case editor::scan::kEnd: p.vMirror = !p.vMirror; break;
        // Only the top left corner is kept on the screen. The block may hang over the right and
        // bottom edges, where the drawing functions leave out what falls outside.
        case editor::scan::kLeft: p.x = std::max(p.x - 1, 1); break;
        case editor::scan::kRight: p.x = std::min(p.x + 1, editor::kColumns); break;
        case editor::scan::kUp: p.y = std::max(p.y - 1, 1); break;
        case editor::scan::kDown: p.y = std::min(p.y + 1, lastRow); break;
        default: break;
    }
}

// PgUp turns a quarter counter-clockwise, PgDn a quarter clockwise.
void TurnByQuarters(Placing& p, uint8_t scanCode) {
    if (scanCode == editor::scan::kPgUp) p.quarterTurns = (p.quarterTurns + 1) % kQuarterTurns;
    // Adding three quarters instead of taking one away keeps the value from going below 0: from 0
    // it becomes 3.
    if (scanCode == editor::scan::kPgDn)
        p.quarterTurns = (p.quarterTurns + kQuarterTurns - 1) % kQuarterTurns;
}

// PgUp turns 15 degrees counter-clockwise, PgDn 15 degrees clockwise.
void TurnByDegrees(Placing& p, uint8_t scanCode) {
    if (scanCode == editor::scan::kPgUp) p.angle = (p.angle + kFullTurn - kAngleStep) % kFullTurn;
    if (scanCode == editor::scan::kPgDn) p.angle = (p.angle + kAngleStep) % kFullTurn;
}

// The start position pulls the block in so that it fits.
Placing StartPlacing(const BlockBuffer& b, int lastRow) {
    Placing p;
    // x2 - x1 is one less than the width, so a block 10 wide on 80 columns starts at column 71 at
    // the latest and ends at 80.
    p.x = std::min(editor::state.col, editor::kColumns - (b.x2 - b.x1));
    p.y = std::min(editor::state.row, lastRow - (b.y2 - b.y1));
    return p;
}

// Turns a cell's place about the centre and swaps its character to match. Rows grow downwards, so
// for one quarter counter-clockwise the cell just right of the centre (dc 1, dr 0) goes to the one
// just above it, and for three quarters to the one just below.
void TurnCell(int& c, int& r, uint8_t& ch, int cx, int cy, int quarterTurns) {
    int dc = c - cx, dr = r - cy;
    switch (quarterTurns) {
        case 1:
            c = cx + dr, r = cy - dc;
            ch = TurnCounterClockwise(ch);
            break;
        case 2:
            c = cx - dc, r = cy - dr;
            ch = HorizontalPartner(VerticalPartner(ch));
            break;
        case 3:
            c = cx - dr, r = cy + dc;
            ch = TurnClockwise(ch);
            break;
        default: break;
    }
}

void DrawCellBlock(const BlockBuffer& b, const Placing& p, bool transparent) {
    int w = b.x2 - b.x1, h = b.y2 - b.y1;
    // The centre is rounded down to a whole cell, so a block with an even number of columns or
    // rows shifts when turned: columns 10 to 13 have centre 11, and a half turn puts them on 9 to
    // 12.
    int cx = p.x + w / 2, cy = p.y + h / 2;
    uint8_t colour = editor::state.colour;
    const uint8_t* cell = b.data.data();
    for (int row = p.y; row <= p.y + h; ++row) {
        for (int col = p.x; col <= p.x + w; ++col, cell += 2) {
            int c = col, r = row;
            uint8_t ch = cell[0], attr = cell[1];
            // w is the width less one, so with the corner at column 10 and w of 4, column 10 goes
            // to 24 - 10 = 14 and back. Mirroring comes before turning; the other order would give
            // a different picture at a quarter turn.
            if (p.hMirror) c = 2 * p.x + w - c, ch = HorizontalPartner(ch);
            if (p.vMirror) r = 2 * p.y + h - r, ch = VerticalPartner(ch);
            TurnCell(c, r, ch, cx, cy, p.quarterTurns);
            if (editor::OnScreen(c, r) && !(transparent && TransparentCell(ch, attr, colour)))
                editor::PutCell(c, r, attr, ch);
        }
    }
}

// Sine and cosine of a multiple of 15 degrees; the ones that are whole or halves are made exact,
// so that rounding a half goes away from zero as it does in exact arithmetic.
double ExactTrig(double v) {
    // A cosine of 0.5000000000000001 doubles to within 1e-9 of 1 and becomes 0.5, while the cosine
    // of 15 degrees, about 0.966, doubles to 1.93, too far from 2, and is kept.
    double halves = maths::Round(v * 2);
    return std::fabs(v * 2 - halves) < 1e-9 ? halves / 2 : v;
}

// The landing map: the colour of the pixel that landed there, 0 for none.
using LandingMap = std::array<uint8_t, kPixels>;

// Turns places counted from 1 into an index from 0, row by row. Check OnPixelGrid first, as a
// place off the grid gives an index outside the map or in another row.
int PixelIndex(int x, int y) { return (y - 1) * editor::kColumns + x - 1; }
bool OnPixelGrid(int x, int y) {
    return x >= 1 && x <= editor::kColumns && y >= 1 && y <= editor::kPixelRows;
}

void DrawPixelBlock(const BlockBuffer& b, const Placing& p, bool transparent, LandingMap& landed) {
    int w = b.x2 - b.x1, h = b.y2 - b.y1;
    double theta = p.angle * std::numbers::pi / 180.0;
    const maths::SineAndCosine turn = maths::SinCos(theta);
    double cosT = ExactTrig(turn.cos), sinT = ExactTrig(turn.sin);
    uint8_t clear = editor::state.colour & 0x0F;
    const uint8_t* pixel = b.data.data();
    for (int row = p.y; row <= p.y + h; ++row) {
        for (int col = p.x; col <= p.x + w; ++col, ++pixel) {
            uint8_t v = *pixel;
            if (transparent && v == clear) continue;
            int c = col, r = row;
            if (p.hMirror) c = 2 * p.x + w - c;
            if (p.vMirror) r = 2 * p.y + h - r;
            if (p.angle != 0) {
                int dx = c - w / 2 - p.x, dy = r - h / 2 - p.y;
                // With rows growing downwards this turns clockwise. Rounding can put two pixels on
                // one spot and none on another: at 45 degrees the offsets (1, 0) and (2, 0) both
                // land on (1, 1). The one drawn later stays, and the gaps are what FillHoles is
                // for.
                c = static_cast<int>(maths::RoundToLong(dx * cosT - dy * sinT)) + p.x + w / 2;
                r = static_cast<int>(maths::RoundToLong(dx * sinT + dy * cosT)) + p.y + h / 2;
            }
            if (!OnPixelGrid(c, r)) continue;
            editor::SetPixel(c, r, v);
            // A landed pixel of colour 0 reads the same in the map as a spot where nothing landed.
            landed[PixelIndex(c, r)] = v;
        }
    }
}

struct Neighbour {
    int dx, dy, weight;
};
// Neighbours sharing a side weigh 2 and those at a corner 1, 12 in all.
constexpr Neighbour kNeighbours[] = {{0, -1, 2}, {1, -1, 1}, {1, 0, 2},  {1, 1, 1},
                                     {0, 1, 2},  {-1, 1, 1}, {-1, 0, 2}, {-1, -1, 1}};

// The colour a pixel where nothing landed takes from its neighbours at hole-filling level, or
// 0 when it keeps its own.
uint8_t HoleColour(const LandingMap& landed, int x, int y, int level) {
    std::array<int, kColours> counts{};
    for (const Neighbour& n : kNeighbours) {
        int nx = x + n.dx, ny = y + n.dy;
        // Places off the grid count as empty. Colours in the map must be below 16, as they index
        // the counts.
        counts[OnPixelGrid(nx, ny) ? landed[PixelIndex(nx, ny)] : 0] += n.weight;
    }
    uint8_t best = 0;
    int coloured = 0;
    for (uint8_t colour = 1; colour < kColours; ++colour) {
        coloured += counts[colour];
        // The count for 0 is the one to beat first, so a colour must outweigh the empty neighbours
        // as well as the other colours; on a tie the lower colour number stays.
        if (counts[colour] > counts[best]) best = colour;
    }
    // A higher level asks for more coloured weight and fills fewer holes. With one colour on three
    // sides and a corner, 7 against 5 empty, the hole is filled at levels 1 to 3, but not at 4,
    // which needs 8.
    return coloured > level + 3 ? best : 0;
}

// Decides from the landing map, not the screen, so a hole just filled does not influence the next
// one and the scanning order does not matter.
void FillHoles(const LandingMap& landed, int level) {
    for (int y = 1; y <= editor::kPixelRows; ++y) {
        for (int x = 1; x <= editor::kColumns; ++x) {
            if (landed[PixelIndex(x, y)] != 0) continue;
            uint8_t colour = HoleColour(landed, x, y, level);
            if (colour != 0) editor::SetPixel(x, y, colour);
        }
    }
}

// "-" raises the hole-filling level, "+" lowers it (both wrap), any other key turns it off.
int NextHoleLevel(int level, uint8_t ch) {
    // From 5, "-" wraps to 0, which is off; from 0, "+" wraps to 5. Arrow and turning keys arrive
    // here with character 0, so steering the block turns the filling off too.
    if (ch == '-') return (level + 1) % kHoleLevels;
    if (ch == '+') return (level + kHoleLevels - 1) % kHoleLevels;
    return 0;
}

void PlaceCellBlock(bool transparent) {
    editor::EditorState& s = editor::state;
    editor::PageCopy before;
    editor::CopyScreenTo(before);
    s.indicators.blockMarking = true;
    uint8_t digit = ChoosePlacingBuffer(true);
    editor::CopyScreenFrom(before);
    if (digit != 0) {
        const BlockBuffer& b = Buffer(digit);
        Placing p = StartPlacing(b, editor::kRows);
        editor::Key key;
        do {
            // Each pass starts from the untouched page, so the block leaves no trail as it moves.
            // Enter simply keeps the last drawing.
            editor::CopyScreenFrom(before);
            DrawCellBlock(b, p, transparent);
            // The cursor follows the block's corner and stays there after Esc as well, though the
            // page is restored.
            s.col = p.x, s.row = p.y;
            key = editor::ReadCommandKey();
            if (key.ascii == 0) {
                TurnByQuarters(p, key.scan);
                SteerPlacing(p, key.scan, editor::kRows);
            }
        } while (key.ascii != kEnter && key.ascii != kEsc);
        if (key.ascii == kEsc) editor::CopyScreenFrom(before);
        s.col = p.x, s.row = p.y;
    }
    s.indicators.blockMarking = false;
}

void PlacePixels(bool transparent) {
    editor::PageCopy before;
    editor::CopyScreenTo(before);
    editor::state.indicators.blockMarking = true;
    uint8_t digit = ChoosePlacingBuffer(false);
    editor::CopyScreenFrom(before);
    if (digit != 0) {
        const BlockBuffer& b = Buffer(digit);
        Placing p = StartPlacing(b, editor::kPixelRows);
        int level = 0;
        editor::Key key;
        do {
            editor::CopyScreenFrom(before);
            // Cleared on each pass, or pixels from the block's former place would count as
            // neighbours when holes are filled.
            LandingMap landed{};
            DrawPixelBlock(b, p, transparent, landed);
            if (level > 0) FillHoles(landed, level);
            key = editor::ReadPlainKey();
            if (key.ascii == 0) {
                TurnByDegrees(p, key.scan);
                SteerPlacing(p, key.scan, editor::kPixelRows);
            }
            level = NextHoleLevel(level, key.ascii);
        } while (key.ascii != kEnter && key.ascii != kEsc);
        if (key.ascii == kEsc) editor::CopyScreenFrom(before);
    }
    editor::state.indicators.blockMarking = false;
}

}  // namespace

// After a reset, and until a block is stored, this is the first buffer, still empty, for which
// BlockText gives an empty string.
const BlockBuffer& LastFilledBuffer() { return buffers[lastFilledBuffer]; }

std::string BlockText(const BlockBuffer& b) {
    if (!b.inUse) return "";
    int width = b.x2 - b.x1 + 1;
    std::string text;
    auto endLine = [&text](std::string line) {
        // For a line of nothing but blanks the search gives npos, and adding 1 wraps it to 0, so
        // the whole line is erased and only its line break remains.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    };
    if (b.cells) {
        for (int y = 0; y <= b.y2 - b.y1; ++y) {
            endLine(cp437::CellsToUtf8(&b.data[y * width * 2], static_cast<size_t>(width)));
        }
        return text;
    }
    // Two pixel rows make a text row: a lit pixel is a half block.
    int rows = b.y2 - b.y1 + 1;
    for (int y = 0; y < rows; y += 2) {
        std::string line;
        for (int x = 0; x < width; ++x) {
            bool top = b.data[y * width + x] != 0;
            // With an odd number of pixel rows the last text row has no lower half: three pixel
            // rows make two text rows, the second from one pixel row alone.
            bool bottom = y + 1 < rows && b.data[(y + 1) * width + x] != 0;
            uint8_t ch = top && bottom ? editor::kFullBlock
                         : top         ? editor::kUpperHalf
                         : bottom      ? editor::kLowerHalf
                                       : editor::kBlank;
            line += cp437::ToUtf8(ch);
        }
        endLine(line);
    }
    return text;
}

void ResetBlockBuffers() {
    lastFilledBuffer = 0;
    // Releasing each buffer, rather than just clearing it, gives its bytes back to the heap.
    for (BlockBuffer& b : buffers) ReleaseBuffer(b);
}

uint8_t HorizontalPartner(uint8_t ch) { return MirrorPartner(kHorizontalMirror, ch); }
uint8_t VerticalPartner(uint8_t ch) { return MirrorPartner(kVerticalMirror, ch); }
uint8_t TurnCounterClockwise(uint8_t ch) { return Exchange(kTurnFrom, kTurnTo, ch); }
uint8_t TurnClockwise(uint8_t ch) { return Exchange(kTurnTo, kTurnFrom, ch); }

// A cell is left out when all it shows is the low four bits of the current colour. With colour 4,
// a blank in attribute 0x47 shows only background 4 and a full block in 0x14 only foreground 4.
// Other characters show both colours and are always drawn.
bool TransparentCell(uint8_t ch, uint8_t attr, uint8_t colour) {
    uint8_t clear = colour & 0x0F;
    if (vga::BlankGlyph(ch)) return (attr >> 4) == clear;
    return ch == editor::kFullBlock && (attr & 0x0F) == clear;
}

// Writes an assembler routine that repeats the block over the page, followed by its data. The
// routine takes x - 1 and y - 1, keeps the remainders by width and height, and adds them up to an
// offset. For a coloured block 3 wide and 2 high, x 5 and y 4 leave 1 and 1, giving 1 * 2 + 1 * 6
// = 8, the fifth cell.
std::string PatternText(const editor::PageCopy& page, const editor::Rect& r, char kind) {
    int w = r.x2 - r.x1 + 1, h = r.y2 - r.y1 + 1;
    bool colours = kind == kCharsAndColours;
    std::string text =
        Line("include pattern.inc") + Line("") + Line("name    'Test Pattern'") + Line("begin") +
        Line("        mov     ax,[bp.x]") + Line("        dec     ax") +
        Line("        mov     cl," + std::to_string(w)) + Line("        idiv    cl") +
        Line("        mov     bl,ah") + Line("        sub     bh,bh");
    if (colours) text += Line("        shl     bx,1");
    text += Line("        mov     ax,[bp.y]") + Line("        dec     ax") +
            Line("        mov     cl," + std::to_string(h)) + Line("        idiv    cl") +
            Line("        mov     al,ah") +
            Line("        mov     cl," + std::to_string(colours ? 2 * w : w)) +
            Line("        mul     cl") + Line("        add     bx,ax") +
            Line("        mov     si,[bp.base]") + Line("        mov     al,[bx+si+figure-start]") +
            Line(colours ? "        mov     ah,[bx+si+figure-start+1]"
                         : "        mov     ah,[bp.colour]") +
            Line("end") + Line("");
    // The label goes on the first row only, and the other rows follow it without a gap, as the
    // computed offset expects.
    for (int y = r.y1; y <= r.y2; ++y)
        text += Line(std::string(y == r.y1 ? "figure  " : "        ") + "db      " +
                     PatternRow(page, r, y, kind));
    return text;
}

}  // namespace blocks

namespace editor {

void CopyBlock() { blocks::CopyOrMoveBlock(false); }
void MoveBlock() { blocks::CopyOrMoveBlock(true); }
void PlaceBlock(bool transparent) { blocks::PlaceCellBlock(transparent); }
void CopyPixelBlock() { blocks::CopyOrMovePixelBlock(false); }
void MovePixelBlock() { blocks::CopyOrMovePixelBlock(true); }
void PlacePixelBlock(bool transparent) { blocks::PlacePixels(transparent); }

}  // namespace editor
