#pragma once

#include "game/battle/BattleScene.h"

namespace Vantor::Velk {

// The flow scene "BattleSceneAttackEvaluation" as far as the battle road makes it: its constructor and name. Its
// steps come with the attack turns.
class BattleSceneAttackEvaluation : public BattleScene {
public:
    BattleSceneAttackEvaluation() : BattleScene("BattleSceneAttackEvaluation") {}
    void Update() override {}
    void OnTerminate(BattleScene* /*successor*/) override {}
};

} // namespace Vantor::Velk
