#include "blocks/import.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>

#include "blocks/load.h"
#include "blocks/native.h"
#include "editor/canvas.h"
#include "editor/formats.h"
#include "editor/look.h"
#include "editor/sauce.h"
#include "editor/screen.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "editor/status.h"
#include "platform/dos.h"
#include "platform/geometry.h"
#include "platform/machine.h"
#include "platform/vga.h"
#include "ui/dialog.h"
#include "ui/picker.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace blocks {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kSub = 0x1A;
constexpr uint8_t kBell = 0x07;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kFirstFinalByte = 0x41;  // "A"
constexpr uint8_t kLastFinalByte = 0x7A;   // "z"
constexpr uint8_t kStartColour = 0x0F;
constexpr uint8_t kPromptAttr = 0x1E;
// A file this large shows on the prompt row how much of it has been read, each time this much
// more has been; there Esc or Ctrl-Break stops the load (each look may wait for a frame, so
// looks are this far apart). A smaller file never looks.
constexpr long kProgressStepBytes = 16L << 20;

const char kSauceId[] = "SAUCE00";
const char kCommentId[] = "COMNT";
constexpr size_t kSauceCommentCountAt = 104;
constexpr size_t kSauceDataTypeAt = 94, kSauceFileTypeAt = 95;
constexpr uint8_t kSauceBinaryText = 5;  // whose file type is half the width

// The file, read in blocks into one fixed buffer.
struct ReadBuffer {
    dos::File file;
    std::array<uint8_t, kReadBlockBytes> bytes{};
    long unread = 0;  // bytes of the file still to be played
    bool failed = false;
};

// The next block of the bytes to play; 0 at their end or when the file let us down.
size_t NextBlock(ReadBuffer& in) {
    if (in.unread <= 0) return 0;
    long got = dos::Read(in.file, in.bytes.data(),
                         static_cast<size_t>(std::min<long>(kReadBlockBytes, in.unread)));
    if (got <= 0) {
        in.failed = true;
        in.unread = 0;
        return 0;
    }
    in.unread -= got;
    return static_cast<size_t>(got);
}

// The file's end as a SAUCE record is read from: what fits in kMaxSauceTrailerBytes (empty when
// it cannot be read), and the file's size.
struct FileTail {
    std::string bytes;
    size_t fileBytes = 0;
};

// The bytes to play: the whole file less its SAUCE trailer; tail gets the end that was read.
long PlayedLength(dos::File& file, FileTail& tail) {
    long size = dos::Size(file);
    tail = FileTail{};
    if (size <= 0) return 0;
    tail.fileBytes = static_cast<size_t>(size);
    size_t tailLength = std::min<size_t>(static_cast<size_t>(size), kMaxSauceTrailerBytes);
    tail.bytes.resize(tailLength);
    long tailStart = size - static_cast<long>(tailLength);
    bool readable = dos::Seek(file, tailStart) &&
                    dos::Read(file, tail.bytes.data(), tailLength) == static_cast<long>(tailLength);
    if (!readable) tail.bytes.clear();
    size_t trailer =
        SauceTrailerBytes(reinterpret_cast<const uint8_t*>(tail.bytes.data()), tail.bytes.size());
    dos::Seek(file, 0);
    return size - static_cast<long>(trailer);
}

int Parameter(const Parameters& p, int index, int missing) {
    return index < p.count ? p.values[index] : missing;
}

// A growing canvas gets the rows down to the pen's, in place (StartAnsi reserved them all),
// each a copy of a blank row: one block copy a row rather than a store a cell.
void ReachPenRow(AnsiDecoder& d) {
    editor::Document& document = d.document;
    for (; document.height < d.pen.row; ++document.height)
        document.cells.insert(document.cells.end(), d.clearingRow.begin(), d.clearingRow.end());
}

// The blanks that rows the canvas grows by hold from now on.
void SetClearing(AnsiDecoder& d, uint8_t colour) {
    d.clearingRow.assign(static_cast<size_t>(d.document.width),
                         editor::Cell{editor::kBlank, colour});
}

// Blanks in the pen's colour from first on: one cell, then copies of what is filled so far,
// doubling, so that a clear takes a few block copies rather than a store a cell.
void FillBlanks(AnsiDecoder& d, editor::Cell* first, size_t count) {
    if (count == 0) return;
    *first = editor::Cell{editor::kBlank, d.pen.colour};
    for (size_t filled = 1; filled < count; filled *= 2)
        std::memcpy(first + filled, first, std::min(filled, count - filled) * sizeof *first);
}

void MoveTo(AnsiDecoder& d, int col, int row) {
    if (col < 1 || col > d.document.width || row < 1 || row > d.lastRow) return;
    d.pen.col = col;
    d.pen.row = row;
    ReachPenRow(d);
}

