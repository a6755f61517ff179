#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneTaaSuperStarBreak" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneTaaSuperStarBreak : public BattleScenePopAtOnce {
public:
    BattleSceneTaaSuperStarBreak() : BattleScenePopAtOnce("BattleSceneTaaSuperStarBreak") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
