#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaTriple" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneCaaTriple : public BattleScenePopAtOnce {
public:
    BattleSceneCaaTriple() : BattleScenePopAtOnce("BattleSceneCaaTriple") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
