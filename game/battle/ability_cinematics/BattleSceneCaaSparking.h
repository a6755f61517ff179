#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaSparking" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneCaaSparking : public BattleScenePopAtOnce {
public:
    BattleSceneCaaSparking() : BattleScenePopAtOnce("BattleSceneCaaSparking") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
