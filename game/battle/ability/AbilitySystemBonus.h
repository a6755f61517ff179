#pragma once
// The system bonus abilities: bonuses from the player's progress and the battle's rules turned into
// abilities of activation kind 0 that fire at the battle start (code 3) and show plate style 3 -
// hit points and stat 27 (AbilitySystemBonus), hero energy (AbilityEnergyBonus), the level-99 avatar
// (AbilityAvatarBonus) and the equipped items' totals (AbilityItemBonus) - and the two Quellan-ball
// special abilities of codes 14 and 17. Main thread only.

#include "game/battle/ItemBox.h"
#include "game/battle/ability/CardAbility.h"

#include <cstdint>
#include <string>

namespace Vantor::Velk {

class AbilitySystemBonus : public CardAbility {
public:
    AbilitySystemBonus(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t hitPoints, int32_t callVoice,
                       int32_t statBonus);
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    // Raises the team's hit points, adds to the own present units' stats 27, 0 and 2 and scales their
    // stat 12, scales stat 8 of the enemy's present units.
    int32_t OnExecute() override;

    int32_t hitPointBonus = 0;
    int32_t statBonus27 = 0;
    int32_t powerBonus = 0;
    int32_t guardBonus = 0;
    float stat12Factor = 1.0f;
    float enemyDamageTakenFactor = 1.0f;
};

class AbilityEnergyBonus : public CardAbility {
public:
    AbilityEnergyBonus(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t energy);
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    // Shows the team's energy plate and adds the stocks.
    int32_t OnExecute() override;

    int32_t energyBonus = 0;
};

class AbilityAvatarBonus : public CardAbility {
public:
    AbilityAvatarBonus(BattleUnit* owner, const CardData::AbilityRecord* record);
    int32_t IsTiming(int32_t code) override;
    // Power +2000 for the battle on the owner.
    int32_t OnExecute() override;
};

class AbilityItemBonus : public CardAbility {
public:
    AbilityItemBonus(BattleUnit* owner, const CardData::AbilityRecord* record);
    // At code 3 the bonus lines of the owner side's item totals are appended to the text; fires
    // while the text is not empty.
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    // The owner side's item totals: side 0 from its equipped items, side 1 the stored totals.
    ItemEffectValues GetTotals();

    std::string bonusText;
};

// The Quellan-ball level ability of a ball holder (level 0-3).
class AbilityQuellanLevel : public CardAbility {
public:
    AbilityQuellanLevel(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t level);
    int32_t OnExecute() override { return 0; }
    int32_t level = 0;
};

// The Quellan-ball explosion ability of a level-3 team.
class AbilityQuellanExplosion : public CardAbility {
public:
    AbilityQuellanExplosion(BattleUnit* owner, const CardData::AbilityRecord* record);
    int32_t OnExecute() override { return 0; }
};

} // namespace Vantor::Velk
