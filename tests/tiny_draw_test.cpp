// Tiny-block drawing geometry and the pixel flood fill: ellipse points, line pixels, and the
// regions a fill reaches on the 80 x 50 grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "draw/tiny.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "tests/harness.h"

namespace {

using draw::Pixel;
using testing_support::FreshMachine;

using PixelSet = std::set<std::pair<int, int>>;

PixelSet Distinct(const draw::EllipsePoints& points) {
    PixelSet set;
    for (Pixel p : points) set.insert({p.x, p.y});
    return set;
}

PixelSet EllipseSet(int rx, int ry, int angle) {
    return Distinct(draw::EllipseOffsets(rx, ry, angle));
}

int Extent(const PixelSet& set, bool vertical) {
    int most = 0;
    for (auto [x, y] : set) most = std::max(most, std::abs(vertical ? y : x));
    return most;
}

TEST(EllipseOffsets, RadiusOneRingsTheCentreWithoutIt) {
    PixelSet expected = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    EXPECT_EQ(EllipseSet(1, 1, 0), expected);
}

TEST(EllipseOffsets, FlatEllipseLeavesTheCentreColumnEmpty) {
    // At step 89 the x offset is 0.52, which rounds to 1.
    PixelSet set = EllipseSet(30, 5, 0);
    for (auto [x, y] : set) EXPECT_NE(x, 0) << y;
    for (auto p : PixelSet{{-1, -5}, {1, -5}, {-1, 5}, {1, 5}}) EXPECT_TRUE(set.count(p));
    EXPECT_EQ(Extent(set, false), 30);
    EXPECT_EQ(Extent(set, true), 5);
}

TEST(EllipseOffsets, DrawingOrderIsStepThenQuadrant) {
    draw::EllipsePoints points = draw::EllipseOffsets(30, 5, 0);
    const Pixel firstEight[] = {{30, 0}, {-30, 0}, {30, 0}, {-30, 0},
                                {30, 0}, {-30, 0}, {30, 0}, {-30, 0}};  // step 1: y is 0.09
    EXPECT_TRUE(std::equal(std::begin(firstEight), std::end(firstEight), points.begin()));
    const Pixel lastFour[] = {{1, 5}, {-1, 5}, {1, -5}, {-1, -5}};
    EXPECT_TRUE(std::equal(std::begin(lastFour), std::end(lastFour), points.end() - 4));
}

struct ExtentCase {
    int rx, ry, angle;
    int across, down;  // the largest column and pixel row offsets
};

const ExtentCase kExtentCases[] = {
    {10, 2, 0, 10, 2},   {10, 2, 90, 2, 10},  // upright: 2 columns either way, 10 rows up and down
    {10, 2, 180, 10, 2}, {10, 2, 270, 2, 10}, {7, 7, 45, 7, 7}, {1, 1, 355, 1, 1},
};

TEST(EllipseOffsets, TurnedEllipsesReachAsFarAsTheirRadii) {
    for (const ExtentCase& c : kExtentCases) {
        PixelSet set = EllipseSet(c.rx, c.ry, c.angle);
        EXPECT_EQ(Extent(set, false), c.across) << c.rx << " " << c.ry << " " << c.angle;
        EXPECT_EQ(Extent(set, true), c.down) << c.rx << " " << c.ry << " " << c.angle;
    }
}

TEST(EllipseOffsets, UprightEllipseHasItsEndsOnTheCentreColumn) {
    PixelSet set = EllipseSet(10, 2, 90);
    EXPECT_TRUE(set.count({0, 10}));
    EXPECT_TRUE(set.count({0, -10}));
    EXPECT_TRUE(set.count({2, 0}));
    EXPECT_TRUE(set.count({-2, 0}));
}

TEST(EllipseOffsets, AQuarterTurnIsTheSameEllipseOnItsSide) {
    for (auto [rx, ry] : {std::pair{10, 2}, {20, 7}, {5, 3}}) {
        PixelSet turned;
        for (auto [x, y] : EllipseSet(rx, ry, 0)) turned.insert({-y, x});
        EXPECT_EQ(EllipseSet(rx, ry, 90), turned) << rx << " " << ry;
    }
}

TEST(EllipseOffsets, APositiveAngleTurnsClockwiseOnTheScreen) {
    // Pixel rows grow downward, so the long axis of a thin ellipse at 45 degrees runs from the
    // top left to the bottom right.
    PixelSet set = EllipseSet(10, 1, 45);
    EXPECT_TRUE(set.count({7, 7}));
    EXPECT_TRUE(set.count({-7, -7}));
    EXPECT_FALSE(set.count({7, -7}));
    EXPECT_FALSE(set.count({-7, 7}));
}

struct LineCase {
    Pixel p1, p2;
    std::vector<Pixel> pixels;
};

const LineCase kLineCases[] = {
    // Offsets 0.5 and 1.5 round up to 1 and 2.
    {{1, 1}, {5, 3}, {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}}},
    // Drawn from the left end back, with the same pixels.
    {{5, 3}, {1, 1}, {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}}},
    // Negative halves round away from zero too.
    {{1, 3}, {5, 1}, {{1, 3}, {2, 2}, {3, 2}, {4, 1}, {5, 1}}},
    // Steep lines step along the rows.
    {{3, 1}, {5, 5}, {{3, 1}, {4, 2}, {4, 3}, {5, 4}, {5, 5}}},
    {{5, 5}, {3, 1}, {{3, 1}, {4, 2}, {4, 3}, {5, 4}, {5, 5}}},
    // Equal spans go along the rows.
    {{4, 4}, {1, 1}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
    {{10, 5}, {6, 5}, {{6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}}},
    {{7, 9}, {7, 6}, {{7, 6}, {7, 7}, {7, 8}, {7, 9}}},
    {{7, 7}, {7, 7}, {{7, 7}}},
};

