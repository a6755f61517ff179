#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaGodMeteor" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneCaaGodMeteor : public BattleScenePopAtOnce {
public:
    BattleSceneCaaGodMeteor() : BattleScenePopAtOnce("BattleSceneCaaGodMeteor") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
