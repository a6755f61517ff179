#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The pushed scene "BattleSceneFireBreath" as far as the battle road needs it: it returns to the scene
// below at its first update.
class BattleSceneFireBreath : public BattleScenePopAtOnce {
public:
    BattleSceneFireBreath() : BattleScenePopAtOnce("BattleSceneFireBreath") {}
};

} // namespace Vantor::Velk
