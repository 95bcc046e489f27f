#include "output/ansi.h"

#include <algorithm>
#include <utility>

#include "editor/canvas.h"
#include "editor/screen.h"
#include "editor/startup.h"
#include "platform/geometry.h"
#include "platform/vga.h"
#include "ui/dialog.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace output {

const std::array<uint8_t, 150> kPromptStub = {
    0xE9, 0x71, 0x00, 0x8C, 0xC0, 0x26, 0x3B, 0x06, 0x16, 0x00, 0x74, 0x07, 0x26, 0x8E, 0x06,
    0x16, 0x00, 0xEB, 0xF0, 0x26, 0x8E, 0x06, 0x2C, 0x00, 0xC3, 0x06, 0x8C, 0xC0, 0x48, 0x8E,
    0xC0, 0x26, 0x8B, 0x06, 0x03, 0x00, 0xB1, 0x04, 0xD3, 0xE0, 0x07, 0xC3, 0xFC, 0x30, 0xC0,
    0x31, 0xFF, 0xB9, 0xFF, 0xFF, 0xF2, 0xAE, 0x26, 0x80, 0x3D, 0x00, 0x75, 0xF8, 0xC3, 0x29,
    0xFF, 0x26, 0x80, 0x3D, 0x00, 0x74, 0x30, 0x57, 0xBE, 0x98, 0x01, 0xB9, 0x07, 0x00, 0xF3,
    0xA6, 0x74, 0x0A, 0x5F, 0x30, 0xC0, 0xB9, 0xFF, 0xFF, 0xF2, 0xAE, 0xEB, 0xE5, 0x5F, 0x89,
    0xFE, 0x30, 0xC0, 0xB9, 0xFF, 0xFF, 0xF2, 0xAE, 0x87, 0xFE, 0xE8, 0xB2, 0xFF, 0x29, 0xF0,
    0x89, 0xC1, 0x1E, 0x8C, 0xC0, 0x8E, 0xD8, 0xF3, 0xA4, 0x1F, 0xC3, 0xFC, 0xE8, 0x8B, 0xFF,
    0xE8, 0xC0, 0xFF, 0xE8, 0xAC, 0xFF, 0xE8, 0x98, 0xFF, 0x89, 0xFE, 0x03, 0x36, 0x96, 0x01,
    0x39, 0xC6, 0x77, 0x09, 0xBE, 0x98, 0x01, 0x8B, 0x0E, 0x96, 0x01, 0xF3, 0xA4, 0xCD, 0x20,
};

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr int kUnknown = -1;  // an unknown display state, or no known line background
constexpr int kLimitedWidthMin = 5;
constexpr std::string_view kSaveCursor = "\x1b[s";
constexpr std::string_view kRestoreCursor = "\x1b[u";
constexpr std::string_view kCursorUp = "\x1b[A";
constexpr std::string_view kEraseLine = "\x1b[K";
constexpr std::string_view kFileLineEnd = "\r\n";
constexpr std::string_view kLineFeed = "\n";
// Trailing blanks that are cheaper written than erased when the display wraps by itself.
constexpr int kWrapSpaces = 5;

struct ClearColour {
    uint8_t letter;
    int colour;
};
constexpr ClearColour kClearColours[] = {{'B', 0}, {'L', 1}, {'G', 2}, {'C', 3},
                                         {'R', 4}, {'M', 5}, {'Y', 6}, {'W', 7}};

struct DollarCode {
    char ch;
    const char* code;
};
// A tilde becomes a lone '$', so that "~p" typed on the screen is the prompt's $p.
constexpr DollarCode kDollarCodes[] = {{'\x1b', "$e"}, {'\n', "$_"}, {'$', "$$"}, {'<', "$l"},
                                       {'>', "$g"},    {'|', "$b"},  {'=', "$q"}, {'~', "$"}};

bool IsLetter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
// The SGR number of VGA colour 0..7 as a foreground ("30".."37") or a background ("40".."47").
std::string SgrColour(char tens, int colour) {
    return {tens, static_cast<char>('0' + vga::VgaToAnsi(colour))};
}
std::string ForegroundCode(int colour) { return SgrColour('3', colour); }
std::string BackgroundCode(int colour) { return SgrColour('4', colour); }

