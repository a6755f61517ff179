#pragma once
// Where the player stood in each of the three hero-town maps: a position of four floats (999.0 while
// never stored, so the map starts at its "start" node) and a second 16-byte value per map, and one
// marker the hero town sets to 75 and resets to -1 when it acts on it. One instance at a time, made by
// the game data manager and made again with the per-avatar data. Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class HeroTownViewMemory {
public:
    static constexpr int32_t kMapCount = 3;
    static constexpr float kUnsetPosition = 999.0f;

    // Becomes the process-wide instance; the destructor only clears it.
    HeroTownViewMemory();
    ~HeroTownViewMemory();
    HeroTownViewMemory(const HeroTownViewMemory&) = delete;
    HeroTownViewMemory& operator=(const HeroTownViewMemory&) = delete;

    static HeroTownViewMemory* GetInstance();

    // True when all four floats of the map's position are still 999.0.
    bool IsPositionUnset(int32_t map) const;

    std::array<std::array<float, 4>, kMapCount> positions;
    std::array<std::array<uint8_t, 16>, kMapCount> secondValues{};
    int32_t marker = -1;
};

} // namespace Vantor::Velk
