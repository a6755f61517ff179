#pragma once
// The battle bonus screen shown after a battle: the least scene its leaf needs (see MenuScene). It
// finishes when the player has taken the bonus. Main thread only.

#include "game/menu/widgets/MenuScene.h"

#include <cstdint>

namespace Vantor::Velk::Menu {

class MenuSceneBattleBonus : public MenuScene {
public:
    // Argument 0: the bonus of a finished battle.
    explicit MenuSceneBattleBonus(int32_t argument) : m_argument(argument) {}
    int32_t Argument() const { return m_argument; }

private:
    int32_t m_argument;
};

} // namespace Vantor::Velk::Menu