// The half block that shows the other half in the foreground, or 0 for any other character.
uint8_t ComplementHalf(uint8_t ch) {
    switch (ch) {
        case 0xDC: return 0xDF;
        case 0xDF: return 0xDC;
        case 0xDD: return 0xDE;
        case 0xDE: return 0xDD;
        default: return 0;
    }
}

// ---- The width limit -------------------------------------------------------------------------

// Length of the piece of text at pos that must stay on one line: a byte, or a whole escape
// sequence up to its letter; 0 while the sequence has not ended yet.
size_t PieceLength(const std::string& text, size_t pos) {
    if (static_cast<uint8_t>(text[pos]) != kEsc) return 1;
    for (size_t k = pos + 1; k < text.size(); ++k)
        if (IsLetter(static_cast<uint8_t>(text[k]))) return k - pos + 1;
    return 0;
}

int RowAt(const AnsiOutput& out, size_t pos) {
    return pos < out.pendingRows.size() ? out.pendingRows[pos] : out.rowAfter;
}

// A line end on the bottom row would scroll the display, so the break first steps up a row.
size_t BreakLength(const AnsiOutput& out, size_t pos) {
    return kSaveCursor.size() + (RowAt(out, pos) == editor::kRows ? kCursorUp.size() : 0);
}

void WriteFront(AnsiOutput& out, size_t count) {
    out.bytes.append(out.pending, 0, count);
    out.pending.erase(0, count);
    out.pendingRows.erase(out.pendingRows.begin(), out.pendingRows.begin() + count);
    out.restoreAtFront = out.restoreAtFront > count ? out.restoreAtFront - count : 0;
}

void WriteShortLines(AnsiOutput& out) {
    for (;;) {
        size_t lineEnd = out.pending.find(kFileLineEnd);
        if (lineEnd == std::string::npos || lineEnd > static_cast<size_t>(out.maxWidth)) return;
        WriteFront(out, lineEnd + kFileLineEnd.size());
    }
}

// Writes as much of the pending text as fits on a line, then breaks the line without moving
// the display's cursor. At least one piece of the text itself always goes, even when it is
// longer than the limit, so that splitting always gets on. False when nothing can go yet.
bool BreakLongLine(AnsiOutput& out) {
    size_t width = static_cast<size_t>(out.maxWidth);
    size_t end = 0;
    while (end < out.pending.size()) {
        size_t length = PieceLength(out.pending, end);
        if (length == 0) break;
        bool progress = end > out.restoreAtFront;
        if (progress && end + length + BreakLength(out, end + length) > width) break;
        end += length;
    }
    if (end <= out.restoreAtFront) return false;
    int row = RowAt(out, end);
    WriteFront(out, end);
    out.bytes += kSaveCursor;
    if (row == editor::kRows) out.bytes += kCursorUp;
    out.bytes += kFileLineEnd;
    out.pending.insert(0, kRestoreCursor);
    out.pendingRows.insert(out.pendingRows.begin(), kRestoreCursor.size(),
                           static_cast<uint8_t>(row));
    out.restoreAtFront = kRestoreCursor.size();
    return true;
}

// ---- The encoder -----------------------------------------------------------------------------

struct Encoder {
    uint8_t* screen;
    const AnsiJob& job;
    AnsiOutput out;
    int curFg = kUnknown, curBg = kUnknown, curBold = kUnknown, curBlink = 0;
    int clearBg = kUnknown, lineBg = kUnknown;
    bool seqOpen = false;
    bool lastRow = false;
    std::string text;        // the output of the cell being encoded
    bool character = false;  // that cell went out as its character, not as a run
};

uint8_t& CharAt(Encoder& e, int x, int y) { return e.screen[editor::CellOffset(x, y)]; }
uint8_t& AttrAt(Encoder& e, int x, int y) { return e.screen[editor::CellOffset(x, y) + 1]; }

uint8_t Attribute(int f, int bold, int b, int blink) {
    return static_cast<uint8_t>(blink << 7 | b << 4 | bold << 3 | f);
}