// A grown canvas shrinks back to its first rows, which bounds the work of clearing it.
void ClearDocument(AnsiDecoder& d) {
    SetClearing(d, d.pen.colour);
    d.document.height = d.startHeight;
    d.document.cells.resize(static_cast<size_t>(d.startHeight) * d.document.width);
    FillBlanks(d, d.document.cells.data(), d.document.cells.size());
    d.pen.col = d.pen.row = 1;
    d.glyphRows = 0;
}

void NextRow(AnsiDecoder& d) {
    ++d.pen.row;
    ReachPenRow(d);
}

// The text console's line feed: down a row, or the whole canvas up one at its last row.
void ConsoleNewLine(AnsiDecoder& d) {
    if (d.pen.row < d.lastRow) {
        NextRow(d);
        return;
    }
    std::vector<editor::Cell>& cells = d.document.cells;
    std::copy(cells.begin() + d.document.width, cells.end(), cells.begin());
    FillBlanks(d, &*(cells.end() - d.document.width), static_cast<size_t>(d.document.width));
}

// A byte through the text console, which knows bell, backspace, carriage return and line feed.
void ConsoleWrite(AnsiDecoder& d, uint8_t ch) {
    switch (ch) {
        case kBell: ++d.bells; return;
        case kBackspace:
            if (d.pen.col > 1) --d.pen.col;
            return;
        case kCr: d.pen.col = 1; return;
        case kLf: ConsoleNewLine(d); return;
        default: break;
    }
    editor::CellAt(d.document, d.pen.col, d.pen.row) = editor::Cell{ch, d.pen.colour};
    if (++d.pen.col > d.document.width) {
        d.pen.col = 1;
        ConsoleNewLine(d);
    }
}

void CursorUp(AnsiDecoder& d, const Parameters& p) {
    int n = Parameter(p, 0, 1), row = d.pen.row;
    MoveTo(d, d.pen.col, row > n ? row - n : 1);
}

void CursorDown(AnsiDecoder& d, const Parameters& p) {
    int n = Parameter(p, 0, 1), row = d.pen.row, last = d.lastRow;
    MoveTo(d, d.pen.col, row + n < last ? row + n : last);
}

void CursorRight(AnsiDecoder& d, const Parameters& p) {
    int n = Parameter(p, 0, 1), col = d.pen.col, last = d.document.width;
    MoveTo(d, col + n < last ? col + n : last, d.pen.row);
}

void CursorLeft(AnsiDecoder& d, const Parameters& p) {
    int n = Parameter(p, 0, 1), col = d.pen.col;
    MoveTo(d, col > n ? col - n : 1, d.pen.row);
}

void CursorPosition(AnsiDecoder& d, const Parameters& p) {
    if (p.count == 0)
        MoveTo(d, 1, 1);
    else if (p.count == 1)
        MoveTo(d, 1, p.values[0]);
    else
        MoveTo(d, p.values[1], p.values[0]);
}

void SaveCursor(AnsiDecoder& d, const Parameters&) {
    d.savedCol = d.pen.col;
    d.savedRow = d.pen.row;
}

void RestoreCursor(AnsiDecoder& d, const Parameters&) { MoveTo(d, d.savedCol, d.savedRow); }

void ReportPosition(AnsiDecoder& d, const Parameters& p) {
    if (Parameter(p, 0, 0) == 6) RestoreCursor(d, p);
}

void EraseScreen(AnsiDecoder& d, const Parameters& p) {
    if (Parameter(p, 0, 0) == 2) ClearDocument(d);
}

void EraseLine(AnsiDecoder& d, const Parameters&) {
    FillBlanks(d, &editor::CellAt(d.document, d.pen.col, d.pen.row),
               static_cast<size_t>(d.document.width - d.pen.col + 1));
}

// The pen's colour and its bold and blink states in one word, so that a rendition is read in a
// register: the colour in the low byte, bold as its bright bit in the next, blink as its blink
// bit in the one after (shifted down, it is the bit a glyph's colour takes while blink is on).
using Rendition = uint32_t;
constexpr int kBoldShift = 8, kBlinkShift = 16;
constexpr Rendition kColourBits = 0xFF;

constexpr Rendition PackRendition(uint8_t colour, uint8_t boldBit, uint8_t blinkBit) {
    return colour | Rendition{boldBit} << kBoldShift | Rendition{blinkBit} << kBlinkShift;
}

// What one rendition number does to the pen, as masks so that no number takes a branch: the
// bits it keeps and those it sets (colour, bold and blink states alike). A foreground sets the
// bright bit too while bold is on, so there is a step for each number with bold off and one
// with bold on.
struct RenditionStep {
    Rendition keep = ~Rendition{0}, set = 0;
};
constexpr int kRenditionNumbers = 256;

