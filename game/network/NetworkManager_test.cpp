#include "game/network/NetworkManager.h"

#include "engine/core/Profile.h"
#include "game/network/peer/Packet.h"
#include "game/network/peer/PeerTestSupport.h"
#include "game/spine/HardwareInput.h"
#include "game/spine/HardwareSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Vantor::Network {
namespace {

using Testing::ScriptedConnection;

constexpr uint64_t kPeer = 0x0110000100000022ull;
constexpr uint64_t kOther = 0x0110000100000033ull;

// The bytes of a packet: header (sender, queue flag, type) and size bytes in all.
std::vector<uint8_t> PacketBytes(int32_t type, uint64_t sender, int32_t queueFlag = 0, uint32_t size = 32,
                                 int32_t value = 0) {
    // Built whole, then cut to size: a short packet keeps only the header bytes that fit.
    std::vector<uint8_t> bytes(size > 28 ? size : 28, 0);
    std::memcpy(bytes.data() + 8, &sender, 8);
    std::memcpy(bytes.data() + 16, &queueFlag, 4);
    std::memcpy(bytes.data() + 20, &type, 4);
    if (size >= 28) {
        std::memcpy(bytes.data() + 24, &value, 4);
    }
    bytes.resize(size);
    return bytes;
}

uint32_t Seq(uint32_t channel, uint32_t counter) {
    return (channel << 28) | counter;
}

class NetworkManagerTest : public ::testing::Test {
protected:
    NetworkManagerTest() : connection(std::make_shared<ScriptedConnection>()), manager(connection) {
        FrameTime::Install(&clock);
    }
    ~NetworkManagerTest() override { FrameTime::Install(nullptr); }

    // Puts packets into the connection and lets the manager drain them.
    void Receive(const std::vector<std::pair<std::vector<uint8_t>, uint32_t>>& packets, uint64_t sender = kPeer) {
        for (const auto& [bytes, sequence] : packets) {
            connection->Receive(bytes, sequence, sender);
        }
        manager.ReceiveAll(*connection);
    }
    int32_t ValueAt(size_t index) const {
        int32_t value = 0;
        std::memcpy(&value, manager.GetPacketTable()[index].bytes->data() + 24, 4);
        return value;
    }

