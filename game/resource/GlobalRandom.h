#pragma once
// The process-wide random generator that the game root, the screens and the battle cameras draw from
// or seed their own generators with. Main thread only.

namespace Vantor {
class RandomGenerator;
}

namespace Vantor::Velk {

// The global generator, or null until CreateGlobalRandom has run.
RandomGenerator* GetGlobalRandom();
// Replaces (and destroys) the global generator with a new one seeded from the clock. The game layer
// calls it once while it initialises; the generator lives until the process exits.
void CreateGlobalRandom();

} // namespace Vantor::Velk