void OpenSequence(Encoder& e) {
    e.text += e.seqOpen ? ";" : "\x1b[";
    e.seqOpen = true;
}

void SetBackground(Encoder& e, int b) {
    e.text += "\x1b[";
    e.text += BackgroundCode(b);
    e.text += 'm';
    e.curBg = b;
}

std::string_view LineEnd(const Encoder& e) {
    return e.job.target == AnsiTarget::kAnsiFile ? kFileLineEnd : kLineFeed;
}

// The break after a row whose rest already has the line's background: a line feed alone keeps
// the column, which is column 1 after a whole row.
std::string_view BreakOverLineBackground(const Encoder& e, int n) {
    return n == editor::kColumns && e.job.rows == editor::kRows ? kLineFeed : LineEnd(e);
}

std::string CursorRight(int n) { return "\x1b[" + std::to_string(n) + "C"; }

// "0" and then the colours that differ from white on black.
void ResetDisplayTo(Encoder& e, int f, int b) {
    e.text += '0';
    if (f != 7) (e.text += ';') += ForegroundCode(f);
    if (b != 0) (e.text += ';') += BackgroundCode(b);
    e.curFg = f;
    e.curBg = b;
}

// Switching bold or blink on: a reset is worth it when it also sets a colour that changes.
bool ResetHelps(const Encoder& e, int f, int b) {
    return f != e.curFg && b != e.curBg && (f == 7 || b == 0);
}

void ResetWithColours(Encoder& e, int f, int b) {
    if (f == 7) e.curFg = 7;
    if (b == 0) e.curBg = 0;
}

// Switches bold or blink (flag, with SGR code) to value; a reset that serves also clears the
// other of the two (other).
void ChangeFlag(Encoder& e, int f, int b, int& flag, int& other, char code, int value) {
    flag = value;
    OpenSequence(e);
    if (value == 1) {
        if (ResetHelps(e, f, b)) {
            e.text += "0;";
            e.text += code;
            other = 0;
            ResetWithColours(e, f, b);
        } else {
            e.text += code;
        }
    } else {
        other = 0;
        ResetDisplayTo(e, f, b);
    }
}

void ChangeBold(Encoder& e, int f, int b, int bold) {
    ChangeFlag(e, f, b, e.curBold, e.curBlink, '1', bold);
}

void ChangeBlink(Encoder& e, int f, int b, int bold, int blink) {
    ChangeFlag(e, f, b, e.curBlink, e.curBold, '5', blink);
    if (bold == 1 && e.curBold == 0) {
        e.text += ";1";
        e.curBold = 1;
    }
}

// The run lengths below are where a cursor move or an erase becomes shorter than writing the
// blanks or blocks themselves.
int SpaceRun(Encoder& e, int y, int c, int b) {
    int n = 0;
    for (int x = c; x <= editor::kColumns; ++x) {
        uint8_t& ch = CharAt(e, x, y);
        uint8_t& attr = AttrAt(e, x, y);
        if (ch == editor::kFullBlock && (attr & 0x8F) == b) {
            ch = editor::kBlank;
            attr = static_cast<uint8_t>(b << 4);
        }
        if (ch != editor::kBlank || (attr & 0xF0) != b << 4) break;
        ++n;
    }
    bool reachesEnd = c + n > editor::kColumns;
    bool breakLine = !e.lastRow || e.job.options.crAfterLastLine;
    if (reachesEnd && breakLine) {
        if (b == e.lineBg) {
            e.text += BreakOverLineBackground(e, n);
        } else if (n <= kWrapSpaces && !e.job.options.noLineWrap) {
            e.text.append(n, ' ');
        } else {
            (e.text += kEraseLine) += LineEnd(e);
        }
    } else if (reachesEnd) {
        if (b != e.lineBg) e.text += kEraseLine;
    } else if (b != e.curBg || (b == e.lineBg && n > 4)) {
        e.text += CursorRight(n);
    } else if (n < 8) {
        e.text.append(n, ' ');
    } else {
        (e.text += kEraseLine) += CursorRight(n);
        e.lineBg = e.curBg;
    }
    return c + n;
}