constexpr std::array<RenditionStep, 2 * kRenditionNumbers> RenditionSteps() {
    constexpr Rendition kStates = PackRendition(0, 0xFF, 0xFF);
    std::array<RenditionStep, 2 * kRenditionNumbers> steps{};
    steps[0] = {0, 0x07};
    steps[1] = {~Rendition{0}, PackRendition(vga::kBrightBit, vga::kBrightBit, 0)};
    steps[4] = {kStates, 0x01};
    steps[5] = {~Rendition{0}, PackRendition(0, 0, vga::kBlinkBit)};
    steps[7] = {kStates, 0x70};
    steps[9] = {kStates, 0x00};
    for (int i = 0; i < 8; ++i) {
        steps[30 + i] = {kStates | 0x70, static_cast<uint8_t>(vga::AnsiToVga(i))};
        steps[40 + i] = {kStates | 0x8F, static_cast<uint8_t>(vga::AnsiToVga(i) << 4)};
    }
    for (int number = 0; number < kRenditionNumbers; ++number)
        steps[kRenditionNumbers + number] = steps[number];
    for (int i = 0; i < 8; ++i) steps[kRenditionNumbers + 30 + i].set |= vga::kBrightBit;
    return steps;
}
constexpr std::array<RenditionStep, 2 * kRenditionNumbers> kRenditionSteps = RenditionSteps();

Rendition RenditionOf(const AnsiDecoder& d) {
    return PackRendition(d.pen.colour, d.bold ? vga::kBrightBit : uint8_t{0},
                         d.blink ? vga::kBlinkBit : uint8_t{0});
}

void TakeRendition(AnsiDecoder& d, Rendition r) {
    d.pen.colour = static_cast<uint8_t>(r & kColourBits);
    d.bold = (r >> kBoldShift & kColourBits) != 0;
    d.blink = (r >> kBlinkShift & kColourBits) != 0;
}

// The bit a glyph's colour takes while blink is on, 0 while it is off.
uint8_t BlinkBitOf(Rendition r) { return static_cast<uint8_t>(r >> kBlinkShift); }

// One number's step, seeing the bold state that the numbers before it left.
Rendition StepRendition(Rendition r, uint8_t number) {
    // The bold state's bit, shifted down to the bit that picks the steps with bold on.
    constexpr int kBoldToSteps = 3;
    static_assert(vga::kBrightBit << kBoldShift >> kBoldToSteps == kRenditionNumbers);
    const RenditionStep& step = kRenditionSteps[(r >> kBoldToSteps & kRenditionNumbers) | number];
    return (r & step.keep) | step.set;
}

void GraphicRendition(AnsiDecoder& d, const Parameters& p) {
    Rendition r = RenditionOf(d);
    for (int i = 0; i < p.count; ++i) r = StepRendition(r, p.values[i]);
    TakeRendition(d, r);
}

using SequenceRun = void (*)(AnsiDecoder&, const Parameters&);

struct Sequence {
    uint8_t finalByte;
    SequenceRun run;
};

constexpr Sequence kSequences[] = {
    {'A', CursorUp},       {'B', CursorDown},     {'C', CursorRight}, {'D', CursorLeft},
    {'H', CursorPosition}, {'F', CursorPosition}, {'s', SaveCursor},  {'u', RestoreCursor},
    {'n', ReportPosition}, {'J', EraseScreen},    {'K', EraseLine},   {'m', GraphicRendition},
};

using SequenceRuns = std::array<SequenceRun, kLastFinalByte - kFirstFinalByte + 1>;

// The sequence table by final byte, so that a sequence finds its step in one look.
constexpr SequenceRuns RunsByFinalByte() {
    SequenceRuns runs{};
    for (const Sequence& sequence : kSequences)
        runs[sequence.finalByte - kFirstFinalByte] = sequence.run;
    return runs;
}
constexpr SequenceRuns kRunsByFinalByte = RunsByFinalByte();

bool IsFinalByte(uint8_t byte) { return byte >= kFirstFinalByte && byte <= kLastFinalByte; }
bool IsDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }
bool IsCursorMove(uint8_t byte) { return byte >= 'A' && byte <= 'D'; }

void StartParameters(ParameterReader& reader) {
    reader.parameters.count = 0;
    reader.number = NumberRun{};
    reader.textBytes = 0;
}

// A bare cursor move counts as one with a 1 before its letter.
constexpr NumberRun kOne{1, true};

// One byte of parameter text: a digit adds to the number being read, anything else ends it.
// The caller's copies of the run and the count stay in registers through a sequence.
void TakeParameterByte(NumberRun& number, int& count, uint8_t* values, uint8_t byte) {
    if (IsDigit(byte)) {
        number.value = static_cast<uint8_t>(number.value * 10 + (byte - '0'));
        number.inDigits = true;
        return;
    }
    if (number.inDigits && count < kMaxParameters) values[count++] = number.value;
    number = NumberRun{};
}

