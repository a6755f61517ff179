#pragma once

#include "game/battle/BattleScene.h"

namespace Vantor::Velk {

// The flow scene "BattleSceneEndRound" as far as the battle road makes it: its constructor and name. Its
// steps come with the attack turns.
class BattleSceneEndRound : public BattleScene {
public:
    BattleSceneEndRound() : BattleScene("BattleSceneEndRound") {}
    void Update() override {}
    void OnTerminate(BattleScene* /*successor*/) override {}
};

} // namespace Vantor::Velk
