#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaZephrin" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneCaaZephrin : public BattleScenePopAtOnce {
public:
    BattleSceneCaaZephrin() : BattleScenePopAtOnce("BattleSceneCaaZephrin") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
