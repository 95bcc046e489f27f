/*
 * Lets the user pick a font from a full-page list while a sample word is drawn in the highlighted
 * one. BrowseFonts saves the page, gathers the list, paints everything and hands one Browser to
 * the key loop, where a move repaints the list and the sample, and a style change the hint and the
 * sample. While the loop waits for a key, that Browser is published through a pointer, from which
 * the layout callback tells a front end which entries stand where. The page and the previous
 * callback are put back before the chosen name is returned.
 */
#include "draw/fontbrowser.h"

#include <algorithm>
#include <vector>

#include "draw/figlet.h"
#include "draw/largefonts.h"
#include "draw/largetext.h"
#include "draw/tdf.h"
#include "editor/loop.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "platform/geometry.h"
#include "ui/dialog.h"
#include "ui/picker.h"
#include "ui/screen.h"

namespace draw {

namespace {

using geometry::kColumns;
using geometry::kRows;

// The browser covers the page: the list on top, a hint line, the sample word below.
constexpr int kListTop = 2, kListRows = 10;
constexpr int kHintRow = kListTop + kListRows;
constexpr int kPreviewTop = kHintRow + 1, kPreviewRows = kTdfMaxHeight;
constexpr int kLeft = 2, kRight = kColumns - 1;
// The file column gets what these two and three separating spaces leave of the row, so widening
// one narrows it.
constexpr int kTitleWidth = 30, kKindWidth = 8;
constexpr uint8_t kFrameAttr = 0x1F, kListAttr = 0x17, kSelectionAttr = 0x30, kHintAttr = 0x1E;
constexpr uint8_t kPreviewAttr = 0x07;  // the sample's page: black
constexpr uint8_t kDefaultInk = 0x07;   // when the current colour's foreground is black
constexpr const char* kSampleWord = "Klim Art 42";
constexpr const char* kTitle = " Fonts ";
constexpr const char* kNoFonts = " No fonts found - Esc goes back ";
constexpr const char* kDialogName = "font browser";

// MoveTo keeps first <= current < first + kListRows, so the highlighted entry is on the page. With
// no fonts both stay 0, and fonts must not be indexed.
struct Browser {
    std::vector<FontChoice> fonts;
    int current = 0;  // index into fonts
    int first = 0;    // the first one shown
};
// Set only while RunBrowser waits for a key, so it never outlives the Browser it points to.
const Browser* openBrowser = nullptr;  // for a front end's click

// Cuts or pads to exactly width characters, so a field drawn again also wipes its older, longer
// text. width must not be negative, since it is used as an unsigned length.
std::string Fit(const std::string& text, int width) {
    std::string shown = text.substr(0, width);
    return shown + std::string(width - shown.size(), ' ');
}

void DrawEntry(const Browser& b, int i) {
    const FontChoice& f = b.fonts[i];
    // Index 0 means the font has its file to itself; the third font of a collection shows as
    // NAME.TDF:3.
    std::string file = f.index ? f.file + ":" + std::to_string(f.index) : f.file;
    std::string text = " " + Fit(f.title, kTitleWidth) + " " + Fit(f.kind, kKindWidth) + " " +
                       Fit(file, kRight - kLeft + 1 - kTitleWidth - kKindWidth - 3);
    ui::WriteAt(text, kListTop + i - b.first, kLeft, i == b.current ? kSelectionAttr : kListAttr);
}

// Rows past the last entry are drawn blank, so the whole list area is repainted whatever stood
// there.
void DrawList(const Browser& b) {
    for (int row = 0; row < kListRows; ++row) {
        int i = b.first + row;
        if (i < static_cast<int>(b.fonts.size()))
            DrawEntry(b, i);
        else
            ui::WriteAt(std::string(kRight - kLeft + 1, ' '), kListTop + row, kLeft, kListAttr);
    }
}

// The attribute of a sample cell whose stored attribute is t, on the black page. In mono mode the
// current colour gives only its foreground: 0x1E draws in 0x0E, while 0x10, whose black foreground
// would not show, draws in 0x07.
uint8_t InkOf(ColourMode mode, uint8_t t) {
    uint8_t q = editor::state.colour;
    uint8_t ink = (q & 0x0F) ? (q & 0x0F) : kDefaultInk;
    switch (mode) {
        case ColourMode::kColour: return t;
        case ColourMode::kMono: return static_cast<uint8_t>((kPreviewAttr & 0xF0) | ink);
        case ColourMode::kBlend: return BlendAttr(t, q, kPreviewAttr & 0xF0);
        default: return kPreviewAttr;
    }
}

// The sample word in the highlighted font: each letter that fits the preview area, from its
// top left corner, with the line's spacing.
void DrawPreview(const Browser& b) {
    // The area is cleared first because transparent cells are not drawn and would let the previous
    // sample show through.
    for (int row = 0; row < kPreviewRows; ++row)
        ui::WriteAt(std::string(kRight - kLeft + 1, ' '), kPreviewTop + row, kLeft, kPreviewAttr);
    if (b.fonts.empty()) return;
    static FontSet font;
    std::string problem;
    if (!LoadLargeFont(b.fonts[b.current].name, editor::state.outlineStyle, font, problem)) {
        ui::WriteAt(Fit(problem, kRight - kLeft + 1), kPreviewTop, kLeft, kPreviewAttr);
        return;
    }
    // A kerning or smushing FIGlet font shows the word laid out whole.
    static FontSet composed;
    std::string letters = kSampleWord;
    if (font.figlet) {
        ComposeFigletLine(*font.figlet, kSampleWord, composed);
        composed.mode = font.mode;
        letters = std::string(1, static_cast<char>(kComposedLine));
    }
    const FontSet& shown = font.figlet ? composed : font;
    int x = kLeft;
    for (char c : letters) {
        const GlyphEntry* e = FindGlyph(shown, static_cast<uint8_t>(c));
        if (!e) continue;
        // A letter that does not fit is left out but still moves x, so the ones after it keep
        // their places. Negative letter spacing can take x left of the area, hence the test on
        // that side.
        if (x + e->width - 1 <= kRight && e->height <= kPreviewRows && x >= kLeft) {
            // dataPos counts from 1, and the cells follow row by row as pairs of character and
            // attribute.
            const uint8_t* cell = shown.data.data() + e->dataPos - 1;
            for (int j = 0; j < e->height; ++j)
                for (int k = 0; k < e->width; ++k, cell += 2)
                    if (!(cell[0] == ' ' && (cell[1] & 0xF0) == 0))
                        editor::PutCell(x + k, kPreviewTop + j, InkOf(shown.mode, cell[1]),
                                        cell[0]);
        }
        x += e->width - e->xOffset + e->extraAdvance + editor::state.letterSpacing;
    }
}

void DrawHint() {
    std::string hint = " Enter: choose  Esc: back  +/-: outline style " +
                       std::to_string(editor::state.outlineStyle) + " ";
    ui::WriteAt(Fit(hint, kRight - kLeft + 1), kHintRow, kLeft, kHintAttr);
}

void DrawAll(const Browser& b) {
    ui::DrawFrame(1, 1, kColumns, kRows, kFrameAttr, kFrameAttr, kTitle);
    DrawList(b);
    DrawHint();
    DrawPreview(b);
    if (b.fonts.empty()) ui::WriteAt(kNoFonts, kListTop, kLeft, kHintAttr);
}

// Moves the highlight to target, clamped to the list, and scrolls by the least that shows it. With
// ten rows and first 0, moving to entry 12 makes first 3, so entries 3 to 12 show. Nothing is
// redrawn when the highlight stays, which saves loading the font again.
void MoveTo(Browser& b, int target) {
    int count = static_cast<int>(b.fonts.size());
    if (count == 0) return;
    target = std::clamp(target, 0, count - 1);
    if (target == b.current) return;
    b.current = target;
    if (b.current < b.first) b.first = b.current;
    if (b.current >= b.first + kListRows) b.first = b.current - kListRows + 1;
    DrawList(b);
    DrawPreview(b);
}

void ChangeStyle(Browser& b, int step) {
    int& style = editor::state.outlineStyle;
    // Styles run from 1 to kOutlineStyles and wrap both ways. Adding kOutlineStyles before the
    // remainder keeps it from going negative: from style 1, a step of -1 gives the last style.
    style = (style - 1 + step + kOutlineStyles) % kOutlineStyles + 1;
    DrawHint();
    DrawPreview(b);
}

// Where the list shows its entries, for a front end's click: one column of them.
constexpr int kBrowserListing = -1;  // never one of the file picker's listings
ui::PickerLayout Layout() {
    const Browser* b = openBrowser;
    if (!b) return {};
    int count = static_cast<int>(b->fonts.size());
    // Entry numbers count from 1 here but from 0 in Browser. With first 5 and 12 fonts the entries
    // shown are 6 to 12, the end being cut at the count.
    return {true,           kBrowserListing,
            b->first + 1,   std::min(b->first + kListRows, count),
            b->current + 1, 1,
            kListRows,      kLeft,
            kListTop,       kRight - kLeft + 1};
}

// Puts a scan code in the range the picker's key reader uses for extended keys. It must stay
// constexpr, because its results are case labels.
constexpr uint8_t Extended(uint8_t scanCode) {
    return static_cast<uint8_t>(ui::kPickerExtendedBase + scanCode);
}

// Runs the key loop; the chosen entry's index, or -1.
int RunBrowser(Browser& b) {
    namespace scan = editor::scan;
    for (;;) {
        // Published just around the wait, so at other times Layout reports no list.
        openBrowser = &b;
        uint8_t k = ui::ReadPickerKey();
        openBrowser = nullptr;
        switch (k) {
            case Extended(scan::kUp):
            case Extended(scan::kLeft):
            case ui::kMouseUp: MoveTo(b, b.current - 1); break;
            case Extended(scan::kDown):
            case Extended(scan::kRight):
            case ui::kMouseDown: MoveTo(b, b.current + 1); break;
            case Extended(scan::kPgUp): MoveTo(b, b.current - kListRows); break;
            case Extended(scan::kPgDn): MoveTo(b, b.current + kListRows); break;
            case Extended(scan::kHome): MoveTo(b, 0); break;
            case Extended(scan::kEnd): MoveTo(b, static_cast<int>(b.fonts.size()) - 1); break;
            case '+': ChangeStyle(b, 1); break;
            case '-': ChangeStyle(b, -1); break;
            case ui::ascii::kEnter:
            case ui::kMouseLeftButton:
                // With an empty list there is nothing to choose, so the key is ignored and the
                // loop goes on until the user leaves.
                if (!b.fonts.empty()) return b.current;
                break;
            case ui::ascii::kEsc:
            case ui::kMouseRightButton: return -1;
            default: break;
        }
    }
}

}  // namespace

std::string BrowseFonts() {
    ui::SavedRect page;
    // Without a saved page the screen could not be put back, so the browser does not open and the
    // result is the same as going back.
    if (!ui::SaveRect(1, 1, kColumns, kRows, true, page)) return "";
    ui::NamedDialog named(kDialogName);
    // The browser opens on top of the file picker, whose own callback may be installed; it is kept
    // here and put back once the key loop ends.
    ui::PickerLayout (*outerList)() = ui::otherListLayout;
    ui::otherListLayout = Layout;
    Browser b;
    b.fonts = ListFonts();
    DrawAll(b);
    int chosen = RunBrowser(b);
    ui::otherListLayout = outerList;
    ui::RestoreRect(1, 1, kColumns, kRows, true, page);
    if (chosen < 0) return "";
    return b.fonts[chosen].name;
}

}  // namespace draw
