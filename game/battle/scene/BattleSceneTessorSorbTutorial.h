#pragma once

#include "game/battle/BattleSceneAbilityField.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The flow scene "BattleSceneTessorSorbTutorial" as far as the battle road needs it: the Tessor-sorb explanation hands on to the battle's opening abilities.
class BattleSceneTessorSorbTutorial : public BattleSceneHandOver {
public:
    BattleSceneTessorSorbTutorial() : BattleSceneHandOver("BattleSceneTessorSorbTutorial") {}

protected:
    std::unique_ptr<BattleScene> MakeSuccessor() override {
        return std::make_unique<BattleSceneAbilityField>(Timing::kBattleBegin);
    }
};

} // namespace Vantor::Velk
