/*
 * Lets the user type a line of banner letters straight onto the page, and holds the font set
 * reader and glyph painter this rests on. TypeLargeText copies the page to screenCopy, loads the
 * current font and feeds keys to a Line until it is finished or empty. A letter is usually just
 * drawn after the last one, but most other changes put the copied page back and draw the line
 * anew, so screenCopy must hold the page without the line. Glyph colours depend on the cells
 * beneath, which is why drawing starts again from the copied page.
 */
#include "draw/largetext.h"

#include <algorithm>
#include <cstdlib>

#include "draw/figlet.h"
#include "draw/fontbrowser.h"
#include "draw/largefonts.h"
#include "draw/patterns.h"
#include "editor/keys.h"
#include "editor/loop.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "ui/picker.h"
#include "ui/screen.h"

namespace draw {

namespace {

// Six single bytes and two words, as ParseFontSet reads them for each glyph.
constexpr size_t kEntryBytes = 10;
// The shadow falls two columns right and one row down.
constexpr int kShadowDx = 2, kShadowDy = 1;
constexpr uint8_t kTransparentChar = 0x20;
constexpr uint8_t kCtrlS = 19;

using editor::kFullBlock;
using editor::kLowerHalf;
using editor::kUpperHalf;
using ui::ascii::kBackspace;
using ui::ascii::kEnter;
using ui::ascii::kEsc;

constexpr const char* kUnreadableMessage = "This font set cannot be read";

// Folds ASCII letters only; characters above 127 keep their case.
uint8_t UpperCase(uint8_t ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; }

// Reads the font file fields in order; every read fails once the bytes run out.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    bool ok = true;
    uint8_t Byte() {
        if (at >= bytes.size()) {
            ok = false;
            return 0;
        }
        return bytes[at++];
    }
    uint16_t Word() {
        // The low byte comes first and is read in its own statement, so the order of the two reads
        // is fixed: 0x34, 0x12 gives 0x1234.
        uint8_t low = Byte();
        return static_cast<uint16_t>(Byte() << 8 | low);
    }
};

// A space on a black background is a hole that leaves the page as it is; a space on any other
// background is painted.
bool IsTransparent(uint8_t ch, uint8_t attr) {
    return ch == kTransparentChar && (attr & 0xF0) == 0;
}

// The background a glyph character g gets over a cell (d, a): where the cell shows its
// foreground (a full block, or a half block that g covers with the other half) that colour.
uint8_t BackgroundUnder(uint8_t d, uint8_t a, uint8_t g) {
    bool foregroundShows = d == kFullBlock || (d == kUpperHalf && g == kLowerHalf) ||
                           (d == kLowerHalf && g == kUpperHalf);
    // The foreground's bright bit is dropped, as a background has no room for it: a full block in
    // 0x1E gives 0x60. Otherwise the cell keeps its background, blink bit included.
    return foregroundShows ? static_cast<uint8_t>((a & 0x07) * 16) : a & 0xF0;
}

// The attribute of a glyph cell: t is the one stored in the font, h the background found under the
// glyph and a the cell's present attribute. In mono mode, colour 0x1E over background 0x60 gives
// 0x6E. A font of no known mode changes characters but leaves colours alone.
uint8_t GlyphAttr(ColourMode mode, uint8_t t, uint8_t h, uint8_t a) {
    uint8_t q = editor::state.colour;
    switch (mode) {
        case ColourMode::kColour: return t;
        case ColourMode::kMono: return static_cast<uint8_t>(h + (q & 0x0F));
        case ColourMode::kBlend: return BlendAttr(t, q, h);
        default: return a;
    }
}

// Like GlyphAttr, but with the shadow colour 0..7 in place of the current one. For blending it
// serves as both foreground and background, so shadow colour 3 becomes 0x33.
uint8_t ShadowAttr(ColourMode mode, uint8_t t, uint8_t h, uint8_t a) {
    uint8_t s = editor::state.textShadowColour;
    switch (mode) {
        case ColourMode::kColour:
        case ColourMode::kMono: return static_cast<uint8_t>((h & 0xF0) + s);
        case ColourMode::kBlend: return BlendAttr(t, static_cast<uint8_t>(s + (s & 7) * 16), h);
        default: return a;
    }
}

void PaintCell(ColourMode mode, int x, int y, uint8_t g, uint8_t t, bool shadow) {
    uint8_t d = editor::GetChar(x, y), a = editor::GetAttr(x, y);
    uint8_t h = BackgroundUnder(d, a, g);
    editor::PutCell(x, y, shadow ? ShadowAttr(mode, t, h, a) : GlyphAttr(mode, t, h, a), g);
}

// Paints a glyph whose cells all lie on the page, which the caller must have checked; only the
// shadow is tested here, since it can reach past the edge. Each shadow cell falls on the next row,
// which is painted later, so the letter's own cells end up on top of its shadow.
void PaintGlyph(const FontSet& font, const GlyphEntry& e, int left, int top) {
    const uint8_t* cell = font.data.data() + (e.dataPos - 1);
    for (int j = 0; j < e.height; ++j) {
        for (int k = 0; k < e.width; ++k, cell += 2) {
            if (IsTransparent(cell[0], cell[1])) continue;
            PaintCell(font.mode, left + k, top + j, cell[0], cell[1], false);
            int sx = left + k + kShadowDx, sy = top + j + kShadowDy;
            if (editor::state.textShadow && editor::OnScreen(sx, sy))
                PaintCell(font.mode, sx, sy, cell[0], cell[1], true);
        }
    }
}

// The glyph area with its shadow margin, held while the glyph is drawn.
void HoldGlyphArea(int left, int top, int right, int bottom, ui::SavedRect& area) {
    // The margin is cut at the page's edges. If the area cannot be saved the program ends with
    // kNoGlyphMemoryExit, so the caller needs no failure path.
    if (!ui::SaveRect(left, top, std::min(right + kShadowDx, editor::kColumns),
                      std::min(bottom + kShadowDy, editor::kRows), true, area))
        std::exit(kNoGlyphMemoryExit);
}

}  // namespace

