#pragma once

#include "game/battle/ability_cinematics/BattleSceneCaaLockOn.h"
#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaChange" as far as the battle road needs it: it hands on
// to the lock-on cinematic.
class BattleSceneCaaChange : public BattleSceneHandOver {
public:
    BattleSceneCaaChange() : BattleSceneHandOver("BattleSceneCaaChange") { flags |= kAbilityCinematic; }

protected:
    std::unique_ptr<BattleScene> MakeSuccessor() override { return std::make_unique<BattleSceneCaaLockOn>(); }
};

} // namespace Vantor::Velk
