#pragma once
// The process-wide random generator that the game root, the screens and the battle cameras draw from
// or seed their own generators with. Main thread only.

namespace Vantor {
class RandomGenerator;
}

namespace Vantor::Velk {

// The address of the process-wide generator pointer (the pointer is null until CreateGlobalRandom
// has run). The first call makes the pointer; it is destroyed at process exit.
RandomGenerator** GetGlobalRandom();
// Replaces (and destroys) the global generator with a new one seeded from the clock
// (MakeClockSeed through SetSeed). The game layer calls it once while it initialises.
void CreateGlobalRandom();

} // namespace Vantor::Velk