// The bytes of a control sequence from p: the parameter text is read as it comes (past its
// first kMaxParameterText bytes nothing is looked at) and the final byte carries the sequence
// out, which ends the stage. Returns where the sequence ended, or end when it goes on in the
// next block.
const uint8_t* PlaySequence(AnsiDecoder& d, const uint8_t* p, const uint8_t* end,
                            AnsiDecoder::Stage& stage) {
    ParameterReader& reader = d.sequence;
    NumberRun number = reader.number;
    int count = reader.parameters.count;
    size_t textBytes = reader.textBytes;
    uint8_t* values = reader.parameters.values.data();
    for (; p != end; ++p) {
        uint8_t byte = *p;
        bool looked = textBytes < kMaxParameterText;
        if (IsFinalByte(byte)) {
            if (looked) {
                if (textBytes == 0 && IsCursorMove(byte)) number = kOne;
                TakeParameterByte(number, count, values, byte);
            }
            reader.parameters.count = count;
            if (SequenceRun run = kRunsByFinalByte[byte - kFirstFinalByte])
                run(d, reader.parameters);
            stage = AnsiDecoder::Stage::kText;
            return p + 1;
        }
        if (!looked) continue;
        ++textBytes;
        TakeParameterByte(number, count, values, byte);
    }
    reader.number = number;
    reader.parameters.count = count;
    reader.textBytes = textBytes;
    return end;
}

// What a byte of text does outside an escape (an ESC is looked at before its kind).
enum class TextByte : uint8_t { kGlyph, kCr, kLf, kSub, kBell, kBackspace };

constexpr std::array<TextByte, 256> TextBytes() {
    std::array<TextByte, 256> kinds{};
    kinds[kCr] = TextByte::kCr;
    kinds[kLf] = TextByte::kLf;
    kinds[kSub] = TextByte::kSub;
    kinds[kBell] = TextByte::kBell;
    kinds[kBackspace] = TextByte::kBackspace;
    return kinds;
}
constexpr std::array<TextByte, 256> kTextBytes = TextBytes();

// Sixteen bytes at a time where there is room in the bytes and the cells: the run of glyphs from
// 0x20 up at p, at most room of them, is written into the cells in the colour whose sixteen
// copies attrs holds, the cells after it kept. Returns how many were written (0 when the host
// has no SSE2). The cells are stored even when none is a glyph (the old ones again): the run's
// length is as good as random in art, and a branch on it would mostly guess wrong.
constexpr int kGlyphBlock = 16;
#if defined(__SSE2__)
using ColourCopies = __m128i;

ColourCopies CopiesOf(uint8_t colour) { return _mm_set1_epi8(static_cast<char>(colour)); }

// Thirty-two bytes of all ones, then thirty-two of none: the first n bytes of the 32 from n
// before the middle are ones.
alignas(64) constexpr std::array<uint8_t, 64> kLeadingOnes = [] {
    std::array<uint8_t, 64> ones{};
    for (int i = 0; i < 32; ++i) ones[i] = 0xFF;
    return ones;
}();
constexpr int kLeadingOnesMiddle = 32;

long WriteGlyphBlock(editor::Cell* at, const uint8_t* p, ColourCopies attrs, long room) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i glyphs = _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(0x20)), bytes);
    // Complemented, the mask's bits from 16 up are set: a block of glyphs counts 16.
    long count = std::min<long>(
        __builtin_ctzll(~static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(glyphs)))),
        room);
    // The cells taken: the first 2 count bytes.
    const auto* taken =
        reinterpret_cast<const __m128i*>(kLeadingOnes.data() + kLeadingOnesMiddle - 2 * count);
    auto* cells = reinterpret_cast<__m128i*>(at);
    for (int half = 0; half < 2; ++half) {
        __m128i fresh =
            half == 0 ? _mm_unpacklo_epi8(bytes, attrs) : _mm_unpackhi_epi8(bytes, attrs);
        __m128i old = _mm_loadu_si128(cells + half);
        // The fresh cells where taken, the old ones elsewhere.
        __m128i change = _mm_and_si128(_mm_xor_si128(old, fresh), _mm_loadu_si128(taken + half));
        _mm_storeu_si128(cells + half, _mm_xor_si128(old, change));
    }
    return count;
}
#else
using ColourCopies = uint8_t;

ColourCopies CopiesOf(uint8_t colour) { return colour; }

long WriteGlyphBlock(editor::Cell*, const uint8_t*, ColourCopies, long) { return 0; }
#endif

// How many cells of the canvas there are from at on.
long CellsFrom(const AnsiDecoder& d, const editor::Cell* at) {
    return d.document.cells.data() + d.document.cells.size() - at;
}

// The first cell of a row the pen moves down to, which a growing canvas may have to add first.
editor::Cell* StartOfRow(AnsiDecoder& d, int row) {
    if (row > d.document.height) {
        d.pen.row = row;
        ReachPenRow(d);
    }
    return &editor::CellAt(d.document, 1, row);
}

