#pragma once
// The hinge into the strategy phase: starts the strategy music, lets the fire-breath scene play when
// an ability fires at the pre-strategy count, and then puts the ability field of the pre-strategy in
// its own place. Main thread only.

#include "game/battle/BattleScene.h"

namespace Vantor::Velk {

class BattleScenePreStrategy : public BattleScene {
public:
    static constexpr int32_t kStartWait = 10;
    static constexpr int32_t kStepReplace = 100;

    BattleScenePreStrategy() : BattleScene("BattleScenePreStrategy") {}
    void Start() override;
    void Update() override;
    void OnTerminate(BattleScene* /*successor*/) override {}
};

} // namespace Vantor::Velk
