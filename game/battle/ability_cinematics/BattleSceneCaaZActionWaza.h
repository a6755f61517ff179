#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaZActionWaza" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneCaaZActionWaza : public BattleScenePopAtOnce {
public:
    BattleSceneCaaZActionWaza() : BattleScenePopAtOnce("BattleSceneCaaZActionWaza") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
