#include "game/network/peer/P2PConnection.h"

#include "game/network/peer/Packet.h"
#include "game/network/peer/PeerTestSupport.h"
#include "game/network/peer/SteamLobby.h"
#include "game/network/peer/SteamTeamLobby.h"
#include "game/network/peer/WireBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Vantor::Network {
namespace {

using System::SteamNetwork::SteamLobby;
using Testing::AddPlayer;
using Testing::LoopbackSide;
using Testing::RunFrames;

class PeerSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Steam::Harness::Reset();
        FrameTime::Install(&clock);
    }
    void TearDown() override {
        sides.clear();
        FrameTime::Install(nullptr);
        Platform::Steam::Harness::Reset();
    }

    LoopbackSide& Add(uint32_t account, const char* name) {
        sides.push_back(std::make_unique<LoopbackSide>(AddPlayer(account, name)));
        return *sides.back();
    }
    std::vector<LoopbackSide*> All() {
        std::vector<LoopbackSide*> list;
        for (auto& side : sides) {
            list.push_back(side.get());
        }
        return list;
    }
    bool Run(int32_t budget, const std::function<bool()>& done) { return RunFrames(All(), clock, budget, done); }

    // Starts a session of the side with the role.
    static void Connect(LoopbackSide& side, int32_t role, uint16_t maxMembers = 2) {
        side.MakeCurrent();
        side.manager->params.role = role;
        side.manager->params.gameMode = 7;
        side.manager->params.maxMembers = maxMembers;
        ASSERT_TRUE(side.manager->Connect(1));
    }
    static bool Connected(const LoopbackSide& side) {
        return side.manager->GetSessionState() == NetworkManager::kConnected;
    }
    static bool Knows(const LoopbackSide& side, const LoopbackSide& other) {
        const std::vector<uint64_t> members = side.manager->GetMembers();
        return std::find(members.begin(), members.end(), other.UserId()) != members.end() &&
               side.Connection().IsMember(other.UserId());
    }

    // A host and a guest in one lobby, each knowing the other.
    void HostAndJoin(LoopbackSide& host, LoopbackSide& guest) {
        Connect(host, 0);
        ASSERT_TRUE(Run(20, [&] { return Connected(host); }));
        Connect(guest, 1);
        ASSERT_TRUE(Run(20, [&] { return guest.Connection().GetFlowStep() == 13; }));
        std::vector<CandidateInfo> candidates;
        guest.Connection().GetLobbyCandidates(&candidates);
        ASSERT_EQ(candidates.size(), 1u);
        EXPECT_EQ(candidates[0].owner, host.UserId());
        EXPECT_EQ(candidates[0].name, "Host");
        guest.Connection().SetTargetLobby(candidates[0]);
        ASSERT_TRUE(Run(40, [&] { return Connected(guest) && Knows(guest, host) && Knows(host, guest); }));
    }

    ManualFrameTime clock;
    std::vector<std::unique_ptr<LoopbackSide>> sides;
};

TEST_F(PeerSessionTest, HostAndSearcherMeetThroughMemberListsAndExchangeReliablePackets) {
    LoopbackSide& host = Add(11, "Host");
    LoopbackSide& guest = Add(12, "Guest");
    HostAndJoin(host, guest);
    EXPECT_FALSE(host.manager->IsGuest());
    EXPECT_TRUE(guest.manager->IsGuest());
    const std::vector<uint64_t> played = guest.client.PlayedWith();
    EXPECT_EQ(played, std::vector<uint64_t>{host.UserId()});
    // The lobby's keys as written by the host.
    const auto lobbies = Platform::Steam::Harness::Lobbies();
    ASSERT_EQ(lobbies.size(), 1u);
    auto key = [&](const std::string& name) {
        for (const auto& entry : lobbies[0].keys) {
            if (entry.first == name) {
                return entry.second;
            }
        }
        return std::string("<missing>");
    };
    EXPECT_EQ(key("version"), "0");
    EXPECT_EQ(key("session_data_count"), "8");
    EXPECT_EQ(key("game_mode"), "7");
    EXPECT_EQ(key("session_data_0"), std::to_string(host.UserId()));
    EXPECT_FALSE(lobbies[0].joinable); // full: no longer joinable

    host.MakeCurrent();
    Packet sent(9, 40);
    sent.Write<int32_t>(24, 1234);
    const uint32_t sequence = host.manager->SendPacket(sent.Data(), sent.Size());
    ASSERT_NE(sequence, 0u);
    EXPECT_EQ(sequence >> 28, 0u); // the owner is member 0
    Packet received(9, 40);
    ASSERT_TRUE(Run(10, [&] {
        guest.MakeCurrent();
        return guest.manager->GetPacket(received, 0, false, 0) != 0 && host.Connection().IsDelivered(sequence);
    }));
    EXPECT_EQ(received.Read<int32_t>(24), 1234);
    EXPECT_EQ(received.GetSender(), host.UserId());
}

