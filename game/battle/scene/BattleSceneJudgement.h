#pragma once

#include "game/battle/BattleScene.h"

namespace Vantor::Velk {

// The flow scene "BattleSceneJudgement" as far as the battle core makes it: its constructor and name. Its
// steps come with the battle flow scenes.
class BattleSceneJudgement : public BattleScene {
public:
    BattleSceneJudgement() : BattleScene("BattleSceneJudgement") {}
    void Update() override {}
    void OnTerminate(BattleScene* /*successor*/) override {}
};

} // namespace Vantor::Velk
