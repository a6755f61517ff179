#pragma once
// The one registration point through which the master-data draws (lotteries, blank-card draws) reach
// the game system's lottery generator. The game system registers its generator while it lives; tests
// register one they seed. Main thread only.

#include <cstdint>

namespace Vantor {
class RandomGenerator;
}

namespace Vantor::Velk {

class MasterDataRandom {
public:
    // Registers the generator (null clears); the caller keeps ownership.
    static void SetGenerator(RandomGenerator* generator);
    static RandomGenerator* GetGenerator();
    // The next number of the registered generator. False, with a log line naming the draw, when no
    // generator is registered: the draw then changes nothing.
    static bool Next(uint32_t& value, const char* drawName);
};

} // namespace Vantor::Velk