// A mode may be stored as a number or a letter; blending has only the letter. An unknown code
// gives kNone, not an error.
ColourMode ModeOfByte(uint8_t code) {
    switch (code) {
        case 0:
        case 'M': return ColourMode::kMono;
        case 1:
        case 'C': return ColourMode::kColour;
        case 'B': return ColourMode::kBlend;
        default: return ColourMode::kNone;
    }
}

// Reads a font set from its bytes: title, mode, case flag, line height, glyph table, then the
// cells of all glyphs. It can fail after overwriting some of font.entries, so a caller that must
// keep its old font has to parse into another one, as LoadFontSet does.
bool ParseFontSet(const std::vector<uint8_t>& bytes, FontSet& font) {
    Reader in{bytes};
    uint8_t titleLength = in.Byte();
    std::string title;
    for (int i = 0; i < titleLength; ++i) title += static_cast<char>(in.Byte());
    ColourMode mode = ModeOfByte(in.Byte());
    uint8_t caseFlag = in.Byte(), lineHeight = in.Byte();
    in.Byte();  // not used
    // The count is a signed word; a negative one counts as no glyphs.
    int count = std::max(0, static_cast<int>(static_cast<int16_t>(in.Word())));
    // With the whole table known to be present, the reads in the loop below cannot run out and
    // need no check of their own.
    if (!in.ok || count > kMaxGlyphs || bytes.size() - in.at < count * kEntryBytes) return false;
    int dataSize = 0;
    for (int i = 0; i < count; ++i) {
        GlyphEntry& e = font.entries[i];
        e.ch = in.Byte();
        e.width = in.Byte();
        e.height = in.Byte();
        e.baseline = in.Byte();
        e.xOffset = static_cast<int8_t>(in.Byte());
        e.extraAdvance = static_cast<int8_t>(in.Byte());
        e.dataSize = in.Word();
        e.dataPos = in.Word();
        dataSize += e.dataSize;
    }
    if (dataSize > kMaxGlyphData || bytes.size() - in.at < static_cast<size_t>(dataSize))
        return false;
    for (int i = 0; i < count; ++i) {
        const GlyphEntry& e = font.entries[i];
        // Checks what the painter will really read, two bytes for each cell from dataPos on, not
        // the size the entry states. A glyph of 3 by 2 cells at position 1 needs 12 bytes of data.
        if (e.dataPos < 1 || static_cast<int>(e.dataPos) - 1 + 2 * e.width * e.height > dataSize)
            return false;
    }
    font.data.assign(bytes.begin() + static_cast<long>(in.at),
                     bytes.begin() + static_cast<long>(in.at) + dataSize);
    font.title = title;
    font.mode = mode;
    font.caseFlag = caseFlag;
    font.lineHeight = lineHeight;
    font.count = count;
    return true;
}

