#pragma once

#include "game/battle/BattleSceneAbilityField.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaCapsule" as far as the battle road needs it: it hands
// on to the abilities after the capsules (timing code 13).
class BattleSceneCaaCapsule : public BattleSceneHandOver {
public:
    BattleSceneCaaCapsule() : BattleSceneHandOver("BattleSceneCaaCapsule") { flags |= kAbilityCinematic; }

protected:
    std::unique_ptr<BattleScene> MakeSuccessor() override {
        return std::make_unique<BattleSceneAbilityField>(Timing::kAfterCapsule);
    }
};

} // namespace Vantor::Velk
