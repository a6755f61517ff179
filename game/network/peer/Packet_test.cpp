#include "game/network/peer/Packet.h"

#include "game/network/peer/IntervalTimer.h"
#include "game/network/peer/PacketBattleSource.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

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

// A battle whose values and team 1 units the test sets.
class FixedBattle : public PacketBattleSource {
public:
    FixedBattle() { SetInstance(this); }
    ~FixedBattle() override { SetInstance(nullptr); }
    int32_t GetBattleValue() const override { return value; }
    bool QueryBattle() const override { return query; }
    bool ReadUnit(int32_t team, int32_t slot, PacketUnitView& out) const override {
        if (team != 1 || slot < 0 || slot >= static_cast<int32_t>(units.size()) || !units[slot].present) {
            return false;
        }
        out = units[slot];
        return true;
    }
    int32_t value = 0;
    bool query = false;
    std::vector<PacketUnitView> units;
};

TEST(PacketTest, BattleDefaultsWithoutABattle) {
    Packet round(2, 32);
    ResetBattlePacketDefaults(round);
    EXPECT_EQ(round.Read<int32_t>(24), 1);
    Packet capsule(14, 48);
    ResetBattlePacketDefaults(capsule);
    EXPECT_EQ(capsule.Read<uint8_t>(24), 3);
    Packet power(26, 48);
    ResetBattlePacketDefaults(power);
    EXPECT_EQ(power.Read<uint8_t>(24), 1);
    EXPECT_EQ(power.Read<int32_t>(28), 0);
    EXPECT_EQ(power.Read<int32_t>(32), 0);
    EXPECT_EQ(power.Read<uint8_t>(40), 1);
}

TEST(PacketTest, BattleDefaultsReadTheRunningBattle) {
    FixedBattle battle;
    battle.value = 3;
    battle.query = true;
    auto unit = [](bool cardPart, int32_t cards, std::array<int32_t, 5> values) {
        PacketUnitView view;
        view.present = true;
        view.hasCardPart = cardPart;
        view.cardCount = cards;
        view.cardValues = values;
        return view;
    };
    battle.units = {
        unit(true, 1, {100, 200, -50, 0, 5}),  // negative values count as 0: 305
        unit(false, 1, {1000, 0, 0, 0, 0}),    // no card part
        PacketUnitView{},                      // an empty slot does not end the count
        unit(true, 0, {1000, 0, 0, 0, 0}),     // no cards
        unit(true, 2, {10, 10, 10, 10, 10}),   // 50
    };
    Packet round(2, 32);
    ResetBattlePacketDefaults(round);
    EXPECT_EQ(round.Read<int32_t>(24), 3);
    Packet capsule(14, 48);
    ResetBattlePacketDefaults(capsule);
    EXPECT_EQ(capsule.Read<uint8_t>(24), 4);
    Packet power(26, 48);
    ResetBattlePacketDefaults(power);
    EXPECT_EQ(power.Read<int32_t>(28), 355);
    EXPECT_EQ(power.Read<int32_t>(32), 200);

    // Eight strong units stop the total at the top of its range.
    battle.units.assign(8, unit(true, 1, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}));
    ResetBattlePacketDefaults(power);
    EXPECT_EQ(power.Read<int32_t>(28), INT32_MAX);
    EXPECT_EQ(power.Read<int32_t>(32), 800);
}

} // namespace
} // namespace Vantor::Network
