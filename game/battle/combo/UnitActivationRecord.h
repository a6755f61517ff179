#pragma once
// What the battle keeps of team combo units between the placement scene and the activation scene:
// whether a side has a unit to activate, each side's unit and the units it placed, the effects shown
// at the placement slots and per side, and whether a side's unit mark is shown. One per battle, owned
// by the battle state, created empty with the battle's objects. Main thread only.

#include "game/battle/combo/ComboUnit.h"
#include "game/render/EffectManager.h"

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class UnitActivationRecord {
public:
    static constexpr int32_t kSides = 2;
    static constexpr int32_t kSlots = 9;

    UnitActivationRecord() = default;
    // Kills the nine slot effects and the two side effects.
    ~UnitActivationRecord();
    UnitActivationRecord(const UnitActivationRecord&) = delete;
    UnitActivationRecord& operator=(const UnitActivationRecord&) = delete;

    // sideList[side][index]; null for a side outside 0..1 or an index outside 0..8.
    BattleUnit* GetSideListUnit(int32_t side, int32_t index) const;
    // The effect handle of a placement slot; -1 for an index outside 0..8.
    int64_t GetSlotEffect(int32_t index) const;

    int32_t pending = 0;
    std::array<ComboUnit*, kSides> sideUnit{};
    std::array<ComboSideList, kSides> sideList{};
    std::array<EffectHandle, kSlots> slotEffects{};
    std::array<EffectHandle, kSides> sideEffects{};
    std::array<int32_t, kSides> markShown{};
};

} // namespace Vantor::Velk
