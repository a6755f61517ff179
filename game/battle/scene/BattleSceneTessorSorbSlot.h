#pragma once

#include "game/battle/BattleScene.h"

namespace Vantor::Velk {

// The flow scene "BattleSceneTessorSorbSlot" as far as the battle core makes it: its constructor and name. Its
// steps come with the battle flow scenes.
class BattleSceneTessorSorbSlot : public BattleScene {
public:
    BattleSceneTessorSorbSlot() : BattleScene("BattleSceneTessorSorbSlot") {}
    void Update() override {}
    void OnTerminate(BattleScene* /*successor*/) override {}
};

} // namespace Vantor::Velk
