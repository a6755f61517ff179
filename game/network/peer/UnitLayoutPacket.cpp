#include "game/network/peer/UnitLayoutPacket.h"

#include "game/network/peer/PacketBattleSource.h"

namespace Vantor::Network {

namespace {

// A linked value as a marker frame 0..8 (negative values wrap into the same range).
uint8_t MarkerOf(int32_t value) {
    const int32_t frame = value % 9;
    return static_cast<uint8_t>(frame < 0 ? frame + 9 : frame);
}

} // namespace

UnitLayoutPacket::UnitLayoutPacket() : Packet(ConstructPacket(kType)) {}

void UnitLayoutPacket::Fill(int32_t team, std::span<const PacketUnitView> slots) {
    Write<int32_t>(24, team);
    Write<int32_t>(100, -1);
    const size_t count = slots.size() < static_cast<size_t>(kSlots) ? slots.size() : static_cast<size_t>(kSlots);
    for (size_t i = 0; i < count; ++i) {
        const PacketUnitView& unit = slots[i];
        if (!unit.present) {
            break;
        }
        float x = 0.0f;
        float y = 0.0f;
        if (unit.cardKind == kScreenPlacedKind) {
            x = -(12.0f * unit.screenX - 6.0f);
            y = 1.0f + 6.75f * unit.screenY;
        } else {
            x = -unit.modelX;
            y = 6.90625f - 1.6875f * static_cast<float>(unit.row);
        }
        Write<float>(28 + 4 * i, x);
        Write<float>(60 + 4 * i, y);
        const PacketUnitAttachment* marker = unit.FindAttachment(kMarkerAttachment);
        Write<uint8_t>(92 + i, marker != nullptr && marker->hasValue ? MarkerOf(marker->value) : 255);
        if (unit.specialMark) {
            Write<int32_t>(100, static_cast<int32_t>(i));
        }
        if (unit.cardKind == 5 || unit.cardKind == 7 || unit.cardKind == 8) {
            const PacketUnitAttachment* second = unit.FindAttachment(kSecondMarkerAttachment);
            if (second != nullptr && second->hasValue) {
                Write<uint8_t>(104, MarkerOf(second->value));
            }
        }
    }
}

} // namespace Vantor::Network
