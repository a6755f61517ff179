#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"
#include "game/battle/scene/BattleScenePreStrategy.h"

namespace Vantor::Velk {

// The flow scene "BattleSceneUnitBoot" as far as the battle road needs it: a booted team unit hands
// on to the strategy phase.
class BattleSceneUnitBoot : public BattleSceneHandOver {
public:
    BattleSceneUnitBoot() : BattleSceneHandOver("BattleSceneUnitBoot") {}

protected:
    std::unique_ptr<BattleScene> MakeSuccessor() override { return std::make_unique<BattleScenePreStrategy>(); }
};

} // namespace Vantor::Velk