// How much cheaper it is to go on after the run in the colours the display has now.
int RunEndSaving(Encoder& e, int x, int y) {
    uint8_t attr = AttrAt(e, x, y);
    if (vga::Background(attr) != e.curBg) return 0;
    bool sameColours =
        vga::Foreground(attr) == e.curBold * 8 + e.curFg && vga::Blinks(attr) == e.curBlink;
    return sameColours || vga::BlankGlyph(CharAt(e, x, y)) ? 5 : 3;
}

int BlockRun(Encoder& e, int y, int c) {
    int n = 0;
    for (int x = c; x <= editor::kColumns; ++x) {
        uint8_t& ch = CharAt(e, x, y);
        uint8_t& attr = AttrAt(e, x, y);
        if (ch == editor::kBlank && (attr & 0xF0) == e.curFg << 4) {
            ch = editor::kFullBlock;
            attr = static_cast<uint8_t>(e.curFg);
        }
        if (ch != editor::kFullBlock || (attr & 0x8F) != e.curFg) break;
        ++n;
    }
    bool reachesEnd = c + n > editor::kColumns;
    int extra = RunEndSaving(e, reachesEnd ? editor::kColumns : c + n, y);
    bool breakLine = !e.lastRow || e.job.options.crAfterLastLine;
    std::string blocks(n, static_cast<char>(editor::kFullBlock));
    if (reachesEnd && breakLine) {
        if (e.curFg == e.lineBg) {
            e.text += BreakOverLineBackground(e, n);
        } else if (n <= extra + 9 && !e.job.options.noLineWrap) {
            e.text += blocks;
        } else {
            SetBackground(e, e.curFg);
            (e.text += kEraseLine) += LineEnd(e);
        }
    } else if (reachesEnd) {
        if (e.curFg != e.lineBg) {
            SetBackground(e, e.curFg);
            e.text += kEraseLine;
        }
    } else if (e.curFg == e.lineBg && n > extra + 8) {
        SetBackground(e, e.curFg);
        e.text += CursorRight(n);
    } else if (n < extra + 12) {
        e.text += blocks;
    } else {
        SetBackground(e, e.curFg);
        (e.text += kEraseLine) += CursorRight(n);
        e.lineBg = e.curBg;
    }
    return c + n;
}

// Swaps the cell for an equivalent glyph when that saves a colour change.
void SwapGlyph(const Encoder& e, uint8_t& ch, int& f, int& b) {
    if (b == e.curFg && f == e.curBg && ComplementHalf(ch) != 0) {
        std::swap(f, b);
        ch = ComplementHalf(ch);
    } else if (vga::BlankGlyph(ch) && b == e.curFg) {
        f = e.curFg;
        ch = editor::kFullBlock;
    } else if (ch == editor::kFullBlock && f == e.curBg) {
        b = e.curBg;
        ch = editor::kBlank;
    }
}

// Encodes the cell at column c and gives the column after what was written.
int EncodeCell(Encoder& e, int y, int c) {
    uint8_t ch = CharAt(e, c, y);
    uint8_t attr = AttrAt(e, c, y);
    int f = vga::Foreground(attr) & 7, bold = (attr & vga::kBrightBit) != 0;
    int b = vga::Background(attr), blink = vga::Blinks(attr);
    if (bold == 0 && blink == 0 && e.curBlink == 0 && e.curBold == 0) {
        SwapGlyph(e, ch, f, b);
        CharAt(e, c, y) = ch;
        AttrAt(e, c, y) = Attribute(f, bold, b, blink);
    }
    e.seqOpen = false;
    e.character = false;
    bool space = ch == editor::kBlank;
    // Without one of these, the blink change below resets the display anyway.
    bool boldMatters = bold == 1 || blink == 1 || blink == e.curBlink || b == f;
    if (bold != e.curBold && !space && boldMatters) ChangeBold(e, f, b, bold);
    if (blink != e.curBlink && !space && (b != f || bold == 1)) ChangeBlink(e, f, b, bold, blink);
    if (f != e.curFg && !space) {
        e.curFg = f;
        OpenSequence(e);
        e.text += ForegroundCode(f);
    }
    // A full block shows no background; a space that starts a run over a line already in its
    // background is not drawn at all. A blinking space is drawn, so it needs its background.
    bool blockHidesBackground = ch == editor::kFullBlock && !e.seqOpen && e.curBlink != 1;
    bool lineHasBackground = space && blink == 0 && b == e.lineBg;
    if (b != e.curBg && !blockHidesBackground && !lineHasBackground) {
        e.curBg = b;
        OpenSequence(e);
        e.text += BackgroundCode(b);
    }
    if (e.seqOpen) e.text += 'm';
    if (space && blink == 0) return SpaceRun(e, y, c, b);
    if (ch == editor::kFullBlock && e.curBold == 0 && blink == 0) return BlockRun(e, y, c);
    e.text += static_cast<char>(ch);
    e.character = true;
    return c + 1;
}

