#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"
#include "game/battle/scene/BattleScenePreOrder.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaLockOn" as far as the battle road needs it: it hands on
// to the pre-order scene that opens the attack turns.
class BattleSceneCaaLockOn : public BattleSceneHandOver {
public:
    BattleSceneCaaLockOn() : BattleSceneHandOver("BattleSceneCaaLockOn") { flags |= kAbilityCinematic; }

protected:
    std::unique_ptr<BattleScene> MakeSuccessor() override { return std::make_unique<BattleScenePreOrder>(); }
};

} // namespace Vantor::Velk
