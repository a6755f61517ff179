#pragma once
// A progress record received from outside for one avatar slot, upgraded into a record of its own. The
// transfer owns a 6,392-byte record on the engine heap (16-byte aligned, zero-filled; null when the heap
// is exhausted), the slot number given at creation and a 24-byte date that the player session fills.
// Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class AvatarSlotTransfer {
public:
    explicit AvatarSlotTransfer(int32_t slot);
    ~AvatarSlotTransfer();
    AvatarSlotTransfer(const AvatarSlotTransfer&) = delete;
    AvatarSlotTransfer& operator=(const AvatarSlotTransfer&) = delete;

    // Upgrades length bytes of a progress record into the transfer's record: 0 on success, 4 when the
    // upgraded record is too new, 6 when the source is refused (6,393 bytes or more, invalid, out-of-range
    // values) or the transfer has no record (nothing is written then).
    int32_t LoadRecord(const uint8_t* source, uint32_t length);

    int32_t Slot() const { return m_slot; }
    // The record, or null when it could not be allocated.
    uint8_t* Record() { return m_record; }
    const uint8_t* Record() const { return m_record; }
    std::array<uint8_t, 24>& Date() { return m_date; }

private:
    uint8_t* m_record = nullptr;
    int32_t m_slot = 0;
    std::array<uint8_t, 24> m_date{};
};

} // namespace Vantor::Velk
