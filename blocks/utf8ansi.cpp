#include "blocks/utf8ansi.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "blocks/import.h"
#include "editor/canvas.h"
#include "editor/document.h"
#include "editor/keys.h"
#include "editor/sauce.h"
#include "editor/screen.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/vga.h"
#include "ui/picker.h"

namespace blocks {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kBackspace = 0x08;
constexpr char kBell = 0x07;
constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kDefaultAttr = 0x07;
constexpr uint8_t kBlinkBit = 0x80;
constexpr int kTabStop = 8;
constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr int kMaxParameters = 32;
// Caps a number while its digits are read: 9999 * 10 + 9 still fits an int, and so does a cursor
// position with such a count added.
constexpr int kMaxParameterValue = 9999;
// SGR's extended colours: 38/48, then 5 and an index or 2 and red, green, blue.
constexpr int kExtendedForeground = 38, kExtendedBackground = 48;
constexpr int kIndexedColour = 5, kDirectColour = 2;
// The 256-colour palette: 16 basic colours, a 6 x 6 x 6 cube, then 24 greys.
constexpr int kCubeStart = 16, kGreyStart = 232;
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// A long play asks whether to stop each time it has done this much more work (bytes read and
// cells filled): a few hundredths of a second.
constexpr size_t kWorkBetweenLooks = 16 << 20;

struct Player {
    Utf8Picture page;
    // Rows from `used` down are all `clearing` (a screen clear's blank), filled only when
    // something is put there: a clear costs nothing for the rows nobody reached.
    int used = 0;
    editor::Cell clearing{kBlank, kDefaultAttr};
    size_t work = 0;
    int col = 0, row = 0;      // 0-based
    bool wrapPending = false;  // a character went into the last column
    int savedCol = 0, savedRow = 0;
    int fg = 7, bg = 0;  // VGA colours 0..15
    bool bold = false, blink = false, reverse = false;
};

// The cell attribute of the rendition; a bright background takes bit 7, as with iCE colours.
uint8_t Attribute(const Player& p, bool& brightBackground) {
    // Bold brightens the foreground before reverse swaps the two, so bold reverse text gets a
    // bright background. Grey on black with both set gives fg 0 and bg 15, hence 0x70 | 0x80 =
    // 0xF0.
    int fg = p.fg, bg = p.bg;
    if (p.bold && fg < 8) fg += 8;
    if (p.reverse) std::swap(fg, bg);
    brightBackground = bg >= 8;
    return static_cast<uint8_t>((bg & 7) << 4 | fg |
                                ((p.blink || brightBackground) ? kBlinkBit : 0));
}

// Works out the attribute for a cell about to be written and records on the document that a bright
// background was needed. The flag is raised and not lowered again, so one such cell, even an
// erased one, sets it for the whole picture.
uint8_t Attribute(Player& p) {
    bool bright = false;
    uint8_t attr = Attribute(p, bright);
    p.page.document.iceColours = p.page.document.iceColours || bright;
    return attr;
}

// Fills the rows below those in use down to rows with the clear's blank.
void UseRows(Player& p, int rows) {
    if (rows <= p.used) return;
    editor::Document& document = p.page.document;
    auto first = document.cells.begin() + static_cast<ptrdiff_t>(p.used) * document.width;
    auto last = document.cells.begin() + static_cast<ptrdiff_t>(rows) * document.width;
    std::fill(first, last, p.clearing);
    p.work += static_cast<size_t>(last - first);
    p.used = rows;
}

void Put(Player& p, int col, int row, uint8_t ch, uint8_t attr) {
    UseRows(p, row + 1);
    editor::CellAt(p.page.document, col + 1, row + 1) = editor::Cell{ch, attr};
}

// Clamps the target into range and cancels a pending wrap, so a character after a move lands where
// the move went rather than on the next line.
void MoveTo(Player& p, int col, int row) {
    p.col = std::clamp(col, 0, p.page.document.width - 1);
    p.row = std::clamp(row, 0,
                       p.page.document.height);  // the row below the page takes what runs past it
    p.wrapPending = false;
}

// Goes to column 0 as well as down, so text whose lines end in a bare LF starts each line at the
// left edge.
void NewLine(Player& p) {
    p.row = std::min(p.row + 1, p.page.document.height);
    p.col = 0;
    p.wrapPending = false;
}

// Delays the wrap until another character arrives. With 80 columns, the 80th character leaves col
// at 79 with wrapPending set; a CR LF then clears it and moves down one row, where an immediate
// wrap would have left an empty row.
void Write(Player& p, uint8_t glyph) {
    if (p.wrapPending) NewLine(p);
    if (p.row >= p.page.document.height) return;
    Put(p, p.col, p.row, glyph, Attribute(p));
    if (p.col + 1 < p.page.document.width)
        ++p.col;
    else
        p.wrapPending = true;
}

int Parameter(const std::vector<int>& params, size_t index, int missing) {
    return index < params.size() && params[index] > 0 ? params[index] : missing;
}

// Index 196 is 180 into the cube: 180 / 36 = 5, 30 % 6 = 0 and 180 % 6 = 0, so red 255, green 0,
// blue 0. Greys run from level 8 at 232 to 238 at 255.
int CubeColour(int index) {
    if (index >= kGreyStart) {
        int level = 8 + 10 * (index - kGreyStart);
        return vga::NearestColour(static_cast<uint32_t>(level << 16 | level << 8 | level));
    }
    int cube = index - kCubeStart;
    uint32_t rgb = static_cast<uint32_t>(kCubeLevels[cube / 36] << 16 |
                                         kCubeLevels[cube / 6 % 6] << 8 | kCubeLevels[cube % 6]);
    return vga::NearestColour(rgb);
}

// The 256-colour index as a VGA colour: the first sixteen are the ANSI colours.
int IndexedColour(int index) {
    if (index < 8) return vga::AnsiToVga(index);
    if (index < kCubeStart) return vga::AnsiToVga(index - 8) + 8;
    return CubeColour(std::min(index, 255));
}

// Takes the colour of an extended SGR starting at params[at] (the 38 or 48); returns how many
// parameters it used.
size_t ExtendedColour(const std::vector<int>& params, size_t at, int& colour) {
    int kind = at + 1 < params.size() ? params[at + 1] : -1;
    if (kind == kIndexedColour && at + 2 < params.size()) {
        colour = IndexedColour(params[at + 2]);
        // The count includes the 38 or 48 itself. In 38;5;196;1 the caller goes on at the final 1;
        // stepping by one would read the 5 as blink.
        return 3;
    }
    if (kind == kDirectColour && at + 4 < params.size()) {
        auto channel = [&](size_t i) { return static_cast<uint32_t>(std::min(params[i], 255)); };
        colour = vga::NearestColour(channel(at + 2) << 16 | channel(at + 3) << 8 | channel(at + 4));
        return 5;
    }
    return params.size() - at;  // cannot be read: the rest of the sequence goes with it
}

// Takes the list by value so that it can add the 0 that an empty sequence stands for: ESC [ m
// resets as ESC [ 0 m does. Parameters apply from left to right, and codes not listed here are
// passed over.
void Rendition(Player& p, std::vector<int> params) {
    if (params.empty()) params.push_back(0);
    for (size_t i = 0; i < params.size();) {
        int v = params[i];
        if (v == kExtendedForeground) {
            i += ExtendedColour(params, i, p.fg);
            continue;
        }
        if (v == kExtendedBackground) {
            i += ExtendedColour(params, i, p.bg);
            continue;
        }
        if (v == 0) {
            p.fg = 7, p.bg = 0;
            p.bold = p.blink = p.reverse = false;
        } else if (v == 1) {
            p.bold = true;
        } else if (v == 22) {
            p.bold = false;
        } else if (v == 5 || v == 6) {
            p.blink = true;
        } else if (v == 25) {
            p.blink = false;
        } else if (v == 7) {
            p.reverse = true;
        } else if (v == 27) {
            p.reverse = false;
        } else if (v >= 30 && v <= 37) {
            p.fg = vga::AnsiToVga(v - 30);
        } else if (v == 39) {
            p.fg = 7;
        } else if (v >= 40 && v <= 47) {
            p.bg = vga::AnsiToVga(v - 40);
        } else if (v == 49) {
            p.bg = 0;
        } else if (v >= 90 && v <= 97) {
            p.fg = vga::AnsiToVga(v - 90) + 8;
        } else if (v >= 100 && v <= 107) {
            p.bg = vga::AnsiToVga(v - 100) + 8;
        }
        ++i;
    }
}

// The cursor's own cell is erased in each mode. At column 10 of 80, mode 0 clears 10 to 79, mode 1
// clears 0 to 10 and mode 2 the whole row. The blanks take the current rendition, so a set
// background fills them.
void EraseLine(Player& p, int mode) {
    if (p.row >= p.page.document.height) return;
    int from = mode == 1 || mode == 2 ? 0 : p.col;
    int to = mode == 1 ? p.col : p.page.document.width - 1;
    for (int x = from; x <= to; ++x) Put(p, x, p.row, kBlank, Attribute(p));
}

void EraseScreen(Player& p, int mode) {
    if (mode != 2 && mode != 3) return;
    p.clearing = editor::Cell{kBlank, Attribute(p)};
    p.used = 0;
}

void RunSequence(Player& p, char finalByte, const std::vector<int>& params) {
    int n = Parameter(params, 0, 1);
    switch (finalByte) {
        case 'A': MoveTo(p, p.col, std::max(p.row - n, 0)); break;
        case 'B': MoveTo(p, p.col, std::min(p.row + n, p.page.document.height - 1)); break;
        case 'C': MoveTo(p, p.col + n, p.row); break;
        case 'D': MoveTo(p, p.col - n, p.row); break;
        case 'G': MoveTo(p, n - 1, p.row); break;
        case 'H':
        // Row comes first, then column, both counted from 1: 5;10 goes to row 4 and column 9 here.
        case 'f': MoveTo(p, Parameter(params, 1, 1) - 1, n - 1); break;
        case 'J': EraseScreen(p, params.empty() ? 0 : params[0]); break;
        case 'K': EraseLine(p, params.empty() ? 0 : params[0]); break;
        case 'm': Rendition(p, params); break;
        case 's': p.savedCol = p.col, p.savedRow = p.row; break;
        case 'u': MoveTo(p, p.savedCol, p.savedRow); break;
        default: break;
    }
}

// After ESC "[": the parameters up to the final byte; returns where the sequence ends.
size_t PlaySequence(Player& p, std::string_view bytes, size_t at) {
    std::vector<int> params;
    // -1 marks a parameter with no digits yet, which a separator stores as 0: ESC [ ;5H gives 0
    // and 5, so row 1, column 5.
    int value = -1;
    bool privateMode = false;
    for (; at < bytes.size(); ++at) {
        auto c = static_cast<uint8_t>(bytes[at]);
        if (c >= '0' && c <= '9') {
            value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), kMaxParameterValue);
        } else if (c == ';' || c == ':') {
            if (params.size() < kMaxParameters) params.push_back(value < 0 ? 0 : value);
            value = -1;
        } else if (c >= 0x3C && c <= 0x3F) {
            // A private sequence such as ESC [ ?25l is read to its end and then not run, so none
            // of it shows up as text.
            privateMode = true;
        } else if (c >= 0x40 && c <= 0x7E) {
            if (value >= 0 && params.size() < kMaxParameters) params.push_back(value);
            if (!privateMode) RunSequence(p, static_cast<char>(c), params);
            return at + 1;
        } else if (c < 0x20 || c > 0x7E) {
            return at;  // not a sequence after all: the byte is played as itself
        }
    }
    return at;
}

