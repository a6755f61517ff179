#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The pushed scene "BattleSceneAppSupport" as far as the battle road needs it: it returns to the scene
// below at its first update.
class BattleSceneAppSupport : public BattleScenePopAtOnce {
public:
    BattleSceneAppSupport() : BattleScenePopAtOnce("BattleSceneAppSupport") {}
};

} // namespace Vantor::Velk
