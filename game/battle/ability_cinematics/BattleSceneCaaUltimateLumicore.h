#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaUltimateLumicore" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneCaaUltimateLumicore : public BattleScenePopAtOnce {
public:
    BattleSceneCaaUltimateLumicore() : BattleScenePopAtOnce("BattleSceneCaaUltimateLumicore") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