TEST_F(PeerSessionTest, RatingSearchRunsThreePassesAndQuickJoinTakesTheNearestLobby) {
    LoopbackSide& host = Add(11, "Host");
    LoopbackSide& guest = Add(12, "Guest");
    host.manager->params.useRating = 1;
    host.manager->params.rating = 1700; // band 4
    Connect(host, 0);
    ASSERT_TRUE(Run(20, [&] { return Connected(host); }));
    guest.manager->params.useRating = 1;
    guest.manager->params.rating = 1500; // band 2: accepted only at tolerance 2
    Connect(guest, 2);
    ASSERT_TRUE(Run(60, [&] { return Connected(guest) && Knows(guest, host); }));
    guest.MakeCurrent();
    EXPECT_EQ(guest.lobbies->GetLobby()->GetRatingTolerance(), 2);
    EXPECT_EQ(guest.lobbies->GetLobby()->GetLobbyId(), host.lobbies->GetLobby()->GetLobbyId());
}

TEST_F(PeerSessionTest, QuickJoinWithoutLobbiesHostsItsOwn) {
    LoopbackSide& alone = Add(11, "Alone");
    Connect(alone, 2);
    ASSERT_TRUE(Run(30, [&] { return Connected(alone); }));
    EXPECT_TRUE(alone.Connection().IsLobbyHost());
    EXPECT_FALSE(alone.manager->IsGuest());
}

TEST_F(PeerSessionTest, RefusedCreationShowsBannedAndFails) {
    LoopbackSide& host = Add(11, "Host");
    Platform::Steam::ClientConfig config = host.client.Config();
    config.createLobbyResult = Platform::Steam::kResultBanned;
    host.client.Configure(config);
    Connect(host, 0);
    ASSERT_TRUE(Run(30, [&] { return host.Connection().IsFailed(); }));
    EXPECT_TRUE(host.Connection().IsBanned());
    EXPECT_EQ(host.Connection().GetNoticeStep(), 3);
    EXPECT_TRUE(host.manager->WasBanned());
    host.manager->CloseConnection();
    EXPECT_TRUE(host.manager->IsClosedAsBanned());
}

TEST_F(PeerSessionTest, AFullLobbyRefusesTheJoinWithResultTwo) {
    LoopbackSide& host = Add(11, "Host");
    LoopbackSide& late = Add(13, "Late");
    Connect(host, 0);
    ASSERT_TRUE(Run(20, [&] { return Connected(host); }));
    Platform::Steam::ClientConfig config = late.client.Config();
    config.joinLobbyResponse = Platform::Steam::kEnterFull;
    late.client.Configure(config);
    Connect(late, 1);
    ASSERT_TRUE(Run(20, [&] { return late.Connection().GetFlowStep() == 13; }));
    std::vector<CandidateInfo> candidates;
    late.Connection().GetLobbyCandidates(&candidates);
    ASSERT_EQ(candidates.size(), 1u);
    late.Connection().SetTargetLobby(candidates[0]);
    ASSERT_TRUE(Run(20, [&] { return late.Connection().IsFailed(); }));
    EXPECT_TRUE(late.Connection().WasJoinRefusedFull());
    EXPECT_EQ(late.lobbies->GetLobby()->GetJoinResult(), SteamLobby::kJoinFull);
}