// The quick rendition reader looks at the bytes without a bound check at each: it needs this
// many bytes from the ESC and reads renditions of at most kQuickRenditionText parameter bytes.
constexpr long kQuickRenditionText = 32;
constexpr long kQuickRenditionReach = 2 + kQuickRenditionText + 4;

// The digit a byte is, or a value above 9 when it is none.
unsigned DigitOf(uint8_t byte) { return byte - unsigned{'0'}; }

// The commonest sequence, a rendition of numbers and semicolons, read straight from p at its ESC
// (kQuickRenditionReach bytes there) into the pen, as the parameter reader and GraphicRendition
// would take it. Returns where it ended, or null, with the pen untouched, for any other
// sequence, a longer one or one with a number of more than three digits, which the reader
// then takes byte by byte.
const uint8_t* QuickRendition(Rendition& pen, const uint8_t* p) {
    if (p[1] != '[') return nullptr;
    const uint8_t* q = p + 2;
    const uint8_t* stop = q + kQuickRenditionText;
    Rendition r = pen;
    for (;;) {
        // Each byte as the digit it is (above 9 for no digit), the separator's too: it is
        // then told by that value.
        unsigned next = DigitOf(*q);
        if (next <= 9) {
            // Unrolled: most numbers are one or two digits.
            unsigned value = next;
            if ((next = DigitOf(*++q)) <= 9) {
                value = value * 10 + next;
                if ((next = DigitOf(*++q)) <= 9) {
                    value = value * 10 + next;
                    if ((next = DigitOf(*++q)) <= 9) return nullptr;
                }
            }
            r = StepRendition(r, static_cast<uint8_t>(value));
        }
        ++q;
        if (next == DigitOf('m')) {
            pen = r;
            return q;
        }
        if (next != DigitOf(';') || q >= stop) return nullptr;
    }
}

// A cursor move to the right whole in these bytes, at most one number before its "C" (as
// CursorRight takes it: none moves by one). Returns where it ended, with the columns to move
// in columns, or null for any other sequence.
const uint8_t* CursorRightBy(const uint8_t* p, const uint8_t* end, int& columns) {
    if (end - p < 3 || p[1] != '[') return nullptr;
    const uint8_t* q = p + 2;
    uint8_t value = 1;
    if (q != end && IsDigit(*q)) {
        value = 0;
        for (; q != end && q - p < 5 && IsDigit(*q); ++q)
            value = static_cast<uint8_t>(value * 10 + (*q - '0'));
    }
    if (q == end || *q != 'C') return nullptr;
    columns = value;
    return q + 1;
}

// The colour a glyph is written in: the pen's, with the blink bit while blink is on.
uint8_t ColourOf(Rendition r) { return static_cast<uint8_t>(r | BlinkBitOf(r)); }

