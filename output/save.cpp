#include "output/save.h"

#include <vector>

#include "editor/canvas.h"
#include "editor/keys.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "output/ansi.h"
#include "output/assembler.h"
#include "output/source.h"
#include "output/text.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace output {

AnsiTarget ansiTarget = AnsiTarget::kAnsiFile;
editor::PageCopy saveCopy{};
OutputArea area;

namespace {

using ui::ascii::kEnter;
using ui::ascii::kTab;

constexpr int kPromptRow = 25;
constexpr uint8_t kPromptAttr = 0x1E;
constexpr uint8_t kFieldAttr = 0x1F;
constexpr uint8_t kMessageAttr = 0x1F;
// Long enough for a loaded long name to be saved under the same name.
constexpr int kNameFieldLength = 60;
constexpr int kWidthFieldLength = 3;
constexpr int kFailureWaitMs = 1000;
constexpr const char* kWriteFailure = " Invalid filename or disk write failure ";

// The name a command-line save writes to, exactly as typed; empty otherwise.
std::string exactName;

struct MenuRow {
    const char* text;  // 32 characters; nullptr for a row of half blocks
    uint8_t attr;
};

constexpr int kMenuLeft = 41, kMenuWidth = 32;
constexpr uint8_t kMenuFrameAttr = 0x0B;
constexpr MenuRow kFormatMenu[] = {
    {nullptr, 0x1B},  // upper half blocks
    {"          File Formats          ", 0x1F},
    {"                                ", 0x1E},
    {" [N]  Ansi Text File            ", 0x1E},
    {" [P]  PASCAL Source Code        ", 0x1E},
    {" [B]  BASIC Source Code         ", 0x1E},
    {" [A]  Assembler Source Code     ", 0x1E},
    {" [C]  C Source Code             ", 0x1E},
    {" [D]  Raw Data (native format)  ", 0x1E},
    {" [S]  ASCII file without colour ", 0x1E},
    {" [O]  DOS Prompt (batch file)   ", 0x1E},
    {" [H]  Huge Prompt (COM file)    ", 0x1E},
    {" [G]  Norton Guides Source      ", 0x1E},
    {nullptr, 0x1B},  // lower half blocks
};

// The lines of the formats that save one screen, while the document is taller than the page.
struct WindowLine {
    int row;
    const char* text;  // 32 characters
};
constexpr WindowLine kWindowLines[] = {
    {5, " [P]  PASCAL Source (window)    "},  {6, " [B]  BASIC Source (window)     "},
    {7, " [A]  Assembler Source (window) "},  {8, " [C]  C Source Code (window)    "},
    {11, " [O]  DOS Prompt (window)       "}, {12, " [H]  Huge Prompt (window)      "},
    {13, " [G]  Norton Guides (window)    "},
};

using Writer = void (*)(bool unattended);

void WriteAnsiFile(bool unattended) { WriteAnsi(unattended); }

// The prompt targets are chosen for one save only, and always ask their questions.
template <AnsiTarget target>
void WritePrompt(bool) {
    ansiTarget = target;
    WriteAnsi(false);
    ansiTarget = AnsiTarget::kAnsiFile;
}

struct Format {
    char letter;
    Writer writer;  // nullptr: no writer for this format in this build
};

constexpr Format kFormats[] = {
    {'N', WriteAnsiFile},
    {'O', WritePrompt<AnsiTarget::kPromptBatch>},
    {'H', WritePrompt<AnsiTarget::kPromptCom>},
    {'P', WritePascalSource},
    {'C', WriteCSource},
    {'B', WriteBasicSource},
    {'A', WriteAsmSource},
    {'D', WriteNativeImage},
    {'S', WriteAsciiText},
    {'G', WriteNgSource},
};

const Format* FindFormat(char letter) {
    for (const Format& format : kFormats)
        if (format.letter == letter) return &format;
    return nullptr;
}

std::string OutputPath(const std::string& extension, bool unattended) {
    if (unattended && !exactName.empty()) return exactName;
    return editor::state.fileName + extension;
}

bool AllowOverwrite(const std::string& path, bool unattended) {
    dos::File probe;
    if (unattended || !dos::Open(path, probe)) return true;
    dos::Close(probe);
    ui::OpenPromptBar();
    return ui::AskYesNo("  This file already exists.  Overwrite it ? ", kPromptRow, 1, kPromptAttr,
                        'N');
}

void Highlight(const OutputArea& a) {
    for (int y = a.top; y < a.end; ++y)
        for (int x = a.left + 1; x <= a.right + 1; ++x)
            editor::PutAttr(x, y, static_cast<uint8_t>(editor::GetAttr(x, y) + 0x10));
}

void AdjustArea(editor::Key key, bool columnsAdjustable) {
    OutputArea& a = area;
    switch (key.scan) {
        case editor::scan::kPgUp:
            if (a.top > 1) --a.top, --a.end;
            break;
        case editor::scan::kPgDn:
            if (a.end < 26) ++a.top, ++a.end;
            break;
        case editor::scan::kUp:
            if (a.top + 1 < a.end) --a.end;
            break;
        case editor::scan::kDown:
            if (a.end < 26) ++a.end;
            break;
        default: break;
    }
    if (!columnsAdjustable) return;
    switch (key.scan) {
        case editor::scan::kLeft:
            if (a.left + 1 < a.right) --a.right;
            break;
        case editor::scan::kRight:
            if (a.right < 77) ++a.right;
            break;
        case editor::scan::kHome:
            if (a.left > 0) --a.left, --a.right;
            break;
        case editor::scan::kEnd:
            if (a.right < 77) ++a.left, ++a.right;
            break;
        default: break;
    }
}

bool RowBlank(int y) {
    for (int x = 1; x <= editor::kColumns; ++x)
        if (!editor::BlankForSaving(editor::GetChar(x, y), editor::GetAttr(x, y))) return false;
    return true;
}

void AutomaticArea() {
    area = OutputArea{};
    while (area.end > 2 && RowBlank(area.end - 1)) --area.end;
}

bool AskOption(const char* question, bool current) {
    ui::OpenPromptBar();
    return ui::AskYesNo(question, kPromptRow, 3, kPromptAttr, current ? 'Y' : 'N');
}

}  // namespace

