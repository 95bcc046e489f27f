#include "draw/patterns.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "editor/keys.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "platform/dos.h"
#include "platform/vga.h"
#include "ui/picker.h"
#include "ui/screen.h"

namespace draw {

namespace {

constexpr int kCells = editor::kColumns * editor::kRows;
constexpr uint16_t kBodyBase = x86::kCodeOffset;

constexpr const char* kUnreadableMessage = "ERROR : FILE NOT FOUND OR DISK READ ERROR";

// Why a body stopped without giving a cell, as the user is told once per fill.
struct FailureMessage {
    x86::CallEnd end;
    const char* text;
};
constexpr FailureMessage kFailureMessages[] = {
    {x86::CallEnd::kFault, "ERROR : FILL PATTERN CRASHED"},
    {x86::CallEnd::kTooLong, "ERROR : FILL PATTERN NEVER RETURNED"},
    {x86::CallEnd::kPort, "ERROR : FILL PATTERN TOUCHED THE HARDWARE"},
};

// A long fill can be stopped with Esc or Ctrl-Break. Its body's work is checked every so many
// steps (about a fiftieth of a second), and the keyboard looked at on the first check and every
// few after it, since each look may wait for a frame. The shipped bodies fill a whole page in far
// fewer steps, so an ordinary fill never looks.
constexpr uint64_t kStopCheckSteps = 1 << 20;
constexpr int kChecksPerLook = 8;

using vga::BlankGlyph;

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

void ReportFailure(const char* message) {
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
    if (BlankGlyph(seedChar)) return kBlankSeed;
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
            return attr == seedAttr && (BlankGlyph(ch) || IsShade(ch) || ch == editor::kFullBlock);
        case kBlankSeed: return sameColour && (BlankGlyph(ch) || ch == editor::kFullBlock);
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

bool FillRegionWith(int col, int row, const PatternProcedure& procedure) {
    static FillRegion region;
    CollectFillRegion(col, row, region);
    editor::PageCopy before;
    editor::CopyScreenTo(before);
    PatternCall call;
    call.colour = editor::state.colour;
    call.seedAttr = editor::GetAttr(col, row);
    call.seedChar = SeedChar(editor::GetChar(col, row), call.seedAttr);
    call.base = kBodyBase;
    call.first = true;
    for (int i = 0; i < region.count; ++i) {
        call.x = region.cells[i] % editor::kColumns + 1;
        call.y = region.cells[i] / editor::kColumns + 1;
        call.random = static_cast<uint8_t>(editor::Random(256));
        std::optional<uint16_t> cell = procedure(call);
        if (!cell) {
            editor::CopyScreenFrom(before);
            return false;
        }
        editor::PutCell(call.x, call.y, static_cast<uint8_t>(*cell >> 8),
                        static_cast<uint8_t>(*cell & 0xFF));
        call.first = false;
    }
    return true;
}

x86::CallResult CallPatternBody(x86::Session& session, const PatternCall& call) {
    auto word = [](uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); };
    x86::Registers regs;
    regs.ax = static_cast<uint16_t>(call.x);
    regs.bx = static_cast<uint16_t>(call.y);
    regs.cx = word(call.random, call.colour);
    regs.dx = word(call.seedAttr, call.seedChar);
    regs.si = call.base;
    const uint16_t pushed[] = {call.first, call.base, regs.dx, regs.cx, regs.bx, regs.ax};
    return x86::FarCall(session, regs, pushed, std::size(pushed), kMaxPatternSteps);
}

bool ReadPatternFile(const std::string& path, Pattern& into) {
    std::vector<uint8_t> bytes;
    if (!dos::ReadWholeFile(path, bytes) || bytes.empty()) return false;
    size_t bodyStart = 1 + static_cast<size_t>(bytes[0]);
    if (bytes.size() < bodyStart) return false;
    size_t size = std::min(bytes.size() - bodyStart, kMaxPatternBody);
    into.loaded = true;
    into.body.fill(0);
    std::copy_n(bytes.begin() + static_cast<long>(bodyStart), size, into.body.begin());
    into.size = size;
    return true;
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
    if (!draw::ReadPatternFile(path, draw::pattern)) draw::ReportFailure(draw::kUnreadableMessage);
}

// The body runs in its own memory image, fresh for each fill, which keeps what the body writes
// from one cell to the next. A fill stopped from the keyboard puts the page back silently.
void PatternFill(int col, int row) {
    if (!draw::pattern.loaded) return;
    x86::SessionPtr session = x86::OpenSession(draw::pattern.body.data(), draw::pattern.size);
    if (!session) {
        draw::ReportFailure(x86::kEmulatorMissing);
        return;
    }
    int checks = 0;
    x86::SetStopCheck(*session, draw::kStopCheckSteps, [&checks] {
        return checks++ % draw::kChecksPerLook == 0 && ui::StopKeyTyped();
    });
    x86::CallEnd failure = x86::CallEnd::kReturned;
    auto runBody = [&](const draw::PatternCall& call) -> std::optional<uint16_t> {
        x86::CallResult result = draw::CallPatternBody(*session, call);
        if (result.end == x86::CallEnd::kReturned) return result.ax;
        failure = result.end;
        return std::nullopt;
    };
    if (draw::FillRegionWith(col, row, runBody)) return;
    for (const draw::FailureMessage& m : draw::kFailureMessages)
        if (m.end == failure) draw::ReportFailure(m.text);
}

}  // namespace editor
