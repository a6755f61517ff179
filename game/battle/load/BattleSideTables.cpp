#include "game/battle/load/BattleSideTables.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

BattleSideTables::BattleSideTables() {
    for (Side& side : sides) {
        side.slotMap.fill(-1);
        for (auto& ids : side.accessoryIds) {
            ids.fill(-1);
        }
    }
    InstanceSlot<BattleSideTables>::SetInstance(this);
}

BattleSideTables::~BattleSideTables() {
    InstanceSlot<BattleSideTables>::ClearInstance(this);
}

BattleSideTables* BattleSideTables::GetInstance() {
    return InstanceSlot<BattleSideTables>::GetInstance();
}

void BattleSideTables::ClearSlotMaps() {
    for (Side& side : sides) {
        side.slotMap.fill(-1);
    }
}

void BattleSideTables::ClearUnitNames(int32_t side) {
    if (side >= 0 && side < kSideCount) {
        sides[static_cast<size_t>(side)].unitNames.fill(std::string());
    }
}

} // namespace Vantor::Velk
