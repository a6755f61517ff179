#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneTaaOlvane" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneTaaOlvane : public BattleScenePopAtOnce {
public:
    BattleSceneTaaOlvane() : BattleScenePopAtOnce("BattleSceneTaaOlvane") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