// Parses into a static set and copies it only on success, so font keeps its contents when the file
// is unreadable or malformed. An empty path fails without touching the disk.
bool LoadFontSet(const std::string& path, FontSet& font) {
    std::vector<uint8_t> bytes;
    if (path.empty() || !dos::ReadWholeFile(path, bytes)) return false;
    static FontSet read;
    if (!ParseFontSet(bytes, read)) return false;
    font = read;
    return true;
}

// Returns the first entry for ch, or null. A case flag of 0 makes both cases of a letter match the
// same glyph. The pointer leads into font, so it must not be used once another font has been
// loaded there.
const GlyphEntry* FindGlyph(const FontSet& font, uint8_t ch) {
    bool eitherCase = font.caseFlag == 0;
    if (eitherCase) ch = UpperCase(ch);
    for (int i = 0; i < font.count; ++i) {
        uint8_t stored = font.entries[i].ch;
        if (stored == ch || (eitherCase && UpperCase(stored) == ch)) return &font.entries[i];
    }
    return nullptr;
}

// In a blending font the stored attribute t selects how current colour q and background h combine.
// With q 0x1E and h 0x40: 0x07 gives 0x41, 0x0F gives 0x4E, 0x70 gives 0x14, 0x7F gives 0x1E, and
// any other t leaves 0x40. The low four bits of h must be 0, since colours are added to them.
uint8_t BlendAttr(uint8_t t, uint8_t q, uint8_t h) {
    switch (t) {
        case 0x07: return static_cast<uint8_t>(h + ((q >> 4) & 0x07));
        case 0x0F: return static_cast<uint8_t>(h + (q & 0x0F));
        case 0x70: return static_cast<uint8_t>((q & 0x70) + (h >> 4));
        case 0x7F: return q;
        default: return h;
    }
}

// Draws ch with its baseline on row y and moves x past it. False only when the font lacks the
// character. A glyph that would cross an edge of the page is not drawn at all, yet still moves x
// and counts as typed, so the line can be shifted back into view.
bool DrawGlyph(const FontSet& font, uint8_t ch, int& x, int y) {
    const GlyphEntry* e = FindGlyph(font, ch);
    if (!e) return false;
    // Baseline counts rows from 1 at the glyph's top: with y 10 and baseline 4 the glyph starts on
    // row 7.
    int left = x - e->xOffset, top = y - e->baseline + 1;
    int right = left + e->width - 1, bottom = top + e->height - 1;
    bool fits = left >= 1 && top >= 1 && right <= editor::kColumns && bottom <= editor::kRows;
    if (fits && e->width > 0 && e->height > 0) {
        ui::SavedRect area;
        HoldGlyphArea(left, top, right, bottom, area);
        PaintGlyph(font, *e, left, top);
        ui::ReleaseRect(area);
    }
    // A width of 5, x offset 1, extra advance 1 and spacing 2 move x on by 7.
    x += e->width - e->xOffset + e->extraAdvance + editor::state.letterSpacing;
    return true;
}

