// KLIM.INI: the settings klim keeps beyond the fixed KLIM.CFG record, as plain `key = value`
// lines, found and written back by the same directory rules as KLIM.CFG.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

constexpr const char* kSettingsName = "KLIM.INI";
// A settings file is read up to this many bytes, far more than its lines need.
constexpr size_t kLongestSettings = 64 << 10;

// The settings file as read at start-up: where it goes back, and its text then.
struct SettingsFile {
    std::string path;
    std::string text;                       // as read; empty when there was none
    std::vector<std::string> foreignLines;  // lines with keys this build does not know, kept
    bool whole = true;                      // false when it was larger than is read
};
extern SettingsFile settingsFile;

// Takes the settings from the file's text; a missing or damaged line leaves that setting at
// its default. Lines with unknown keys are kept for writing back.
void ApplySettings(std::string_view text);
// The file's text for the settings in force.
std::string EncodeSettings();

void LoadSettings();
// Writes the file back when its text would change.
void SaveSettings();

// Alt-O: the questions for the settings kept in KLIM.INI.
void EditSettings();

}  // namespace editor
