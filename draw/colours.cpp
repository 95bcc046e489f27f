#include "draw/colours.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "blocks/marking.h"
#include "editor/keys.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"

namespace draw {

const std::array<ShadeTriple, 8> kShadeTriples = {{
    {8, 7, 15},   // black
    {1, 9, 11},   // blue
    {8, 2, 10},   // green
    {7, 3, 11},   // cyan
    {8, 4, 12},   // red
    {8, 5, 13},   // magenta
    {2, 10, 14},  // brown
    {6, 14, 15},  // light grey
}};

namespace {

constexpr uint8_t kNextMode = '+';
constexpr uint8_t kPreviousMode = '-';
constexpr uint8_t kNextColumnBands = '-';
constexpr uint8_t kNextRowBands = '+';
constexpr int kMostBands = 3;

// Characters that show nothing but their background.
constexpr std::string_view kBlanks{"\x00\x20\xFF", 3};

// Each half block and the one that shows the other half.
struct HalfPair {
    uint8_t half, opposite;
};
constexpr HalfPair kHalfPairs[] = {{0xDD, 0xDE}, {0xDE, 0xDD}, {0xDC, 0xDF}, {0xDF, 0xDC}};

// The background colour becomes n, a bright one included: a bright colour cannot be a
// background, so a blank or half block is drawn the other way round in its place.
CellLook ReplaceBackground(CellLook cell, uint8_t n) {
    if (n < 8) return {cell.ch, static_cast<uint8_t>(n * 16 + (cell.attr & 0x0F))};
    auto swapped = static_cast<uint8_t>((cell.attr & 0x07) * 16 + n);
    if (kBlanks.find(static_cast<char>(cell.ch)) != std::string_view::npos)
        return {editor::kFullBlock, swapped};
    for (const HalfPair& pair : kHalfPairs)
        if (cell.ch == pair.half) return {pair.opposite, swapped};
    return {cell.ch, static_cast<uint8_t>((n & 7) * 16 + (cell.attr & 0x0F))};
}

// Where the neighbour a walker came from, or goes to, lies.
enum class Side { Up, Right, Down, Left };

Side Opposite(Side s) { return static_cast<Side>((static_cast<int>(s) + 2) % 4); }

bool Horizontal(Side s) { return s == Side::Left || s == Side::Right; }

struct FamilyChars {
    Family family;
    std::string_view chars;
};
constexpr FamilyChars kFamilyChars[] = {
    {Family::Vertical, "\xB3\xBA"},           {Family::Horizontal, "\xC4\xCD"},
    {Family::TopLeft, "\xDA\xC9\xD5\xD6"},    {Family::TopRight, "\xBF\xBB\xB8\xB7"},
    {Family::BottomLeft, "\xC0\xC8\xD4\xD3"}, {Family::BottomRight, "\xD9\xBC\xBE\xBD"},
    {Family::TeeUp, "\xC1\xCA\xCF\xD0"},      {Family::TeeDown, "\xC2\xCB\xD1\xD2"},
    {Family::TeeRight, "\xC3\xCC\xC6\xC7"},   {Family::TeeLeft, "\xB4\xB9\xB5\xB6"},
};

// The two arms of the straight and corner families, Vertical to BottomRight in order. A walk
// started with direction 1 begins as if it had come in through the first, with direction 0
// through the second.
struct Arms {
    Side first, second;
};
constexpr Arms kArms[] = {
    {Side::Down, Side::Up},     // vertical
    {Side::Left, Side::Right},  // horizontal
    {Side::Down, Side::Right},  // top-left
    {Side::Left, Side::Down},   // top-right
    {Side::Right, Side::Up},    // bottom-left
    {Side::Up, Side::Left},     // bottom-right
};

// The T-pieces, TeeUp to TeeLeft in order: the arm of the branch, and the side an arrival
// along the line sets the flag D for.
struct Tee {
    Side branch, mark;
};
constexpr Tee kTees[] = {
    {Side::Up, Side::Right},    // T up
    {Side::Down, Side::Left},   // T down
    {Side::Right, Side::Down},  // T right
    {Side::Left, Side::Up},     // T left
};

// Characters of the straight and corner families in each style, in the order of kArms.
constexpr uint8_t kStyleChars[kBorderStyles][6] = {
    {0xB3, 0xC4, 0xDA, 0xBF, 0xC0, 0xD9},  // single
    {0xBA, 0xCD, 0xC9, 0xBB, 0xC8, 0xBC},  // double
    {0xB3, 0xCD, 0xD5, 0xB8, 0xD4, 0xBE},  // double across
    {0xBA, 0xC4, 0xD6, 0xB7, 0xD3, 0xBD},  // double down
};

bool TwoArmed(Family f) { return f >= Family::Vertical && f <= Family::BottomRight; }
bool IsTee(Family f) { return f >= Family::TeeUp && f <= Family::TeeLeft; }
const Arms& ArmsOf(Family f) {
    return kArms[static_cast<int>(f) - static_cast<int>(Family::Vertical)];
}
const Tee& TeeOf(Family f) { return kTees[static_cast<int>(f) - static_cast<int>(Family::TeeUp)]; }

// The walker at P, with the side that Q, the cell it came from, lies on.
struct Walker {
    int x, y;
    Side from;
    bool d;
};

void MoveTo(Walker& w, Side to) {
    constexpr int kDx[] = {0, 1, 0, -1}, kDy[] = {-1, 0, 1, 0};
    w.x += kDx[static_cast<int>(to)];
    w.y += kDy[static_cast<int>(to)];
    w.from = Opposite(to);
}

// The arm a straight line or corner is left through when entered from a side; none when that
// side is not one of its arms.
std::optional<Side> ExitOf(Family f, Side from) {
    const Arms& arms = ArmsOf(f);
    if (from == arms.first) return arms.second;
    if (from == arms.second) return arms.first;
    return std::nullopt;
}

// A walk can only be in this many states (cell, side, flag, colour), so one that takes more
// steps is going round for ever.
constexpr int kWalkerStates = editor::kColumns * editor::kRows * 4 * 2 * 2;

// Walks from the straight or corner cell (x, y) until it is back there or off the screen;
// step acts on the walker's cell and moves it, or fails. A fail ends the walk when
// stopAtFail, and otherwise turns the walker round onto the cell it came from.
template <typename Step>
void Walk(int x, int y, int direction, bool stopAtFail, Step step) {
    Family f = BorderFamily(editor::GetChar(x, y));
    if (!TwoArmed(f)) return;
    Walker w{x, y, direction == 1 ? ArmsOf(f).first : ArmsOf(f).second, direction == 1};
    for (int n = 0; n < kWalkerStates; ++n) {
        if (!step(w)) {
            if (stopAtFail) return;
            MoveTo(w, w.from);
        }
        if ((w.x == x && w.y == y) || !editor::OnScreen(w.x, w.y)) return;
    }
}

// The colours of one shade walk: c is the one in use, c1 or c2.
struct Shading {
    uint8_t c1, c2, c3, c;
    bool middle;  // shade colour 3 is set
    void Toggle() { c = c == c1 ? c2 : c1; }
};

// The top-right and bottom-left corners turn from one edge colour to the other; they take the
// middle shade, or without one the colour of the edge they are reached along the top or bottom.
uint8_t TurningCornerColour(Shading& s, Side from) {
    uint8_t old = s.c;
    s.Toggle();
    if (s.middle) return s.c3;
    return Horizontal(from) ? s.c : old;
}

bool ShadeTee(Walker& w, Shading& s, const Tee& tee) {
    if (w.from == tee.branch) {
        s.Toggle();
        editor::PutAttr(w.x, w.y, s.c);
        MoveTo(w, w.d ? Opposite(tee.mark) : tee.mark);
        return true;
    }
    if (w.from == Opposite(tee.branch)) return false;
    editor::PutAttr(w.x, w.y, s.c);
    w.d = w.from == tee.mark;
    s.Toggle();
    MoveTo(w, tee.branch);
    return true;
}

bool ShadeStep(Walker& w, Shading& s) {
    Family f = BorderFamily(editor::GetChar(w.x, w.y));
    if (IsTee(f)) return ShadeTee(w, s, TeeOf(f));
    if (!TwoArmed(f)) return false;
    std::optional<Side> exit = ExitOf(f, w.from);
    if (!exit) return false;
    bool turning = f == Family::TopRight || f == Family::BottomLeft;
    editor::PutAttr(w.x, w.y, turning ? TurningCornerColour(s, w.from) : s.c);
    MoveTo(w, *exit);
    return true;
}

bool ToggleStep(Walker& w, int style) {
    Family f = BorderFamily(editor::GetChar(w.x, w.y));
    if (!TwoArmed(f)) return false;
    std::optional<Side> exit = ExitOf(f, w.from);
    if (!exit) return false;
    editor::PutCell(w.x, w.y, editor::GetAttr(w.x, w.y), StyleChar(style, f));
    MoveTo(w, *exit);
    return true;
}

// The rectangle frame of replace colour and cycle colours: the rectangle grows from the cursor
// by the last marked size, shows draw's preview inside an outline one cell outside it, and
// stretches until Enter or Esc; ownKey gets the other character keys. On Enter draw's result
// stays.
template <typename Draw, typename OwnKey>
void RunRectangleTool(Draw draw, OwnKey ownKey) {
    editor::EditorState& s = editor::state;
    editor::Rect r{s.col, s.row, std::min(s.col + s.lastRectW, editor::kColumns),
                   std::min(s.row + s.lastRectH, editor::kRows)};
    editor::Corner active = editor::Corner::Second;
    editor::CopyScreenTo(editor::screenCopy);
    editor::Key key;
    for (;;) {
        draw(r);
        blocks::ShowRectangleOutline({r.x1 - 1, r.y1 - 1, r.x2 + 1, r.y2 + 1});
        key = editor::ReadPlainKey();
        editor::CopyScreenFrom(editor::screenCopy);
        if (key.ascii == blocks::kEnter || key.ascii == blocks::kEsc) break;
        if (key.ascii == blocks::kTab)
            active = editor::OtherCorner(active);
        else if (key.ascii == 0)
            editor::MoveCorner(r, active, key.scan);
        else
            ownKey(key.ascii);
    }
    s.lastRectW = r.x2 - r.x1;
    s.lastRectH = r.y2 - r.y1;
    if (key.ascii == blocks::kEnter) draw(r);
}

template <typename CellRule>
void RecolourRect(const editor::Rect& r, CellRule rule) {
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) {
            CellLook look = rule(x, y, CellLook{editor::GetChar(x, y), editor::GetAttr(x, y)});
            editor::PutCell(x, y, look.attr, look.ch);
        }
}

int NextBandCount(int bands) { return bands % kMostBands + 1; }

}  // namespace