void Emit(Encoder& e, std::string_view text) { EmitAnsi(e.out, text); }

void EmitStart(Encoder& e) {
    if (e.job.target == AnsiTarget::kPromptBatch) Emit(e, "prompt ");
    if (e.job.start == AnsiStart::kClear) {
        int colour = e.job.clearColour;
        Emit(e, colour == 0 ? std::string("\x1b[0m") : "\x1b[" + BackgroundCode(colour) + "m");
        Emit(e, "\x1b[2J");
        e.curBg = e.clearBg = e.lineBg = colour;
    } else if (e.job.start == AnsiStart::kHome) {
        Emit(e, "\x1b[F");
    }
}

// A character in its own background colour cannot be seen: it is saved as a space.
void BlankInvisibleCells(uint8_t* screen, int rows) {
    for (int i = 0; i < rows * editor::kRowBytes; i += 2)
        if (vga::Background(screen[i + 1]) == vga::Foreground(screen[i + 1]))
            screen[i] = editor::kBlank;
}

// The rows go to the display from its top row on. A row that is done leaves the cursor on the
// next display row, by a line break or by the display's wrap after column 80; only the last row
// without its line break can end in a run that leaves the cursor where it is.
void EmitRows(Encoder& e) {
    for (int y = e.job.top; y < e.job.end; ++y) {
        int displayRow = y - e.job.top + 1;
        e.lastRow = y == e.job.end - 1;
        for (int c = 1; c <= editor::kColumns;) {
            e.text.clear();
            c = EncodeCell(e, y, c);
            bool leavesRow = c > editor::kColumns &&
                             (!e.lastRow || e.job.options.crAfterLastLine || e.character);
            // A tall document's rows below the display's last go out on that row, scrolling.
            e.out.row = std::min(displayRow, editor::kRows);
            e.out.rowAfter = leavesRow ? std::min(displayRow + 1, editor::kRows) : e.out.row;
            Emit(e, e.text);
        }
        // Below the display's rows, what a line holds before it is written is not known.
        e.lineBg = displayRow < editor::kRows ? e.clearBg : kUnknown;
    }
    e.out.row = e.out.rowAfter;
}

void EmitColourReset(Encoder& e) {
    bool whiteOnBlack = e.curBg == 0 && e.curFg == 7 && e.curBold == 0 && e.curBlink == 0;
    if (e.job.options.resetColours && !whiteOnBlack) Emit(e, "\x1b[0m");
}

void PutPromptLength(std::string& bytes) {
    size_t length = bytes.size() - kPromptTextOffset;
    bytes[kPromptLengthOffset] = static_cast<char>(length & 0xFF);
    bytes[kPromptLengthOffset + 1] = static_cast<char>(length >> 8 & 0xFF);
}