TEST(LinePixels, OnePixelPerStepOfTheLongerAxis) {
    for (const LineCase& c : kLineCases)
        EXPECT_EQ(draw::LinePixels(c.p1, c.p2), c.pixels)
            << c.p1.x << "," << c.p1.y << " to " << c.p2.x << "," << c.p2.y;
}

TEST(LinePixels, AcrossTheWholeGrid) {
    std::vector<Pixel> pixels = draw::LinePixels({1, 1}, {80, 50});
    ASSERT_EQ(pixels.size(), 80u);
    EXPECT_EQ(pixels.front(), (Pixel{1, 1}));
    EXPECT_EQ(pixels.back(), (Pixel{80, 50}));
    for (size_t i = 1; i < pixels.size(); ++i) EXPECT_LE(pixels[i].y - pixels[i - 1].y, 1) << i;
}

// Flood fill on the in-process machine, starting from an all-black grid.

// The pixels of colour c on the grid.
PixelSet PixelsOf(uint8_t c) {
    PixelSet set;
    for (int y = 1; y <= editor::kPixelRows; ++y)
        for (int x = 1; x <= editor::kColumns; ++x)
            if (editor::GetPixel(x, y) == c) set.insert({x, y});
    return set;
}

void DrawRectOutline(int x1, int y1, int x2, int y2, uint8_t c) {
    for (int x = x1; x <= x2; ++x) editor::SetPixel(x, y1, c), editor::SetPixel(x, y2, c);
    for (int y = y1; y <= y2; ++y) editor::SetPixel(x1, y, c), editor::SetPixel(x2, y, c);
}

TEST(FloodFillPixels, FillsTheWholeGrid) {
    FreshMachine();
    editor::FloodFillPixels(40, 25, 0, 12);
    EXPECT_EQ(PixelsOf(12).size(), 4000u);
    for (int y = 1; y <= editor::kRows; ++y)
        for (int x = 1; x <= editor::kColumns; ++x) {
            ASSERT_EQ(editor::GetChar(x, y), editor::kFullBlock) << x << "," << y;
            ASSERT_EQ(editor::GetAttr(x, y), 0x0C) << x << "," << y;
        }
}

TEST(FloodFillPixels, StaysInsideAClosedOutline) {
    FreshMachine();
    DrawRectOutline(10, 5, 20, 12, 4);
    editor::FloodFillPixels(15, 8, 0, 2);
    PixelSet inside;
    for (int y = 6; y <= 11; ++y)
        for (int x = 11; x <= 19; ++x) inside.insert({x, y});
    EXPECT_EQ(PixelsOf(2), inside);
    EXPECT_EQ(PixelsOf(4).size(), 2u * 11 + 2u * 6);
    EXPECT_EQ(PixelsOf(0).size(), 4000u - 11 * 8);
}

TEST(FloodFillPixels, DoesNotCrossADiagonalWall) {
    // Four-connected: pixels that touch only at a corner keep the fill out.
    FreshMachine();
    for (int i = 1; i <= 10; ++i) editor::SetPixel(i, 11 - i, 5);
    editor::FloodFillPixels(1, 1, 0, 3);
    EXPECT_EQ(PixelsOf(3).size(), 45u);  // the triangle above the wall: 9 + 8 + ... + 1
    EXPECT_EQ(editor::GetPixel(10, 10), 0);
}

TEST(FloodFillPixels, RegionsReachTheEdgesWithoutWrapping) {
    FreshMachine();
    for (int y = 1; y <= editor::kPixelRows; ++y) editor::SetPixel(2, y, 6);  // a wall at column 2
    editor::FloodFillPixels(1, 50, 0, 14);
    PixelSet column1;
    for (int y = 1; y <= editor::kPixelRows; ++y) column1.insert({1, y});
    EXPECT_EQ(PixelsOf(14), column1);
    EXPECT_EQ(editor::GetPixel(80, 50), 0);
}

TEST(FloodFillPixels, IntensityDoesNotCount) {
    FreshMachine();
    editor::FloodFillPixels(1, 1, 0, 1);
    for (int x = 1; x <= editor::kColumns; ++x) editor::SetPixel(x, 20, 9);
    // A pen colour that differs from the region only in intensity changes nothing.
    editor::FloodFillPixels(1, 1, 1, 9);
    EXPECT_EQ(PixelsOf(1).size(), 4000u - 80);
    // Another colour takes the pixels of 1 and of 9 alike.
    editor::FloodFillPixels(1, 1, 1, 4);
    EXPECT_EQ(PixelsOf(4).size(), 4000u);
}

TEST(FloodFillPixels, TextCellsCountAsTheirBackground) {
    FreshMachine();
    editor::PutCell(5, 3, 0x1E, 'A');  // two pixels of colour 1 in a black page
    editor::FloodFillPixels(1, 1, 0, 12);
    EXPECT_EQ(editor::GetChar(5, 3), 'A');
    EXPECT_EQ(PixelsOf(12).size(), 4000u - 2);
    editor::FloodFillPixels(5, 6, 1, 13);
    EXPECT_EQ(editor::GetPixel(5, 5), 13);
    EXPECT_EQ(editor::GetPixel(5, 6), 13);
    EXPECT_EQ(editor::GetChar(5, 3), editor::kFullBlock);
}

}  // namespace
