#include "game/battle/scene/ScenePeerMessage.h"

#include "game/battle/scene/BattleSceneCommon.h"
#include "game/network/NetworkManager.h"
#include "game/network/peer/CommunicationBase.h"

namespace Vantor::Velk {

namespace {

// The connection to the peer of a peer battle, or null.
Network::CommunicationBase* PeerLink() {
    Network::NetworkManager* network = Network::NetworkManager::GetInstance();
    if (network == nullptr || !IsPeerBattle()) {
        return nullptr;
    }
    return network->GetActiveConnection();
}

} // namespace

ScenePeerMessage::ScenePeerMessage(int32_t type, uint32_t size) : m_out(type, size), m_in(type, size) {
    Network::ResetBattlePacketDefaults(m_out);
    Network::ResetBattlePacketDefaults(m_in);
}

void ScenePeerMessage::ResetOutgoing() {
    Network::ResetBattlePacketDefaults(m_out);
}

void ScenePeerMessage::Send() {
    if (PeerLink() != nullptr) {
        Network::NetworkManager* network = Network::NetworkManager::GetInstance();
        // The class word travels as zeros; the sender is the local user.
        m_out.Fill(0, 8, 0);
        m_out.SetSender(network->GetLocalUserId());
        m_sentSequence = network->SendPacket(m_out.Data(), m_out.Size());
    }
    m_sent = true;
}

bool ScenePeerMessage::PollDelivered() const {
    const Network::CommunicationBase* link = PeerLink();
    return link == nullptr || link->IsDelivered(m_sentSequence);
}

bool ScenePeerMessage::PollArrived() {
    if (m_arrived) {
        return true;
    }
    Network::CommunicationBase* link = PeerLink();
    if (link == nullptr || !link->IsConnected()) {
        Network::ResetBattlePacketDefaults(m_in);
        m_arrived = true;
        m_fromPeer = false;
        return true;
    }
    Network::NetworkManager* network = Network::NetworkManager::GetInstance();
    const uint64_t peer = link->GetPeerId();
    if (peer == 0) {
        return false;
    }
    const uint32_t sequence = network->GetPacket(m_in, m_takenSequence, true, peer);
    if (sequence == 0) {
        return false;
    }
    m_takenSequence = sequence;
    m_arrived = true;
    m_fromPeer = true;
    return true;
}

void ScenePeerMessage::ResetIncoming() {
    m_arrived = false;
    m_fromPeer = false;
    Network::ResetBattlePacketDefaults(m_in);
}

} // namespace Vantor::Velk