void RestoreSaveCopy() { editor::CopyScreenFrom(saveCopy); }

// A command-line save has nobody to tell: the conversion fails instead, saying why.
void ReportWriteFailure(bool unattended, const std::string& path, const dos::File& file) {
    if (unattended) {
        editor::ConversionFailed("cannot write " + path + ": " + dos::FailureText(file));
        return;
    }
    ui::OpenPromptBar();
    ui::WriteAt(kWriteFailure, kPromptRow, 1, kMessageAttr);
    ui::WaitMs(kFailureWaitMs);
}

void SaveScreen(const std::string& name, char letter) {
    editor::DropBlankRowsAtBottom();
    editor::CopyScreenTo(saveCopy);
    std::string text = editor::state.fileName;
    ui::OpenPromptBar();
    bool unattended = !name.empty();
    exactName = name;
    if (unattended) {
        text = name;
    } else {
        bool cancelled = false;
        ui::EditField(" Enter Filename : ", kPromptRow, 1, kNameFieldLength, kPromptAttr,
                      kFieldAttr, kPromptAttr, cancelled, text);
        if (cancelled) return RestoreSaveCopy();
    }
    // The format chooses the extension, never the typed name.
    size_t dot = dos::ExtensionDot(text);
    if (dot != std::string::npos) text.erase(dot);
    // A command-line save writes to the name as typed, whatever it holds before its dot.
    if (text.empty() && !unattended) return RestoreSaveCopy();
    editor::state.fileName = text;
    ShowFormatMenu();
    if (!unattended) {
        letter = static_cast<char>(ui::ChooseKey(" Consult menu.  Save as : ", kPromptRow, 1,
                                                 kPromptAttr, ui::Chars("\033ABCDGHNOPS")));
    }
    const Format* format = FindFormat(letter);
    if (format == nullptr || format->writer == nullptr) {
        // Escape, or a format whose writer this build does not have.
        RestoreSaveCopy();
        if (unattended) editor::ConversionFailed("no writer for this output format");
        return;
    }
    format->writer(unattended);
}

