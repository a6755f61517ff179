#pragma once
// Test support of the peer session: a scripted connection behind CommunicationBase, whose state
// the test sets, and a helper that brings a packet manager into a session over it.

#include "game/network/NetworkManager.h"
#include "game/network/peer/CommunicationBase.h"
#include "game/network/peer/FrameTime.h"
#include "game/network/peer/P2PConnection.h"
#include "game/network/peer/SteamNetworkManager.h"
#include "platform/steam/Steam.h"
#include "platform/steam/SteamHarness.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vantor::Network::Testing {

class ScriptedConnection : public CommunicationBase {
public:
    ScriptedConnection() : CommunicationBase(nullptr) {}

    bool CanSend() const override { return connected; }
    bool IsConnected() const override { return connected; }
    bool IsFailed() const override { return false; }
    bool IsClosing() const override { return false; }
    bool IsPlatformOffline() const override { return offline; }
    bool IsLobbyHost() const override { return lobbyHost; }
    bool IsTeamLobbyOwner(uint64_t) const override { return false; }
    bool IsTeamLobbyHost() const override { return false; }
    bool IsLobbyFull() const override { return false; }
    bool IsMember(uint64_t user) const override { return connected && memberIds.count(user) != 0; }
    uint64_t GetPeerId() const override { return peerId; }
    void GetUserInfo(uint64_t user, PeerUserInfo* out) const override { out->user = user; }
    void GetLocalUserInfo(PeerUserInfo* out) const override { out->user = localUser; }
    void SetBanned() override { banned = true; }
    void ClearBanned() override { banned = false; }
    bool IsBanned() const override { return banned; }
    bool Activate() override { return true; }
    void Deactivate() override {}
    void Update() override { ++updates; }
    void Begin() override { ++begins; }
    void Close() override {
        connected = false;
        ++closes;
    }
    void Abort() override {}
    void SetTargetLobby(const CandidateInfo&) override {}
    void Restart() override {}
    void WriteHeader(uint16_t kind, QueuedMessage& message) override {
        std::fill(message.bytes.begin(), message.bytes.begin() + 8, 0);
        std::memcpy(message.bytes.data() + 8, &kind, sizeof(kind));
    }
    void QueueAck(uint32_t) override {}

    // Puts a received message into the queue, as a datagram from transportSender would.
    void Receive(const std::vector<uint8_t>& payload, uint32_t sequence, uint64_t transportSender = 0) {
        QueuedMessage message;
        message.bytes.assign(kMessageHeaderSize, 0);
        message.bytes.insert(message.bytes.end(), payload.begin(), payload.end());
        std::memcpy(message.bytes.data() + 12, &sequence, sizeof(sequence));
        message.transportSender = transportSender;
        Deliver(message, false);
    }

    bool connected = false;
    bool offline = false;
    bool lobbyHost = false;
    bool banned = false;
    uint64_t peerId = 0;
    uint64_t localUser = 0;
    std::set<uint64_t> memberIds;
    int32_t updates = 0;
    int32_t begins = 0;
    int32_t closes = 0;
};

// Opens the manager and connects it over its slot connection (the given one), which comes up at
// once; the manager is then in session state 3.
inline void BringUp(NetworkManager& manager, ScriptedConnection& connection) {
    manager.Open(0);
    manager.Connect(1);
    connection.connected = true;
    for (int32_t i = 0; i < 3 && manager.GetSessionState() != NetworkManager::kConnected; ++i) {
        manager.Update();
    }
}

// One player of a loopback session: a client of the platform universe with its own lobby manager
// and packet manager, run with its client current.
struct LoopbackSide {
    explicit LoopbackSide(Platform::Steam::Client& platformClient) : client(platformClient) {
        client.Init();
        MakeCurrent();
        lobbies = std::make_unique<System::SteamNetwork::SteamNetworkManager>();
        lobbies->SetLocalUserId(Platform::Steam::MakeIndividualSteamId(client.Config().accountId));
        manager = std::make_unique<NetworkManager>(lobbies.get());
        manager->Open(24);
    }
    ~LoopbackSide() {
        MakeCurrent();
        manager.reset();
        lobbies.reset();
        NetworkManager::SetInstance(nullptr);
        Platform::Steam::Harness::SetCurrentClient(nullptr);
    }
    void MakeCurrent() {
        Platform::Steam::Harness::SetCurrentClient(&client);
        NetworkManager::SetInstance(manager.get());
    }
    // One frame of this side: the platform's callbacks, then the packet manager.
    void Frame() {
        MakeCurrent();
        client.RunCallbacks();
        manager->Update();
    }
    uint64_t UserId() const { return Platform::Steam::MakeIndividualSteamId(client.Config().accountId); }
    P2PConnection& Connection() const { return static_cast<P2PConnection&>(*manager->GetSlotConnection()); }

    Platform::Steam::Client& client;
    std::unique_ptr<System::SteamNetwork::SteamNetworkManager> lobbies;
    std::unique_ptr<NetworkManager> manager;
};

// A platform client of the universe with the account id and name.
inline Platform::Steam::Client& AddPlayer(uint32_t account, const std::string& name) {
    Platform::Steam::ClientConfig config;
    config.accountId = account;
    config.personaName = name;
    return Platform::Steam::Harness::AddClient(config);
}

// Runs frames of every side (in order) until done() holds or the frame budget is spent; the frame
// time advances by 1/60 s per round. True when done.
template <class Done>
bool RunFrames(std::vector<LoopbackSide*> sides, ManualFrameTime& clock, int32_t budget, Done done) {
    for (int32_t i = 0; i < budget; ++i) {
        if (done()) {
            return true;
        }
        clock.Advance(1.0f / 60.0f);
        for (LoopbackSide* side : sides) {
            side->Frame();
        }
    }
    return done();
}

} // namespace Vantor::Network::Testing
