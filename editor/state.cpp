#include "editor/state.h"

#include <ctime>
#include <optional>

#include "ui/screen.h"

namespace editor {

namespace {

uint32_t randomState = 0;
// The first number drawn works the seed out: the local time of day takes the time zone read,
// which a run that draws none (a conversion) is spared.
std::optional<std::time_t> unseededSince;

uint32_t TimeOfDaySeed(std::time_t start) {
    std::tm local{};
    localtime_r(&start, &local);
    return static_cast<uint32_t>(local.tm_hour << 24 | local.tm_min << 16 | local.tm_sec << 8);
}

}  // namespace

void SeedRandomAt(std::time_t start) { unseededSince = start; }

int Random(int range) {
    if (unseededSince) {
        randomState = TimeOfDaySeed(*unseededSince);
        unseededSince.reset();
    }
    // A linear congruential generator: the same seed always gives the same picture.
    randomState = randomState * 134775813u + 1u;
    return range <= 0 ? 0 : static_cast<int>((static_cast<uint64_t>(randomState) * range) >> 32);
}

void SetColour(uint8_t colour) {
    state.colour = colour;
    ui::console::textAttr = colour;
}

}  // namespace editor