CellLook ReplacedCell(int mode, uint8_t from, uint8_t to, CellLook cell) {
    if (mode == 0) return cell.attr == from ? CellLook{cell.ch, to} : cell;
    uint8_t k = mode == 1 ? from & 0x0F : (from >> 4) & 0x07;
    uint8_t n = to & 0x0F;
    if ((cell.attr & 0x0F) == k) cell.attr = static_cast<uint8_t>(n + (cell.attr & 0xF0));
    if (((cell.attr >> 4) & 0x07) == k) cell = ReplaceBackground(cell, n);
    return cell;
}

uint8_t CycledAttr(uint8_t colour, const editor::Rect& r, int kx, int ky, int x, int y) {
    int row = (y - r.y1) * ky / (r.y2 - r.y1 + 1);
    int col = (x - r.x1) * kx / (r.x2 - r.x1 + 1);
    const ShadeTriple& t = kShadeTriples[colour & 7];
    const uint8_t shades[] = {t.dark, t.middle, t.bright};
    return static_cast<uint8_t>(shades[2 - (row + col) % 3] + (colour & 0x70));
}

Family BorderFamily(uint8_t ch) {
    for (const FamilyChars& f : kFamilyChars)
        if (f.chars.find(static_cast<char>(ch)) != std::string_view::npos) return f.family;
    return Family::None;
}

