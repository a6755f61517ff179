#pragma once

#include "game/battle/BattleScene.h"

namespace Vantor::Velk {

// The flow scene "BattleSceneAttack" as far as the battle road makes it: its constructor and name. Its
// steps come with the attack turns.
class BattleSceneAttack : public BattleScene {
public:
    BattleSceneAttack() : BattleScene("BattleSceneAttack") {}
    void Update() override {}
    void OnTerminate(BattleScene* /*successor*/) override {}
};

} // namespace Vantor::Velk
