#include "frontend/statusline.h"

#include <cstdio>
#include <vector>

#include "commands/table.h"
#include "platform/cp437.h"

namespace frontend {

namespace {

using editor::Mode;

constexpr uint8_t kLineAttr = 0x30;       // black on cyan
constexpr uint8_t kModeAttr = 0x1F;       // bright white on blue
constexpr uint8_t kRecordingAttr = 0x4F;  // bright white on red
constexpr uint8_t kFailureAttr = 0x4E;    // yellow on red
constexpr uint8_t kHintKeyAttr = 0x70;    // black on grey
constexpr uint8_t kHintTextAttr = 0x07;

struct Hint {
    const char* key;
    const char* what;
};

// The keys of each mode, as the hints line shows them; a mode's row may grow as keys are added.
struct ModeHints {
    Mode mode;
    std::vector<Hint> hints;
};

// The keys of the two editing loops come from the command table; these are the tools' own.
const ModeHints kModeHints[] = {
    {Mode::LineDrawing, {{"arrows", "draw"}, {"Enter", "done"}}},
    {Mode::LargeText, {{"type", "large letters"}, {"Alt-T", "font off"}}},
    {Mode::Gradient,
     {{"Shift+1/7/3/9", "range"},
      {"Shift+2/4/6/8", "fill"},
      {"Shift+5", "block fill"},
      {"Alt-H", "off"}}},
    {Mode::FlashPlane, {{"F4", "next plane"}}},
};

const Hint kRecordingHint = {"F8", "stop recording"};

std::vector<Hint> CommandHints(uint8_t mode) {
    std::vector<Hint> hints;
    for (const commands::Command& command : commands::CommandTable())
        if (command.hintModes & mode) hints.push_back({command.key, command.name});
    return hints;
}

struct Writer {
    StatusCells cells{};
    int col = 0;

    Writer(uint8_t attr) {
        for (int i = 0; i < machine::kColumns; ++i) {
            cells[i * 2] = ' ';
            cells[i * 2 + 1] = attr;
        }
    }
    void Put(uint8_t ch, uint8_t attr) {
        if (col >= machine::kColumns) return;
        cells[col * 2] = ch;
        cells[col * 2 + 1] = attr;
        ++col;
    }
    // UTF-8 text, each character by its code page 437 glyph ('?' where there is none).
    void Text(const std::string& text, uint8_t attr) {
        for (size_t i = 0; i < text.size();) {
            char32_t cp = static_cast<unsigned char>(text[i]);
            size_t length = cp < 0x80 ? 1 : cp437::DecodeUtf8(text, i, cp);
            if (length == 0) length = 1, cp = '?';
            int byte = cp < 0x80 ? static_cast<int>(cp) : cp437::FromUnicode(cp);
            Put(static_cast<uint8_t>(byte > 0 ? byte : '?'), attr);
            i += length;
        }
    }
};

std::string Format(const char* format, int a, int b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

bool Shown(double at, double now) { return at >= 0 && now >= at && now < at + kNoticeSeconds; }

std::string SaveText(const editor::SaveOutcome& save) {
    if (!save.ok) return "save failed: " + save.name;
    return "saved " + save.name + " (" + save.format + ", " + std::to_string(save.bytes) +
           " bytes)";
}

}  // namespace

StatusCells StatusLine(const editor::StatusView& view, double now, const Notice& notice) {
    Writer w(kLineAttr);
    w.Text(" " + std::string(editor::ModeName(view.mode)) + " ", kModeAttr);
    if (view.recording) w.Text(Format(" recording macro %d ", view.recording), kRecordingAttr);
    w.Text(" ", kLineAttr);
    w.Text("Ab", view.colour & 0x7F);
    w.Text(Format(" %02X ", view.colour) + (view.colour & 0x80 ? "blink " : ""), kLineAttr);
    w.Text(" ", kLineAttr);
    w.Put(view.ch, view.attr & 0x7F);
    // Fields of fixed width, so that a change in one does not shift the rest along the line.
    w.Text(Format(" %3d ", view.ch), kLineAttr);
    std::string where = Format(" %2d,%-2d", view.col, view.row);
    if (view.mode == Mode::Tiny) where += view.upperHalf ? " upper" : " lower";
    if (view.windowTop > 0) where += Format(" window %d", view.windowTop);
    if (view.documentRows > 0) where += Format(" of %d", view.documentRows);
    w.Text(where + "  ", kLineAttr);
    std::string name = view.fileName.empty() ? "untitled" : view.fileName;
    w.Text(name + (view.modified ? "*" : "") + "  ", kLineAttr);
    bool saveShown = Shown(view.save.at, now);
    bool noticeShown = Shown(notice.at, now);
    if (noticeShown && (!saveShown || notice.at >= view.save.at))
        w.Text(notice.text, kLineAttr);
    else if (saveShown)
        w.Text(SaveText(view.save), view.save.ok ? kLineAttr : kFailureAttr);
    return w.cells;
}

StatusCells HintsLine(const editor::StatusView& view) {
    Writer w(kHintTextAttr);
    std::vector<Hint> hints;
    if (view.mode == Mode::Normal) hints = CommandHints(commands::kNormal);
    if (view.mode == Mode::Tiny) hints = CommandHints(commands::kTiny);
    for (const ModeHints& row : kModeHints)
        if (row.mode == view.mode) hints = row.hints;
    if (view.recording) hints.insert(hints.begin(), kRecordingHint);
    for (const Hint& hint : hints) {
        int length =
            static_cast<int>(std::string(hint.key).size() + std::string(hint.what).size()) + 2;
        if (w.col + length > machine::kColumns) break;
        w.Text(hint.key, kHintKeyAttr);
        w.Text(" " + std::string(hint.what) + " ", kHintTextAttr);
    }
    return w.cells;
}

double StatusLineChangesAt(const editor::StatusView& view, double now, const Notice& notice) {
    double next = -1;
    for (double at : {view.save.at, notice.at})
        if (Shown(at, now) && (next < 0 || at + kNoticeSeconds < next)) next = at + kNoticeSeconds;
    return next;
}

}  // namespace frontend
