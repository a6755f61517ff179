#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaDraw" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneCaaDraw : public BattleScenePopAtOnce {
public:
    BattleSceneCaaDraw() : BattleScenePopAtOnce("BattleSceneCaaDraw") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
