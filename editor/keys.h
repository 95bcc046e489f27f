// Key readers with the flashing cell and pixel cursors, keyboard macros and status messages.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace editor {

// The scan code the editor's key readers give a glyph typed as a character (a code below 32 that
// is no control key), as the keyboard queue has it: the editing loop types it, and a macro
// records it so.
constexpr uint8_t kGlyphScan = machine::kGlyphScan;

struct Key {
    uint8_t ascii = 0;
    uint8_t scan = 0;  // 0 for an ASCII key
    bool operator==(const Key&) const = default;
};

constexpr int kMacroSlots = 10;
constexpr int kMacroKeys = 100;
constexpr uint16_t kMacroCountMask = 0x3FF;
constexpr uint16_t kMacroTinyFlag = 0x400;
constexpr int kPlaybackStackLevels = 200;

struct MacroState {
    // Word 0 of each slot is the header (count | tiny flag), words 1..100 the keys.
    std::array<std::array<uint16_t, kMacroKeys + 1>, kMacroSlots + 1> slots{};  // slot 0 unused
    int recordSlot = 0, recordPos = 0;
    int playSlot = 0, playPos = 0;
    std::array<uint16_t, kPlaybackStackLevels * 2> stack{};
    int stackCount = 0;
    int playedSinceYield = 0;
};

extern MacroState& macros;

Key ReadCommandKey();
Key ReadPlainKey();
Key ReadPixelKey();
bool MacroKeyPending();
void ShowMessage(const std::string& text);
void StartRecording(bool tiny);
void StopRecording();
void PlayMacro(int slot);

}  // namespace editor