TEST_F(PeerSessionTest, WhenTheOwnerLeavesEveryListedMemberIsReportedLeft) {
    LoopbackSide& host = Add(11, "Host");
    LoopbackSide& second = Add(12, "Second");
    LoopbackSide& third = Add(13, "Third");
    Connect(host, 0, 3);
    ASSERT_TRUE(Run(20, [&] { return Connected(host); }));
    for (LoopbackSide* joiner : {&second, &third}) {
        Connect(*joiner, 2, 3);
        ASSERT_TRUE(Run(60, [&] { return Connected(*joiner) && Knows(*joiner, host) && Knows(host, *joiner); }));
    }
    ASSERT_TRUE(Run(20, [&] { return Knows(second, third) && Knows(third, second); }));
    // Index of a member: the member list of a lobby of three.
    second.MakeCurrent();
    EXPECT_EQ(second.lobbies->GetLobby()->IndexOfMember(second.UserId()), 1);
    auto left = std::make_shared<std::vector<uint64_t>>(); // shared with the callback, which outlives this body
    second.manager->SetLeftCallback([left](uint64_t user) { left->push_back(user); });
    host.MakeCurrent();
    host.manager->Shutdown(); // leaves the lobby: the platform passes it on
    ASSERT_TRUE(Run(10, [&] { return left->size() == 3; }));
    EXPECT_EQ(*left, (std::vector<uint64_t>{host.UserId(), second.UserId(), third.UserId()}));
}

TEST_F(PeerSessionTest, TeamMatchingGathersTwoPartiesOfThree) {
    std::vector<LoopbackSide*> parties[2];
    for (uint32_t party = 0; party < 2; ++party) {
        for (uint32_t member = 0; member < 3; ++member) {
            LoopbackSide& side = Add(40 + party * 10 + member, member == 0 ? "Leader" : "Member");
            parties[party].push_back(&side);
        }
        LoopbackSide& leader = *parties[party][0];
        Connect(leader, 0, 3);
        ASSERT_TRUE(Run(20, [&] { return Connected(leader); }));
        for (uint32_t member = 1; member < 3; ++member) {
            LoopbackSide& joiner = *parties[party][member];
            Connect(joiner, 2, 3);
            ASSERT_TRUE(Run(60, [&] { return Connected(joiner) && Knows(joiner, leader) && Knows(leader, joiner); }));
        }
        ASSERT_TRUE(Run(20, [&] { return Knows(*parties[party][1], *parties[party][2]); }));
    }
    // The sides (and their callbacks) outlive this body: the callback shares ownership of its record.
    auto teamEvents = std::make_shared<std::vector<int32_t>>();
    parties[0][1]->manager->SetTeamCallback([teamEvents](int32_t value) { teamEvents->push_back(value); });
    auto teamLobbySize = [](LoopbackSide& side) {
        side.MakeCurrent();
        const System::SteamNetwork::SteamTeamLobby* team = side.lobbies->GetTeamLobby();
        return team != nullptr ? team->PlatformMemberCount() : 0;
    };
    // The first party forms its team lobby, then the second finds it and joins.
    for (uint32_t party = 0; party < 2; ++party) {
        for (LoopbackSide* side : parties[party]) {
            side->MakeCurrent();
            side->Connection().StartTeamMatch(1500);
        }
        EXPECT_TRUE(parties[party][0]->Connection().GetSessionParams().teamFlag != 0);
        ASSERT_TRUE(Run(120, [&] { return teamLobbySize(*parties[0][0]) == 3 * static_cast<int32_t>(party + 1); }));
    }
    auto complete = [&] {
        for (auto& party : parties) {
            for (LoopbackSide* side : party) {
                const System::SteamNetwork::SteamTeamLobby* team = side->lobbies->GetTeamLobby();
                if (team == nullptr || !team->IsComplete() || team->GetPeers().size() != 5) {
                    return false;
                }
            }
        }
        return true;
    };
    ASSERT_TRUE(Run(120, complete));
    EXPECT_EQ(*teamEvents, std::vector<int32_t>{0});
    LoopbackSide& far = *parties[1][2];
    far.MakeCurrent();
    EXPECT_TRUE(far.Connection().IsMember(parties[0][0]->UserId()));
    EXPECT_EQ(far.lobbies->GetTeamLobby()->GroupOf(parties[1][0]->UserId()),
              far.lobbies->GetTeamLobby()->GroupOf(far.UserId()));
    EXPECT_NE(far.lobbies->GetTeamLobby()->GroupOf(parties[0][1]->UserId()),
              far.lobbies->GetTeamLobby()->GroupOf(far.UserId()));
    EXPECT_TRUE(parties[0][0]->Connection().IsTeamLobbyHost());
    EXPECT_NE(parties[1][0]->Connection().GetSessionParams().teamJoined, 0);
}

