#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaDouble" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneCaaDouble : public BattleScenePopAtOnce {
public:
    BattleSceneCaaDouble() : BattleScenePopAtOnce("BattleSceneCaaDouble") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
