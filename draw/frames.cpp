/*
 * Draws framed boxes with their shadows and runs the menus and the stretching that put one on the
 * page. ChooseFrame keeps the page in screenCopy while the menus cover it, brings it back once a
 * style is picked and then hands over to PlaceFrame, which paints the frame before each key and
 * takes it off again after it, until Enter writes it. The painters read the shadow kind and shadow
 * colour from state instead of taking them as arguments, so code that needs another shadow changes
 * state for a while and puts the old values back.
 */
#include "draw/frames.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "editor/keys.h"
#include "editor/loop.h"
#include "editor/rectangle.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "ui/screen.h"

namespace {
constexpr uint8_t kTabChar = 9, kEnterChar = 13, kEscChar = 27;
}

namespace draw {

namespace {

using editor::PutAttr;
using editor::PutCell;
using editor::state;

constexpr uint8_t kBlank = editor::kBlank;
constexpr uint8_t kFull = editor::kFullBlock;
constexpr uint8_t kUpper = editor::kUpperHalf;
constexpr uint8_t kLower = editor::kLowerHalf;

// Box characters of the line styles 4 to 7.
struct LineFrame {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
// PaintBorder indexes this with style - kSingleLine, so the rows must stay in the order of the
// FrameStyle values: style 4 takes row 0 and style 7 row 3.
constexpr LineFrame kLineFrames[] = {
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},  // 4: single
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},  // 5: double down, single across
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},  // 6: single down, double across
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},  // 7: double
};

// Shade characters of the shadow kinds 2 to 5.
constexpr uint8_t kShadowChars[] = {0xB0, 0xB1, 0xB2, 0xDB};

// Cells off the page are left alone, so a frame never wraps into the next row.
void Fill(int row, int col, int count, uint8_t ch, uint8_t attr) {
    // A count of zero or less paints nothing. The callers rely on this for narrow frames: at width
    // 2 the inside of a line frame is 2 - 2 = 0 cells.
    for (int x = col; x < col + count; ++x) PutCell(x, row, attr, ch);
}

// A row with `edge` at both ends and `middle` between them.
void EdgedRow(int row, int col, int width, uint8_t edge, uint8_t middle, uint8_t attr) {
    // The middle is laid over the full width first, so the edges have to follow or they would be
    // painted over.
    Fill(row, col, width, middle, attr);
    PutCell(col, row, attr, edge);
    PutCell(col + width - 1, row, attr, edge);
}

void PaintLineFrame(const LineFrame& f, int row, int col, int width, int height, uint8_t attr) {
    // The arguments go in as vertical, horizontal, then the corners from bottom right to top left,
    // which is not the field order of LineFrame.
    ui::SetFrameChars(f.vertical, f.horizontal, f.bottomRight, f.topRight, f.bottomLeft, f.topLeft);
    // The border of a line frame is always in the current colour.
    ui::DrawFrame(col, row, col + width - 1, row + height, state.colour, state.colour, "");
    // Inside are rows row+1 to row+height-1 and columns col+1 to col+width-2; with height 1 there
    // is no inside row and the loop does not run.
    for (int y = row + 1; y < row + height; ++y) Fill(y, col + 1, width - 2, kBlank, attr);
}

// Height counts the rows below the top one, so height 3 covers four rows. The style must be 1..7,
// which PaintFrame checks, because the default branch uses it as a table index.
void PaintBorder(int style, int row, int col, int width, int height, uint8_t attr) {
    switch (style) {
        case kLineAtTop:
            Fill(row, col, width, kUpper, attr);
            // This style has no bottom line, so its blank rows run through row + height, one
            // further than in the styles that draw an edge there.
            for (int y = row + 1; y <= row + height; ++y) Fill(y, col, width, kBlank, attr);
            break;
        case kThinLine:
            EdgedRow(row, col, width, kFull, kUpper, attr);
            for (int y = row + 1; y < row + height; ++y)
                EdgedRow(y, col, width, kFull, kBlank, attr);
            EdgedRow(row + height, col, width, kFull, kLower, attr);
            break;
        case kThickLine:
            Fill(row, col, width, kFull, attr);
            // Sides two cells thick; narrower than four columns the sides meet and the middle
            // rows are solid.
            for (int y = row + 1; y < row + height; ++y) {
                // The row is painted solid and then hollowed out from the third column. At width 5
                // that leaves one blank, at col + 2; at width 4 or less the second Fill gets no
                // cells.
                Fill(y, col, width, kFull, attr);
                Fill(y, col + 2, width - 4, kBlank, attr);
            }
            Fill(row + height, col, width, kFull, attr);
            break;
        default:
            PaintLineFrame(kLineFrames[style - kSingleLine], row, col, width, height, attr);
            break;
    }
}