// Text from p up to an ESC or the end: glyphs go straight into the canvas at the pen,
// which wraps at the right edge; the last cell (of the last row a growing canvas may reach)
// takes every glyph written to it, so the canvas never scrolls. Bell and backspace are the
// console's, but for the last cell, which shows them. Returns where the text ended: the ESC, or
// end.
const uint8_t* PlayText(AnsiDecoder& d, const uint8_t* p, const uint8_t* end) {
    const int width = d.document.width, lastRow = d.lastRow;
    int row = d.pen.row;
    long rowLeft = width - d.pen.col + 1;  // cells from the pen's to the row's end
    Rendition pen = RenditionOf(d);
    ColourCopies attrs = CopiesOf(ColourOf(pen));
    editor::Cell* at = &editor::CellAt(d.document, d.pen.col, row);
    long cellsLeft = CellsFrom(d, at);
    // A block reads 16 bytes and the quick rendition reader kQuickRenditionReach: from any byte
    // before these.
    const uint8_t* blocksEnd = end - p >= kGlyphBlock ? end - (kGlyphBlock - 1) : p;
    const uint8_t* renditionsEnd =
        end - p >= kQuickRenditionReach ? end - (kQuickRenditionReach - 1) : p;
    // A byte of text sets the colour's blink bit while blink is on: that is done at the next
    // sequence taken here (or the end), if any text came since the last, which ended at
    // quietFrom. Whether glyphs were written on the pen's row is taken into the glyphs' last
    // row when the row changes.
    const uint8_t* quietFrom = p;
    auto takePlayed = [&] {
        if (p != quietFrom) pen |= BlinkBitOf(pen);
    };
    long rowGlyphs = 0;
    int glyphRow = 0;  // rows only grow within a run of text
    // Inlined, so that what it changes can stay in registers.
    auto nextRow = [&]() __attribute__((always_inline)) {
        glyphRow = rowGlyphs != 0 ? row : glyphRow;
        rowGlyphs = 0;
        rowLeft = width;
        at = StartOfRow(d, ++row);
        cellsLeft = CellsFrom(d, at);
    };
    int skip = 0;
    while (p != end) {
        if (p < blocksEnd && cellsLeft >= kGlyphBlock) {
            // The block may reach past the row's end (its cells are kept), not its glyphs.
            long room = std::min<long>(rowLeft, kGlyphBlock);
            long glyphs = WriteGlyphBlock(at, p, attrs, room);
            rowGlyphs |= glyphs;
            rowLeft -= glyphs;
            at += glyphs;
            cellsLeft -= glyphs;
            p += glyphs;
            if (glyphs == room) {
                if (rowLeft == 0) {
                    // The row's last cell was written: on to the next row, or, on the last
                    // row, the pen stays on that cell.
                    if (row < lastRow) {
                        nextRow();
                    } else {
                        rowLeft = 1;
                        --at;
                        ++cellsLeft;
                    }
                }
                continue;
            }
        }
        uint8_t byte = *p;
        if (byte == kEsc) {
            // A rendition changes the pen and the text goes on; any other sequence is the
            // parameter reader's.
            takePlayed();
            const uint8_t* after = p < renditionsEnd ? QuickRendition(pen, p) : nullptr;
            if (after != nullptr) {
                attrs = CopiesOf(ColourOf(pen));
            } else if ((after = CursorRightBy(p, end, skip)) != nullptr) {
                long columns = std::min<long>(skip, rowLeft - 1);
                rowLeft -= columns;
                at += columns;
                cellsLeft -= columns;
            } else {
                break;
            }
            p = quietFrom = after;
            continue;
        }
        ++p;
        TextByte kind = kTextBytes[byte];
        if (kind == TextByte::kGlyph ||
            (kind >= TextByte::kBell && rowLeft == 1 && row == lastRow)) {
            *at = editor::Cell{byte, ColourOf(pen)};
            rowGlyphs = 1;
            if (rowLeft > 1) {
                --rowLeft;
                ++at;
                --cellsLeft;
            } else if (row < lastRow) {
                nextRow();
            }
            continue;
        }
        switch (kind) {
            case TextByte::kCr:
                at -= width - rowLeft;
                cellsLeft += width - rowLeft;
                rowLeft = width;
                break;
            case TextByte::kLf:
                if (row < lastRow) nextRow();
                break;
            case TextByte::kBell: ++d.bells; break;
            case TextByte::kBackspace:
                if (rowLeft < width) {
                    ++rowLeft;
                    --at;
                    ++cellsLeft;
                }
                break;
            default: break;
        }
    }
    takePlayed();
    d.pen.col = static_cast<int>(width - rowLeft + 1);
    d.pen.row = row;
    TakeRendition(d, pen);
    d.glyphRows = std::max({d.glyphRows, glyphRow, rowGlyphs != 0 ? row : 0});
    return p;
}

// The byte after ESC: "[" starts a control sequence; anything else is shown with the ESC.
// Returns the stage that follows.
AnsiDecoder::Stage PlayEscaped(AnsiDecoder& d, uint8_t byte) {
    if (byte == '[') {
        StartParameters(d.sequence);
        return AnsiDecoder::Stage::kSequence;
    }
    ConsoleWrite(d, kEsc);
    ConsoleWrite(d, byte);
    return AnsiDecoder::Stage::kText;
}

// Shows a finished play: the canvas as the document on the working screen, the console where
// the play left it (on the page's last row when it ended below the page).
void ShowDecoded(AnsiDecoder& d) {
    if (d.document.height > editor::kRows) {
        editor::TakeDocument(std::move(d.document));
    } else {
        editor::ShowPage(d.document);
        editor::TakePageAsDocument();
    }
    ui::console::GotoXY(d.pen.col, std::min(d.pen.row, editor::kRows));
    ui::console::textAttr = d.pen.colour;
    for (int i = 0; i < d.bells; ++i) machine::Bell();
}

}  // namespace

bool LoadStopped(long done, long total) {
    std::string line = "  Loading ... " + std::to_string(done * 100 / total) + "%   Esc stops";
    line.resize(geometry::kColumns, ' ');
    ui::WriteAt(line, geometry::kPromptRow, 1, kPromptAttr);
    return ui::StopKeyTyped();
}

