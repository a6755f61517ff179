#pragma once
// A unit's marker in the card area as far as the battle core drives it: whether it is shown, its flag
// word (bit 0: its effects run), the point and angle it follows, and which of its parts' effects were
// stopped. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class CardAreaMarker {
public:
    static constexpr uint32_t kEffectsOn = 0x1;
    static constexpr int32_t kParts = 9;

    // Follows the point (normalised screen position) at the angle (degrees).
    void Follow(float newX, float newY, int32_t newAngle) {
        x = newX;
        y = newY;
        angle = newAngle;
        ++follows;
    }
    // Stops the effects of one part (0-8; others are ignored).
    void StopEffects(int32_t part, int32_t /*mode*/) {
        if (part >= 0 && part < kParts) {
            stoppedParts |= 1u << part;
        }
    }

    int32_t shown = 0;
    uint32_t flags = 0;
    float x = 0.0f;
    float y = 0.0f;
    int32_t angle = 0;
    int32_t follows = 0;
    uint32_t stoppedParts = 0;
};

} // namespace Vantor::Velk
