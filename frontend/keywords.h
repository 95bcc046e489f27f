// Key words (scan code high, ASCII low) of the keys the front ends queue on the user's behalf.
#pragma once

#include <cstdint>

namespace frontend {

constexpr uint16_t kEnterKey = 0x1C0D, kTabKey = 0x0F09;
constexpr uint16_t kLeftKey = 0x4B00, kRightKey = 0x4D00, kUpKey = 0x4800, kDownKey = 0x5000;
constexpr uint16_t kHomeKey = 0x4700, kPgUpKey = 0x4900;

}  // namespace frontend
