#pragma once
// Two packet managers paired through scripted connections: what one side sends reaches the other
// side's received queue on its next frame, acknowledgements wait until the test lets them through,
// and either side can drop the connection. The network manager instance is switched with Use.

#include "game/network/NetworkManager.h"
#include "game/network/peer/PeerTestSupport.h"

#include <memory>
#include <vector>

namespace Vantor::Velk::TestSupport {

class PairedConnection : public Network::Testing::ScriptedConnection {
public:
    // Moves what was sent to the peer (awaiting its acknowledgement here).
    void Update() override {
        ScriptedConnection::Update();
        while (!m_outgoing.empty()) {
            Network::QueuedMessage message = std::move(m_outgoing.front());
            m_outgoing.pop_front();
            if (peer != nullptr && peer->connected && connected) {
                std::vector<uint8_t> payload(message.Payload(), message.Payload() + message.PayloadLength());
                peer->Receive(payload, message.Sequence(), localUser);
            }
            m_awaiting.push_back({std::move(message), 0.0f, 0});
        }
    }
    // The peer's acknowledgements of everything delivered so far arrive.
    void AcknowledgeAll() {
        while (!m_awaiting.empty()) {
            Acknowledge(m_awaiting.front().message.Sequence());
        }
    }

    PairedConnection* peer = nullptr;
};

struct PeerPair {
    static constexpr uint64_t kFirstUser = 0x1100000000000001ull;
    static constexpr uint64_t kSecondUser = 0x1100000000000002ull;

    PeerPair() {
        connections[0] = std::make_shared<PairedConnection>();
        connections[1] = std::make_shared<PairedConnection>();
        const uint64_t users[2] = {kFirstUser, kSecondUser};
        for (int32_t side = 0; side < 2; ++side) {
            PairedConnection& connection = *connections[side];
            connection.peer = connections[1 - side].get();
            connection.localUser = users[side];
            connection.peerId = users[1 - side];
            connection.memberIds = {users[0], users[1]};
            managers[side] = std::make_unique<Network::NetworkManager>(connections[side]);
            Network::Testing::BringUp(*managers[side], connection);
        }
    }
    ~PeerPair() { Network::NetworkManager::SetInstance(nullptr); }

    // Makes the side's manager the instance.
    void Use(int32_t side) { Network::NetworkManager::SetInstance(managers[side].get()); }
    // One frame of both managers (sending, then receiving).
    void Frame() {
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (int32_t side = 0; side < 2; ++side) {
                managers[side]->Update();
            }
        }
    }
    void Disconnect() {
        for (auto& connection : connections) {
            connection->connected = false;
            connection->memberIds.clear();
        }
    }

    std::shared_ptr<PairedConnection> connections[2];
    std::unique_ptr<Network::NetworkManager> managers[2];
};

} // namespace Vantor::Velk::TestSupport