// After ESC "]" (a terminal title and the like): up to BEL or ESC "\\", shown as nothing.
size_t SkipOperatingSystemCommand(std::string_view bytes, size_t at) {
    for (; at < bytes.size(); ++at) {
        if (bytes[at] == kBell) return at + 1;
        if (bytes[at] == kEsc && at + 1 < bytes.size() && bytes[at + 1] == '\\') return at + 2;
    }
    return at;
}

size_t PlayEscape(Player& p, std::string_view bytes, size_t at) {
    if (at >= bytes.size()) return at;
    if (bytes[at] == '[') return PlaySequence(p, bytes, at + 1);
    if (bytes[at] == ']') return SkipOperatingSystemCommand(bytes, at + 1);
    // Another escape: its intermediate bytes (a character set's "(") and its final byte.
    while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) ++at;
    // Steps over the final byte, but not past the end of a text cut off here. ESC ( B is skipped
    // as a whole.
    return std::min(at + 1, bytes.size());
}

// A UTF-8 character has at most four bytes, so four are enough to decode one. A byte that does not
// decode becomes one replacement, and play steps on by that byte alone, so a valid character right
// after it is still found.
size_t PlayCharacter(Player& p, std::string_view bytes, size_t at) {
    char32_t cp = 0;
    std::string text(bytes.substr(at, 4));
    size_t length = cp437::DecodeUtf8(text, 0, cp);
    if (length == 0) {
        Write(p, kReplacementGlyph);
        ++p.page.replaced;
        return at + 1;
    }
    if (cp == kByteOrderMark && at == 0) return at + length;
    int glyph = cp437::FromUnicode(cp);
    if (glyph < 0) {
        ++p.page.replaced;
        glyph = kReplacementGlyph;
    }
    Write(p, static_cast<uint8_t>(glyph));
    return at + length;
}

