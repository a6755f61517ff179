#pragma once
// An ability that acts on the units of the zones the capsule cinematic selected, on the own team
// (side 0) or the other team (side 1). Subclasses fill ApplyToOwnUnit and ApplyToEnemyUnit.
// Main thread only.

#include "game/battle/ability/CardAbility.h"

#include <array>
#include <vector>

namespace Vantor::Velk {

class CardAbilityZoneSelect : public CardAbility {
public:
    static constexpr int32_t kKind = 13;

    CardAbilityZoneSelect(BattleUnit* owner, const CardData::AbilityRecord* record);

    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    // Debuff effect and sound on the marked units of side 1, buff on those of side 0.
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    virtual void ApplyToOwnUnit(BattleUnit& /*unit*/) {}
    virtual void ApplyToEnemyUnit(BattleUnit& /*unit*/) {}

    // Stores count (held within 0-3) and side, selects the plate variant numbered by the side and
    // marks the first count zones; zone values outside 0-3 are ignored.
    void SelectZones(int32_t count, int32_t side, int32_t z1, int32_t z2, int32_t z3);
    // The standing units of the chosen side whose zone is marked, in slot order.
    std::vector<BattleUnit*> MarkedUnits();

    int32_t round = 0;
    int32_t valueA = 0;
    float factor = 1.0f;
    int32_t valueB = 0;
    int32_t count = 0;
    int32_t side = -1;
    std::array<uint8_t, 4> zoneMarks{};
    int32_t cinematicValueA = 11;
    int32_t cinematicValueB = 11;
};

} // namespace Vantor::Velk
