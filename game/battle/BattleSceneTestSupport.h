#pragma once
// Test support: a battle scene that counts its updates and the late updates the battle event gives it.

#include "game/battle/BattleScene.h"

#include <cstdint>

namespace Vantor::Velk::TestSupport {

class CountingBattleScene : public BattleScene {
public:
    CountingBattleScene() : BattleScene("CountingBattleScene") {}
    void Update() override { ++m_updates; }
    void LateUpdate() override { ++m_lateUpdates; }
    void OnTerminate(BattleScene* /*successor*/) override {}
    int64_t GetUpdateCount() const { return m_updates; }
    int64_t GetLateUpdateCount() const { return m_lateUpdates; }

private:
    int64_t m_updates = 0;
    int64_t m_lateUpdates = 0;
};

} // namespace Vantor::Velk::TestSupport
