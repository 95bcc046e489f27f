// The configuration file KLIM.CFG: the settings that one run hands to the next, as a fixed
// 22-byte record of little-endian words and bytes with no header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace editor {

constexpr const char* kConfigName = "KLIM.CFG";
constexpr size_t kConfigBytes = 22;
// The first form of the record; a shorter file holds no settings the program ever wrote.
constexpr size_t kConfigCoreBytes = 18;

using ConfigRecord = std::array<uint8_t, kConfigBytes>;

// Where the file was found at start-up, or where it will be created; used again at exit.
extern std::string configPath;
// Byte 8: read and written back unchanged, used by nothing else.
extern uint8_t configReserved;

// The record of the settings in force.
ConfigRecord EncodeConfig();
// Takes the settings from a record of length bytes: every field that lies wholly inside it, as
// it is read, but for a gradient level outside 1..5, which falls back to its default. A record
// shorter than kConfigCoreBytes is refused (false) and changes nothing.
bool ApplyConfig(const uint8_t* bytes, size_t length);

}  // namespace editor
