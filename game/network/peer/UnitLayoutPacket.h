#pragma once
// The unit layout packet (type 3): a team's unit positions on the field, their first marker value
// and the slot of the specially marked unit, sent to the peer so that it lays the team out alike.

#include "game/network/peer/Packet.h"

#include <cstdint>
#include <span>

namespace Vantor::Network {

struct PacketUnitView;

class UnitLayoutPacket : public Packet {
public:
    static constexpr int32_t kType = 3;
    static constexpr int32_t kSlots = 8;
    // The card kind placed by its screen position, and the kinds that carry a second marker value.
    static constexpr int32_t kScreenPlacedKind = 4;
    static constexpr int32_t kMarkerAttachment = 3;
    static constexpr int32_t kSecondMarkerAttachment = 32;

    // The constructor's defaults: team 0, positions and markers 0, bytes 92..107 255.
    UnitLayoutPacket();

    // Writes the team index and, for the slots in order up to the first empty one (at most eight),
    // each unit's position (x at 28 + 4i, y at 60 + 4i), its marker byte at 92 + i (the first kind-3
    // attachment's value modulo 9, 255 without one), the marked unit's slot at 100 (-1 when none)
    // and, for card kinds 5, 7 and 8, the kind-32 attachment's value modulo 9 at 104.
    void Fill(int32_t team, std::span<const PacketUnitView> slots);

    float GetX(int32_t slot) const { return Read<float>(28 + 4 * static_cast<size_t>(slot)); }
    float GetY(int32_t slot) const { return Read<float>(60 + 4 * static_cast<size_t>(slot)); }
};

} // namespace Vantor::Network