namespace {

// The line being typed: its characters, where it starts and where the next glyph goes.
struct Line {
    // Holds the characters and not their cells, so the line can be redrawn after any change of
    // font, colour or place. Characters that had no room on the page stay in it.
    std::string text;
    int start = 1;
    int x = 1;
    bool finished = false;
};

// A kerning or smushing FIGlet font's line is laid out whole, and drawn as far as its letters
// fit on the page; the cursor goes after the whole line.
void DrawComposedLine(Line& line) {
    static FontSet composed;
    std::string shown = line.text;
    ComposeFigletLine(*loadedFont.figlet, shown, composed);
    // Measured before letters are dropped, so the cursor stands after the whole line even when
    // only part of it shows.
    int width = composed.count ? composed.entries[0].width : 0;
    // Letters go from the end, and the rest is laid out again each time, because a letter's place
    // depends on its neighbours. On a page of 80 columns, a line starting at column 70 has room
    // for 11.
    while (!shown.empty() && composed.count &&
           line.start + composed.entries[0].width - 1 > editor::kColumns) {
        shown.pop_back();
        ComposeFigletLine(*loadedFont.figlet, shown, composed);
    }
    // DrawGlyph moves this copy; the line's own x is worked out from the full width instead.
    int x = line.start;
    DrawGlyph(composed, kComposedLine, x, editor::state.row);
    line.x = line.start + width + editor::state.letterSpacing;
}

void Redraw(Line& line) {
    line.x = line.start;
    editor::CopyScreenFrom(editor::screenCopy);
    if (loadedFont.figlet) {
        DrawComposedLine(line);
        return;
    }
    for (char ch : line.text)
        DrawGlyph(loadedFont, static_cast<uint8_t>(ch), line.x, editor::state.row);
}

// The font set picker, where F2 opens the font browser.
int PickFontSet(std::string& path) {
    // The extra key is cleared again after the picker closes, so that F2 does not open the font
    // browser in other file pickers.
    ui::pickerExtraKey = {static_cast<uint8_t>(ui::kPickerExtendedBase + kFontBrowserScan),
                          BrowseFonts};
    int code = PickTitledFile("*.SET", path);
    ui::pickerExtraKey = {};
    return code;
}

// A chosen font name: a collection or FIGlet font is read at once and refused, with a message
// saying why, when it cannot be used (an outline font is drawn in the outline style chosen in
// the font browser). Font set names are taken as they are, to be read when a line starts.
bool AcceptFontName(const std::string& name) {
    if (SplitFontName(name).format == FontFormat::kSet) return true;
    static FontSet probe;
    std::string problem;
    if (!LoadLargeFont(name, editor::state.outlineStyle, probe, problem)) {
        ui::OpenPromptBar();
        editor::ShowMessage(problem);
        return false;
    }
    return true;
}

bool LoadLineFont() {
    std::string problem;
    return LoadLargeFont(editor::state.font, editor::state.outlineStyle, loadedFont, problem);
}

// Foreground and background wrap on their own, and the blink bit is kept: 0x1F with one foreground
// step becomes 0x10, and 0x07 with a background step of -1 becomes 0x77.
void ChangeColour(int foregroundStep, int backgroundStep) {
    uint8_t c = editor::state.colour;
    int fg = (c + foregroundStep) & 0x0F;
    int bg = ((c >> 4) + backgroundStep) & 0x07;
    editor::SetColour(static_cast<uint8_t>((c & 0x80) | bg << 4 | fg));
}

// Extended keys; false for a key that does nothing here.
bool HandleExtended(uint8_t scanCode) {
    editor::EditorState& s = editor::state;
    namespace scan = editor::scan;
    switch (scanCode) {
        case scan::kUp: s.row = std::max(1, s.row - 1); return true;
        case scan::kDown: s.row = std::min(editor::kRows, s.row + 1); return true;
        case scan::kCtrlLeft: --s.letterSpacing; return true;
        case scan::kCtrlRight: ++s.letterSpacing; return true;
        case scan::kPgUp: ChangeColour(-1, 0); return true;
        case scan::kPgDn: ChangeColour(1, 0); return true;
        case scan::kHome: ChangeColour(0, -1); return true;
        case scan::kEnd: ChangeColour(0, 1); return true;
        case scan::kAltA: editor::SetColour(editor::PickColourFrom(s.colour)); return true;
        case scan::kAltT: {
            std::string path;
            // A cancelled or refused choice also returns true, since the redraw is what clears the
            // picker or the message off the page.
            if (PickFontSet(path) == ui::kPickCancelled || !AcceptFontName(path)) return true;
            s.font = path;
            LoadLineFont();  // an unreadable set leaves the loaded one in use
            return true;
        }
        default: return false;
    }
}

void HandleExtendedKey(Line& line, uint8_t scanCode) {
    namespace scan = editor::scan;
    if (scanCode == scan::kLeft)
        line.start = std::max(1, line.start - 1);
    else if (scanCode == scan::kRight)
        line.start = std::min(editor::kColumns, line.start + 1);
    else if (!HandleExtended(scanCode))
        return;
    Redraw(line);
}

// Leaving the switch by break redraws the whole line; returning leaves the page as the case left
// it. Ctrl-S, '+' and '-' are taken as commands, so these characters cannot be typed as letters.
void HandleTypedKey(Line& line, uint8_t ch) {
    editor::EditorState& s = editor::state;
    switch (ch) {
        case kBackspace:
            if (line.text.empty()) return;
            line.text.pop_back();
            Redraw(line);
            return;
        case kEnter:
            // Plain Enter moves to the line's start column, one line height down; with Shift held
            // the cursor stays after the last letter.
            if ((machine::m.shiftFlags & machine::kAnyShift) == 0) {
                line.x = line.start;
                s.row = std::min(editor::kRows, s.row + loadedFont.lineHeight);
            }
            line.finished = true;
            return;
        case kEsc:
            line.x = line.start;
            editor::CopyScreenFrom(editor::screenCopy);
            line.finished = true;
            return;
        case kCtrlS: s.textShadow = !s.textShadow; break;
        case '+': s.textShadowColour = (s.textShadowColour + 1) & 0x07; break;
        // Adding 7 and keeping three bits steps back by one without going negative: 0 becomes 7.
        case '-': s.textShadowColour = (s.textShadowColour + 7) & 0x07; break;
        default:
            if (loadedFont.figlet) {
                // The letter is not drawn by itself, as joining it to the one before may change
                // cells already on the page. Characters the font lacks are dropped.
                if (FindGlyph(loadedFont, ch)) line.text += static_cast<char>(ch);
                break;  // the line is laid out again
            }
            if (DrawGlyph(loadedFont, ch, line.x, s.row)) line.text += static_cast<char>(ch);
            return;
    }
    Redraw(line);
}

void HandleKey(Line& line, editor::Key key) {
    if (key.ascii == 0)
        HandleExtendedKey(line, key.scan);
    else
        HandleTypedKey(line, key.ascii);
    // The cursor the key reader shows stays on the screen, wherever the glyphs took it.
    editor::state.col = std::clamp(line.x, 1, editor::kColumns);
}

// A font set fails without a reason, so it gets the general message. The page is put back from
// screenCopy, which must have been filled beforehand.
void ReportUnreadableFont(const std::string& problem) {
    ui::OpenPromptBar();
    editor::ShowMessage(problem.empty() ? kUnreadableMessage : problem);
    editor::CopyScreenFrom(editor::screenCopy);
}

}  // namespace

}  // namespace draw

namespace editor {

// Switches large text off by emptying the font name, or on by letting the user pick a font;
// cancelling leaves it off.
void ToggleLargeText() {
    if (!state.font.empty()) {
        state.font.clear();
        return;
    }
    // Copied before the picker opens, so that copying it back removes both the picker and any
    // message about a refused font.
    CopyScreenTo(screenCopy);
    std::string path;
    if (draw::PickFontSet(path) != ui::kPickCancelled && draw::AcceptFontName(path))
        state.font = path;
    CopyScreenFrom(screenCopy);
}

// Runs one line of large text, with ch as its first key. The font is read afresh for each line, so
// a changed file or outline style takes effect on the next one.
void TypeLargeText(uint8_t ch) {
    CopyScreenTo(screenCopy);
    std::string problem;
    if (!draw::LoadLargeFont(state.font, state.outlineStyle, draw::loadedFont, problem)) {
        draw::ReportUnreadableFont(problem);
        return;
    }
    draw::Line line;
    line.start = line.x = state.col;
    state.indicators.largeText = true;
    draw::HandleKey(line, Key{ch, 0});
    while (!line.finished && !line.text.empty()) draw::HandleKey(line, ReadCommandKey());
    state.indicators.largeText = false;
}

}  // namespace editor
