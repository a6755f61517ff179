#include "game/network/peer/CommunicationBase.h"

#include "engine/core/Log.h"
#include "game/network/peer/SteamLobby.h"
#include "game/network/peer/SteamNetworkManager.h"
#include "game/network/peer/WireBytes.h"

#include <algorithm>
#include <cstring>

namespace Vantor::Network {

using System::SteamNetwork::ReadWire;
using System::SteamNetwork::RemoveUser;

namespace {
constexpr size_t kRecentReliableCount = 64;
constexpr size_t kReceiveScratchSize = 2048;
// Spare message buffers kept for reuse; more are released.
constexpr size_t kMaxSpareBuffers = 256;
} // namespace

uint16_t QueuedMessage::Kind() const {
    return ReadWire<uint16_t>(bytes.data() + 8);
}

uint32_t QueuedMessage::Sequence() const {
    return ReadWire<uint32_t>(bytes.data() + 12);
}

CommunicationBase::CommunicationBase(System::SteamNetwork::SteamNetworkManager* lobbies)
    : m_lobbies(lobbies), m_receiveScratch(kReceiveScratchSize, 0) {}

CommunicationBase::~CommunicationBase() {
    if (m_lobbies != nullptr) {
        m_lobbies->SetMemberEventCallback(nullptr);
    }
}

bool CommunicationBase::HasLobbyCandidates() const {
    const System::SteamNetwork::SteamLobby* lobby = m_lobbies != nullptr ? m_lobbies->GetLobby() : nullptr;
    return lobby == nullptr || !lobby->GetCandidates().empty();
}

uint32_t CommunicationBase::Send(const void* data, uint32_t length, bool reliable) {
    if (!CanSend()) {
        return 0;
    }
    if (length > kMaxPayload) {
        LogPrint("Network", "message of %u bytes not sent: a datagram carries at most %u", length, kMaxPayload);
        return 0;
    }
    QueuedMessage message;
    message.bytes = TakeBuffer(length + kMessageHeaderSize);
    WriteHeader(reliable ? kReliableKind : kUnreliableKind, message);
    const uint32_t sequence = NextSequence();
    System::SteamNetwork::WriteWire<uint32_t>(message.bytes.data() + 12, sequence);
    if (length > 0) {
        std::memcpy(message.bytes.data() + kMessageHeaderSize, data, length);
    }
    m_outgoing.push_back(std::move(message));
    return sequence;
}

uint32_t CommunicationBase::NextSequence() {
    if (m_sequenceCounter >= kSequenceCounterMask) {
        m_sequenceCounter = 0;
    }
    ++m_sequenceCounter;
    return (SenderIndex() << 28) | m_sequenceCounter;
}

bool CommunicationBase::IsDelivered(uint32_t sequence) const {
    return std::none_of(m_awaiting.begin(), m_awaiting.end(),
                        [sequence](const Awaiting& a) { return a.message.Sequence() == sequence; });
}

bool CommunicationBase::PopReceived(std::shared_ptr<std::vector<uint8_t>>* out, uint32_t* sequence, uint64_t* sender) {
    if (m_received.empty()) {
        return false;
    }
    QueuedMessage& message = m_received.front();
    // A buffer nobody else holds any more is refilled in place.
    if (*out != nullptr && out->use_count() == 1) {
        (*out)->assign(message.bytes.begin() + kMessageHeaderSize, message.bytes.end());
    } else {
        *out = std::make_shared<std::vector<uint8_t>>(message.bytes.begin() + kMessageHeaderSize, message.bytes.end());
    }
    *sequence = message.Sequence();
    if (sender != nullptr) {
        *sender = message.transportSender;
    }
    ReturnBuffer(std::move(message.bytes));
    m_received.pop_front();
    return true;
}

void CommunicationBase::ClearQueues() {
    m_received.clear();
    m_recent.clear();
    m_outgoing.clear();
    m_awaiting.clear();
}

void CommunicationBase::Start(const SessionParams& params) {
    if (m_open == 0) {
        return;
    }
    if (m_lobbies != nullptr) {
        m_lobbies->SetMemberEventCallback([this](uint64_t kind, uint64_t user) { OnMemberEvent(kind, user); });
    }
    m_lastMemberEvent = 0;
    m_joinRefusedFull = 0;
    ClearQueues();
    m_params = params;
    m_searching = params.role == 1 ? 1 : 0;
    m_members.clear();
    m_departed.clear();
    Begin();
}

void CommunicationBase::Shutdown() {
    ClearQueues();
    m_sequenceCounter = 0;
    m_searching = 0;
    Close();
}

void CommunicationBase::OnMemberEvent(uint64_t kind, uint64_t user) {
    m_lastMemberEvent = kind;
    switch (kind) {
    case System::SteamNetwork::kMemberJoined:
        m_recent.clear();
        if (m_joined) {
            m_joined(user);
        }
        m_members.push_back(user);
        break;
    case System::SteamNetwork::kMemberLeft:
        m_recent.clear();
        if (m_left) {
            m_left(user);
        }
        RemoveUser(m_members, user);
        m_departed.push_back(user);
        break;
    case System::SteamNetwork::kTeamMatchStarted:
        m_recent.clear();
        if (m_team) {
            m_team(0);
        }
        break;
    case System::SteamNetwork::kTeamLobbyClosed:
        if (m_team) {
            m_team(1);
        }
        break;
    default:
        break;
    }
}

void CommunicationBase::GetLobbyCandidates(std::vector<CandidateInfo>* out) const {
    if (m_lobbies == nullptr || m_lobbies->GetLobby() == nullptr) {
        return;
    }
    for (const System::SteamNetwork::LobbyCandidate& candidate : m_lobbies->GetCandidates()) {
        CandidateInfo info;
        info.name = candidate.name;
        info.owner = candidate.owner;
        info.lobby = candidate.lobby;
        info.sessionValues = candidate.sessionValues;
        out->push_back(std::move(info));
    }
}

void CommunicationBase::ApplySessionParams(const SessionParams& params) {
    m_params = params;
    System::SteamNetwork::SteamLobby* lobby = m_lobbies != nullptr ? m_lobbies->GetLobby() : nullptr;
    if (lobby != nullptr && lobby->HasValidId()) {
        m_lobbies->GetSettings().Assign(params);
        lobby->UpdateSessionData();
    }
}

void CommunicationBase::StartTeamMatch(int32_t rating) {
    if (IsLobbyHost()) {
        EnterConnecting();
        m_params.teamFlag = 1;
        m_params.teamRating = rating;
    }
    if (m_lobbies != nullptr) {
        m_lobbies->CreateTeamLobby();
    }
}

std::vector<uint8_t> CommunicationBase::TakeBuffer(size_t size) {
    std::vector<uint8_t> buffer;
    if (!m_spareBuffers.empty()) {
        buffer = std::move(m_spareBuffers.back());
        m_spareBuffers.pop_back();
    }
    buffer.assign(size, 0);
    return buffer;
}

void CommunicationBase::ReturnBuffer(std::vector<uint8_t>&& buffer) {
    if (m_spareBuffers.size() < kMaxSpareBuffers && buffer.capacity() > 0) {
        m_spareBuffers.push_back(std::move(buffer));
    }
}

void CommunicationBase::Deliver(QueuedMessage message, bool filter) {
    const uint32_t sequence = message.Sequence();
    if (filter && std::find(m_recent.begin(), m_recent.end(), sequence) != m_recent.end()) {
        ReturnBuffer(std::move(message.bytes));
        return;
    }
    m_received.push_back(std::move(message));
    if (filter) {
        m_recent.push_back(sequence);
        if (m_recent.size() > kRecentReliableCount) {
            m_recent.erase(m_recent.begin());
        }
    }
}

void CommunicationBase::Acknowledge(uint32_t sequence) {
    auto it = std::find_if(m_awaiting.begin(), m_awaiting.end(),
                           [sequence](const Awaiting& a) { return a.message.Sequence() == sequence; });
    if (it != m_awaiting.end()) {
        ReturnBuffer(std::move(it->message.bytes));
        if (it == m_awaiting.begin()) {
            m_awaiting.pop_front();
        } else {
            m_awaiting.erase(it);
        }
    }
}

} // namespace Vantor::Network
