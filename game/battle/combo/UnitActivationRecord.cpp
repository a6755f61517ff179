#include "game/battle/combo/UnitActivationRecord.h"

#include "game/battle/BattleEffect.h"

namespace Vantor::Velk {

UnitActivationRecord::~UnitActivationRecord() {
    for (EffectHandle& handle : slotEffects) {
        BattleEffect::Kill(&handle);
    }
    for (EffectHandle& handle : sideEffects) {
        BattleEffect::Kill(&handle);
    }
}

BattleUnit* UnitActivationRecord::GetSideListUnit(int32_t side, int32_t index) const {
    if (side < 0 || side >= kSides || index < 0 || index >= kSlots) {
        return nullptr;
    }
    return sideList[static_cast<size_t>(side)][static_cast<size_t>(index)];
}

int64_t UnitActivationRecord::GetSlotEffect(int32_t index) const {
    if (index < 0 || index >= kSlots) {
        return -1;
    }
    return static_cast<int64_t>(slotEffects[static_cast<size_t>(index)]);
}

} // namespace Vantor::Velk