// The writer's questions: clear, home or nothing, and the clear colour. False on Escape.
bool AskStart(bool unattended, AnsiJob& job) {
    if (unattended) return true;  // a clear to black
    constexpr uint8_t kAttr = 0x1E;
    ui::NamedDialog named("save: ANSI start");
    ui::OpenPromptBar();
    uint8_t answer = ui::ChooseKey(" Save with [C]learscreen, [H]ome command, [N]one",
                                   geometry::kPromptRow, 1, kAttr, ui::Chars("\033CHN"));
    if (answer == 'H') job.start = AnsiStart::kHome;
    if (answer == 'N') job.start = AnsiStart::kNone;
    if (answer != 'C') return answer == 'H' || answer == 'N';
    ui::OpenPromptBar();
    answer = ui::ChooseKey(
        " Colour [B]lack, [R]ed, [G]reen, [Y]ellow, B[l]ue, [M]agenta, [C]yan, [W]hite",
        editor::kPromptRow, 1, kAttr, ui::Chars("\033BCGLMRWY"));
    for (const ClearColour& clear : kClearColours) {
        if (clear.letter != answer) continue;
        job.clearColour = clear.colour;
        return true;
    }
    return false;
}

}  // namespace

std::string DollarNotation(std::string_view text) {
    std::string result;
    for (char ch : text) {
        const char* code = nullptr;
        for (const DollarCode& dollar : kDollarCodes)
            if (dollar.ch == ch) code = dollar.code;
        if (code != nullptr)
            result += code;
        else
            result += ch;
    }
    return result;
}

void EmitAnsi(AnsiOutput& out, std::string_view text) {
    if (out.target != AnsiTarget::kAnsiFile) {
        out.bytes += DollarNotation(text);
        return;
    }
    if (out.maxWidth < kLimitedWidthMin) {
        out.bytes += text;
        return;
    }
    out.pending += text;
    out.pendingRows.insert(out.pendingRows.end(), text.size(), static_cast<uint8_t>(out.row));
    for (;;) {
        WriteShortLines(out);
        if (out.pending.size() < static_cast<size_t>(out.maxWidth - 3) || !BreakLongLine(out))
            return;
    }
}

void FlushAnsi(AnsiOutput& out) {
    out.bytes += out.pending;
    out.pending.clear();
    out.pendingRows.clear();
    out.restoreAtFront = 0;
}

std::string EncodeAnsi(uint8_t* screen, const AnsiJob& job) {
    if (job.options.portableAnsi && job.target == AnsiTarget::kAnsiFile)
        return EncodePortableAnsi(screen, job);
    Encoder e{.screen = screen, .job = job, .out = {}, .text = {}};
    e.out.target = job.target;
    e.out.maxWidth = job.target == AnsiTarget::kAnsiFile ? job.options.maxOutputWidth : 0;
    if (job.target == AnsiTarget::kPromptCom) {
        e.out.bytes.assign(kPromptStub.begin(), kPromptStub.end());
        e.out.bytes += std::string("\0\0PROMPT=", 9);
    }
    EmitStart(e);
    BlankInvisibleCells(screen, job.rows);
    EmitRows(e);
    EmitColourReset(e);
    FlushAnsi(e.out);
    if (job.target == AnsiTarget::kPromptCom) {
        e.out.bytes += std::string("\0\0", 2);
        PutPromptLength(e.out.bytes);
    }
    return e.out.bytes;
}

