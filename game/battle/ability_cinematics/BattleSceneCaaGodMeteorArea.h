#pragma once

#include "game/battle/BattleSceneAbilityField.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaGodMeteorArea" as far as the battle road needs it: it
// hands on to the abilities at the strategy phase's end (timing code 11).
class BattleSceneCaaGodMeteorArea : public BattleSceneHandOver {
public:
    BattleSceneCaaGodMeteorArea() : BattleSceneHandOver("BattleSceneCaaGodMeteorArea") { flags |= kAbilityCinematic; }

protected:
    std::unique_ptr<BattleScene> MakeSuccessor() override {
        return std::make_unique<BattleSceneAbilityField>(Timing::kStrategyEnd);
    }
};

} // namespace Vantor::Velk
