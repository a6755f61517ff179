#pragma once

#include "game/battle/scene/BattleSceneAttack.h"
#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The flow scene "BattleSceneSuperUnitArts" as far as the battle road needs it: it puts the attack in
// its own place.
class BattleSceneSuperUnitArts : public BattleSceneReplaceAtOnce {
public:
    BattleSceneSuperUnitArts() : BattleSceneReplaceAtOnce("BattleSceneSuperUnitArts") {}

protected:
    std::unique_ptr<BattleScene> MakeSuccessor() override { return std::make_unique<BattleSceneAttack>(); }
};

} // namespace Vantor::Velk
