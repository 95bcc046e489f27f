#include "output/save.h"

#include <utility>
#include <vector>

#include "editor/canvas.h"
#include "editor/document.h"
#include "editor/formats.h"
#include "editor/keys.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/tools.h"
#include "output/png.h"
#include "platform/geometry.h"
#include "ui/dialog.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace output {

namespace {

using ui::ascii::kEnter;
using ui::ascii::kTab;

using geometry::kPromptRow;
constexpr uint8_t kPromptAttr = 0x1E;
constexpr uint8_t kFieldAttr = 0x1F;
constexpr uint8_t kMessageAttr = 0x1F;
// Long enough for a loaded long name to be saved under the same name.
constexpr int kNameFieldLength = 60;
// Three digits give 999 at most, which fits the int16_t the width is stored in.
constexpr int kWidthFieldLength = 3;
constexpr int kFailureWaitMs = 1000;
constexpr const char* kWriteFailure = " Invalid filename or disk write failure ";

// The text takes columns 41 to 72; the frame adds one column on either side, 40 and 73.
constexpr int kMenuLeft = 41, kMenuWidth = 32;
constexpr uint8_t kMenuFrameAttr = 0x0B;
constexpr uint8_t kMenuEdgeAttr = 0x1B;
constexpr uint8_t kMenuTitleAttr = 0x1F;
constexpr uint8_t kMenuRowAttr = 0x1E;
constexpr const char* kMenuTitle = "          File Formats          ";

// A format's row in the menu: " [N]  Ansi Text File", as wide as the menu.
std::string MenuRow(const editor::OutputFormat& format) {
    bool window = editor::TallDocument() && format.windowMenuName != nullptr;
    std::string text = std::string(" [") + format.letter + "]  " +
                       (window ? format.windowMenuName : format.menuName);
    // Pads or cuts to the menu's width, so the right edge drawn by ShowFormatMenu meets every row.
    text.resize(kMenuWidth, ' ');
    return text;
}

bool AllowOverwrite(const std::string& path, bool unattended) {
    dos::File probe;
    if (unattended || !dos::Open(path, probe)) return true;
    dos::Close(probe);
    ui::OpenPromptBar();
    ui::NamedDialog named("save: overwrite?");
    return ui::AskYesNo("  This file already exists.  Overwrite it ? ", kPromptRow, 1, kPromptAttr,
                        'N');
}

// Adding 0x10 moves each cell to the next background and keeps its foreground: 0x07 becomes 0x17.
// The cast lets the top value wrap, 0xF7 to 0x07. It is not idempotent, so the screen must be put
// back before the next call. The area's columns are 0-based and the screen's 1-based, hence the +
// 1.
void Highlight(const OutputArea& a) {
    for (int y = a.top; y < a.end; ++y)
        for (int x = a.left + 1; x <= a.right + 1; ++x)
            editor::PutAttr(x, y, static_cast<uint8_t>(editor::GetAttr(x, y) + 0x10));
}

// PgUp, PgDn, Home and End slide the area without resizing it; the arrows move only its bottom or
// right edge. The tests keep at least one row (top < end) and two columns (left < right) inside
// the page: with top 5 and end 6, Up does nothing.
void AdjustArea(OutputArea& a, editor::Key key, bool columnsAdjustable) {
    switch (key.scan) {
        case editor::scan::kPgUp:
            if (a.top > 1) --a.top, --a.end;
            break;
        case editor::scan::kPgDn:
            if (a.end < kAreaEnd) ++a.top, ++a.end;
            break;
        case editor::scan::kUp:
            if (a.top + 1 < a.end) --a.end;
            break;
        case editor::scan::kDown:
            if (a.end < kAreaEnd) ++a.end;
            break;
        default: break;
    }
    if (!columnsAdjustable) return;
    switch (key.scan) {
        case editor::scan::kLeft:
            if (a.left + 1 < a.right) --a.right;
            break;
        case editor::scan::kRight:
            if (a.right < kAreaRight) ++a.right;
            break;
        case editor::scan::kHome:
            if (a.left > 0) --a.left, --a.right;
            break;
        case editor::scan::kEnd:
            if (a.right < kAreaRight) ++a.left, ++a.right;
            break;
        default: break;
    }
}

// A space on black without blink, or a full block whose foreground is black.
bool RowBlank(int y) {
    for (int x = 1; x <= editor::kColumns; ++x)
        if (!editor::BlankForSaving(editor::GetChar(x, y), editor::GetAttr(x, y))) return false;
    return true;
}

// Starts from the whole page and pulls only the bottom up, so blank rows above or between drawn
// ones are kept. If the last drawn row is 10, end stops at 11. The test end > 2 leaves row 1 in
// the area even on an empty page.
OutputArea AutomaticArea() {
    OutputArea area;
    while (area.end > 2 && RowBlank(area.end - 1)) --area.end;
    return area;
}

bool AskOption(const char* question, bool current) {
    ui::OpenPromptBar();
    return ui::AskYesNo(question, kPromptRow, 3, kPromptAttr, current ? 'Y' : 'N');
}

}  // namespace

