#include "game/battle/PacketAdapter.h"

#include "game/network/NetworkManager.h"
#include "game/network/peer/CommunicationBase.h"

namespace Vantor::Velk {

void PacketSender::Reset() {
    sent = 0;
    sequence = 0;
}

void PacketSender::Send() {
    sequence = 0;
    Network::NetworkManager* manager = Network::NetworkManager::GetInstance();
    if (manager != nullptr) {
        const Network::CommunicationBase* connection = manager->GetActiveConnection();
        if (connection != nullptr && connection->IsMember(connection->GetPeerId())) {
            sequence = manager->SendPacket(m_packet->Data(), m_packet->Size());
        }
    }
    // Without a manager nothing can ever acknowledge: the send counts as done.
    sent = 1;
}

bool PacketSender::IsAcknowledged() const {
    if (sent == 0) {
        return false;
    }
    const Network::NetworkManager* manager = Network::NetworkManager::GetInstance();
    if (manager == nullptr) {
        return true;
    }
    const Network::CommunicationBase* connection = manager->GetActiveConnection();
    if (connection == nullptr || !connection->IsMember(connection->GetPeerId())) {
        return true;
    }
    return connection->IsDelivered(sequence);
}

void PacketReceiver::Reset() {
    received = 0;
    keepPolling = 0;
    lastSequence = 0;
}

bool PacketReceiver::GiveUp() {
    received = 1;
    keepPolling = 0;
    return true;
}

bool PacketReceiver::Poll() {
    if (received != 0 && keepPolling == 0) {
        return true;
    }
    Network::NetworkManager* manager = Network::NetworkManager::GetInstance();
    if (manager == nullptr) {
        // No network at all: nothing will ever arrive; the packet keeps its defaults.
        m_packet->Reset();
        return GiveUp();
    }
    const Network::CommunicationBase* connection = manager->GetActiveConnection();
    const int32_t state = manager->GetSessionState();
    bool present = (state == Network::NetworkManager::kConnected || state == Network::NetworkManager::kEnded) &&
                   connection != nullptr && connection->IsConnected();
    const uint64_t sender = senderFilter == -1 ? (connection != nullptr ? connection->GetPeerId() : 0)
                                               : static_cast<uint64_t>(senderFilter);
    if (peerRequired != 0) {
        if (connection == nullptr) {
            return GiveUp();
        }
        present = connection->IsMember(sender);
    }
    if (!present) {
        return GiveUp();
    }
    const uint32_t taken = manager->GetPacket(*m_packet, keepPolling != 0 ? lastSequence : 0, keepPolling == 0, sender);
    if (taken != 0) {
        lastSequence = taken;
        received = 1;
    }
    return received != 0;
}

} // namespace Vantor::Velk
