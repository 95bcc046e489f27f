// Pattern fill (Alt-L) and fill patterns (Shift-Alt-L): the region around the cursor, chosen by
// the kind of character under it, is filled cell by cell with what the loaded pattern gives for
// each position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/geometry.h"
#include "platform/x86.h"

namespace draw {

constexpr size_t kMaxPatternBody = 1024;

// A fill pattern file: a length-prefixed title, then the body, of which the first 1024 bytes
// count. The body is real-mode 8086 machine code entered at its first byte with a far call: AX =
// x, BX = y, CL = colour, CH = random, DL = seed character, DH = seed attribute, SI = the body's
// offset in its segment, which is also DS; the words first, body base, seed (attribute high),
// colour (random high), y and x are pushed in that order. It returns the new cell in AX. It runs
// confined in the x86 emulator (platform/x86.h).
struct Pattern {
    bool loaded = false;
    std::array<uint8_t, kMaxPatternBody> body{};
    size_t size = 0;
};
extern Pattern& pattern;  // absent at start-up; a loaded one stays until the next is loaded

// What the pattern procedure is given for one cell of the region.
struct PatternCall {
    int x = 1, y = 1;
    uint8_t colour = 0;  // the current colour
    uint8_t random = 0;  // drawn anew for each cell
    uint8_t seedChar = 0, seedAttr = 0;
    uint16_t base = 0;   // the body's first byte in its segment, so that it finds its own data
    bool first = false;  // the first cell of a fill
};
// The new cell: character in the low byte, attribute in the high byte; none when the procedure
// failed, which ends the fill.
using PatternProcedure = std::function<std::optional<uint16_t>(const PatternCall&)>;

// Seed classes, from the character under the cursor.
constexpr int kShadeSeed = 0, kBlankSeed = 1, kLineSeed = 2, kTextSeed = 3;

// A seed whose foreground equals its background shows nothing: it counts as a space.
uint8_t SeedChar(uint8_t ch, uint8_t attr);
int SeedClass(uint8_t seedChar);
// The colour a cell shows most: the foreground of a full block, else the background and blink.
uint8_t VisibleColour(uint8_t ch, uint8_t attr);
// Whether a cell belongs to the region of the seed (seedChar after the space substitution).
bool InFillRegion(uint8_t seedChar, uint8_t seedAttr, uint8_t ch, uint8_t attr);

// The cells of the region around (col, row), in the order a depth-first walk first reaches
// them, trying the right, left, lower and upper neighbour; each cell once.
struct FillRegion {
    std::array<int16_t, geometry::kCells> cells;  // (row - 1) * 80 + (col - 1)
    int count = 0;
};
void CollectFillRegion(int col, int row, FillRegion& region);

// Collects the whole region first, then writes what procedure gives for each of its cells. When
// the procedure fails the page is put back as it was and the result is false.
bool FillRegionWith(int col, int row, const PatternProcedure& procedure);

// The instructions one call of a body may take before it counts as never returning.
constexpr uint64_t kMaxPatternSteps = 100000;

// One call of the body loaded in session (at the body base the fill passes) for call.
x86::CallResult CallPatternBody(x86::Session& session, const PatternCall& call);

// Reads a fill pattern file into into, which is left alone unless the file is read.
bool ReadPatternFile(const std::string& path, Pattern& into);

// The picker of fill patterns and font sets: files of the program directory matching mask,
// listed by their titles. Returns the picker's result code.
int PickTitledFile(const std::string& mask, std::string& path);

}  // namespace draw

// The entry procedures the key tables call.
namespace editor {

void LoadPattern();
void PatternFill(int col, int row);

}  // namespace editor