namespace {

// ---- The portable encoder --------------------------------------------------------------------

constexpr int kAny = -1;  // a part of the rendition the cell does not show
constexpr std::string_view kPortableReset = "0;37";

struct Rendition {
    int fg = kUnknown, bold = kUnknown, bg = kUnknown, blink = kUnknown;
};

struct PortableEncoder {
    const AnsiJob& job;
    std::string out;
    Rendition shown;
};

// Blanks and one-colour glyphs show only one colour: a space in the background or a full block
// in the foreground. kAny for the cells that show more. Blink counts as part of the colour, as
// a renderer with bright backgrounds instead of blink shows it.
int SingleColour(uint8_t ch, uint8_t attr) {
    int fg = attr & 0x0F, bg = attr >> 4 & 7, blink = attr >> 7;
    if (vga::BlankGlyph(ch)) return bg | blink << 3;
    if (blink == 1) return kAny;
    if (fg == bg) return bg;
    if (ch == editor::kFullBlock) return fg;
    return kAny;
}

bool Needs(int wanted, int shown) { return wanted != kAny && wanted != shown; }

void AddParameter(std::string& params, std::string_view p) {
    if (!params.empty()) params += ';';
    params += p;
}

// Brings the display to the wanted rendition; turning bold or blink off takes a reset, and a
// reset is always followed by a foreground so that no console keeps a cell's old colour.
void Render(PortableEncoder& e, Rendition want) {
    Rendition& now = e.shown;
    std::string params;
    bool reset = now.fg == kUnknown || (want.bold == 0 && now.bold == 1) ||
                 (want.blink == 0 && now.blink == 1);
    if (reset) {
        params = "0";
        now = Rendition{kUnknown, 0, 0, 0};
        if (want.fg == kAny) want.fg = 7;
    }
    if (Needs(want.bold, now.bold) && want.bold == 1) AddParameter(params, "1"), now.bold = 1;
    if (Needs(want.blink, now.blink) && want.blink == 1) AddParameter(params, "5"), now.blink = 1;
    if (Needs(want.fg, now.fg)) AddParameter(params, ForegroundCode(want.fg)), now.fg = want.fg;
    if (Needs(want.bg, now.bg)) AddParameter(params, BackgroundCode(want.bg)), now.bg = want.bg;
    if (!params.empty()) e.out += "\x1b[" + params + "m";
}

// Writes one cell: a single-colour cell as a space or a full block, whichever the display's
// rendition needs least changed for. Colours 8..15 of a blank are its background with blink.
void PutPortableCell(PortableEncoder& e, uint8_t ch, uint8_t attr) {
    int colour = SingleColour(ch, attr);
    if (colour == kAny) {
        Render(e, {attr & 7, attr >> 3 & 1, attr >> 4 & 7, attr >> 7});
        e.out += static_cast<char>(ch);
        return;
    }
    const Rendition& now = e.shown;
    bool blockFits = now.blink == 0 && now.fg != kUnknown && now.fg + 8 * now.bold == colour;
    if (vga::BlankGlyph(ch) && colour >= 8) {
        Render(e, {kAny, kAny, colour & 7, 1});
        e.out += ' ';
    } else if (colour < 8 && !(blockFits && now.bg != colour)) {
        Render(e, {kAny, kAny, colour, 0});
        e.out += ' ';
    } else {
        Render(e, {colour & 7, colour >> 3, kAny, 0});
        e.out += static_cast<char>(editor::kFullBlock);
    }
}

bool ShowsAsBlack(const uint8_t* cell) { return SingleColour(cell[0], cell[1]) == 0; }

bool RowShowsAsBlack(const uint8_t* screen, int y) {
    for (int x = 1; x <= editor::kColumns; ++x)
        if (!ShowsAsBlack(screen + editor::CellOffset(x, y))) return false;
    return true;
}

std::string PortableRowStart(int displayRow) { return "\x1b[" + std::to_string(displayRow) + "H"; }

// Writes display row displayRow from screen row y; returns whether it reached column 80.
bool EmitPortableRow(PortableEncoder& e, const uint8_t* screen, int y, int displayRow,
                     bool cleared) {
    auto cell = [&](int x) { return screen + editor::CellOffset(x, y); };
    int last = editor::kColumns;
    // The last cell of the bottom row of a page is never written: a DOS console scrolls after
    // it. A tall document scrolls past that row anyway, and keeps the cell.
    if (displayRow == editor::kRows && e.job.rows == editor::kRows) --last;
    int end = last;
    while (end > 0 && ShowsAsBlack(cell(end))) --end;
    for (int x = 1; x <= end;) {
        int run = 0;
        while (cleared && x + run <= end && ShowsAsBlack(cell(x + run))) ++run;
        std::string move = CursorRight(run);
        if (run > 0 && (run >= static_cast<int>(move.size()) || e.shown.bg != 0)) {
            e.out += move;
            x += run;
            continue;
        }
        PutPortableCell(e, cell(x)[0], cell(x)[1]);
        ++x;
    }
    if (end < last && !cleared) {
        Render(e, {kAny, kAny, 0, kAny});
        e.out += kEraseLine;
    }
    return end == editor::kColumns;
}

}  // namespace

