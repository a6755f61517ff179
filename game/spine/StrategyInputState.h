#pragma once
// The input state of the battle's strategy phase: whether the player's strategy input is locked.
// One process-wide record; main thread only.

#include <cstdint>

namespace Vantor::Velk {

struct StrategyInputState {
    int32_t inputLocked = 0;

    static StrategyInputState& Get() {
        static StrategyInputState state;
        return state;
    }
};

} // namespace Vantor::Velk
