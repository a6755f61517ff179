#include "game/data/HeroTownViewMemory.h"

#include "engine/core/InstanceSlot.h"

#include <cstddef>

namespace Vantor::Velk {

HeroTownViewMemory::HeroTownViewMemory() {
    for (std::array<float, 4>& position : positions) {
        position.fill(kUnsetPosition);
    }
    InstanceSlot<HeroTownViewMemory>::SetInstance(this);
}

HeroTownViewMemory::~HeroTownViewMemory() {
    InstanceSlot<HeroTownViewMemory>::ClearInstance(this);
}

HeroTownViewMemory* HeroTownViewMemory::GetInstance() {
    return InstanceSlot<HeroTownViewMemory>::GetInstance();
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