uint8_t StyleChar(int style, Family family) {
    if (style < 1 || style > kBorderStyles || !TwoArmed(family)) return 0;
    return kStyleChars[style - 1][static_cast<int>(family) - static_cast<int>(Family::Vertical)];
}

}  // namespace draw

namespace editor {

void ReplaceColour(uint8_t from, uint8_t to) {
    int mode = 0;
    draw::RunRectangleTool(
        [&](const Rect& r) {
            draw::RecolourRect(r, [&](int, int, draw::CellLook cell) {
                return draw::ReplacedCell(mode, from, to, cell);
            });
        },
        [&](uint8_t ch) {
            if (ch == draw::kNextMode) mode = (mode + 1) % draw::kReplaceModes;
            if (ch == draw::kPreviousMode)
                mode = (mode + draw::kReplaceModes - 1) % draw::kReplaceModes;
        });
}

void CycleColours(uint8_t colour) {
    int& kx = state.cycleSettings[0];
    int& ky = state.cycleSettings[1];
    draw::RunRectangleTool(
        [&](const Rect& r) {
            draw::RecolourRect(r, [&](int x, int y, draw::CellLook cell) {
                return draw::CellLook{cell.ch, draw::CycledAttr(colour, r, kx, ky, x, y)};
            });
        },
        [&](uint8_t ch) {
            if (ch == draw::kNextColumnBands) kx = draw::NextBandCount(kx);
            if (ch == draw::kNextRowBands) ky = draw::NextBandCount(ky);
        });
}

void ShadeBorder(int col, int row, uint8_t attr, int direction) {
    auto onBackground = [attr](uint8_t shade) {
        return static_cast<uint8_t>((shade & 0x0F) + (attr & 0x70));
    };
    draw::Shading s{onBackground(state.shades[0]), onBackground(state.shades[1]),
                    onBackground(state.shades[2]), 0, state.shades[2] != 0};
    draw::Family start = draw::BorderFamily(GetChar(col, row));
    bool startsOnSecondShade = (start == draw::Family::BottomLeft && direction == 1) ||
                               (start == draw::Family::TopRight && direction == 0);
    s.c = startsOnSecondShade ? s.c2 : s.c1;
    draw::Walk(col, row, direction, false, [&s](draw::Walker& w) { return draw::ShadeStep(w, s); });
}

void ToggleBorderFormat(int col, int row, int style, int direction) {
    if (style < 1 || style > draw::kBorderStyles) return;
    draw::Walk(col, row, direction, true,
               [style](draw::Walker& w) { return draw::ToggleStep(w, style); });
}

}  // namespace editor