// Takes the next datagram out of the side's platform queue (as if it was lost), with its sender.
std::vector<uint8_t> TakeDatagram(LoopbackSide& side, uint64_t* sender = nullptr) {
    std::vector<uint8_t> bytes(4096);
    uint32_t read = 0;
    uint64_t from = 0;
    if (!side.client.GetNetworking()->ReadP2PPacket(bytes.data(), 4096, &read, &from, 0)) {
        return {};
    }
    bytes.resize(read);
    if (sender != nullptr) {
        *sender = from;
    }
    return bytes;
}

TEST_F(PeerSessionTest, ReliableMessagesAreResentAfterTenSecondsAndDuplicatesAreFiltered) {
    LoopbackSide& host = Add(11, "Host");
    LoopbackSide& guest = Add(12, "Guest");
    HostAndJoin(host, guest);
    ASSERT_TRUE(Run(5, [&] { return guest.client.GetNetworking()->QueuedPacketCount(0) == 0; }));
    host.MakeCurrent();
    const uint8_t payload[4] = {1, 2, 3, 4};
    const uint32_t sequence = host.Connection().Send(payload, 4, true);
    EXPECT_TRUE(host.Connection().IsDelivered(sequence)); // still in the outgoing queue
    host.Frame();
    EXPECT_FALSE(host.Connection().IsDelivered(sequence));
    std::vector<uint8_t> lost = TakeDatagram(guest);
    ASSERT_GE(lost.size(), 3u);
    EXPECT_EQ(lost[1], 1); // one reliable record
    // Nothing goes out again before 10 s.
    clock.Advance(9.0f);
    host.Frame();
    EXPECT_EQ(guest.client.GetNetworking()->QueuedPacketCount(0), 0u);
    EXPECT_LT(host.Connection().GetLastFlushTime(), clock.Now());
    clock.Advance(1.1f);
    host.Frame();
    std::vector<uint8_t> resent = TakeDatagram(guest);
    ASSERT_EQ(resent, lost);

    // Delivered once, acknowledged every time.
    guest.MakeCurrent();
    P2PConnection& receiver = guest.Connection();
    const size_t before = receiver.ReceivedCount();
    receiver.ParseDatagram(resent.data(), static_cast<uint32_t>(resent.size()), host.UserId());
    receiver.ParseDatagram(resent.data(), static_cast<uint32_t>(resent.size()), host.UserId());
    EXPECT_EQ(receiver.ReceivedCount(), before + 1);
    EXPECT_EQ(receiver.PendingAckCount(), 1u);
    // A member joining empties the filter: a late duplicate is delivered again.
    receiver.OnMemberEvent(System::SteamNetwork::kMemberJoined, 99);
    EXPECT_EQ(receiver.RecentCount(), 0u);
    receiver.ParseDatagram(resent.data(), static_cast<uint32_t>(resent.size()), host.UserId());
    EXPECT_EQ(receiver.ReceivedCount(), before + 2);
    // The acknowledgement reaches the host.
    ASSERT_TRUE(Run(5, [&] { return host.Connection().IsDelivered(sequence); }));
}

