#include "platform/steam/Matchmaking.h"

#include "platform/steam/Networking.h"
#include "platform/steam/Steam.h"
#include "platform/steam/SteamHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Platform::Steam {
namespace {

class MatchmakingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::Reset();
        a = &Harness::AddClient(Config(21));
        b = &Harness::AddClient(Config(22));
        c = &Harness::AddClient(Config(23));
        for (Client* client : {a, b, c}) {
            client->Init();
        }
    }
    void TearDown() override { Harness::Reset(); }

    static ClientConfig Config(AccountId account) {
        ClientConfig config;
        config.accountId = account;
        return config;
    }
    static SteamId Id(const Client* client) { return MakeIndividualSteamId(client->Config().accountId); }

    // Waits for the one result of a call on the client; returns its payload.
    template <class Result> Result Await(Client& client, CallHandle handle, int* deliveries = nullptr) {
        Result result{};
        int count = 0;
        FunctionCallResult handler([&](const void* payload, uint32_t size) {
            EXPECT_EQ(size, sizeof(Result));
            std::memcpy(&result, payload, sizeof(Result));
            ++count;
        });
        client.Callbacks().SetCallResult(&handler, handle);
        client.RunCallbacks();
        client.RunCallbacks();
        if (deliveries != nullptr) {
            *deliveries = count;
        }
        EXPECT_EQ(count, 1);
        return result;
    }

    Client* a = nullptr;
    Client* b = nullptr;
    Client* c = nullptr;
};

TEST_F(MatchmakingTest, LobbiesAreSharedByTheUniverseAndPassOnTheirOwner) {
    Matchmaking* mm = a->GetMatchmaking();
    const LobbyCreated created = Await<LobbyCreated>(*a, mm->CreateLobby(LobbyType::Public, 2));
    ASSERT_EQ(created.result, kResultOk);
    EXPECT_TRUE(IsValidSteamId(created.lobby));
    EXPECT_TRUE(mm->SetLobbyData(created.lobby, "game_mode", "7"));
    EXPECT_FALSE(b->GetMatchmaking()->SetLobbyData(created.lobby, "game_mode", "8")); // only the owner
    EXPECT_EQ(b->GetMatchmaking()->GetLobbyData(created.lobby, "missing"), "");
    // The list applies its equal filters.
    Matchmaking* other = b->GetMatchmaking();
    other->AddRequestLobbyListNumericalFilter("game_mode", 8, LobbyComparison::Equal);
    EXPECT_EQ(Await<LobbyMatchList>(*b, other->RequestLobbyList()).lobbiesMatching, 0u);
    other->AddRequestLobbyListNumericalFilter("game_mode", 7, LobbyComparison::Equal);
    EXPECT_EQ(Await<LobbyMatchList>(*b, other->RequestLobbyList()).lobbiesMatching, 1u);
    EXPECT_EQ(other->GetLobbyByIndex(0), created.lobby);
    const LobbyEnter entered = Await<LobbyEnter>(*b, other->JoinLobby(created.lobby));
    EXPECT_EQ(entered.response, kEnterSuccess);
    EXPECT_EQ(Await<LobbyEnter>(*c, c->GetMatchmaking()->JoinLobby(created.lobby)).response, kEnterFull);
    EXPECT_EQ(mm->GetNumLobbyMembers(created.lobby), 2);
    mm->LeaveLobby(created.lobby);
    EXPECT_EQ(other->GetLobbyOwner(created.lobby), Id(b));
    EXPECT_EQ(other->GetLobbyMemberByIndex(created.lobby, 0), Id(b));
    other->LeaveLobby(created.lobby);
    EXPECT_TRUE(Harness::Lobbies().empty());
}

