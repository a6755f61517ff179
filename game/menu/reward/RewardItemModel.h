#pragma once
// The reward item model: the rewards of a play, owned by the game system and reset with the session.
// Main thread only.

#include <array>
#include <cstdint>
#include <vector>

namespace Vantor::Velk {

class RewardItemModel {
public:
    // Clears the first 16 bytes and resets both lists.
    void Reset();

    std::array<uint8_t, 16> header{};
    std::vector<int32_t> items;
    std::vector<int32_t> cards;
};

} // namespace Vantor::Velk
