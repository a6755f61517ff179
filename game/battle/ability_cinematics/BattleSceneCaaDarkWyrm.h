#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaDarkWyrm" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneCaaDarkWyrm : public BattleScenePopAtOnce {
public:
    BattleSceneCaaDarkWyrm() : BattleScenePopAtOnce("BattleSceneCaaDarkWyrm") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