    ManualFrameTime clock;
    std::shared_ptr<ScriptedConnection> connection;
    NetworkManager manager;
};

TEST_F(NetworkManagerTest, TableStartsWithSixtyEmptySlotsAndEverySessionChangeEmptiesIt) {
    EXPECT_EQ(manager.GetPacketTable().size(), 60u);
    EXPECT_EQ(manager.GetPacketTable()[0].type, 0);
    EXPECT_EQ(NetworkManager::GetInstance(), &manager);
    EXPECT_EQ(manager.quiet, 1);
    EXPECT_FALSE(manager.Connect(1)); // the slot is not open yet
    EXPECT_FALSE(manager.IsInSession());
    manager.Open(24);
    EXPECT_TRUE(manager.GetPacketTable().empty());
    EXPECT_FALSE(manager.Connect(2));
    ASSERT_TRUE(manager.Connect(1));
    EXPECT_TRUE(manager.IsInSession());
    EXPECT_EQ(manager.GetConnectionKind(), NetworkManager::kPeerToPeer);
    EXPECT_EQ(manager.GetSessionState(), NetworkManager::kConnecting);
    connection->connected = true;
    Receive({{PacketBytes(5, kPeer), Seq(1, 1)}});
    EXPECT_EQ(manager.GetPacketTable().size(), 1u);
    manager.stadiumMark = 1;
    manager.CloseConnection();
    EXPECT_TRUE(manager.GetPacketTable().empty());
    EXPECT_EQ(manager.stadiumMark, 0);
    EXPECT_FALSE(manager.IsInSession());
}

TEST_F(NetworkManagerTest, TheTableKeepsTheNewestPacketPerTypeAndChannel) {
    Testing::BringUp(manager, *connection);
    ASSERT_EQ(manager.GetSessionState(), NetworkManager::kConnected);
    struct Case {
        const char* name;
        std::vector<std::pair<std::vector<uint8_t>, uint32_t>> packets;
        std::vector<int32_t> kept; // values of the entries, in table order
    };
    const std::vector<Case> cases = {
        {"newer replaces older", {{PacketBytes(5, kPeer, 0, 32, 1), Seq(1, 4)}, {PacketBytes(5, kPeer, 0, 32, 2), Seq(1, 5)}}, {2}},
        {"older is dropped", {{PacketBytes(5, kPeer, 0, 32, 1), Seq(1, 5)}, {PacketBytes(5, kPeer, 0, 32, 2), Seq(1, 4)}}, {1}},
        {"two channels keep one each", {{PacketBytes(5, kPeer, 0, 32, 1), Seq(1, 4)}, {PacketBytes(5, 0, 0, 32, 2), Seq(2, 3)}}, {1, 2}},
        {"queued packets always append", {{PacketBytes(5, kPeer, 1, 32, 1), Seq(1, 4)}, {PacketBytes(5, kPeer, 1, 32, 2), Seq(1, 4)}}, {1, 2}},
        {"a wrapped counter is older", {{PacketBytes(5, kPeer, 0, 32, 1), Seq(1, 0x0FFFFFFF)}, {PacketBytes(5, kPeer, 0, 32, 2), Seq(1, 1)}}, {1}},
        {"state reports never reach the table", {{PacketBytes(0, kPeer, 0, 32, 4), Seq(1, 1)}}, {}},
        {"short packets are dropped", {{PacketBytes(5, kPeer, 0, 23), Seq(1, 1)}, {PacketBytes(0, kPeer, 0, 27), Seq(1, 2)}}, {}},
        {"type -1 is ignored", {{PacketBytes(-1, kPeer), Seq(1, 1)}}, {}},
        {"a sender other than the datagram's is dropped", {{PacketBytes(5, kOther, 0, 32, 1), Seq(1, 1)}}, {}},
        {"sender 0 is taken", {{PacketBytes(5, 0, 0, 32, 7), Seq(1, 1)}}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager.Connect(1); // empties the table
        connection->connected = true;
        Receive(c.packets);
        ASSERT_EQ(manager.GetPacketTable().size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(ValueAt(i), c.kept[i]);
        }
    }
    // The state report updates the peer states instead.
    EXPECT_EQ(manager.GetPeerState(), 4);
}

TEST_F(NetworkManagerTest, GetPacketReadsTheNewestOfAChannelOnce) {
    Testing::BringUp(manager, *connection);
    Receive({{PacketBytes(5, kPeer, 0, 40, 1), Seq(1, 4)},
             {PacketBytes(6, kPeer, 0, 40, 9), Seq(1, 5)},
             {PacketBytes(5, kOther, 0, 40, 2), Seq(2, 8)}},
            0);
    Packet out(5, 40);
    const uint32_t first = manager.GetPacket(out, 0, false, 0);
    EXPECT_EQ(first, Seq(1, 4));
    EXPECT_EQ(out.Read<int32_t>(24), 1);
    EXPECT_EQ(manager.GetPacket(out, first, false, 0), 0u); // nothing newer on that channel
    EXPECT_EQ(manager.GetPacket(out, 0, false, kOther), Seq(2, 8));
    EXPECT_EQ(out.GetSender(), kOther);
    Packet longer(5, 48);
    EXPECT_EQ(manager.GetPacket(longer, 0, false, 0), 0u); // every entry is shorter than the class
    manager.ConsumePacket(5, Seq(3, 3)); // not in the table: nothing changes
    EXPECT_EQ(manager.GetPacketTable().size(), 3u);
    Receive({{PacketBytes(5, kPeer, 0, 40, 3), Seq(1, 6)}}, 0);
    EXPECT_EQ(manager.GetPacket(out, first, true, 0), Seq(1, 6));
    EXPECT_EQ(out.Read<int32_t>(24), 3);
    EXPECT_EQ(manager.GetPacketTable().size(), 2u); // consumed
    manager.ConsumePacket(6, Seq(1, 5));
    EXPECT_EQ(manager.GetPacketTable().size(), 1u);
}

TEST_F(NetworkManagerTest, ReplacedPacketsNeverChangeBytesSomeoneStillHolds) {
    Testing::BringUp(manager, *connection);
    // Newer packets of one kind, several per frame and frame after frame, of changing sizes.
    int32_t value = 0;
    for (int32_t frame = 0; frame < 4; ++frame) {
        for (int32_t i = 0; i < 3; ++i) {
            ++value;
            connection->Receive(PacketBytes(5, kPeer, 0, 32 + 8 * static_cast<uint32_t>(value % 3), value),
                                Seq(1, static_cast<uint32_t>(value)));
        }
        manager.ReceiveAll(*connection);
        ASSERT_EQ(manager.GetPacketTable().size(), 1u);
        EXPECT_EQ(ValueAt(0), value);
        EXPECT_EQ(manager.GetPacketTable()[0].bytes->size(), 32u + 8u * static_cast<uint32_t>(value % 3));
    }
    // A holder of the kept bytes keeps them while newer packets take the entry.
    const std::shared_ptr<std::vector<uint8_t>> held = manager.GetPacketTable()[0].bytes;
    const std::vector<uint8_t> before = *held;
    Receive({{PacketBytes(5, kPeer, 0, 40, 100), Seq(1, 100)}, {PacketBytes(5, kPeer, 0, 40, 101), Seq(1, 101)}});
    EXPECT_EQ(*held, before);
    EXPECT_EQ(ValueAt(0), 101);
    Packet out(5, 32);
    EXPECT_EQ(manager.GetPacket(out, 0, false, 0), Seq(1, 101));
    EXPECT_EQ(out.Read<int32_t>(24), 101);
}

TEST_F(NetworkManagerTest, PacketsOfAnInactiveConnectionAndCallbacksWithoutOneAreDropped) {
    manager.Open(24);
    bool called = false;
    manager.SetLostCallback([&](uint64_t) { called = true; });
    connection->Receive(PacketBytes(5, kPeer), Seq(1, 1));
    manager.ReceiveAll(*connection);
    EXPECT_TRUE(manager.GetPacketTable().empty());
    Testing::BringUp(manager, *connection);
    connection->OnMemberEvent(1, kPeer);
    EXPECT_FALSE(called); // the callback set earlier was dropped
    std::vector<uint64_t> left;
    manager.SetLeftCallback([&](uint64_t user) { left.push_back(user); });
    connection->OnMemberEvent(1, kPeer);
    EXPECT_EQ(left, std::vector<uint64_t>{kPeer});
    const size_t queued = connection->OutgoingCount();
    EXPECT_NE(manager.SendPacket("abcd", 4), 0u);
    EXPECT_EQ(connection->OutgoingCount(), queued + 1);
    connection->connected = false;
    EXPECT_EQ(manager.SendPacket("abcd", 4), 0u);
}

TEST_F(NetworkManagerTest, TheStateReportGoesOutEveryTenSecondsOfFrameTime) {
    Testing::BringUp(manager, *connection);
    const size_t queued = connection->OutgoingCount();
    for (int32_t frame = 0; frame < 599; ++frame) {
        clock.Advance(1.0f / 60.0f);
        manager.Update();
    }
    EXPECT_EQ(connection->OutgoingCount(), queued);
    clock.Advance(0.1f);
    manager.Update();
    EXPECT_EQ(connection->OutgoingCount(), queued + 1);
}

TEST_F(NetworkManagerTest, DisconnectNoticeOnlyInEventModeAndNotWhenQuiet) {
    Profile profile;
    Profile* holder = &profile;
    Velk::SetHardwareSettingsProfile(&holder);
    Velk::HardwareNoticeSet& notices = Velk::HardwareInput::GetInstance().GetNotices();
    struct Case {
        int32_t mode;
        int32_t type;
        bool quietEnd;
        bool suppressed;
        bool raised;
    };
    for (const Case c : {Case{1, 0, false, false, true}, Case{1, 3, false, false, true}, Case{1, 1, false, false, false},
                         Case{2, 0, false, false, false}, Case{1, 0, true, false, false},
                         Case{1, 0, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.type << " " << c.quietEnd << " " << c.suppressed);
        notices.Clear();
        profile.CreateInteger("$HW/EVENT_MODE_OPEN", 0, 10)->SetInteger(c.mode);
        profile.CreateInteger("$HW/EVENT_TYPE", 0, 10)->SetInteger(c.type);
        manager.Reset();
        Testing::BringUp(manager, *connection);
        manager.noticeSuppressed = c.suppressed ? 1 : 0;
        if (c.quietEnd) {
            manager.Shutdown();
        } else {
            manager.RequestDisconnect();
            connection->connected = false;
        }
        manager.Update();
        EXPECT_EQ(notices.IsRaised(NetworkManager::kDisconnectNotice), c.raised);
        if (c.raised) {
            EXPECT_EQ(notices.Get(NetworkManager::kDisconnectNotice).first, 4);
            EXPECT_EQ(notices.Get(NetworkManager::kDisconnectNotice).second, 1);
        }
    }
    notices.Clear();
    Velk::SetHardwareSettingsProfile(nullptr);
}

} // namespace
} // namespace Vantor::Network
