#include "editor/config.h"

#include "blocks/justify.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "platform/dos.h"
#include "ui/picker.h"

namespace editor {

namespace {

constexpr uint8_t kDefaultReserved = 'U';
constexpr int kGradientLevels = 5;
constexpr int kCycleBandsMax = 3;

// Fallbacks for values a damaged file cannot be trusted with.
const EditorState kDefaults;
const ui::PickerSettings kPickerDefaults;

int InRange(int value, int low, int high, int fallback) {
    return value >= low && value <= high ? value : fallback;
}

bool Flag(int value, bool fallback) { return value == 0 || value == 1 ? value == 1 : fallback; }

uint8_t Byte(int value) { return static_cast<uint8_t>(value); }

// One field of the record: where it lies, how the setting in force reads, and how a value read
// from the file is taken (words as 0..65535, bytes as 0..255).
struct ConfigField {
    size_t offset;
    size_t size;  // 1 or 2
    int (*get)();
    void (*take)(int value);
};

// In the order of the record; the high end of the gradient range is taken after the low end,
// against which it is checked.
constexpr ConfigField kFields[] = {
    {0, 2, [] { return state.gradientLow; },
     [](int v) { state.gradientLow = InRange(v, 1, kGradientLevels, kDefaults.gradientLow); }},
    {2, 2, [] { return state.gradientHigh; },
     [](int v) {
         state.gradientHigh =
             InRange(v, state.gradientLow, kGradientLevels, kDefaults.gradientHigh);
     }},
    {4, 1, [] { return int(state.shades[0]); }, [](int v) { state.shades[0] = Byte(v); }},
    {5, 1, [] { return int(state.shades[1]); }, [](int v) { state.shades[1] = Byte(v); }},
    {6, 1, [] { return int(state.shades[2]); }, [](int v) { state.shades[2] = Byte(v); }},
    {7, 1, [] { return int(state.justify); },
     [](int v) {
         state.justify = blocks::IsJustifyType(v) ? static_cast<char>(v) : kDefaults.justify;
     }},
    {8, 1, [] { return int(configReserved); }, [](int v) { configReserved = Byte(v); }},
    {9, 1, [] { return int(state.spacebar); }, [](int v) { state.spacebar = Byte(v); }},
    {10, 1, [] { return int(state.options.crAfterLastLine); },
     [](int v) { state.options.crAfterLastLine = Flag(v, kDefaults.options.crAfterLastLine); }},
    {11, 1, [] { return int(state.options.resetColours); },
     [](int v) { state.options.resetColours = Flag(v, kDefaults.options.resetColours); }},
    {12, 2, [] { return int(static_cast<uint16_t>(state.options.maxOutputWidth)); },
     [](int v) { state.options.maxOutputWidth = static_cast<int16_t>(static_cast<uint16_t>(v)); }},
    {14, 1, [] { return int(ui::pickerSettings.detail); },
     [](int v) { ui::pickerSettings.detail = Flag(v, kPickerDefaults.detail); }},
    {15, 1, [] { return int(ui::pickerSettings.ascending); },
     [](int v) { ui::pickerSettings.ascending = Flag(v, kPickerDefaults.ascending); }},
    {16, 1, [] { return ui::pickerSettings.sortKey; },
     [](int v) {
         ui::pickerSettings.sortKey =
             InRange(v, ui::kSortDos, ui::kSortTime, kPickerDefaults.sortKey);
     }},
    {17, 1, [] { return int(ui::pickerSettings.searchAttr); },
     [](int v) { ui::pickerSettings.searchAttr = Byte(v); }},
    {18, 1, [] { return int(ui::pickerSettings.zoomed); },
     [](int v) { ui::pickerSettings.zoomed = Flag(v, kPickerDefaults.zoomed); }},
    {19, 1, [] { return state.cycleSettings[0]; },
     [](int v) {
         state.cycleSettings[0] = InRange(v, 1, kCycleBandsMax, kDefaults.cycleSettings[0]);
     }},
    {20, 1, [] { return state.cycleSettings[1]; },
     [](int v) {
         state.cycleSettings[1] = InRange(v, 1, kCycleBandsMax, kDefaults.cycleSettings[1]);
     }},
    {21, 1, [] { return int(state.options.noLineWrap); },
     [](int v) { state.options.noLineWrap = Flag(v, kDefaults.options.noLineWrap); }},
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
    dos::File file;
    if (!dos::Create(configPath, file)) return;
    ConfigRecord record = EncodeConfig();
    if (!dos::Write(file, record.data(), record.size())) {
        dos::Abandon(file);
        return;
    }
    dos::Close(file);
}

}  // namespace editor