std::string TargetPath(const SaveJob& job) {
    if ((job.unattended || job.quick) && !job.exactName.empty()) return job.exactName;
    return job.name + job.extension;
}

void RestoreSaveCopy(const SaveJob& job) { editor::ShowPage(job.page); }

std::string SauceTrailer(const editor::Document& page, editor::SauceFile kind, size_t dataBytes,
                         int rows, int width) {
    if (!page.sauce || (kind == editor::SauceFile::kBinary && !page.sauceInImage)) return {};
    return editor::EncodeSauce(editor::SauceForSave(*page.sauce, kind, width, rows), dataBytes);
}

// A command-line save has nobody to tell: the conversion fails instead, saying why.
void ReportWriteFailure(const SaveJob& job, const std::string& path, const dos::File& file) {
    if (job.unattended) {
        editor::ConversionFailed("cannot write " + path + ": " + dos::FailureText(file));
        return;
    }
    editor::NoteSaveFailed(path);
    ui::OpenPromptBar();
    ui::WriteAt(kWriteFailure, kPromptRow, 1, kMessageAttr);
    // Callers put the screen back as soon as this returns, so without the wait the message would
    // vanish at once.
    ui::WaitMs(kFailureWaitMs);
}

namespace {

constexpr uint8_t kProgressAttr = 0x0E;
constexpr size_t kYesNoTail = 5;  // " [N] " after a yes-or-no question

// The rows the format's file keeps of the document.
int RowsKept(editor::SavedCells cells) {
    bool whole = cells == editor::SavedCells::kDocument || cells == editor::SavedCells::kRows;
    return whole ? editor::canvas.document.height : editor::kRows;
}

// " PIC.ANS had 34 rows; saving keeps 25. Save anyway? (...)", cut to the prompt line.
std::string CutRowsQuestion(const std::string& name, int had, int kept) {
    std::string counts = " had " + std::to_string(had) + " rows; saving keeps " +
                         std::to_string(kept) + ". Save anyway?";
    for (const char* hint : {" (Alt-O turns on the tall canvas)", " (Alt-O: tall canvas)", ""}) {
        std::string question = " " + name + counts + hint;
        if (question.size() + kYesNoTail <= static_cast<size_t>(editor::kColumns)) return question;
    }
    size_t room = editor::kColumns - kYesNoTail - counts.size() - 2;
    return " " + name.substr(0, room / 2) + "~" + name.substr(name.size() - (room - room / 2 - 1)) +
           counts;
}

// Saving over the file a load cut to the page would lose its other rows for good: asked when
// attended (No by default), refused from the command line unless --force.
bool AllowCutRows(const SaveJob& job, const editor::OutputFormat& format) {
    const editor::Canvas& canvas = editor::canvas;
    int kept = RowsKept(format.cells);
    if (canvas.cutRows <= kept || !dos::SameFile(TargetPath(job), canvas.cutPath)) return true;
    std::string name = dos::LastComponent(canvas.cutPath);
    if (job.unattended) {
        if (editor::conversion.force) return true;
        editor::ConversionFailed(name + " had " + std::to_string(canvas.cutRows) +
                                 " rows; saving over it keeps " + std::to_string(kept) +
                                 ": refused (--tall keeps them all, --force writes it anyway)");
        return false;
    }
    ui::NamedDialog named("save: rows lost?");
    ui::OpenPromptBar();
    return ui::AskYesNo(CutRowsQuestion(name, canvas.cutRows, kept), kPromptRow, 1, kPromptAttr,
                        'N');
}

// A quick save has its answers already.
bool AskQuestions(SaveJob& job, const editor::OutputFormat& format) {
    return job.quick || format.ask == nullptr || format.ask(job);
}

// The protocol's create failure comes where the file would have been made; the file itself is
// made only once its bytes are ready, so that no question or stop leaves one behind.
bool CheckCreatable(SaveJob& job) {
    std::string path = TargetPath(job);
    dos::File probe;
    if (dos::CanCreate(path, probe)) {
        if (job.unattended) job.checkedTarget = probe.path;
        return true;
    }
    ReportWriteFailure(job, path, probe);
    return false;
}

void DropScratch(SaveJob& job) {
    if (job.scratchName.empty()) return;
    // The scratch name is the writer's own: whatever stood under it is gone with it.
    dos::Abandon(job.scratch);
    dos::Delete(job.scratchName);
    job.scratchName.clear();
}

// The cells the format saves, with the page's record and colours; the job's area then covers
// all of its rows (a writer that chooses rows chooses them after this).
editor::Document SavedDocument(SaveJob& job, editor::SavedCells cells) {
    job.area = OutputArea{};
    bool whole = cells == editor::SavedCells::kDocument || cells == editor::SavedCells::kRows;
    if (!whole || !editor::TallDocument()) {
        if (cells == editor::SavedCells::kDocument) job.area.end = job.page.height + 1;
        return job.page;
    }
    editor::Document document = editor::canvas.document;
    document.sauce = job.page.sauce;
    document.iceColours = job.page.iceColours;
    document.sauceInImage = job.page.sauceInImage;
    job.area.end = document.height + 1;
    return document;
}

// The width a text file's record gives: the record's own when every cell that shows anything
// lies within it (a 44-column picture stays 44 columns wide for a renderer), else the page's.
int TextWidth(const editor::Document& saved, const OutputArea& area,
              const std::optional<editor::Sauce>& sauce) {
    int width = sauce ? sauce->info[0] : 0;
    if (width <= 0 || width >= saved.width) return saved.width;
    for (int y = area.top; y < area.end; ++y)
        for (int x = width + 1; x <= saved.width; ++x) {
            const editor::Cell& cell = editor::CellAt(saved, x, y);
            if (!editor::BlankForSaving(cell.ch, cell.attr)) return saved.width;
        }
    return width;
}

std::string Trailer(const SaveJob& job, const editor::Document& saved,
                    editor::SauceTrailerKind kind, size_t dataBytes) {
    int rows = job.area.end - job.area.top;
    int width = TextWidth(saved, job.area, job.page.sauce);
    switch (kind) {
        case editor::SauceTrailerKind::kAnsi:
            return SauceTrailer(job.page, editor::SauceFile::kAnsi, dataBytes, rows, width);
        case editor::SauceTrailerKind::kAscii:
            return SauceTrailer(job.page, editor::SauceFile::kAscii, dataBytes, rows, width);
        case editor::SauceTrailerKind::kBinary:
            return SauceTrailer(job.page, editor::SauceFile::kBinary, dataBytes, rows,
                                job.page.width);
        default: return {};
    }
}

void ShowProgress(const std::string& line) { ui::WriteAt(line, kPromptRow, 1, kProgressAttr); }

// Puts the finished file in place; a failed write or close is reported like a failed create,
// and the file that was there before is left as it was. False when it failed.
bool FinishOutputFile(dos::File& file, const SaveJob& job) {
    std::string path = file.path;
    long bytes = dos::Size(file);
    if (dos::Close(file)) {
        editor::NoteSaved(path, bytes);
        return true;
    }
    // The working screen is what was saved (the ANSI writer rewrites it): keep it.
    editor::PageCopy saved;
    editor::CopyScreenTo(saved);
    ReportWriteFailure(job, path, file);
    editor::CopyScreenFrom(saved);
    return false;
}

// The temporary file beside the target, written, synced and renamed over it; false when the
// file could not be put in place.
bool WriteOutputFile(const SaveJob& job, const std::string& bytes) {
    std::string path = TargetPath(job);
    dos::File file;
    bool created = job.checkedTarget.empty() ? dos::Create(path, file)
                                             : dos::CreateChecked(job.checkedTarget, file);
    if (!created) {
        ReportWriteFailure(job, path, file);
        RestoreSaveCopy(job);
        return false;
    }
    dos::Write(file, bytes);
    return FinishOutputFile(file, job);
}

// A save made is what a quick save repeats.
void Remember(const SaveJob& job, const editor::OutputFormat& format) {
    quickSave.saved = true;
    quickSave.path = TargetPath(job);
    quickSave.letter = format.letter;
    quickSave.options = job.options;
    quickSave.options.showProgress = nullptr;
    quickSave.area = job.area;
    quickSave.automaticArea = job.automaticArea;
    quickSave.loads = editor::canvas.loads;
}

}  // namespace