TEST_F(PeerSessionTest, DatagramsStayBelowTwelveHundredBytes) {
    LoopbackSide& host = Add(11, "Host");
    LoopbackSide& guest = Add(12, "Guest");
    HostAndJoin(host, guest);
    ASSERT_TRUE(Run(5, [&] { return guest.client.GetNetworking()->QueuedPacketCount(0) == 0; }));
    host.MakeCurrent();
    P2PConnection& sender = host.Connection();
    std::vector<uint8_t> big(1191, 7);
    EXPECT_EQ(sender.Send(big.data(), 1191, true), 0u); // can never fit: refused
    EXPECT_NE(sender.Send(big.data(), 1190, false), 0u);
    EXPECT_NE(sender.Send(big.data(), 10, false), 0u);
    const float flushed = sender.GetLastFlushTime();
    sender.Flush(clock.Now() + 1.0f);
    std::vector<uint8_t> first = TakeDatagram(guest);
    EXPECT_EQ(first.size(), 1199u);
    EXPECT_EQ(first[2], 1);
    EXPECT_EQ(sender.OutgoingCount(), 1u); // the small one waits for the next datagram
    sender.Flush(clock.Now() + 2.0f);
    EXPECT_EQ(TakeDatagram(guest).size(), 3u + 6u + 10u);
    // Nothing to send: no datagram, the last flush time stays.
    sender.Flush(clock.Now() + 3.0f);
    EXPECT_TRUE(TakeDatagram(guest).empty());
    EXPECT_EQ(sender.GetLastFlushTime(), clock.Now() + 2.0f);
    EXPECT_GT(sender.GetLastFlushTime(), flushed);
    // A long acknowledgement list is split: at most 255 (the count is one byte), the rest next time.
    for (uint32_t i = 1; i <= 400; ++i) {
        sender.QueueAck(i);
    }
    sender.Flush(clock.Now() + 4.0f);
    std::vector<uint8_t> acks = TakeDatagram(guest);
    ASSERT_FALSE(acks.empty());
    EXPECT_EQ(acks[0], 255);
    EXPECT_EQ(acks.size(), 3u + 255u * 4u);
    EXPECT_EQ(sender.PendingAckCount(), 145u);
    sender.Flush(clock.Now() + 5.0f);
    EXPECT_EQ(TakeDatagram(guest)[0], 145);
}

