#include "editor/config.h"

#include "editor/state.h"
#include "editor/tools.h"
#include "platform/dos.h"
#include "ui/picker.h"

namespace editor {

namespace {

constexpr uint8_t kDefaultReserved = 'U';
constexpr int kGradientLevels = 5;

// Fallbacks for the gradient range, the one setting whose levels index the shade characters.
const EditorState kDefaults;

int InRange(int value, int low, int high, int fallback) {
    return value >= low && value <= high ? value : fallback;
}

// A flag byte is on when it is not 0, whatever else it holds.
bool Flag(int value) { return value != 0; }

uint8_t Byte(int value) { return static_cast<uint8_t>(value); }

// One field of the record: where it lies, how the setting in force reads, and how a value read
// from the file is taken (words as 0..65535, bytes as 0..255).
struct ConfigField {
    size_t offset;
    size_t size;  // 1 or 2
    int (*get)();
    void (*take)(int value);
};

// In the order of the record. Values are taken as they are read, but a gradient level outside
// 1..5, which would name no shade, falls back to its default.
constexpr ConfigField kFields[] = {
    {0, 2, [] { return state.gradientLow; },
     [](int v) { state.gradientLow = InRange(v, 1, kGradientLevels, kDefaults.gradientLow); }},
    {2, 2, [] { return state.gradientHigh; },
     [](int v) { state.gradientHigh = InRange(v, 1, kGradientLevels, kDefaults.gradientHigh); }},
    {4, 1, [] { return int(state.shades[0]); }, [](int v) { state.shades[0] = Byte(v); }},
    {5, 1, [] { return int(state.shades[1]); }, [](int v) { state.shades[1] = Byte(v); }},
    {6, 1, [] { return int(state.shades[2]); }, [](int v) { state.shades[2] = Byte(v); }},
    {7, 1, [] { return int(state.justify); }, [](int v) { state.justify = static_cast<char>(v); }},
    {8, 1, [] { return int(configReserved); }, [](int v) { configReserved = Byte(v); }},
    {9, 1, [] { return int(state.spacebar); }, [](int v) { state.spacebar = Byte(v); }},
    {10, 1, [] { return int(state.options.crAfterLastLine); },
     [](int v) { state.options.crAfterLastLine = Flag(v); }},
    {11, 1, [] { return int(state.options.resetColours); },
     [](int v) { state.options.resetColours = Flag(v); }},
    {12, 2, [] { return int(static_cast<uint16_t>(state.options.maxOutputWidth)); },
     [](int v) { state.options.maxOutputWidth = static_cast<int16_t>(static_cast<uint16_t>(v)); }},
    {14, 1, [] { return int(ui::pickerSettings.detail); },
     [](int v) { ui::pickerSettings.detail = Flag(v); }},
    {15, 1, [] { return int(ui::pickerSettings.ascending); },
     [](int v) { ui::pickerSettings.ascending = Flag(v); }},
    {16, 1, [] { return ui::pickerSettings.sortKey; },
     [](int v) { ui::pickerSettings.sortKey = v; }},
    {17, 1, [] { return int(ui::pickerSettings.searchAttr); },
     [](int v) { ui::pickerSettings.searchAttr = Byte(v); }},
    {18, 1, [] { return int(ui::pickerSettings.zoomed); },
     [](int v) { ui::pickerSettings.zoomed = Flag(v); }},
    {19, 1, [] { return state.cycleSettings[0]; }, [](int v) { state.cycleSettings[0] = v; }},
    {20, 1, [] { return state.cycleSettings[1]; }, [](int v) { state.cycleSettings[1] = v; }},
    {21, 1, [] { return int(state.options.noLineWrap); },
     [](int v) { state.options.noLineWrap = Flag(v); }},
};

// Reads up to a whole record; the number of bytes read, or -1 when reading failed.
long ReadRecord(dos::File& file, ConfigRecord& record) {
    size_t length = 0;
    while (length < record.size()) {
        long got = dos::Read(file, record.data() + length, record.size() - length);
        if (got < 0) return -1;
        if (got == 0) break;
        length += static_cast<size_t>(got);
    }
    return static_cast<long>(length);
}

// Whether the file at path holds exactly this record already, so that writing it would change
// nothing.
bool FileHolds(const std::string& path, const ConfigRecord& record) {
    dos::File file;
    if (!dos::Open(path, file)) return false;
    ConfigRecord held{};
    uint8_t extra;
    bool same = ReadRecord(file, held) == static_cast<long>(kConfigBytes) && held == record &&
                dos::Read(file, &extra, 1) == 0;
    dos::Close(file);
    return same;
}

}  // namespace

std::string configPath;
uint8_t configReserved = kDefaultReserved;

ConfigRecord EncodeConfig() {
    ConfigRecord record{};
    for (const ConfigField& field : kFields) {
        int value = field.get();
        record[field.offset] = Byte(value);
        if (field.size == 2) record[field.offset + 1] = Byte(value >> 8);
    }
    return record;
}

bool ApplyConfig(const uint8_t* bytes, size_t length) {
    if (length < kConfigCoreBytes) return false;
    for (const ConfigField& field : kFields) {
        if (field.offset + field.size > length) break;
        int value = bytes[field.offset];
        if (field.size == 2) value |= bytes[field.offset + 1] << 8;
        field.take(value);
    }
    return true;
}

void LoadConfig() {
    configReserved = kDefaultReserved;
    configPath = kConfigName;
    dos::File file;
    if (!dos::Open(configPath, file)) {
        configPath = state.programDir + kConfigName;
        if (!dos::Open(configPath, file)) return;
    }
    ConfigRecord record{};
    long length = ReadRecord(file, record);
    dos::Close(file);
    if (length > 0) ApplyConfig(record.data(), static_cast<size_t>(length));
}

void SaveConfig() {
    ConfigRecord record = EncodeConfig();
    if (FileHolds(configPath, record)) return;  // nothing changed: no rewrite, no sync
    dos::File file;
    if (!dos::Create(configPath, file)) return;
    if (!dos::Write(file, record.data(), record.size())) {
        dos::Abandon(file);
        return;
    }
    dos::Close(file);
}

}  // namespace editor
