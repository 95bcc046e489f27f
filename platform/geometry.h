// The text screen's shape: 80 columns by 25 rows of two-byte cells (character, attribute),
// each cell two pixels tall in the half-block encoding. Everything above reads it from here.
#pragma once

namespace geometry {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kCellBytes = 2;  // character, then attribute
constexpr int kRowBytes = kColumns * kCellBytes;
constexpr int kCells = kColumns * kRows;
constexpr int kScreenBytes = kCells * kCellBytes;
constexpr int kPixelRows = kRows * 2;  // each cell holds an upper and a lower half
constexpr int kPromptRow = kRows;      // the bottom row: prompts, messages and progress lines

}  // namespace geometry