namespace {

// Plays the rest of the file; a long play shows its progress and may be stopped (false).
bool PlayFile(ReadBuffer& in, AnsiDecoder& d) {
    long total = in.unread, nextLook = kProgressStepBytes;
    bool watched = total >= kProgressStepBytes && !editor::conversion.unattended;
    while (size_t got = NextBlock(in)) {
        FeedAnsi(d, in.bytes.data(), got);
        long done = total - in.unread;
        if (!watched || done < nextLook) continue;
        nextLook += kProgressStepBytes;
        if (LoadStopped(done, total)) return false;
    }
    FinishAnsi(d);
    return true;
}

// The file could not be opened after all: the program stops, as it cannot go on with the
// screen it was asked for.
void StopForUnopenedFile(const std::string& path, const dos::File& file) {
    ui::console::Write(" *** Input File [" + path + "] could not be opened.\r\n\r\n");
    editor::ConversionFailed("cannot open " + path + ": " + dos::FailureText(file));
    editor::state.quit = true;
}

// Step by step until a file opens (then left open in file) or the picker is cancelled; false
// when it was cancelled or, in a conversion, when the named file cannot be opened.
bool ChooseImportFile(std::string name, const std::string& mask, std::string& path,
                      dos::File& file) {
    for (;;) {
        if (!name.empty()) {
            path = name;
            name.clear();
        } else if (ui::PickFile(mask, path) != ui::kPickChosen) {
            path.clear();
            return false;
        }
        if (dos::Open(path, file)) return true;
        if (editor::conversion.unattended) {
            editor::ConversionFailed("cannot open " + path + ": " + dos::FailureText(file));
            path.clear();
            return false;
        }
        ui::OpenPromptBar();
        ui::WriteAt("  Error - File not found", geometry::kPromptRow, 5, kPromptAttr);
    }
}

// "  Enter file format : [A]nsi [B]inary A[S]CII ", from the format table.
char AskFormat() {
    ui::NamedDialog named("load: format");
    std::string prompt = "  Enter file format :";
    for (const editor::InputFormat& format : editor::kInputFormats)
        prompt += std::string(" ") + format.label;
    prompt += " ";
    return static_cast<char>(ui::ChooseKey(prompt, geometry::kPromptRow, 1, kPromptAttr,
                                           ui::Chars(editor::AllInputKeys())));
}

// ImportTextFile's work on the file it opened (closed here); tail gets the file's end.
bool ImportOpenedFile(const std::string& path, ReadBuffer& in, FileTail& tail) {
    long played = PlayedLength(in.file, tail);
    in.unread = played;
    // Played onto a canvas that may grow: a file that stays within the page plays as it would
    // onto the page alone, and one that does not is a tall document.
    AnsiDecodeOptions options{editor::PageDocument(),
                              {ui::console::Column(), ui::console::Row(), ui::console::textAttr},
                              editor::kMaxDocumentRows};
    AnsiDecoder decoder = StartAnsi(options);
    if (!PlayFile(in, decoder)) {
        dos::Close(in.file);
        return false;
    }
    int reached = decoder.document.height;
    int rows = editor::RowsToSave(decoder.document);
    bool tall = rows > editor::kRows && editor::TallCanvasOn();
    if (tall) {
        decoder.document.height = rows;
        decoder.document.cells.resize(static_cast<size_t>(rows) * editor::kColumns);
    } else if (reached > editor::kRows) {
        // Played again onto the page alone, which it ran off.
        options.growTo = 0;
        decoder = StartAnsi(std::move(options));
        in.unread = played;
        in.failed = !dos::Seek(in.file, 0);
        if (!in.failed && !PlayFile(in, decoder)) {
            dos::Close(in.file);
            return false;
        }
    }
    ShowDecoded(decoder);
    if (decoder.glyphRows < editor::kRows) editor::canvas.fileRows = decoder.glyphRows;
    if (rows > editor::kRows && !tall) editor::NoteRowsOverPage(path, rows);
    if (in.failed && editor::conversion.unattended)
        editor::ConversionFailed("cannot read " + path + ": " + dos::FailureText(in.file));
    dos::Close(in.file);
    editor::NotePageLoaded();
    editor::NoteLoadedFile(path);
    return true;
}

}  // namespace

void ReadTextFile(const std::string& name, const editor::InputFormat& format) {
    ui::OpenPromptBar();
    ui::WriteAt("  Choose file to import - Wrong type may cause bizarre results",
                geometry::kPromptRow, 5, kPromptAttr);
    std::string path;
    ReadBuffer in;
    bool opened = ChooseImportFile(name, editor::PickerMask(format.extension), path, in.file);
    editor::CopyScreenFrom(editor::screenCopy);
    if (!opened) {
        editor::state.fileName = BaseName(path);
        return;
    }
    std::string previousName = editor::state.fileName;
    editor::state.fileName = BaseName(path);
    ui::console::textAttr = kStartColour;
    ui::console::Clear();
    FileTail tail;
    if (ImportOpenedFile(path, in, tail)) {
        editor::pageLook = editor::PageLook{};
        editor::TakeLoadedSauce(tail.bytes, tail.fileBytes, false);
        return;
    }
    editor::state.fileName = previousName;  // stopped: all as it was
    editor::CopyScreenFrom(editor::screenCopy);
}

// Only the file's end is read: a record and its comments fit in kMaxSauceTrailerBytes.
void TakeSauceOf(const std::string& path, bool nativeImage) {
    std::string tail;
    long size = 0;
    dos::File file;
    if (dos::Open(dos::ResolveName(path), file)) {
        size = std::max(dos::Size(file), 0L);
        size_t length = std::min(static_cast<size_t>(size), kMaxSauceTrailerBytes);
        tail.resize(length);
        bool read = dos::Seek(file, size - static_cast<long>(length)) &&
                    dos::Read(file, tail.data(), length) == static_cast<long>(length);
        if (!read) tail.clear();
        dos::Close(file);
    }
    editor::TakeLoadedSauce(tail, static_cast<size_t>(size), nativeImage);
}

