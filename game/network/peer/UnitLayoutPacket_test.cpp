#include "game/network/peer/UnitLayoutPacket.h"

#include "game/network/peer/PacketBattleSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Network {
namespace {

PacketUnitView Unit(int32_t cardKind) {
    PacketUnitView unit;
    unit.present = true;
    unit.cardKind = cardKind;
    return unit;
}

void Attach(PacketUnitView& unit, int32_t kind, int32_t value, bool hasValue = true) {
    unit.attachments[unit.attachmentCount++] = {kind, hasValue, value};
}

TEST(UnitLayoutPacketTest, PositionsMarkersAndTheMarkedSlot) {
    std::vector<PacketUnitView> slots;
    PacketUnitView screenPlaced = Unit(4); // placed by its screen position
    screenPlaced.screenX = 0.25f;
    screenPlaced.screenY = 0.5f;
    Attach(screenPlaced, 7, 1);
    Attach(screenPlaced, 3, 22); // the first kind-3 attachment counts
    Attach(screenPlaced, 3, 5);
    slots.push_back(screenPlaced);
    PacketUnitView modelPlaced = Unit(7); // placed by its model and row, with a second marker
    modelPlaced.modelX = 2.5f;
    modelPlaced.row = 2;
    modelPlaced.specialMark = true;
    Attach(modelPlaced, 3, 0, false); // an attachment without a value
    Attach(modelPlaced, 32, 40);
    slots.push_back(modelPlaced);
    PacketUnitView negative = Unit(1);
    Attach(negative, 3, -1);
    Attach(negative, 32, 3); // card kind 1 carries no second marker
    slots.push_back(negative);
    slots.push_back(PacketUnitView{}); // the first empty slot ends the list
    slots.push_back(Unit(4));

    UnitLayoutPacket packet;
    EXPECT_EQ(packet.Size(), 108u);
    packet.Fill(1, slots);
    EXPECT_EQ(packet.Read<int32_t>(24), 1);
    EXPECT_FLOAT_EQ(packet.GetX(0), 3.0f);
    EXPECT_FLOAT_EQ(packet.GetY(0), 4.375f);
    EXPECT_FLOAT_EQ(packet.GetX(1), -2.5f);
    EXPECT_FLOAT_EQ(packet.GetY(1), 6.90625f - 3.375f);
    EXPECT_FLOAT_EQ(packet.GetY(2), 6.90625f);
    EXPECT_EQ(packet.Read<uint8_t>(92), 4);
    EXPECT_EQ(packet.Read<uint8_t>(93), 255);
    EXPECT_EQ(packet.Read<uint8_t>(94), 8);
    EXPECT_EQ(packet.Read<uint8_t>(95), 255); // not reached
    EXPECT_EQ(packet.GetX(4), 0.0f);
    EXPECT_EQ(packet.Read<int32_t>(100), 1);
    EXPECT_EQ(packet.Read<uint8_t>(104), 4);
    EXPECT_EQ(packet.Read<uint8_t>(105), 255);
}

TEST(UnitLayoutPacketTest, NoMarkedUnitAndNoSlots) {
    UnitLayoutPacket packet;
    packet.Fill(0, {});
    EXPECT_EQ(packet.Read<int32_t>(100), -1);
    EXPECT_EQ(packet.Read<uint8_t>(92), 255);
    EXPECT_EQ(packet.Read<uint8_t>(104), 255);
}

} // namespace
} // namespace Vantor::Network
