#pragma once
// The local player's battle deck set-up kept by the game root: the seven deck positions (card id, party
// index, four item ids; -1 when unset) and a four-word summary set to -1 when a deck is applied. The party
// list itself is side 0's card list of the game system (GameSystem::GetSideWeak(0)). Main thread only.

#include "game/data/SaveDataLinks.h"

#include <array>
#include <cstdint>

namespace Vantor::Velk {

struct BattleDeckSetup {
    std::array<DeckSetupPosition, 7> positions;
    std::array<int32_t, 4> summary{-1, -1, -1, -1};
};

} // namespace Vantor::Velk
