#include "editor/state.h"

#include "ui/screen.h"

namespace editor {

namespace {
uint32_t randomState = 0;
}

void SeedRandom(uint32_t seed) { randomState = seed; }

int Random(int range) {
    // A linear congruential generator: the same seed always gives the same picture.
    randomState = randomState * 134775813u + 1u;
    return range <= 0 ? 0 : static_cast<int>((static_cast<uint64_t>(randomState) * range) >> 32);
}

void SetColour(uint8_t colour) {
    state.colour = colour;
    ui::console::textAttr = colour;
}

}  // namespace editor
