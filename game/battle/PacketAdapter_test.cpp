#include "game/battle/PacketAdapter.h"

#include "game/battle/ClashLevelPacket.h"
#include "game/battle/ClashStopPacket.h"
#include "game/battle/PeerPairTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace Vantor::Velk {
namespace {

using TestSupport::PeerPair;

TEST(ClashPacketTest, LayoutOnTheWire) {
    ClashLevelPacket level;
    level.SetBonus(7);
    level.SetLevel(3);
    ASSERT_EQ(32u, level.Size());
    EXPECT_EQ(5, level.Read<int32_t>(20));
    EXPECT_EQ(7, level.Read<int32_t>(24));
    EXPECT_EQ(3, level.Read<int32_t>(28));
    EXPECT_EQ(0, level.GetQueueFlag());
    ClashStopPacket stop;
    stop.SetBonus(2);
    stop.SetStopValue(61.5f);
    stop.SetMiracle(1);
    ASSERT_EQ(40u, stop.Size());
    EXPECT_EQ(6, stop.Read<int32_t>(20));
    EXPECT_FLOAT_EQ(61.5f, stop.Read<float>(28));
    EXPECT_EQ(1, stop.Read<int32_t>(32));
    for (size_t offset = 0; offset < 8; ++offset) {
        EXPECT_EQ(0, level.Data()[offset]);
        EXPECT_EQ(0, stop.Data()[offset]);
    }
}

TEST(ClashPacketTest, ReceivedValuesAreHeldInRange) {
    struct Case {
        int32_t level;
        float stop;
        int32_t miracle;
        int32_t expectLevel;
        float expectStop;
        int32_t expectMiracle;
    };
    const Case cases[] = {
        {9, 140.0f, 5, 5, 100.0f, 1},
        {-3, -2.0f, 0, 0, 0.0f, 0},
        {4, std::numeric_limits<float>::quiet_NaN(), -1, 4, 0.0f, 1},
    };
    for (const Case& c : cases) {
        ClashLevelPacket level;
        level.Write<int32_t>(28, c.level);
        ClashStopPacket stop;
        stop.Write<float>(28, c.stop);
        stop.Write<int32_t>(32, c.miracle);
        EXPECT_EQ(c.expectLevel, level.GetLevel());
        EXPECT_FLOAT_EQ(c.expectStop, stop.GetStopValue());
        EXPECT_EQ(c.expectMiracle, stop.GetMiracle());
    }
}

TEST(PacketAdapterTest, WithoutAManagerNothingWaits) {
    Network::NetworkManager::SetInstance(nullptr);
    PacketSender sender(std::make_unique<ClashLevelPacket>());
    EXPECT_FALSE(sender.Poll()); // nothing sent yet
    sender.Send();
    EXPECT_EQ(1, sender.sent);
    EXPECT_EQ(0u, sender.sequence);
    EXPECT_TRUE(sender.Poll());
    PacketReceiver receiver(std::make_unique<ClashStopPacket>(), 1, -1);
    receiver.GetPacket().Write<float>(28, 50.0f);
    EXPECT_TRUE(receiver.Poll());
    EXPECT_EQ(1, receiver.received);
    EXPECT_FLOAT_EQ(0.0f, receiver.GetPacket().Read<float>(28)); // the packet's defaults
    sender.Reset();
    EXPECT_EQ(0, sender.sent);
    EXPECT_FALSE(sender.Poll());
}

TEST(PacketAdapterTest, AcknowledgedOnlyAfterDelivery) {
    PeerPair pair;
    pair.Use(0);
    PacketSender sender(std::make_unique<ClashLevelPacket>());
    sender.GetPacketAs<ClashLevelPacket>().SetLevel(4);
    sender.Send();
    EXPECT_NE(0u, sender.sequence);
    EXPECT_EQ(0xF0000000u, sender.sequence & 0xF0000000u);
    pair.Frame();
    EXPECT_FALSE(sender.Poll()); // delivered, not yet acknowledged
    pair.connections[0]->AcknowledgeAll();
    EXPECT_TRUE(sender.Poll());

    pair.Use(1);
    PacketReceiver receiver(std::make_unique<ClashLevelPacket>(), 1, -1);
    EXPECT_TRUE(receiver.Poll());
    EXPECT_EQ(4, receiver.GetPacket().Read<int32_t>(28));
    EXPECT_EQ(PeerPair::kFirstUser, receiver.GetPacket().GetSender());
    EXPECT_EQ(sender.sequence, receiver.lastSequence);
    EXPECT_TRUE(pair.managers[1]->GetPacketTable().empty()); // taken with erase
}

TEST(PacketAdapterTest, TwoQueuedStopsAreTakenOnePerPoll) {
    PeerPair pair;
    pair.Use(1);
    for (int32_t channel = 1; channel <= 2; ++channel) {
        ClashStopPacket stop;
        stop.SetSender(PeerPair::kFirstUser);
        stop.SetStopValue(10.0f * static_cast<float>(channel));
        auto bytes = std::make_shared<std::vector<uint8_t>>(stop.Data(), stop.Data() + stop.Size());
        pair.managers[1]->AcceptPacket(bytes, (static_cast<uint32_t>(channel) << 28) | 5u);
    }
    ASSERT_EQ(2u, pair.managers[1]->GetPacketTable().size());
    PacketReceiver receiver(std::make_unique<ClashStopPacket>(), 1, -1);
    EXPECT_TRUE(receiver.Poll());
    EXPECT_FLOAT_EQ(10.0f, receiver.GetPacketAs<ClashStopPacket>().GetStopValue());
    EXPECT_EQ(1u, pair.managers[1]->GetPacketTable().size());
    EXPECT_TRUE(receiver.Poll()); // received stays until a reset
    EXPECT_EQ(1u, pair.managers[1]->GetPacketTable().size());
    receiver.Reset();
    EXPECT_TRUE(receiver.Poll());
    EXPECT_FLOAT_EQ(20.0f, receiver.GetPacketAs<ClashStopPacket>().GetStopValue());
    EXPECT_TRUE(pair.managers[1]->GetPacketTable().empty());
}

TEST(PacketAdapterTest, APeerThatLeftLetsTheReceiverGiveUpWithItsPayload) {
    PeerPair pair;
    pair.Use(1);
    PacketReceiver receiver(std::make_unique<ClashLevelPacket>(), 1, -1);
    receiver.GetPacket().Write<int32_t>(28, 2); // the previous clash's level
    EXPECT_FALSE(receiver.Poll());              // the peer is there, nothing arrived yet
    pair.Disconnect();
    EXPECT_TRUE(receiver.Poll());
    EXPECT_EQ(2, receiver.GetPacket().Read<int32_t>(28));
    pair.Use(0);
    PacketSender sender(std::make_unique<ClashStopPacket>());
    sender.Send();
    EXPECT_EQ(0u, sender.sequence);
    EXPECT_TRUE(sender.Poll()); // nobody to wait for
}

} // namespace
} // namespace Vantor::Velk
