#include "draw/patterns.h"

#include <algorithm>
#include <vector>

#include "editor/keys.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "platform/dos.h"
#include "ui/picker.h"
#include "ui/screen.h"

namespace draw {

Pattern pattern;

namespace {

constexpr int kCells = editor::kColumns * editor::kRows;
constexpr size_t kTileHeader = 5;  // kind, width, height, colour rule, choice count
constexpr uint8_t kRandomSlot = 0x00;

constexpr const char* kUnreadableMessage = "ERROR : FILE NOT FOUND OR DISK READ ERROR";
constexpr const char* kUnknownBodyMessage = "Not a fill pattern this program can run";

bool IsBlank(uint8_t ch) { return ch == 0x00 || ch == 0x20 || ch == 0xFF; }
bool IsShade(uint8_t ch) { return ch >= 0xB0 && ch <= 0xB2; }
bool IsLine(uint8_t ch) { return ch >= 0xB3 && ch <= 0xDA; }

int CellIndex(int x, int y) { return (y - 1) * editor::kColumns + (x - 1); }

struct Step {
    int dx, dy;
};
// The neighbours in the order the walk tries them: right, left, lower, upper.
constexpr Step kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int kStepCount = 4;

// One level of the depth-first walk: a taken cell and the next neighbour to try from it.
struct Frame {
    int16_t cell;
    int8_t next;
};

void ReportLoadFailure(const char* message) {
    editor::PageCopy saved;
    editor::CopyScreenTo(saved);
    ui::OpenPromptBar();
    editor::ShowMessage(message);
    editor::CopyScreenFrom(saved);
}

}  // namespace

uint8_t SeedChar(uint8_t ch, uint8_t attr) {
    return (attr & 0x0F) == ((attr >> 4) & 0x07) ? 0x20 : ch;
}

int SeedClass(uint8_t seedChar) {
    if (IsShade(seedChar) || seedChar == editor::kFullBlock) return kShadeSeed;
    if (IsBlank(seedChar)) return kBlankSeed;
    if (IsLine(seedChar)) return kLineSeed;
    return kTextSeed;
}

uint8_t VisibleColour(uint8_t ch, uint8_t attr) {
    return ch == editor::kFullBlock ? attr & 0x0F : attr >> 4;
}

bool InFillRegion(uint8_t seedChar, uint8_t seedAttr, uint8_t ch, uint8_t attr) {
    bool sameColour = VisibleColour(ch, attr) == VisibleColour(seedChar, seedAttr);
    switch (SeedClass(seedChar)) {
        case kShadeSeed:
            return attr == seedAttr && (IsBlank(ch) || IsShade(ch) || ch == editor::kFullBlock);
        case kBlankSeed: return sameColour && (IsBlank(ch) || ch == editor::kFullBlock);
        case kLineSeed: return sameColour;
        default: return sameColour && !IsLine(ch);
    }
}

void CollectFillRegion(int col, int row, FillRegion& region) {
    uint8_t seedAttr = editor::GetAttr(col, row);
    uint8_t seedChar = SeedChar(editor::GetChar(col, row), seedAttr);
    std::array<bool, kCells> taken{};
    std::array<Frame, kCells> stack;
    int depth = 0;
    region.count = 0;
    auto take = [&](int x, int y) {
        if (!editor::OnScreen(x, y) || taken[CellIndex(x, y)]) return;
        if (!InFillRegion(seedChar, seedAttr, editor::GetChar(x, y), editor::GetAttr(x, y))) return;
        auto cell = static_cast<int16_t>(CellIndex(x, y));
        taken[cell] = true;
        region.cells[region.count++] = cell;
        stack[depth++] = {cell, 0};
    };
    take(col, row);
    while (depth > 0) {
        Frame& top = stack[depth - 1];
        if (top.next == kStepCount) {
            --depth;
            continue;
        }
        const Step& step = kSteps[top.next++];
        take(top.cell % editor::kColumns + 1 + step.dx, top.cell / editor::kColumns + 1 + step.dy);
    }
}

void FillRegionWith(int col, int row, const PatternProcedure& procedure) {
    static FillRegion region;
    CollectFillRegion(col, row, region);
    PatternCall call;
    call.colour = editor::state.colour;
    call.seedAttr = editor::GetAttr(col, row);
    call.seedChar = SeedChar(editor::GetChar(col, row), call.seedAttr);
    call.body = pattern.body.data();
    call.first = true;
    for (int i = 0; i < region.count; ++i) {
        call.x = region.cells[i] % editor::kColumns + 1;
        call.y = region.cells[i] / editor::kColumns + 1;
        call.random = static_cast<uint8_t>(editor::Random(256));
        uint16_t cell = procedure(call);
        editor::PutCell(call.x, call.y, static_cast<uint8_t>(cell >> 8),
                        static_cast<uint8_t>(cell & 0xFF));
        call.first = false;
    }
}

bool IsTileBody(const uint8_t* body, size_t size) {
    if (size < kTileHeader || body[0] != kTileKind) return false;
    int width = body[1], height = body[2], choices = body[4];
    if (width < 1 || width > editor::kColumns || height < 1 || height > editor::kRows) return false;
    if (body[3] > kSeedColour) return false;
    return size >= kTileHeader + 2 * static_cast<size_t>(choices + width * height);
}

uint16_t TileCell(const PatternCall& call) {
    const uint8_t* body = call.body;
    int width = body[1], height = body[2], rule = body[3], choices = body[4];
    const uint8_t* choiceCells = body + kTileHeader;
    const uint8_t* tile = choiceCells + 2 * choices;
    const uint8_t* cell = tile + 2 * (((call.y - 1) % height) * width + (call.x - 1) % width);
    if (cell[0] == kRandomSlot && choices > 0) cell = choiceCells + 2 * (call.random % choices);
    uint8_t attr = rule == kCurrentColour ? call.colour
                   : rule == kSeedColour  ? call.seedAttr
                                          : cell[1];
    return static_cast<uint16_t>(attr << 8 | cell[0]);
}

PatternRead ReadPatternFile(const std::string& path, Pattern& into) {
    std::vector<uint8_t> bytes;
    if (!dos::ReadWholeFile(path, bytes) || bytes.empty()) return PatternRead::kUnreadable;
    size_t bodyStart = 1 + static_cast<size_t>(bytes[0]);
    if (bytes.size() < bodyStart) return PatternRead::kUnreadable;
    size_t size = std::min(bytes.size() - bodyStart, kMaxPatternBody);
    if (!IsTileBody(bytes.data() + bodyStart, size)) return PatternRead::kUnknownBody;
    into.loaded = true;
    into.body.fill(0);
    std::copy_n(bytes.begin() + static_cast<long>(bodyStart), size, into.body.begin());
    into.size = size;
    return PatternRead::kRead;
}

int PickTitledFile(const std::string& mask, std::string& path) {
    ui::pickerSettings.descriptionMode = true;
    int code = ui::PickFile(editor::state.programDir + mask, path);
    ui::pickerSettings.descriptionMode = false;
    ui::CursorHide();
    return code;
}

}  // namespace draw

namespace editor {

void LoadPattern() {
    std::string path;
    if (draw::PickTitledFile("*.PAT", path) != ui::kPickChosen) return;
    switch (draw::ReadPatternFile(path, draw::pattern)) {
        case draw::PatternRead::kUnreadable:
            draw::ReportLoadFailure(draw::kUnreadableMessage);
            break;
        case draw::PatternRead::kUnknownBody:
            draw::ReportLoadFailure(draw::kUnknownBodyMessage);
            break;
        case draw::PatternRead::kRead: break;
    }
}

void PatternFill(int col, int row) {
    if (draw::pattern.loaded) draw::FillRegionWith(col, row, draw::TileCell);
}

}  // namespace editor
