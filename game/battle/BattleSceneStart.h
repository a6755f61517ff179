#pragma once

#include "game/battle/BattleScene.h"

#include <cstdint>

namespace Vantor::Velk {

// The least first scene of a battle: counts its updates.
class BattleSceneStart : public BattleScene {
public:
    void Update() override { ++m_updates; }
    int64_t GetUpdateCount() const { return m_updates; }

private:
    int64_t m_updates = 0;
};

} // namespace Vantor::Velk
