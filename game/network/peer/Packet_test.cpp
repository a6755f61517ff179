#include "game/network/peer/Packet.h"

#include "game/network/peer/IntervalTimer.h"

#include <gtest/gtest.h>

namespace Vantor::Network {
namespace {

TEST(PacketTest, HeaderAndConstructorDefaults) {
    Packet room = ConstructPacket(41);
    EXPECT_EQ(room.Size(), 496u);
    EXPECT_EQ(room.GetTypeId(), 41);
    EXPECT_EQ(room.GetSender(), 0u); // no packet manager
    EXPECT_EQ(room.Read<uint64_t>(0), 0u); // the class word travels as zeros
    EXPECT_EQ(room.Read<int64_t>(24 + 40), -1);
    EXPECT_EQ(room.Read<int32_t>(24 + 48), -1);
    EXPECT_EQ(room.Read<uint32_t>(24 + 144), 0x01000000u);
    EXPECT_EQ(room.Read<int32_t>(24 + 400), -1);
    EXPECT_EQ(room.Read<int64_t>(472), -1);
    EXPECT_EQ(room.Read<int32_t>(488), -1);
    Packet player = ConstructPacket(1);
    EXPECT_EQ(player.Read<int32_t>(24), -1);
    EXPECT_EQ(player.Read<int32_t>(52), -1);
    EXPECT_EQ(player.Read<int32_t>(56), 0);
    EXPECT_FLOAT_EQ(player.Read<float>(84), 1.0f);
    Packet layout = ConstructPacket(3);
    EXPECT_EQ(layout.Read<uint8_t>(91), 0);
    EXPECT_EQ(layout.Read<uint8_t>(92), 255);
    EXPECT_EQ(layout.Read<uint8_t>(107), 255);
    Packet type57 = ConstructPacket(57);
    EXPECT_EQ(type57.Read<int64_t>(52), -1);
    EXPECT_EQ(type57.Read<int32_t>(60), 0);
}

TEST(PacketTest, BattleResetDefaultsByType) {
    Packet p25(25, 40);
    ResetBattlePacketDefaults(p25);
    EXPECT_EQ(p25.Read<uint16_t>(24), 300);
    EXPECT_EQ(p25.Read<uint16_t>(27), 0xFFFF);
    EXPECT_EQ(p25.Read<uint16_t>(34), 50);
    Packet p31(31, 72);
    ResetBattlePacketDefaults(p31);
    EXPECT_EQ(p31.Read<int64_t>(64), -1);
    EXPECT_EQ(p31.Read<uint16_t>(44), 1000);
    Packet p19(19, 48);
    ResetBattlePacketDefaults(p19);
    EXPECT_FLOAT_EQ(p19.Read<float>(44), 100.0f);
    Packet unknown(9, 32);
    ResetBattlePacketDefaults(unknown);
    EXPECT_EQ(unknown.Read<int32_t>(24), 0);
}

TEST(PacketTest, IntervalTimerStopsAtItsDuration) {
    IntervalTimer timer;
    timer.duration = 1.0f;
    timer.Advance(5.0f);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(timer.elapsed, 0.0f);
    timer.Start();
    timer.Advance(0.75f);
    EXPECT_TRUE(timer.running);
    timer.Advance(0.75f);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(timer.elapsed, 1.0f);
}

} // namespace
} // namespace Vantor::Network
