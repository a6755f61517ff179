#pragma once

#include "game/battle/BattleSceneAbilityField.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The flow scene "BattleSceneTransformAvatar" as far as the battle road needs it: the avatar's transformation hands on to the battle's opening abilities.
class BattleSceneTransformAvatar : public BattleSceneHandOver {
public:
    BattleSceneTransformAvatar() : BattleSceneHandOver("BattleSceneTransformAvatar") {}

protected:
    std::unique_ptr<BattleScene> MakeSuccessor() override {
        return std::make_unique<BattleSceneAbilityField>(Timing::kBattleBegin);
    }
};

} // namespace Vantor::Velk