size_t PlayControl(Player& p, uint8_t c, size_t at) {
    switch (c) {
        case kCr: MoveTo(p, 0, p.row); break;
        case kLf: NewLine(p); break;
        // Moves to the next multiple of 8 without writing blanks: column 3 goes to 8, and 8 to 16.
        // MoveTo holds it at the last column.
        case kTab: MoveTo(p, (p.col / kTabStop + 1) * kTabStop, p.row); break;
        case kBackspace: MoveTo(p, p.col - 1, p.row); break;
        default: break;  // other controls show nothing
    }
    return at + 1;
}

}  // namespace

Utf8Picture DecodeUtf8Ansi(std::string_view bytes, int width, int height, const Utf8Stop& stop) {
    Player p;
    p.page.document = editor::BlankDocument(std::max(width, 1), std::max(height, 1), kDefaultAttr);
    size_t nextLook = kWorkBetweenLooks;
    for (size_t at = 0; at < bytes.size();) {
        auto c = static_cast<uint8_t>(bytes[at]);
        size_t from = at;
        if (c == kEsc)
            at = PlayEscape(p, bytes, at + 1);
        else if (c < 0x20 || c == 0x7F)
            at = PlayControl(p, c, at);
        else
            at = PlayCharacter(p, bytes, at);
        p.work += at - from;
        if (p.work < nextLook) continue;
        nextLook = p.work + kWorkBetweenLooks;
        if (stop && stop(at)) {
            p.page.stopped = true;
            break;
        }
    }
    UseRows(p, p.page.document.height);
    return std::move(p.page);
}

