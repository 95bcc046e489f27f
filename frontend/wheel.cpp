/*
 * Turns wheel movement into key words on the machine's queue, one per row.
 */
#include "frontend/wheel.h"

#include <cstdint>
#include <cstdlib>

#include "editor/loop.h"
#include "platform/machine.h"

namespace frontend {

void TurnWheel(int rows) {
    // The scan code fills the high byte over a zero character byte; -3 rows queue three Ctrl-Up, 0
    // none.
    uint16_t key = (rows < 0 ? editor::scan::kCtrlUp : editor::scan::kCtrlDown) << 8;
    for (int i = 0; i < std::abs(rows); ++i) machine::QueueKey(key);
}

}  // namespace frontend
