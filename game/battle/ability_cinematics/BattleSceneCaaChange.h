#pragma once

#include "game/battle/BattleScene.h"

namespace Vantor::Velk {

// The ability cinematic scene "BattleSceneCaaChange" as far as the battle core makes it: its constructor,
// name and ability cinematic flag. Its steps come with the ability cinematics.
class BattleSceneCaaChange : public BattleScene {
public:
    BattleSceneCaaChange() : BattleScene("BattleSceneCaaChange") { flags |= kAbilityCinematic; }
    void Update() override {}
    void OnTerminate(BattleScene* /*successor*/) override {}
};

} // namespace Vantor::Velk