void SaveScreen(const std::string& name, char letter) {
    editor::DropBlankRowsAtBottom();
    SaveJob job;
    job.page = editor::PageDocument();
    std::string text = editor::state.fileName;
    ui::OpenPromptBar();
    job.unattended = !name.empty();
    job.exactName = name;
    if (job.unattended) {
        text = name;
    } else {
        bool cancelled = false;
        ui::NamedDialog named("save: file name");
        ui::EditField(" Enter Filename : ", kPromptRow, 1, kNameFieldLength, kPromptAttr,
                      kFieldAttr, kPromptAttr, cancelled, text);
        if (cancelled) return RestoreSaveCopy(job);
    }
    // The format chooses the extension, never the typed name.
    size_t dot = dos::ExtensionDot(text);
    if (dot != std::string::npos) text.erase(dot);
    // A command-line save writes to the name as typed, whatever it holds before its dot.
    if (text.empty() && !job.unattended) return RestoreSaveCopy(job);
    editor::state.fileName = text;
    job.name = text;
    ShowFormatMenu();
    if (!job.unattended) {
        ui::NamedDialog named("save: format");
        letter = static_cast<char>(ui::ChooseKey(" Consult menu.  Save as : ", kPromptRow, 1,
                                                 kPromptAttr, ui::Chars(editor::AllOutputKeys())));
    }
    const editor::OutputFormat* format = editor::FindOutputFormat(letter);
    if (format == nullptr) {
        // Escape.
        RestoreSaveCopy(job);
        if (job.unattended) editor::ConversionFailed("no writer for this output format");
        return;
    }
    job.extension = std::string(".") + format->extension;
    editor::NoteSaveFormat(letter);
    Save(job, *format);
}