TEST_F(MatchmakingTest, CallResultsReachOnlyTheirHandlerOnTheCallersClient) {
    const CallHandle handle = a->GetMatchmaking()->CreateLobby(LobbyType::Public, 4);
    int count = 0;
    FunctionCallResult handler([&](const void*, uint32_t) { ++count; });
    a->Callbacks().SetCallResult(&handler, handle);
    b->RunCallbacks();
    EXPECT_EQ(count, 0);
    a->RunCallbacks();
    a->RunCallbacks();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(handler.PendingHandle(), 0u);
    // A cancelled wait gets nothing.
    FunctionCallResult cancelled([&](const void*, uint32_t) { ++count; });
    a->Callbacks().SetCallResult(&cancelled, a->GetMatchmaking()->CreateLobby(LobbyType::Public, 4));
    cancelled.Cancel();
    a->RunCallbacks();
    EXPECT_EQ(count, 1);
}

TEST_F(MatchmakingTest, HarnessRefusesCreationAndJoins) {
    ClientConfig config = a->Config();
    config.createLobbyResult = kResultBanned;
    a->Configure(config);
    const LobbyCreated refused = Await<LobbyCreated>(*a, a->GetMatchmaking()->CreateLobby(LobbyType::Public, 2));
    EXPECT_EQ(refused.result, kResultBanned);
    EXPECT_EQ(refused.lobby, 0u);
    const LobbyCreated made = Await<LobbyCreated>(*b, b->GetMatchmaking()->CreateLobby(LobbyType::Public, 4));
    config = c->Config();
    config.joinLobbyResponse = kEnterFull;
    c->Configure(config);
    EXPECT_EQ(Await<LobbyEnter>(*c, c->GetMatchmaking()->JoinLobby(made.lobby)).response, kEnterFull);
    EXPECT_EQ(b->GetMatchmaking()->GetNumLobbyMembers(made.lobby), 1);
}

TEST_F(MatchmakingTest, PeerPacketsCarryTheirSenderAndWaitForAnAcceptedSession) {
    std::vector<SteamId> requests;
    FunctionCallback onRequest([&](const void* payload, uint32_t) {
        P2PSessionRequest request;
        std::memcpy(&request, payload, sizeof(request));
        requests.push_back(request.remote);
    });
    b->Callbacks().Register(&onRequest, kP2PSessionRequestCallback);
    const uint8_t bytes[3] = {1, 2, 3};
    ASSERT_TRUE(a->GetNetworking()->SendP2PPacket(Id(b), bytes, 3, P2PSend::Reliable, 0));
    ASSERT_TRUE(a->GetNetworking()->SendP2PPacket(Id(b), bytes, 2, P2PSend::Reliable, 0));
    uint32_t size = 0;
    EXPECT_FALSE(b->GetNetworking()->IsP2PPacketAvailable(&size, 0)); // held until accepted
    EXPECT_EQ(b->GetNetworking()->QueuedPacketCount(0), 2u);
    b->RunCallbacks();
    EXPECT_EQ(requests, std::vector<SteamId>{Id(a)}); // once per sender
    b->GetNetworking()->AcceptP2PSessionWithUser(Id(a));
    ASSERT_TRUE(b->GetNetworking()->IsP2PPacketAvailable(&size, 0));
    EXPECT_EQ(size, 3u);
    uint8_t buffer[2] = {};
    uint32_t read = 0;
    SteamId sender = 0;
    ASSERT_TRUE(b->GetNetworking()->ReadP2PPacket(buffer, 2, &read, &sender, 0));
    EXPECT_EQ(read, 2u); // cut to the buffer
    EXPECT_EQ(sender, Id(a));
    // The reply needs no acceptance: sending opened the session on a's side.
    ASSERT_TRUE(b->GetNetworking()->SendP2PPacket(Id(a), bytes, 1, P2PSend::Reliable, 0));
    EXPECT_TRUE(a->GetNetworking()->IsP2PPacketAvailable(&size, 0));
    ClientConfig config = a->Config();
    config.p2pSendFails = true;
    a->Configure(config);
    EXPECT_FALSE(a->GetNetworking()->SendP2PPacket(Id(b), bytes, 1, P2PSend::Reliable, 0));
    EXPECT_FALSE(a->GetNetworking()->SendP2PPacket(0x0110000100FFFFFFull, bytes, 1, P2PSend::Reliable, 0));
    a->GetFriends()->SetPlayedWith(Id(b));
    EXPECT_EQ(a->PlayedWith(), std::vector<SteamId>{Id(b)});
}

} // namespace
} // namespace Platform::Steam
