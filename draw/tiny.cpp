// Tiny-block drawing: the pixel pen, the ellipse tool, the line tool, the flood fill and the
// colour replacement inside a rectangle, all on the 80 x 50 pixel grid.
#include "draw/tiny.h"

#include <algorithm>
#include <cstdlib>
#include <numbers>

#include "editor/keys.h"
#include "editor/loop.h"
#include "editor/rectangle.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "platform/maths.h"
#include "ui/screen.h"

namespace draw {

namespace {

using ui::ascii::kBackspace;
using ui::ascii::kTab;
using ui::ascii::kEnter;
using ui::ascii::kEsc;

using editor::kColumns;
using editor::kPixelRows;
using editor::state;

constexpr int kDarkPlaneShown = 2;
constexpr int kMaxRadius = 80;
constexpr int kAngleStep = 5;
constexpr int kFullTurn = 360;

struct PenStep {
    uint8_t key;
    int dx, dy;
};

// The digits move the cursor the way the numeric keypad points; 5 paints in place.
constexpr PenStep kPenSteps[] = {
    {'1', -1, 1},  {'2', 0, 1},  {'3', 1, 1},  {'4', -1, 0}, {'5', 0, 0},        {'6', 1, 0},
    {'7', -1, -1}, {'8', 0, -1}, {'9', 1, -1}, {' ', 0, 0},  {kBackspace, 0, 0},
};

// The four mirror images of a quarter-ellipse point, in drawing order.
constexpr Pixel kQuadrants[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// Neighbours of a pixel that a fill spreads to: four-connected.
constexpr Pixel kNeighbours[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

bool InGrid(Pixel p) { return p.x >= 1 && p.x <= kColumns && p.y >= 1 && p.y <= kPixelRows; }

Pixel ClampedToGrid(Pixel p) {
    return {std::clamp(p.x, 1, kColumns), std::clamp(p.y, 1, kPixelRows)};
}

Pixel TinyCursor() { return {state.col, state.row}; }

void MoveTinyCursor(Pixel p) {
    state.col = p.x;
    state.row = p.y;
}


// Halves go away from zero, as everywhere the program rounds real numbers.
int RoundHalfAway(double value) { return static_cast<int>(maths::RoundToLong(value)); }

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The interpolated coordinate at step t of steps along the longer axis that cover span.
int Interpolate(int t, int span, int steps) { return RoundHalfAway(double(t) * span / steps); }

void DrawPixels(const std::vector<Pixel>& pixels, uint8_t colour) {
    for (Pixel p : pixels) editor::SetPixel(p.x, p.y, colour);
}

// Ellipse tool keys.

void ChangeEllipseByScan(editor::Ellipse& e, uint8_t scanCode) {
    namespace scan = editor::scan;
    switch (scanCode) {
        case scan::kRight: e.rx = std::min(e.rx + 1, kMaxRadius); break;
        case scan::kLeft: e.rx = std::max(e.rx - 1, 1); break;
        case scan::kUp: e.ry = std::min(e.ry + 1, kMaxRadius); break;
        case scan::kDown: e.ry = std::max(e.ry - 1, 1); break;
        case scan::kPgUp:
            if (e.rx < kMaxRadius && e.ry < kMaxRadius) ++e.rx, ++e.ry;
            break;
        case scan::kPgDn:
            if (e.rx > 1 && e.ry > 1) --e.rx, --e.ry;
            break;
        case scan::kEnd: e.angle = (e.angle + kAngleStep) % kFullTurn; break;
        case scan::kHome: e.angle = (e.angle + kFullTurn - kAngleStep) % kFullTurn; break;
        default: break;
    }
}

void ChangeEllipseByChar(editor::Ellipse& e, uint8_t ch) {
    Pixel centre = TinyCursor();
    switch (ch) {
        case '8': --centre.y; break;
        case '2': ++centre.y; break;
        case '4': --centre.x; break;
        case '6': ++centre.x; break;
        case kBackspace: e = editor::Ellipse{}; break;
        default: break;
    }
    MoveTinyCursor(ClampedToGrid(centre));
}

// Line tool keys: the moving end point.

void MoveEndPoint(Pixel& p, uint8_t scanCode) {
    namespace scan = editor::scan;
    switch (scanCode) {
        case scan::kUp: --p.y; break;
        case scan::kDown: ++p.y; break;
        case scan::kLeft: --p.x; break;
        case scan::kRight: ++p.x; break;
        case scan::kHome: p.x = 1; break;
        case scan::kEnd: p.x = kColumns; break;
        case scan::kPgUp: p.y = 1; break;
        case scan::kPgDn: p.y = kPixelRows; break;
        default: break;
    }
    p = ClampedToGrid(p);
}

// Colour replacement: the colours of the whole grid before the tool touched it.

using PixelSnapshot = std::array<std::array<uint8_t, kColumns>, kPixelRows>;

PixelSnapshot TakePixelSnapshot() {
    PixelSnapshot snapshot;
    for (int y = 1; y <= kPixelRows; ++y)
        for (int x = 1; x <= kColumns; ++x) snapshot[y - 1][x - 1] = editor::GetPixel(x, y);
    return snapshot;
}

// Compares with the snapshot, not the screen, since setting a pixel can change its partner.
void ReplaceInside(const editor::Rect& r, const PixelSnapshot& snapshot, uint8_t from, uint8_t to) {
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            if (snapshot[y - 1][x - 1] == from) editor::SetPixel(x, y, to);
}

// The rectangle the replacement starts with: the last marked size at the cursor, in pixels.
editor::Rect StartingRect() {
    Pixel p = TinyCursor();
    return {p.x, p.y, std::min(p.x + state.lastRectW, kColumns),
            std::min(p.y + 2 * state.lastRectH, kPixelRows)};
}

void StoreRectSize(const editor::Rect& r) {
    state.lastRectW = r.x2 - r.x1;
    state.lastRectH = (r.y2 - r.y1) / 2;
}

}  // namespace

// In double precision a value that is a half only in exact arithmetic may land either side of
// it: sin 30 degrees is 0.49999999999999994, so a y radius of 1 rounds it down at that step.
EllipsePoints EllipseOffsets(int rx, int ry, int angle) {
    const auto [sinA, cosA] = maths::SinCos(Radians(angle));
    EllipsePoints points;
    int n = 0;
    for (int i = 0; i < kEllipseSteps; ++i) {
        const auto [sinI, cosI] = maths::SinCos(Radians(i));
        double px = rx * cosI, py = ry * sinI;
        for (Pixel q : kQuadrants) {
            double x = q.x * px, y = q.y * py;
            points[n++] = {RoundHalfAway(x * cosA - y * sinA), RoundHalfAway(y * cosA + x * sinA)};
        }
    }
    return points;
}

void DrawEllipse(int rx, int ry, int angle) {
    Pixel centre = TinyCursor();
    for (Pixel d : EllipseOffsets(rx, ry, angle))
        editor::SetPixel(centre.x + d.x, centre.y + d.y, editor::PenColour());
}

std::vector<Pixel> LinePixels(Pixel p1, Pixel p2) {
    int dx = p2.x - p1.x, dy = p2.y - p1.y;
    std::vector<Pixel> pixels;
    if (std::abs(dx) > std::abs(dy)) {
        if (dx > 0)
            for (int x = p1.x; x <= p2.x; ++x)
                pixels.push_back({x, p1.y + Interpolate(x - p1.x, dy, dx)});
        else
            for (int x = p2.x; x <= p1.x; ++x)
                pixels.push_back({x, p2.y - Interpolate(x - p2.x, dy, -dx)});
    } else if (dy > 0) {
        for (int y = p1.y; y <= p2.y; ++y)
            pixels.push_back({p1.x + Interpolate(y - p1.y, dx, dy), y});
    } else if (dy < 0) {
        for (int y = p2.y; y <= p1.y; ++y)
            pixels.push_back({p2.x - Interpolate(y - p2.y, dx, -dy), y});
    } else {
        pixels.push_back(p1);  // the two points coincide
    }
    return pixels;
}

}  // namespace draw

namespace editor {

void PixelPen(uint8_t key) {
    if (state.flashState == draw::kDarkPlaneShown) return;
    for (const draw::PenStep& step : draw::kPenSteps) {
        if (step.key != key) continue;
        SetPixel(state.col, state.row, key == draw::kBackspace ? 0 : editor::PenColour());
        // A straight step stops at the edge; a diagonal one happens only when both
        // coordinates can move.
        draw::Pixel next{state.col + step.dx, state.row + step.dy};
        if (draw::InGrid(next)) draw::MoveTinyCursor(next);
        return;
    }
}

void EllipseTool() {
    Ellipse& e = state.ellipse;
    for (;;) {
        CopyScreenTo(screenCopy);
        draw::DrawEllipse(e.rx, e.ry, e.angle);
        Key key = ReadPlainKey();
        CopyScreenFrom(screenCopy);
        if (key.ascii == draw::kEsc) return;
        if (key.ascii == draw::kEnter) {
            draw::DrawEllipse(e.rx, e.ry, e.angle);
            return;
        }
        if (key.ascii == 0)
            draw::ChangeEllipseByScan(e, key.scan);
        else
            draw::ChangeEllipseByChar(e, key.ascii);
    }
}

void PixelLineTool(uint8_t colour) {
    draw::Pixel ends[2] = {draw::TinyCursor(), draw::TinyCursor()};
    int moving = 1;
    CopyScreenTo(screenCopy);
    for (;;) {
        draw::DrawPixels(draw::LinePixels(ends[0], ends[1]), colour);
        Key key = ReadPlainKey();
        CopyScreenFrom(screenCopy);
        if (key.ascii == draw::kEsc) return;
        if (key.ascii == draw::kEnter) {
            draw::DrawPixels(draw::LinePixels(ends[0], ends[1]), colour);
            draw::MoveTinyCursor(ends[moving]);
            return;
        }
        if (key.ascii == draw::kTab)
            moving = 1 - moving;
        else if (key.ascii == 0)
            draw::MoveEndPoint(ends[moving], key.scan);
    }
}

void FloodFillPixels(int x, int y, uint8_t oldColour, uint8_t newColour) {
    // Intensity does not count: 1 and 9 are the same colour to the fill.
    uint8_t old = oldColour & 7;
    if ((newColour & 7) == old) return;
    auto matches = [old](draw::Pixel p) {
        return draw::InGrid(p) && (GetPixel(p.x, p.y) & 7) == old;
    };
    // Depth first with a list of pending pixels instead of recursion: a whole-page region keeps
    // thousands pending. Each pixel is painted as it is listed, so it is listed only once.
    std::array<draw::Pixel, kColumns * kPixelRows> pending;
    int count = 0;
    auto paint = [&](draw::Pixel p) {
        SetPixel(p.x, p.y, newColour);
        pending[count++] = p;
    };
    if (matches({x, y})) paint({x, y});
    while (count > 0) {
        draw::Pixel p = pending[--count];
        for (draw::Pixel d : draw::kNeighbours) {
            draw::Pixel next{p.x + d.x, p.y + d.y};
            if (matches(next)) paint(next);
        }
    }
}

void ReplacePixelColour(uint8_t oldColour, uint8_t newColour) {
    uint8_t from = oldColour & 0x0F, to = newColour & 0x0F;
    Rect r = draw::StartingRect();
    Corner active = Corner::Second;
    draw::PixelSnapshot snapshot = draw::TakePixelSnapshot();
    CopyScreenTo(screenCopy);
    Key key;
    for (;;) {
        draw::ReplaceInside(r, snapshot, from, to);
        FlashPixelFrame(r.x1 - 1, r.y1 - 1, r.x2 + 1, r.y2 + 1);
        key = ReadPlainKey();
        CopyScreenFrom(screenCopy);
        if (key.ascii == draw::kEnter || key.ascii == draw::kEsc) break;
        if (key.ascii == draw::kTab)
            active = OtherCorner(active);
        else if (key.ascii == 0)
            MoveCorner(r, active, key.scan, {.lastRow = kPixelRows});
    }
    draw::StoreRectSize(r);
    if (key.ascii == draw::kEnter) draw::ReplaceInside(r, snapshot, from, to);
}

}  // namespace editor