void ShowFormatMenu() {
    int row = 1;
    for (const MenuRow& line : kFormatMenu) {
        ui::WriteAt(std::string(1, static_cast<char>(editor::kFullBlock)), row, kMenuLeft - 1,
                    kMenuFrameAttr);
        std::string text =
            line.text != nullptr
                ? std::string(line.text)
                : ui::Replicate(kMenuWidth, row == 1 ? editor::kUpperHalf : editor::kLowerHalf);
        ui::WriteAt(text, row, kMenuLeft, line.attr);
        ui::WriteAt(std::string(1, static_cast<char>(editor::kFullBlock)), row,
                    kMenuLeft + kMenuWidth, kMenuFrameAttr);
        ++row;
    }
    if (!editor::TallDocument()) return;
    for (const WindowLine& line : kWindowLines)
        ui::WriteAt(line.text, line.row, kMenuLeft, kFormatMenu[line.row - 1].attr);
}

bool CreateOutputFile(const std::string& extension, bool unattended, dos::File& file) {
    return ConfirmOverwrite(extension, unattended) && StartOutputFile(extension, unattended, file);
}

bool ConfirmOverwrite(const std::string& extension, bool unattended) {
    if (AllowOverwrite(OutputPath(extension, unattended), unattended)) return true;
    RestoreSaveCopy();
    return false;
}

bool StartOutputFile(const std::string& extension, bool unattended, dos::File& file) {
    std::string path = OutputPath(extension, unattended);
    if (!dos::Create(path, file)) {
        ReportWriteFailure(unattended, path, file);
        RestoreSaveCopy();
        return false;
    }
    return true;
}

void FinishOutputFile(dos::File& file, bool unattended) {
    std::string path = file.path;
    if (dos::Close(file)) return;
    // The working screen is what was saved (the ANSI writer rewrites it): keep it.
    editor::PageCopy saved;
    editor::CopyScreenTo(saved);
    ReportWriteFailure(unattended, path, file);
    editor::CopyScreenFrom(saved);
}

void AbandonOutputFile(dos::File& file) { dos::Abandon(file); }

void WriteNativeImage(bool unattended) {
    dos::File file;
    if (!CreateOutputFile(".BIN", unattended, file)) return;
    RestoreSaveCopy();
    if (editor::TallDocument()) {
        const std::vector<editor::Cell>& cells = editor::canvas.document.cells;
        dos::Write(file, cells.data(), cells.size() * sizeof(editor::Cell));
    } else {
        dos::Write(file, saveCopy.data(), saveCopy.size());
    }
    FinishOutputFile(file, unattended);
}

uint8_t* SelectSavedRows(bool unattended) {
    if (!editor::TallDocument()) {
        SelectOutputArea(unattended, false);
        return editor::Screen();
    }
    area = OutputArea{};
    area.end = editor::canvas.document.height + 1;
    return reinterpret_cast<uint8_t*>(editor::canvas.document.cells.data());
}

void SelectOutputArea(bool unattended, bool columnsAdjustable) {
    area = OutputArea{};
    if (!unattended) {
        editor::PageCopy local;
        editor::CopyScreenTo(local);
        for (;;) {
            Highlight(area);
            editor::Key key = editor::ReadCommandKey();
            editor::CopyScreenFrom(local);
            if (key.scan == 0 && key.ascii == kEnter) return;
            if (key.scan == 0 && key.ascii == kTab) break;
            AdjustArea(key, columnsAdjustable);
        }
    }
    AutomaticArea();
}

void EditOutputOptions() {
    editor::PageCopy local;
    editor::CopyScreenTo(local);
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
