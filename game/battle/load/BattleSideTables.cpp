#include "game/battle/load/BattleSideTables.h"

namespace Vantor::Velk {

namespace {
BattleSideTables* g_battleSideTablesInstance = nullptr;
}

BattleSideTables::BattleSideTables() {
    for (Side& side : sides) {
        side.slotMap.fill(-1);
        for (auto& ids : side.accessoryIds) {
            ids.fill(-1);
        }
    }
    g_battleSideTablesInstance = this;
}

BattleSideTables::~BattleSideTables() {
    if (g_battleSideTablesInstance == this) {
        g_battleSideTablesInstance = nullptr;
    }
}

BattleSideTables* BattleSideTables::GetInstance() {
    return g_battleSideTablesInstance;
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
