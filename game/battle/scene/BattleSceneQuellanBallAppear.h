#pragma once

#include "game/battle/BattleSceneAbilityField.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The flow scene "BattleSceneQuellanBallAppear" as far as the battle road needs it: the Quellan balls' appearance hands on to the battle's opening abilities.
class BattleSceneQuellanBallAppear : public BattleSceneHandOver {
public:
    BattleSceneQuellanBallAppear() : BattleSceneHandOver("BattleSceneQuellanBallAppear") {}

protected:
    std::unique_ptr<BattleScene> MakeSuccessor() override {
        return std::make_unique<BattleSceneAbilityField>(Timing::kBattleBegin);
    }
};

} // namespace Vantor::Velk
