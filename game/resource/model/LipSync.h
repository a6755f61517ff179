#pragma once
// A character's lip-sync animator as the form tracks and flag handlers touch it: the current mouth
// pattern (pattern p is cell p % 6 of row p / 6 of the mouth texture grid), two flag bytes and,
// through its pattern data, the pattern count. Playing the pattern sequences of voice cues is not
// part of this class yet. Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class LipSync {
public:
    int32_t mouthPattern = 0;
    std::array<uint8_t, 2> flags{};
    // True once the animator has its pattern data; patternCount is then its number of patterns.
    bool hasPatterns = false;
    int32_t patternCount = 0;
};

} // namespace Vantor::Velk