Parameters ExtractParameters(const std::string& text) {
    Parameters p;
    NumberRun number;
    if (!text.empty() && IsCursorMove(static_cast<uint8_t>(text[0]))) number = kOne;
    for (char c : text)
        TakeParameterByte(number, p.count, p.values.data(), static_cast<uint8_t>(c));
    return p;
}

size_t SauceTrailerBytes(const uint8_t* tail, size_t length) {
    if (length < kSauceRecordBytes) return 0;
    const uint8_t* record = tail + length - kSauceRecordBytes;
    if (std::memcmp(record, kSauceId, sizeof kSauceId - 1) != 0) return 0;
    size_t trailer = kSauceRecordBytes;
    size_t commentBytes =
        sizeof kCommentId - 1 + record[kSauceCommentCountAt] * kSauceCommentLineBytes;
    if (record[kSauceCommentCountAt] > 0 && length >= trailer + commentBytes &&
        std::memcmp(tail + length - trailer - commentBytes, kCommentId, sizeof kCommentId - 1) == 0)
        trailer += commentBytes;
    if (length > trailer && tail[length - trailer - 1] == kSub) ++trailer;
    return trailer;
}

int SauceImageWidth(const uint8_t* tail, size_t length) {
    if (SauceTrailerBytes(tail, length) == 0) return 0;
    const uint8_t* record = tail + length - kSauceRecordBytes;
    if (record[kSauceDataTypeAt] != kSauceBinaryText) return 0;
    return record[kSauceFileTypeAt] * 2;
}

std::string BaseName(const std::string& path) {
    std::string name = dos::LastComponent(path);
    return name.substr(0, dos::ExtensionDot(name));
}

AnsiDecoder StartAnsi(AnsiDecodeOptions options) {
    AnsiDecoder d;
    d.document = std::move(options.canvas);
    d.pen = options.start;
    d.startHeight = d.document.height;
    d.lastRow = std::max(d.document.height, options.growTo);
    // Every row the canvas may grow to, at once: a tall file's rows are then added without
    // the canvas being copied as it grows (only the pages its rows reach are ever touched).
    d.document.cells.reserve(static_cast<size_t>(d.lastRow) * d.document.width);
    SetClearing(d, options.start.colour);
    SaveCursor(d, Parameters{});
    return d;
}

void FeedAnsi(AnsiDecoder& d, const uint8_t* bytes, size_t count) {
    using Stage = AnsiDecoder::Stage;
    Stage stage = d.stage;
    for (const uint8_t* end = bytes + count; bytes != end;) {
        switch (stage) {
            case Stage::kText:
                bytes = PlayText(d, bytes, end);
                if (bytes == end) break;
                ++bytes;
                stage = Stage::kEscape;
                break;
            case Stage::kEscape: stage = PlayEscaped(d, *bytes++); break;
            case Stage::kSequence: bytes = PlaySequence(d, bytes, end, stage); break;
        }
    }
    d.stage = stage;
}

void FinishAnsi(AnsiDecoder& d) {
    if (d.stage == AnsiDecoder::Stage::kEscape) ConsoleWrite(d, kEsc);
    d.stage = AnsiDecoder::Stage::kText;
}

editor::Document DecodeAnsi(const uint8_t* bytes, size_t count, AnsiDecodeOptions options,
                            AnsiPen* pen) {
    size_t tail = std::min(count, kMaxSauceTrailerBytes);
    size_t played = count - SauceTrailerBytes(bytes + count - tail, tail);
    AnsiDecoder d = StartAnsi(std::move(options));
    FeedAnsi(d, bytes, played);
    FinishAnsi(d);
    if (pen != nullptr) *pen = d.pen;
    return std::move(d.document);
}

bool ImportTextFile(const std::string& path) {
    ReadBuffer in;
    if (!dos::Open(path, in.file)) {
        StopForUnopenedFile(path, in.file);
        return true;
    }
    FileTail tail;
    return ImportOpenedFile(path, in, tail);
}

}  // namespace blocks

namespace editor {

void GetScreen(const std::string& name, char format) {
    CopyScreenTo(screenCopy);
    ui::OpenPromptBar();
    char chosen = name.empty() ? blocks::AskFormat() : format;
    const InputFormat* reader = FindInputFormat(chosen);
    if (reader == nullptr) {
        CopyScreenFrom(screenCopy);  // Escape
        return;
    }
    reader->read(name, *reader);
}

void LoadScreen(const std::string& name, char format) {
    uint8_t textAttr = ui::console::textAttr;
    GetScreen(name, format);
    ui::console::textAttr = textAttr;
    ui::CursorHide();
}

}  // namespace editor