Encoded EncodeNativeImage(const editor::Document& document, const OutputArea& area,
                          const OutputOptions&) {
    const auto* cells = reinterpret_cast<const char*>(&editor::CellAt(document, 1, area.top));
    return {std::string(cells, static_cast<size_t>(area.end - area.top) * editor::kRowBytes), {}};
}

OutputOptions OptionsNow() {
    OutputOptions options;
    options.text = editor::state.options;
    options.text.portableAnsi = options.text.portableAnsi || editor::conversion.portableAnsi;
    options.look = editor::pageLook;
    if (editor::canvas.document.sauce) {
        editor::LetterSpacing spacing = editor::SpacingOf(*editor::canvas.document.sauce);
        if (spacing == editor::LetterSpacing::kEight) options.sauceSpacing = 8;
        if (spacing == editor::LetterSpacing::kNine) options.sauceSpacing = 9;
    }
    options.png = pngSettings;
    if (editor::conversion.unattended && !editor::TallDocument())
        options.fileRows = editor::canvas.fileRows;
    return options;
}

void Save(SaveJob& job, const editor::OutputFormat& format) {
    if (format.alwaysAsks) job.unattended = false;
    // A quick save keeps the options and answers it repeats; the page's look is today's.
    OutputOptions now = OptionsNow();
    if (job.quick) {
        job.options.look = now.look;
        job.options.sauceSpacing = now.sauceSpacing;
        job.options.png = now.png;
    } else {
        job.options = now;
    }
    bool asked = (job.quick || AllowOverwrite(TargetPath(job), job.unattended)) &&
                 AllowCutRows(job, format) &&
                 (!format.asksBeforeCheck || AskQuestions(job, format)) && CheckCreatable(job) &&
                 (format.asksBeforeCheck || AskQuestions(job, format));
    RestoreSaveCopy(job);
    if (!asked) return DropScratch(job);
    editor::Document saved = SavedDocument(job, format.cells);
    if (format.cells == editor::SavedCells::kPageRows) SelectOutputArea(job, false);
    if (format.cells == editor::SavedCells::kPageRectangle) SelectOutputArea(job, true);
    if (format.cells == editor::SavedCells::kRows && !editor::TallDocument())
        SelectOutputArea(job, false);
    job.options.showProgress = ShowProgress;
    Encoded encoded = format.write(saved, job.area, job.options);
    RestoreSaveCopy(job);
    if (!encoded.failure.empty()) {
        DropScratch(job);
        if (job.unattended) return editor::ConversionFailed(encoded.failure);
        ReportWriteFailure(job, TargetPath(job), dos::File{});
        return RestoreSaveCopy(job);
    }
    encoded.bytes += Trailer(job, saved, format.sauce, encoded.bytes.size());
    if (format.afterEncoding != nullptr) format.afterEncoding(job);
    if (WriteOutputFile(job, encoded.bytes)) Remember(job, format);
    DropScratch(job);
}

