#pragma once

#include "game/battle/BattleScene.h"

#include <cstdint>

namespace Vantor::Velk {

// The least first scene of a battle: counts its updates and the late updates the battle event gives
// it after each battle step.
class BattleSceneStart : public BattleScene {
public:
    BattleSceneStart() : BattleScene("BattleSceneStart") {}
    void Update() override { ++m_updates; }
    void LateUpdate() override { ++m_lateUpdates; }
    void OnTerminate(BattleScene* /*successor*/) override {}
    int64_t GetUpdateCount() const { return m_updates; }
    int64_t GetLateUpdateCount() const { return m_lateUpdates; }

private:
    int64_t m_updates = 0;
    int64_t m_lateUpdates = 0;
};

} // namespace Vantor::Velk
