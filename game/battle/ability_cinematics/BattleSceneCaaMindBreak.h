#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaMindBreak" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneCaaMindBreak : public BattleScenePopAtOnce {
public:
    BattleSceneCaaMindBreak() : BattleScenePopAtOnce("BattleSceneCaaMindBreak") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
