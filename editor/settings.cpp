/*
 * Keeps a few on/off settings in a text file of key and value lines. Loading reads the bytes,
 * splits them into lines and sets the flags through the pointers in one table; encoding builds the
 * text again from the same table. Saving compares that text with the one remembered from loading
 * and writes only on a difference. Loading has to come first, as it decides the path that saving
 * uses.
 */
#include "editor/settings.h"

#include <optional>

#include "editor/canvas.h"
#include "editor/screen.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "platform/dos.h"
#include "ui/dialog.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace editor {

SettingsFile settingsFile;

namespace {

constexpr uint8_t kPromptAttr = 0x1E;
// The carriage return is here so that lines ending in CR LF parse like those ending in LF.
constexpr std::string_view kSpaces = " \t\r";

struct Setting {
    const char* key;
    const char* question;  // in the settings dialog
    bool* flag;
};

// Parsing, encoding and the dialog all go through this table, so a new row is enough to add a
// setting, and the row order is that of the file and the questions.
const Setting kSettings[] = {
    {"portable_ansi", "Portable ANSI (every viewer alike) ? ", &state.options.portableAnsi},
    {"utf8_true_colour", "UTF-8 ANSI in 24-bit colour ? ", &state.options.utf8TrueColour},
    {"tall_canvas", "Tall canvas (keep every row of a tall file) ? ", &tallCanvasSetting},
};

std::string_view Trim(std::string_view text) {
    size_t start = text.find_first_not_of(kSpaces);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(kSpaces) - start + 1);
}

std::optional<bool> ParseFlag(std::string_view value) {
    if (value == "1" || value == "yes" || value == "on" || value == "true") return true;
    if (value == "0" || value == "no" || value == "off" || value == "false") return false;
    return std::nullopt;
}

const Setting* FindSetting(std::string_view key) {
    for (const Setting& setting : kSettings)
        if (key == setting.key) return &setting;
    return nullptr;
}

// One line: false when it is not a setting this build knows.
bool ApplyLine(std::string_view line) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    const Setting* setting = FindSetting(Trim(line.substr(0, equals)));
    if (setting == nullptr) return false;
    // An unreadable value leaves the flag alone, yet the line still counts as known: "tall_canvas
    // = maybe" is not kept as a foreign line, and the next write replaces it with 0 or 1. When a
    // key is repeated, the last readable value wins.
    if (std::optional<bool> flag = ParseFlag(Trim(line.substr(equals + 1)))) *setting->flag = *flag;
    return true;
}

// Reads at most kLongestSettings bytes of the file; whole is false when there was more. The
// line the bound cuts through is dropped: its setting stays at its default.
bool ReadText(const std::string& path, std::string& text, bool& whole) {
    dos::File file;
    if (!dos::Open(path, file)) return false;
    // The one byte beyond the bound shows whether the file goes on.
    text.assign(kLongestSettings + 1, '\0');
    size_t length = 0;
    while (length < text.size()) {
        long got = dos::Read(file, text.data() + length, text.size() - length);
        if (got < 0) {
            dos::Close(file);
            text.clear();
            return false;
        }
        if (got == 0) break;
        length += static_cast<size_t>(got);
    }
    dos::Close(file);
    whole = length <= kLongestSettings;
    // The search starts at the last byte within the bound. If the last line end there is at index
    // 65500, 65501 bytes stay; with no line end at all, nothing does.
    size_t lastEnd = text.rfind('\n', kLongestSettings - 1);
    text.resize(whole ? length : lastEnd == std::string::npos ? 0 : lastEnd + 1);
    return true;
}

}  // namespace

void ApplySettings(std::string_view text) {
    settingsFile.foreignLines.clear();
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!Trim(line).empty() && !ApplyLine(line))
            settingsFile.foreignLines.emplace_back(Trim(line));
    }
}

std::string EncodeSettings() {
    std::string text;
    for (const Setting& setting : kSettings)
        text += std::string(setting.key) + " = " + (*setting.flag ? "1" : "0") + "\n";
    // Foreign lines move below the known settings, trimmed and without the blank lines between
    // them.
    for (const std::string& line : settingsFile.foreignLines) text += line + "\n";
    return text;
}

void LoadSettings() {
    settingsFile = SettingsFile{};
    tallCanvasSetting = false;
    settingsFile.path = kSettingsName;
    bool& whole = settingsFile.whole;
    if (!ReadText(settingsFile.path, settingsFile.text, whole)) {
        // When neither place has a readable file, the path stays at the program directory, so a
        // first save creates the file there.
        settingsFile.path = state.programDir + kSettingsName;
        if (!ReadText(settingsFile.path, settingsFile.text, whole)) settingsFile.text.clear();
    }
    if (!whole)
        ConversionNote(settingsFile.path + " is larger than " +
                       std::to_string(kLongestSettings / 1024) +
                       " KiB: the rest of it was not read, and it is not written back");
    ApplySettings(settingsFile.text);
    // A file that says nothing is written only once a setting changes.
    if (settingsFile.text.empty()) settingsFile.text = EncodeSettings();
}

void SaveSettings() {
    if (!settingsFile.whole) return;  // writing it would lose what was not read
    std::string text = EncodeSettings();
    // The comparison is of text, not of flags: a file with "tall_canvas=yes" is rewritten as
    // "tall_canvas = 1" even if no setting changed.
    if (text == settingsFile.text) return;
    dos::File file;
    if (!dos::Create(settingsFile.path, file)) return;
    if (!dos::Write(file, text)) {
        dos::Abandon(file);
        return;
    }
    // The remembered text moves on only after a successful close, so after a failure a later call
    // still sees the difference and tries again.
    if (dos::Close(file)) settingsFile.text = text;
}

// The questions for the settings kept in KLIM.INI, one after another on the prompt row.
void EditSettings() {
    ui::NamedDialog named("settings");
    PageCopy local;
    CopyScreenTo(local);
    for (const Setting& setting : kSettings) {
        bool& flag = *setting.flag;
        ui::OpenPromptBar();
        // Each answer takes effect at once, and nothing is written to the file here.
        flag = ui::AskYesNo(setting.question, kPromptRow, 3, kPromptAttr, flag ? 'Y' : 'N');
    }
    CopyScreenFrom(local);
}

}  // namespace editor
