#pragma once

#include "game/battle/BattleScene.h"

#include <utility>
#include <vector>

namespace Vantor::Velk {

class CardAbility;

// The flow scene "BattleSceneCaaBurst" as far as the demo sequencer makes it: its constructor, name
// and the abilities it plays. Its steps come with the ability cut-scenes.
class BattleSceneCaaBurst : public BattleScene {
public:
    explicit BattleSceneCaaBurst(std::vector<CardAbility*> firing)
        : BattleScene("BattleSceneCaaBurst"), abilities(std::move(firing)) {
        flags |= kAbilityCinematic;
    }
    void Update() override {}
    void OnTerminate(BattleScene* /*successor*/) override {}

    std::vector<CardAbility*> abilities;
};

} // namespace Vantor::Velk
