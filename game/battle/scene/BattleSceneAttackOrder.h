#pragma once

#include "game/battle/BattleScene.h"

namespace Vantor::Velk {

// The flow scene "BattleSceneAttackOrder" as far as the battle road makes it: its constructor and name. Its
// steps come with the attack turns.
class BattleSceneAttackOrder : public BattleScene {
public:
    BattleSceneAttackOrder() : BattleScene("BattleSceneAttackOrder") {}
    void Update() override {}
    void OnTerminate(BattleScene* /*successor*/) override {}
};

} // namespace Vantor::Velk
