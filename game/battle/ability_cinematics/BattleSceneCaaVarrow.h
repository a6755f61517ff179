#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaVarrow" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneCaaVarrow : public BattleScenePopAtOnce {
public:
    BattleSceneCaaVarrow() : BattleScenePopAtOnce("BattleSceneCaaVarrow") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
