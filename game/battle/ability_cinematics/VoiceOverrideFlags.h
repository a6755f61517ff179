#pragma once
// Per-unit voice override flags of the ability cinematics: 14 bytes, index side x 7 + place. A cinematic
// sets a unit's flag while it plays that unit's voice itself; the battle resource slots then load no
// technique voice sheet for the unit. Process-wide, main thread only; all zero at start.

#include <cstddef>
#include <cstdint>

namespace Vantor::Velk {

class VoiceOverrideFlags {
public:
    static constexpr int32_t kPlacesPerSide = 7;
    static constexpr size_t kCount = 14;

    // The flag of (side, place); 0 for a side outside 0..1 or a place outside 0..6.
    static uint8_t Get(int32_t side, int32_t place);
    // Sets the flag of (side, place); nothing outside the 14 places.
    static void Set(int32_t side, int32_t place, uint8_t value);
    // Clears every flag.
    static void Clear();
};

} // namespace Vantor::Velk