// The cells of a block shadow: the row below, two columns right, and two columns at the right.
template <typename Paint>
void ForBlockShadowCells(int row, int col, int width, int height, Paint paint) {
    // A frame at column 10, row 5 with width 20 and height 3 gets columns 12..31 of row 9 and
    // columns 30 and 31 of rows 6..8. None of these cells lies in the frame, so the shadow can be
    // painted after it.
    for (int x = col + 2; x < col + 2 + width; ++x) paint(x, row + height + 1);
    for (int y = row + 1; y <= row + height; ++y) {
        paint(col + width, y);
        paint(col + width + 1, y);
    }
}

void PaintShadow(int row, int col, int width, int height) {
    uint8_t colour = state.shadowColour;
    switch (state.shadowKind) {
        case kNoShadow: break;
        case kThinShadow:
            // Half blocks make the shadow thin: the upper half is used along the bottom, and the
            // lower half beside the top row lets the right side begin half a cell down.
            Fill(row + height + 1, col + 1, width, kUpper, colour);
            PutCell(col + width, row, colour, kLower);
            for (int y = row + 1; y <= row + height; ++y) PutCell(col + width, y, colour, kFull);
            break;
        case kTransparentShadow:
            // Only the attribute is set, so the text under the shadow can still be read in the
            // shadow colour.
            ForBlockShadowCells(row, col, width, height,
                                [colour](int x, int y) { PutAttr(x, y, colour); });
            break;
        default: {
            // Kinds 0, 1 and 6 have been dealt with above, which leaves 2..5 for indexes 0..3. A
            // kind outside 0..6 in state would index past the table.
            uint8_t shade = kShadowChars[state.shadowKind - kVagueShadow];
            ForBlockShadowCells(row, col, width, height,
                                [colour, shade](int x, int y) { PutCell(x, y, colour, shade); });
            break;
        }
    }
}

// Runs paint with the shadow settings set to kind and colour, and puts the user's back.
template <typename Paint>
void WithShadow(int kind, uint8_t colour, Paint paint) {
    // PaintShadow looks at state alone, so changing it around the call is how PaintHelpBox gets
    // its fixed shadow out of PaintFrame.
    int savedKind = state.shadowKind;
    uint8_t savedColour = state.shadowColour;
    state.shadowKind = kind;
    state.shadowColour = colour;
    paint();
    state.shadowKind = savedKind;
    state.shadowColour = savedColour;
}

constexpr uint8_t kHelpBoxAttr = 0x14;
constexpr uint8_t kHelpShadowColour = 0x08;

// The smallest frame: width 2, height 1, and room for its shadow.
constexpr int kMinDx = 3, kMinDy = 2;
constexpr editor::StretchLimits kFrameLimits = {kMinDx, kMinDy, editor::kRows};

// The rectangle takes in the margin for a block shadow. Columns 10..13 and rows 5..7 give width 2
// and height 1: the frame fills columns 10 and 11 of rows 5 and 6, and the shadow gets columns 12
// and 13 and row 7.
void PaintPlacedFrame(int style, const editor::Rect& c) {
    PaintFrame(style, c.y1, c.x1, c.x2 - c.x1 - 1, c.y2 - c.y1 - 1, state.colour);
}

}  // namespace

void PaintFrame(int style, int row, int col, int width, int height, uint8_t attr) {
    if (style < 1 || style > kFrameStyles) return;
    PaintBorder(style, row, col, width, height, attr);
    PaintShadow(row, col, width, height);
}

void PaintHelpBox(int row, int col) {
    WithShadow(kThinShadow, kHelpShadowColour, [row, col] {
        PaintFrame(kThinLine, row, col, kHelpBoxWidth, kHelpBoxHeight, kHelpBoxAttr);
    });
}

