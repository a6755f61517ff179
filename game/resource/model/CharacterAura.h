#pragma once
// The aura of a character as the form flag handlers change it: its colour pairs (normal, raised and
// burst, read; current and effect, written), scale, effect intensity, running flag, restart counter,
// enabled flag and burst effect. Drawing the aura's particles is not part of this class yet. Main
// thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class CharacterAura {
public:
    // Two colours (r, g, b, a each).
    using ColourPair = std::array<std::array<float, 4>, 2>;

    // When the aura is enabled: not running, effect colours 0, intensity 1.0, restart counter -1,
    // and the burst effect killed (handle cleared).
    void Stop();

    ColourPair normal{};
    ColourPair raised{};
    ColourPair burst{};
    ColourPair current{};
    ColourPair effect{};
    float scale = 1.0f;
    float intensity = 1.0f;
    int32_t running = 0;
    int32_t restartCounter = 0;
    int32_t enabled = 0;
    // Handle of the burst effect in the battle's effect managers; 0 none.
    uint64_t burstEffect = 0;
    // Set when the battle team gives the aura its entry (cleared by the victory demo).
    int32_t held = 0;
};

} // namespace Vantor::Velk