bool LoadUtf8Ansi(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!dos::ReadWholeFile(dos::ResolveName(path), bytes)) {
        if (editor::conversion.unattended)
            editor::ConversionFailed("cannot read " + path);
        else
            editor::ShowMessage("Cannot read " + path);
        return false;
    }
    std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t trailer = SauceTrailerBytes(bytes.data(), bytes.size());
    std::string_view body = file.substr(0, file.size() - trailer);
    // Played onto the tallest document first: a file that stays within the page plays the same
    // there, and one that does not is a tall document or, without the setting, is played again
    // onto the page alone, whose last row takes what runs past it.
    // A long play shows its progress, and Esc stops it with everything as it was.
    Utf8Stop stop;
    if (!editor::conversion.unattended)
        stop = [&body](size_t done) {
            return LoadStopped(static_cast<long>(done), static_cast<long>(body.size()));
        };
    Utf8Picture page = DecodeUtf8Ansi(body, editor::kColumns, editor::kMaxDocumentRows, stop);
    if (page.stopped) {
        editor::CopyScreenFrom(editor::screenCopy);
        return false;
    }
    int rows = editor::RowsToSave(page.document);
    bool tall = rows > editor::kRows && editor::TallCanvasOn();
    bool ice = page.document.iceColours;
    if (tall) {
        page.document.height = rows;
        page.document.cells.resize(static_cast<size_t>(rows) * editor::kColumns);
        editor::TakeDocument(std::move(page.document));
    } else {
        page = DecodeUtf8Ansi(body, editor::kColumns, editor::kRows);
        ice = page.document.iceColours;
        editor::ShowPage(page.document);
        editor::TakePageAsDocument();
        if (rows > editor::kRows) editor::NoteRowsOverPage(path, rows);
    }
    editor::state.fileName = BaseName(path);
    editor::NoteLoadedFile(path);
    editor::TakeLoadedSauce(file, file.size(), false);
    if (ice && !editor::canvas.document.iceColours) {
        editor::canvas.document.iceColours = true;
        editor::ShowIceColours();
    }
    if (page.replaced > 0) {
        std::string note = std::to_string(page.replaced) + " characters without a glyph shown as ?";
        if (editor::conversion.unattended)
            editor::conversion.notes.push_back(note);
        else
            editor::ShowMessage(note);
    }
    return true;
}

void ReadUtf8Ansi(const std::string& name, const editor::InputFormat& format) {
    editor::CopyScreenFrom(editor::screenCopy);
    std::string path = name;
    // A given name skips the picker; a cancelled pick ends here with nothing loaded.
    if (path.empty() && ui::PickFile(editor::PickerMask(format.extension), path) != ui::kPickChosen)
        return;
    LoadUtf8Ansi(path);
}

}  // namespace blocks
