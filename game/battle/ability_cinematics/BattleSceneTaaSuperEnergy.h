#pragma once

#include "game/battle/scene/BattleSceneHandOver.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneTaaSuperEnergy" as far as the battle road needs it: pushed after an
// attack, it returns to the scene below at its first update.
class BattleSceneTaaSuperEnergy : public BattleScenePopAtOnce {
public:
    BattleSceneTaaSuperEnergy() : BattleScenePopAtOnce("BattleSceneTaaSuperEnergy") { flags |= kAbilityCinematic; }
};

} // namespace Vantor::Velk
