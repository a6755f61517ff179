#pragma once

#include "game/battle/BattleScene.h"

#include <cstdint>

namespace Vantor::Velk {

class CardAbility;

// The flow scene "BattleSceneAbilitySetInDemo" as far as the demo sequencer makes it: its constructor,
// name and the timing and ability it opens for. Its steps come with the ability cut-scenes.
class BattleSceneAbilitySetInDemo : public BattleScene {
public:
    BattleSceneAbilitySetInDemo(int32_t timingCode, CardAbility* opened)
        : BattleScene("BattleSceneAbilitySetInDemo"), timing(timingCode), ability(opened) {}
    void Update() override {}
    void OnTerminate(BattleScene* /*successor*/) override {}

    int32_t timing = 0;
    CardAbility* ability = nullptr;
};

} // namespace Vantor::Velk
