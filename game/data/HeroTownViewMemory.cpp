#include "game/data/HeroTownViewMemory.h"

#include <cstddef>

namespace Vantor::Velk {

namespace {

HeroTownViewMemory* g_heroTownViewMemory = nullptr;

} // namespace

HeroTownViewMemory::HeroTownViewMemory() {
    for (std::array<float, 4>& position : positions) {
        position.fill(kUnsetPosition);
    }
    g_heroTownViewMemory = this;
}

HeroTownViewMemory::~HeroTownViewMemory() {
    if (g_heroTownViewMemory == this) {
        g_heroTownViewMemory = nullptr;
    }
}

HeroTownViewMemory* HeroTownViewMemory::GetInstance() {
    return g_heroTownViewMemory;
}

bool HeroTownViewMemory::IsPositionUnset(int32_t map) const {
    if (map < 0 || map >= kMapCount) {
        return false;
    }
    for (float value : positions[static_cast<size_t>(map)]) {
        if (value != kUnsetPosition) {
            return false;
        }
    }
    return true;
}

} // namespace Vantor::Velk
