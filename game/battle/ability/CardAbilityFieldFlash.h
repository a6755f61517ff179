#pragma once
// Abilities whose presentation is a field flash: the row's effect at both ends of the field, its
// sound cue and one-shot layout scene, and the hold of the teams (their characters stop in the held
// pose group). Subclasses give the effect and release the hold. Main thread only.

#include "game/battle/ability/CardAbility.h"

namespace Vantor::Velk {

class CardAbilityFieldFlash : public CardAbility {
public:
    static constexpr const char* kFlashPackage = "resource/Battle/sys/effect/fp_effect/EF_FTPL.eepk";
    static constexpr int32_t kHeldGroup = 8;

    CardAbilityFieldFlash(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind)
        : CardAbility(owner, record, kind) {}

    int32_t IsTiming(int32_t code) override;
    // The flash of the row; rows 0-2 also hold both teams.
    void PlayActivationEffects() override;

    // The flash of a row 0-3 (nothing for another row).
    static void PlayFlash(int32_t row);
    // Holds every standing unit of a team (0 or 1).
    static void HoldTeam(int32_t team);
    // Clears the hold mark of every present unit of both teams.
    static void ReleaseHold();

    int32_t row = 0;
};

// Rows 0-2, both teams always held, own team first.
class CardAbilityFieldFlashAll : public CardAbilityFieldFlash {
public:
    using CardAbilityFieldFlash::CardAbilityFieldFlash;
    void PlayActivationEffects() override;
};

} // namespace Vantor::Velk
