#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The pushed scene "BattleSceneAppAttack" as far as the battle road needs it: it returns to the scene
// below at its first update.
class BattleSceneAppAttack : public BattleScenePopAtOnce {
public:
    BattleSceneAppAttack() : BattleScenePopAtOnce("BattleSceneAppAttack") {}
};

} // namespace Vantor::Velk
