#pragma once
// What the post-battle roulette carries over to the screens that come back to it: its last drawn
// result and the chance copied from the live play data. One process-wide instance, made by the game
// root with its managers. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class RouletteCarryover {
public:
    // The instance becomes the process-wide one.
    RouletteCarryover();
    // Clears the process-wide pointer.
    ~RouletteCarryover();
    RouletteCarryover(const RouletteCarryover&) = delete;
    RouletteCarryover& operator=(const RouletteCarryover&) = delete;

    // The live instance, or null.
    static RouletteCarryover* GetInstance();

    int32_t lastResult = -1; // none
    int32_t chance = 100;
};

} // namespace Vantor::Velk
