#include "editor/settings.h"

#include <optional>

#include "editor/canvas.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "platform/dos.h"
#include "ui/dialog.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace editor {

SettingsFile settingsFile;

namespace {

constexpr uint8_t kPromptAttr = 0x1E;
constexpr std::string_view kSpaces = " \t\r";

struct Setting {
    const char* key;
    const char* question;  // in the settings dialog
    bool* flag;
};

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
    if (std::optional<bool> flag = ParseFlag(Trim(line.substr(equals + 1)))) *setting->flag = *flag;
    return true;
}

bool ReadText(const std::string& path, std::string& text) {
    std::vector<uint8_t> bytes;
    if (!dos::ReadWholeFile(path, bytes)) return false;
    text.assign(bytes.begin(), bytes.end());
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
    for (const std::string& line : settingsFile.foreignLines) text += line + "\n";
    return text;
}

void LoadSettings() {
    settingsFile = SettingsFile{};
    tallCanvasSetting = false;
    settingsFile.path = kSettingsName;
    if (!ReadText(settingsFile.path, settingsFile.text)) {
        settingsFile.path = state.programDir + kSettingsName;
        if (!ReadText(settingsFile.path, settingsFile.text)) settingsFile.text.clear();
    }
    ApplySettings(settingsFile.text);
    // A file that says nothing is written only once a setting changes.
    if (settingsFile.text.empty()) settingsFile.text = EncodeSettings();
}

void SaveSettings() {
    std::string text = EncodeSettings();
    if (text == settingsFile.text) return;
    dos::File file;
    if (!dos::Create(settingsFile.path, file)) return;
    if (!dos::Write(file, text)) {
        dos::Abandon(file);
        return;
    }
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
        flag = ui::AskYesNo(setting.question, kPromptRow, 3, kPromptAttr, flag ? 'Y' : 'N');
    }
    CopyScreenFrom(local);
}

}  // namespace editor
