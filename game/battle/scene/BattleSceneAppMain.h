#pragma once

#include "game/battle/BattleSceneAbilityField.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The flow scene "BattleSceneAppMain" as far as the battle road needs it: the main phase of a round hands on to the abilities that follow it.
class BattleSceneAppMain : public BattleSceneHandOver {
public:
    BattleSceneAppMain() : BattleSceneHandOver("BattleSceneAppMain") {}

protected:
    std::unique_ptr<BattleScene> MakeSuccessor() override {
        return std::make_unique<BattleSceneAbilityField>(Timing::kAfterAppMain);
    }
};

} // namespace Vantor::Velk