void PlaceFrame(int style) {
    // Near the right or bottom edge the starting frame moves back onto the page, so that its
    // smallest size fits.
    int x1 = std::min(state.col, editor::kColumns - kMinDx);
    // With the cursor on row 25 the frame starts at 23 and its second corner lands on 25.
    int y1 = std::min(state.row, editor::kRows - kMinDy);
    editor::Rect c = {x1, y1, x1 + kMinDx, y1 + kMinDy};
    editor::Corner active = editor::Corner::Second;
    state.indicators.boxFrame = true;
    editor::Key key;
    do {
        editor::PageCopy saved;
        editor::CopyScreenTo(saved);
        PaintPlacedFrame(style, c);
        // The cursor is put on the corner that the arrow keys move at present, and it stays there
        // when the loop ends.
        bool second = active == editor::Corner::Second;
        state.col = second ? c.x2 : c.x1;
        state.row = second ? c.y2 : c.y1;
        key = editor::ReadCommandKey();
        // The page is put back before the key is looked at, so each pass saves a page without the
        // frame and Esc leaves nothing behind.
        editor::CopyScreenFrom(saved);
        if (key.ascii == kTabChar)
            active = editor::OtherCorner(active);
        else if (key.ascii == 0)
            editor::MoveCorner(c, active, key.scan, kFrameLimits);
    } while (key.ascii != kEnterChar && key.ascii != kEscChar);
    state.indicators.boxFrame = false;
    // The loop has already removed the last trial frame, so Enter has to paint it once more to
    // keep it.
    if (key.ascii == kEnterChar) PaintPlacedFrame(style, c);
}

}  // namespace draw