TEST_F(PeerSessionTest, OversizedDatagramsAndJoinRequestsFromOutsideAreRefused) {
    LoopbackSide& host = Add(11, "Host");
    LoopbackSide& guest = Add(12, "Guest");
    HostAndJoin(host, guest);
    ASSERT_TRUE(Run(5, [&] {
        return host.client.GetNetworking()->QueuedPacketCount(0) == 0 &&
               guest.client.GetNetworking()->QueuedPacketCount(0) == 0;
    }));
    // A pending packet above the 2,400-byte buffer is read cut to it; its last record, which ran
    // past the cut, is dropped and nothing blocks.
    std::vector<uint8_t> datagram = {0, 1, 1};
    for (const uint32_t sequence : {0x10000001u, 0x10000002u}) {
        const uint16_t length = sequence == 0x10000001u ? 8 : 2378;
        const size_t at = datagram.size();
        datagram.resize(at + 6 + length, 0);
        System::SteamNetwork::WriteWire<uint32_t>(datagram.data() + at, sequence);
        System::SteamNetwork::WriteWire<uint16_t>(datagram.data() + at + 4, length);
    }
    ASSERT_EQ(datagram.size(), 2401u);
    ASSERT_TRUE(guest.client.GetNetworking()->SendP2PPacket(host.UserId(), datagram.data(), 2401,
                                                            Platform::Steam::P2PSend::Reliable, 0));
    host.MakeCurrent();
    const size_t before = host.Connection().ReceivedCount();
    host.Connection().Update();
    EXPECT_EQ(host.Connection().ReceivedCount(), before + 1); // the first record only
    EXPECT_TRUE(host.Connection().IsConnected());
    // A join request from a user who is no platform member of the lobby is not taken.
    SteamLobby& lobby = *host.lobbies->GetLobby();
    const std::vector<uint64_t> members = lobby.GetMembers();
    std::vector<uint8_t> request(88, 0);
    const uint64_t stranger = Platform::Steam::MakeIndividualSteamId(99);
    System::SteamNetwork::WriteWire<uint64_t>(request.data() + 8, stranger);
    System::SteamNetwork::WriteWire<uint16_t>(request.data() + 20, 0xFFFF);
    System::SteamNetwork::WriteWire<uint32_t>(request.data() + 24, 2);
    lobby.OnControlMessage(request.data(), 88, stranger);
    EXPECT_EQ(lobby.GetMembers(), members);
    // Nor a message that names another sender than the one it came from, nor a short one.
    System::SteamNetwork::WriteWire<uint64_t>(request.data() + 8, guest.UserId());
    lobby.OnControlMessage(request.data(), 88, stranger);
    lobby.OnControlMessage(request.data(), 87, guest.UserId());
    EXPECT_EQ(lobby.GetMembers(), members);
}

TEST_F(PeerSessionTest, SequenceNumbersCarryTheMemberIndexAndWrapToOne) {
    LoopbackSide& alone = Add(11, "Alone");
    alone.MakeCurrent();
    P2PConnection& connection = alone.Connection();
    connection.SetSequenceCounter(0x0FFFFFFE);
    EXPECT_EQ(connection.NextSequence(), 0xFFFFFFFFu); // no lobby: index 15
    EXPECT_EQ(connection.NextSequence(), 0xF0000001u);
    EXPECT_EQ(connection.NextSequence(), 0xF0000002u);
}

TEST_F(PeerSessionTest, FaultyDatagramsAreCutAtTheFirstBadEntry) {
    LoopbackSide& alone = Add(11, "Alone");
    alone.MakeCurrent();
    P2PConnection& connection = alone.Connection();
    auto record = [](std::vector<uint8_t>& out, uint32_t sequence, uint16_t length) {
        const size_t at = out.size();
        out.resize(at + 6 + length, 0x5A);
        System::SteamNetwork::WriteWire<uint32_t>(out.data() + at, sequence);
        System::SteamNetwork::WriteWire<uint16_t>(out.data() + at + 4, length);
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> datagram;
        size_t delivered;
    };
    std::vector<Case> cases;
    {
        Case c{"acknowledgements past the end", {5, 0, 0, 1, 0, 0, 0}, 0};
        cases.push_back(c);
    }
    {
        Case c{"a record length past the end", {0, 2, 0}, 1};
        record(c.datagram, 1, 4);
        record(c.datagram, 2, 50);
        c.datagram.resize(c.datagram.size() - 20);
        cases.push_back(c);
    }
    {
        Case c{"more records counted than present", {0, 1, 3}, 2};
        record(c.datagram, 3, 2);
        record(c.datagram, 4, 2);
        cases.push_back(c);
    }
    {
        Case c{"a record above the message buffer", {0, 1, 1}, 1};
        record(c.datagram, 5, 2040); // 16 + 2040 > 2048: dropped, the next one is read
        record(c.datagram, 6, 3);
        cases.push_back(c);
    }
    {
        Case c{"too short for the counts", {1, 0}, 0};
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = connection.ReceivedCount();
        connection.ParseDatagram(c.datagram.data(), static_cast<uint32_t>(c.datagram.size()), 42);
        EXPECT_EQ(connection.ReceivedCount() - before, c.delivered);
    }
}

} // namespace
} // namespace Vantor::Network
