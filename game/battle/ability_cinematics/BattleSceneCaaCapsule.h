#pragma once

#include "game/battle/BattleScene.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaCapsule" as far as the battle core makes it: its constructor,
// name and ability cinematic flag. Its steps come with the ability cinematics.
class BattleSceneCaaCapsule : public BattleScene {
public:
    BattleSceneCaaCapsule() : BattleScene("BattleSceneCaaCapsule") { flags |= kAbilityCinematic; }
    void Update() override {}
    void OnTerminate(BattleScene* /*successor*/) override {}
};

} // namespace Vantor::Velk