void QuickSaveScreen() {
    const editor::Canvas& canvas = editor::canvas;
    bool repeatsSave = quickSave.saved && quickSave.loads == canvas.loads;
    std::string path = repeatsSave ? quickSave.path : canvas.loadedPath;
    const editor::OutputFormat* format = nullptr;
    if (repeatsSave) {
        format = editor::FindOutputFormat(quickSave.letter);
    } else if (!path.empty()) {
        format = editor::OutputFormatOfName(path);
        if (format == nullptr) format = editor::OutputFormatOfName(path, editor::NameDot::last);
    }
    if (format == nullptr) return SaveScreen("", 0);
    editor::DropBlankRowsAtBottom();
    SaveJob job;
    job.page = editor::PageDocument();
    job.quick = true;
    job.exactName = path;
    job.name = editor::state.fileName;
    job.extension = std::string(".") + format->extension;
    // After a load the answers are those a save from the command line takes (a clear to black,
    // the automatic area); after a save, that save's.
    job.options = OptionsNow();
    if (repeatsSave) {
        job.options = quickSave.options;
        job.chosenArea = quickSave.area;
        job.automaticArea = quickSave.automaticArea;
    }
    editor::NoteSaveFormat(format->letter);
    Save(job, *format);
}

void ShowFormatMenu() {
    std::vector<std::pair<std::string, uint8_t>> rows;
    rows.emplace_back(ui::Replicate(kMenuWidth, editor::kUpperHalf), kMenuEdgeAttr);
    rows.emplace_back(kMenuTitle, kMenuTitleAttr);
    rows.emplace_back(std::string(kMenuWidth, ' '), kMenuRowAttr);
    for (const editor::OutputFormat& format : editor::kOutputFormats)
        rows.emplace_back(MenuRow(format), kMenuRowAttr);
    rows.emplace_back(ui::Replicate(kMenuWidth, editor::kLowerHalf), kMenuEdgeAttr);
    // The edge characters are separate one-cell writes because they have their own attribute.
    const std::string edge(1, static_cast<char>(editor::kFullBlock));
    int row = 1;
    for (const auto& [text, attr] : rows) {
        ui::WriteAt(edge, row, kMenuLeft - 1, kMenuFrameAttr);
        ui::WriteAt(text, row, kMenuLeft, attr);
        ui::WriteAt(edge, row, kMenuLeft + kMenuWidth, kMenuFrameAttr);
        ++row;
    }
}

bool SelectOutputArea(bool unattended, bool columnsAdjustable) {
    area = OutputArea{};
    if (!unattended) {
        editor::PageCopy local;
        editor::CopyScreenTo(local);
        for (;;) {
            Highlight(area);
            editor::Key key = editor::ReadCommandKey();
            editor::CopyScreenFrom(local);
            if (key.scan == 0 && key.ascii == kEnter) return false;
            if (key.scan == 0 && key.ascii == kTab) break;
            AdjustArea(area, key, columnsAdjustable);
        }
    }
    area = AutomaticArea();
    return true;
}

// A quick save takes the area of the save it repeats: the automatic one again, or the rows and
// columns that were chosen.
void SelectOutputArea(SaveJob& job, bool columnsAdjustable) {
    if (job.quick && !job.automaticArea) {
        job.area = job.chosenArea;
        return;
    }
    bool automatic = SelectOutputArea(job.unattended || job.quick, columnsAdjustable);
    if (!job.quick) job.automaticArea = automatic;
    job.area = area;
}

void EditOutputOptions() {
    editor::PageCopy local;
    editor::CopyScreenTo(local);
    ui::NamedDialog named("save: output options");
    editor::OutputOptions& options = editor::state.options;
    options.crAfterLastLine =
        AskOption("Carriage return after last line ? ", options.crAfterLastLine);
    options.resetColours = AskOption("Reset colours to white on black ? ", options.resetColours);
    options.noLineWrap = !AskOption("Permit line wrapping ? ", !options.noLineWrap);
    ui::OpenPromptBar();
    std::string text = std::to_string(options.maxOutputWidth);
    bool cancelled = false;
    ui::EditField("  Maximum output width (0 = none) : ", kPromptRow, 1, kWidthFieldLength,
                  kPromptAttr, kFieldAttr, kPromptAttr, cancelled, text);
    editor::CopyScreenFrom(local);
    if (cancelled || text.empty()) return;
    if (std::optional<int32_t> width = ui::ParseNumber(text))
        options.maxOutputWidth = static_cast<int16_t>(static_cast<uint16_t>(*width));
}

}  // namespace output

namespace editor {

void SaveScreen(const std::string& name, char format) { output::SaveScreen(name, format); }
void EditOutputOptions() { output::EditOutputOptions(); }

}  // namespace editor