namespace editor {

namespace {

using draw::PaintFrame;

constexpr uint8_t kDotChar = 0xFA;
constexpr uint8_t kDotAttr = 0x0B;
constexpr uint8_t kTitleAttr = 0x4E;
constexpr uint8_t kUnderlineAttr = 0x0C;
constexpr uint8_t kPromptAttr = 0x1E;
constexpr uint8_t kHelpTextAttr = 0x1F;
constexpr int kHelpBoxRow = 14, kHelpBoxCol = 58;
constexpr int kPreviewWidth = 20, kPreviewHeight = 3;

// Scan codes of the shadow colour keys.
constexpr uint8_t kAlt1 = 0x78, kAlt8 = 0x7F, kAlt0 = 0x81;

struct Place {
    int col, row;
};
// Both menus use these places: the frame menu by style - 1, the shadow menu by the kind itself.
// That needs as many entries as the larger of the two counts, and both are 7.
constexpr Place kPreviews[draw::kFrameStyles] = {
    {3, 4}, {3, 9}, {3, 14}, {3, 19}, {30, 4}, {30, 9}, {30, 14},
};

constexpr const char* kStyleTexts[draw::kFrameStyles] = {
    " [1] Line at top", " [2] Thin Line",   " [3] Thick Line",  " [4] Single Line",
    " [5] Mixed Lines", " [6] Mixed Lines", " [7] Double Line",
};
// Indexed by shadow kind, which starts at 0, so the digit shown is one more than the kind: key 1
// means kNoShadow.
constexpr const char* kShadowTexts[draw::kShadowKinds] = {
    "[1] No Shadow",    "[2] Thin Shadow",  "[3] Vague Shadow", "[4] 50% Shadow",
    "[5] Thick Shadow", "[6] Solid Shadow", "[7] Transparent",
};
constexpr const char* kTransparentSecondLine = "      shadow";

constexpr const char* kFrameHelp[] = {
    "Type in the number", "of the frame  that", "you want to create", "or type \"S\" to get",
    "a different shadow", "on  the  box  that", "    you want.",
};
constexpr const char* kShadowHelp[] = {
    "Type in the number", "of the shadow that",  "you  wish  to have", "on your frame.Type",
    "[ALT] and a number", "to   change  to  a ", "different  colour.",
};

void PaintDottedBackground() {
    for (int row = 1; row <= kRows; ++row)
        ui::WriteAt(std::string(kColumns, static_cast<char>(kDotChar)), row, 1, kDotAttr);
}

// The title, the underline and the help box with its lines.
template <size_t N>
void PaintMenuFrame(const char* const (&help)[N]) {
    ui::WriteAt(ui::PadCentre("Choose Frame Type", kColumns, ' '), 1, 1, kTitleAttr);
    ui::WriteAt(std::string(kColumns, static_cast<char>(kUpperHalf)), 2, 1, kUnderlineAttr);
    // The box fills its inside with blanks and so comes before its text. It spans rows 14 to 22
    // with edges on both, which leaves rows 15 to 21 for at most seven help lines.
    draw::PaintHelpBox(kHelpBoxRow, kHelpBoxCol);
    for (size_t i = 0; i < N; ++i)
        ui::WriteAt(help[i], kHelpBoxRow + 1 + static_cast<int>(i), kHelpBoxCol + 2, kHelpTextAttr);
}

void PaintPromptLine(const char* prompt) {
    ui::OpenPromptBar();
    ui::WriteAt(prompt, kRows, 1, kPromptAttr);
}

void PaintFrameMenu() {
    PaintMenuFrame(kFrameHelp);
    for (int style = 1; style <= draw::kFrameStyles; ++style) {
        const Place& p = kPreviews[style - 1];
        PaintFrame(style, p.row, p.col, kPreviewWidth, kPreviewHeight, state.colour);
        // The label goes on after the frame, whose filling would wipe it out. No attribute is
        // given here, so the one the frame painted remains.
        ui::WriteCharsAt(kStyleTexts[style - 1], p.row + 1, p.col + 2);
    }
    PaintPromptLine("  Enter a frame number or [S]hadow Options");
}

void PaintShadowMenu() {
    PaintMenuFrame(kShadowHelp);
    // Each preview needs its own kind in state, so the user's kind is kept here and put back
    // before any key is read.
    int userKind = state.shadowKind;
    for (int kind = 0; kind < draw::kShadowKinds; ++kind) {
        const Place& p = kPreviews[kind];
        state.shadowKind = kind;
        PaintFrame(draw::kThinLine, p.row, p.col, kPreviewWidth, kPreviewHeight, state.colour);
        ui::WriteAt(kShadowTexts[kind], p.row + 1, p.col + 2, state.colour);
    }
    state.shadowKind = userKind;
    const Place& last = kPreviews[draw::kTransparentShadow];
    ui::WriteAt(kTransparentSecondLine, last.row + 2, last.col + 2, state.colour);
    PaintPromptLine("  Enter a Shadow number or Alt-Number for a colour");
}

// Alt-1 .. Alt-8 give colours 1..8, Alt-0 colour 0; -1 for every other key.
int ShadowColourKey(Key key) {
    // Alt-3 arrives as ascii 0 with scan code 0x7A, and 0x7A - 0x78 + 1 = 3. Colour 0 is a valid
    // answer, hence -1 for no colour.
    if (key.ascii != 0) return -1;
    if (key.scan >= kAlt1 && key.scan <= kAlt8) return key.scan - kAlt1 + 1;
    if (key.scan == kAlt0) return 0;
    return -1;
}

void RunShadowMenu() {
    PaintDottedBackground();
    int enteredKind = state.shadowKind;
    for (;;) {
        PaintShadowMenu();
        Key key = ReadCommandKey();
        int colour = ShadowColourKey(key);
        if (colour >= 0) {
            // A colour takes effect at once and the menu stays open: the next pass paints all
            // previews in it. Leaving with Esc keeps the colour.
            state.shadowColour = static_cast<uint8_t>(colour);
        } else if (key.ascii >= '1' && key.ascii <= '7') {
            state.shadowKind = key.ascii - '1';
            return;
        } else if (key.ascii == kEscChar) {
            state.shadowKind = enteredKind;
            return;
        }
    }
}

}  // namespace

void ChooseFrame() {
    CopyScreenTo(screenCopy);
    PaintDottedBackground();
    for (;;) {
        PaintFrameMenu();
        Key key = ReadCommandKey();
        int ch = std::toupper(key.ascii);
        if (ch >= '1' && ch <= '7') {
            // PlaceFrame saves and restores whatever is on the screen, so the user's page has to
            // be back before it starts.
            CopyScreenFrom(screenCopy);
            draw::PlaceFrame(ch - '0');
            return;
        }
        if (ch == kEscChar) {
            CopyScreenFrom(screenCopy);
            return;
        }
        if (ch == 'S') {
            RunShadowMenu();
            // The dots wipe out the shadow menu; the next pass then paints the frame previews with
            // the shadow just chosen.
            PaintDottedBackground();
        }
    }
}

}  // namespace editor
