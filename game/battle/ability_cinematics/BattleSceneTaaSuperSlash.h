#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneTaaSuperSlash" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneTaaSuperSlash : public BattleScenePopAtOnce {
public:
    BattleSceneTaaSuperSlash() : BattleScenePopAtOnce("BattleSceneTaaSuperSlash") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