std::string EncodePortableAnsi(const uint8_t* screen, const AnsiJob& job) {
    PortableEncoder e{.job = job, .out = {}, .shown = {}};
    bool cleared = job.start == AnsiStart::kClear;
    if (cleared) {
        e.out += "\x1b[" + std::string(kPortableReset) + "m\x1b[2J";
        e.shown = Rendition{7, 0, 0, 0};
    }
    if (job.start == AnsiStart::kHome) e.out += "\x1b[H";
    // After a clear, black rows at the end need nothing at all.
    int end = job.end;
    while (cleared && end > job.top && RowShowsAsBlack(screen, end - 1)) --end;
    bool reachedEnd = false;
    for (int y = job.top; y < end; ++y) {
        int displayRow = y - job.top + 1;
        if (reachedEnd) e.out += PortableRowStart(displayRow);
        reachedEnd = EmitPortableRow(e, screen, y, displayRow, cleared);
        bool lastRow = y == end - 1;
        bool breakLine = !lastRow || (job.options.crAfterLastLine && displayRow < editor::kRows);
        if (breakLine && !reachedEnd) e.out += kFileLineEnd;
        if (breakLine && reachedEnd && lastRow) e.out += PortableRowStart(displayRow + 1);
    }
    bool whiteOnBlack =
        e.shown.fg == 7 && e.shown.bg == 0 && e.shown.bold == 0 && e.shown.blink == 0;
    if (job.options.resetColours && !whiteOnBlack)
        e.out += "\x1b[" + std::string(kPortableReset) + "m";
    return e.out;
}

namespace {

AnsiJob JobFor(const editor::Document& document, const OutputArea& area,
               const OutputOptions& options, AnsiTarget target) {
    AnsiJob job;
    job.target = target;
    job.start = options.ansiStart;
    job.clearColour = options.clearColour;
    job.top = area.top;
    job.end = area.end;
    job.rows = document.height;
    job.options = options.text;
    return job;
}

Encoded EncodeTarget(const editor::Document& document, const OutputArea& area,
                     const OutputOptions& options, AnsiTarget target) {
    // The encoder swaps glyphs in the cells it is given: it gets a copy.
    std::vector<editor::Cell> cells = document.cells;
    return {EncodeAnsi(reinterpret_cast<uint8_t*>(cells.data()),
                       JobFor(document, area, options, target)),
            {}};
}

bool AskTarget(SaveJob& save, AnsiTarget target) {
    save.options.ansiTarget = target;
    AnsiJob job;
    bool answered = AskStart(save.unattended, job);
    save.options.ansiStart = job.start;
    save.options.clearColour = job.clearColour;
    return answered;
}

}  // namespace

Encoded EncodeAnsiFile(const editor::Document& document, const OutputArea& area,
                       const OutputOptions& options) {
    return EncodeTarget(document, area, options, AnsiTarget::kAnsiFile);
}

Encoded EncodePromptBatch(const editor::Document& document, const OutputArea& area,
                          const OutputOptions& options) {
    return EncodeTarget(document, area, options, AnsiTarget::kPromptBatch);
}

Encoded EncodePromptCom(const editor::Document& document, const OutputArea& area,
                        const OutputOptions& options) {
    return EncodeTarget(document, area, options, AnsiTarget::kPromptCom);
}

bool AskAnsiFile(SaveJob& job) { return AskTarget(job, AnsiTarget::kAnsiFile); }
bool AskPromptBatch(SaveJob& job) { return AskTarget(job, AnsiTarget::kPromptBatch); }
bool AskPromptCom(SaveJob& job) { return AskTarget(job, AnsiTarget::kPromptCom); }

void ShowSavedGlyphs(SaveJob& save) {
    bool tall = editor::TallDocument();
    editor::Document& document = editor::canvas.document;
    uint8_t* cells = tall ? reinterpret_cast<uint8_t*>(document.cells.data()) : editor::Screen();
    AnsiJob job =
        JobFor(tall ? document : save.page, save.area, save.options, save.options.ansiTarget);
    EncodeAnsi(cells, job);
    if (tall) editor::ShowPage(document, editor::canvas.top);
}

}  // namespace output
