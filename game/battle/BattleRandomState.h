#pragma once
// The shared battle seed: one 32-bit state that the battle logic (damage, targeting, demo choice,
// placement, unit orders) steps in a fixed order with the generator's step. It starts at 0x87654321,
// is loaded from the game system's saved seed when a battle begins and stored back when it ends, so
// consecutive battles continue one sequence. Game thread only.

#include <cstdint>

namespace Vantor::Velk {

class BattleRandomState {
public:
    static constexpr uint32_t kInitial = 0x87654321u;

    static uint32_t Get();
    static void Set(uint32_t state);
    // Back to kInitial (the value before any battle); for tests.
    static void Reset() { Set(kInitial); }
};

// Steps the shared battle seed and returns the new state.
uint32_t NextBattleRandom();
// One step of the shared battle seed mapped onto [lo, hi] (RandomGenerator::MapToRange).
int32_t NextBattleRandomInRange(int32_t lo, int32_t hi);

} // namespace Vantor::Velk
