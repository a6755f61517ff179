#include "game/battle/BattleTeam.h"

#include "game/battle/BattleChara.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

namespace Vantor::Velk {

BattleTeam::~BattleTeam() {
    releasing = true;
    for (std::unique_ptr<BattleUnit>& unit : units) {
        unit.reset();
    }
}

void BattleTeam::AddInt(int32_t channel, int32_t value, StatLayer layer) {
    if (channel == 8) {
        energy.AddInt(channel, value, layer);
    }
}

int32_t BattleTeam::CreateUnit(int32_t unitSide, int32_t slot, int32_t cardIndex, int32_t typeValue,
                               int32_t initialResourceSlot) {
    if (slot < 0 || slot >= kUnitSlots || cardIndex <= 0) {
        return 0;
    }
    auto& held = units[static_cast<size_t>(slot)];
    held.reset();
    held = std::make_unique<BattleUnit>();
    held->team = this;
    held->teamIndex = unitSide;
    held->slotIndex = slot;
    held->cardIndex = cardIndex;
    held->typeValue = typeValue;
    held->chara.resourceSlot = initialResourceSlot;
    if (held->chara.Setup(unitSide, slot, cardIndex, held.get(), 0, 0) != 1) {
        held.reset();
        return 0;
    }
    return 1;
}

void BattleTeam::Update() {
    int64_t sum = 0;
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (unit) {
            sum += ComputeUnitPower(unit->chara);
        }
    }
    powerSum = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

BattleUnit* BattleTeam::AddUnit(int32_t slot, int32_t cardIndex) {
    if (slot < 0 || slot >= kUnitSlots || cardIndex <= 0) {
        return nullptr;
    }
    units[static_cast<size_t>(slot)] = std::make_unique<BattleUnit>();
    units[static_cast<size_t>(slot)]->cardIndex = cardIndex;
    units[static_cast<size_t>(slot)]->chara.side = side;
    units[static_cast<size_t>(slot)]->team = this;
    units[static_cast<size_t>(slot)]->teamIndex = side;
    units[static_cast<size_t>(slot)]->slotIndex = slot;
    return units[static_cast<size_t>(slot)].get();
}

BattleUnit* BattleTeam::GetUnit(int32_t slot) const {
    return slot >= 0 && slot < kUnitSlots ? units[static_cast<size_t>(slot)].get() : nullptr;
}

} // namespace Vantor::Velk
