#include "frontend/statusline.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "commands/table.h"
#include "editor/canvas.h"
#include "platform/cp437.h"

namespace frontend {

namespace {

using editor::Mode;

// The low four bits are the text colour and bits 4 to 6 the background, so 0x1F is colour 15 on 1.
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
    {Mode::Marking,
     {{"arrows", "stretch"}, {"Tab", "corner"}, {"Enter", "done"}, {"Esc", "cancel"}}},
};

const Hint kRecordingHint = {"F8", "stop recording"};

std::vector<Hint> CommandHints(uint8_t mode) {
    std::vector<Hint> hints;
    for (const commands::Command& command : commands::CommandTable())
        if (command.hintModes & mode) hints.push_back({command.key, command.name});
    return hints;
}

struct Writer {
    StatusCells cells;
    int columns;
    int col = 0;

    Writer(uint8_t attr, int width) : columns(std::max(width, machine::kColumns)) {
        for (int i = 0; i < columns; ++i) {
            cells.push_back(' ');
            cells.push_back(attr);
        }
    }
    void Put(uint8_t ch, uint8_t attr) {
        if (col >= columns) return;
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

// One-number formats ignore b. Results longer than 63 characters are cut.
std::string Format(const char* format, int a, int b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// A time of 10 is shown from 10 up to but not including 13, and a negative one never.
bool Shown(double at, double now) { return at >= 0 && now >= at && now < at + kNoticeSeconds; }

// The name with its middle given up for "..." so that it has at most room characters.
std::string CutInTheMiddle(const std::string& name, int room) {
    const std::string cut = "...";
    int length = static_cast<int>(name.size());
    if (length <= room) return name;
    int kept = std::max(room - static_cast<int>(cut.size()), 2);
    int tail = kept / 2, head = kept - tail;
    return name.substr(0, head) + cut + name.substr(length - tail);
}

bool EndsWithExtension(const std::string& name, const std::string& extension) {
    if (extension.empty() || name.size() <= extension.size()) return false;
    size_t dot = name.size() - extension.size() - 1;
    return name[dot] == '.' && strcasecmp(name.c_str() + dot + 1, extension.c_str()) == 0;
}

}  // namespace

std::string SaveText(const editor::SaveOutcome& save, int room) {
    if (!save.ok) {
        const std::string failed = "save failed: ";
        return failed + CutInTheMiddle(save.name, room - static_cast<int>(failed.size()));
    }
    // The extension names the format; a name without it gets it said.
    std::string tail = " (" + std::to_string(save.bytes) + " bytes)";
    if (!EndsWithExtension(save.name, save.format))
        tail = " (" + save.format + ", " + std::to_string(save.bytes) + " bytes)";
    const std::string head = "saved ";
    int nameRoom = room - static_cast<int>(head.size() + tail.size());
    return head + CutInTheMiddle(save.name, nameRoom) + tail;
}

StatusCells StatusLine(const editor::StatusView& view, double now, const Notice& notice,
                       int columns) {
    Writer w(kLineAttr, columns);
    w.Text(" " + std::string(editor::ModeName(view.mode)) + " ", kModeAttr);
    if (view.recording) w.Text(Format(" recording macro %d ", view.recording), kRecordingAttr);
    w.Text(" ", kLineAttr);
    w.Text("Ab", view.colour & 0x7F);
    w.Text(Format(" %02X ", view.colour) + (view.colour & 0x80 ? "blink " : ""), kLineAttr);
    w.Text(" ", kLineAttr);
    if (!view.dialog.empty()) {
        // The cell under a dialog's cursor says nothing; the dialog's name does.
        w.Text(view.dialog + "  ", kLineAttr);
    } else {
        w.Put(view.ch, view.attr & 0x7F);
        // Fields of fixed width, so that a change in one does not shift the rest along the line.
        w.Text(Format(" %3d ", view.ch), kLineAttr);
    }
    std::string where = Format(" %2d,%-2d", view.col, view.row);
    if (view.mode == Mode::Tiny) where += view.upperHalf ? " upper" : " lower";
    if (view.windowTop > 0) where += Format(" window %d", view.windowTop);
    if (view.documentRows > 0) where += Format(" of %d", view.documentRows);
    w.Text(where + "  ", kLineAttr);
    bool saveShown = Shown(view.save.at, now);
    bool noticeShown = Shown(notice.at, now);
    bool noticeFirst = noticeShown && (!saveShown || notice.at >= view.save.at);
    std::string name = view.fileName.empty() ? "untitled" : view.fileName;
    std::string mark = view.modified ? "*" : "";
    constexpr int kGap = 2;
    int room = w.columns - w.col;
    if (saveShown && !noticeFirst) {
        // The save's report whole (its name cut in the middle at worst), the file's name in what
        // is left over.
        std::string said = SaveText(view.save, std::max(room - kGap - 8, room / 2));
        int nameRoom = room - kGap - static_cast<int>(said.size() + mark.size());
        w.Text(CutInTheMiddle(name, std::max(nameRoom, 5)) + mark + "  ", kLineAttr);
        w.Text(said, view.save.ok ? kLineAttr : kFailureAttr);
    } else {
        w.Text(name + mark + "  ", kLineAttr);
        if (noticeFirst)
            w.Text(notice.text, kLineAttr);
        else if (view.stepsBack + view.stepsForward > 0)
            w.Text(Format("undo %d redo %d", view.stepsBack, view.stepsForward), kLineAttr);
    }
    return w.cells;
}

StatusCells HintsLine(const editor::StatusView& view, int columns) {
    Writer w(kHintTextAttr, columns);
    std::vector<Hint> hints;
    if (view.mode == Mode::Normal) hints = CommandHints(commands::kNormal);
    if (view.mode == Mode::Tiny) hints = CommandHints(commands::kTiny);
    for (const ModeHints& row : kModeHints)
        if (row.mode == view.mode) hints = row.hints;
    if (view.recording) hints.insert(hints.begin(), kRecordingHint);
    for (const Hint& hint : hints) {
        int length =
            static_cast<int>(std::string(hint.key).size() + std::string(hint.what).size()) + 2;
        if (w.col + length > w.columns) break;
        w.Text(hint.key, kHintKeyAttr);
        w.Text(" " + std::string(hint.what) + " ", kHintTextAttr);
    }
    return w.cells;
}

StatusCells StatusRows(const editor::StatusView& view, double now, const Notice& notice,
                       int columns) {
    StatusCells cells = StatusLine(view, now, notice, columns);
    StatusCells hints = HintsLine(view, columns);
    cells.insert(cells.end(), hints.begin(), hints.end());
    return cells;
}

void TakeLoadNotice(std::string& seen, double now, Notice& notice) {
    if (editor::canvas.notice == seen) return;
    seen = editor::canvas.notice;
    if (!seen.empty()) notice = {now, seen};
}

// Returns the earliest end among live messages: with a save at 5, a notice at 6 and now at 7 it
// gives 8, and a call after that gives 9.
double StatusLineChangesAt(const editor::StatusView& view, double now, const Notice& notice) {
    double next = -1;
    for (double at : {view.save.at, notice.at})
        if (Shown(at, now) && (next < 0 || at + kNoticeSeconds < next)) next = at + kNoticeSeconds;
    return next;
}

}  // namespace frontend
