#pragma once
// The avatar data manager as far as other screens read it: the player's avatar slots with their
// look records. The current slot number and the slot count live in the play-data save image
// (SavePlayData::CurrentAvatarSlot, AvatarSlotCount). The manager
// most recently constructed is the process-wide instance (GetInstance) until it is destroyed.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vantor::Velk {

// The look record of an avatar slot: the form (2 bits) and the race (3 bits) of the avatar.
struct AvatarLook {
    uint8_t form = 0; // read as form & 3
    uint8_t race = 0; // read as race & 7

    int32_t Form() const { return form & 0x3; }
    int32_t Race() const { return race & 0x7; }
};

struct AvatarSlot {
    AvatarLook look;
};

class AvatarSlots {
public:
    // Makes this the process-wide instance.
    AvatarSlots();
    // Clears the process-wide instance when it is this object.
    ~AvatarSlots();
    AvatarSlots(const AvatarSlots&) = delete;
    AvatarSlots& operator=(const AvatarSlots&) = delete;

    // The process-wide instance; null before the avatar data exists.
    static AvatarSlots* GetInstance();

    // The slot at index, or null outside the slots held.
    const AvatarSlot* GetSlot(int32_t index) const;

    std::vector<AvatarSlot> slots;
};

} // namespace Vantor::Velk
