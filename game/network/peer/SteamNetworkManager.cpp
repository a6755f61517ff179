#include "game/network/peer/SteamNetworkManager.h"

#include "engine/core/InstanceSlot.h"
#include "game/network/peer/SteamLobby.h"
#include "game/network/peer/SteamTeamLobby.h"
#include "game/network/peer/WireBytes.h"

#include "platform/steam/Steam.h"

#include <algorithm>
#include <cstring>

namespace Vantor::System::SteamNetwork {

namespace {

namespace Steam = Platform::Steam;

const std::vector<LobbyCandidate> kNoCandidates;

bool ListedByPlatform(const SteamLobby* lobby, uint64_t user) {
    Steam::Matchmaking* mm = Steam::GetMatchmaking();
    if (lobby == nullptr || mm == nullptr || !lobby->HasValidId()) {
        return false;
    }
    const int32_t count = mm->GetNumLobbyMembers(lobby->GetLobbyId());
    for (int32_t i = 0; i < count; ++i) {
        if (mm->GetLobbyMemberByIndex(lobby->GetLobbyId(), i) == user) {
            return true;
        }
    }
    return false;
}

} // namespace

SteamNetworkManager::SteamNetworkManager()
    : m_sessionRequest([this](const void* p, uint32_t n) {
          Steam::P2PSessionRequest request;
          if (p != nullptr && n >= sizeof(request)) {
              std::memcpy(&request, p, sizeof(request));
              OnSessionRequest(request.remote);
          }
      }),
      m_connectFail([](const void*, uint32_t) {}) {
    InstanceSlot<SteamNetworkManager>::SetInstance(this);
    Steam::RegisterCallback(&m_sessionRequest, Steam::kP2PSessionRequestCallback);
    Steam::RegisterCallback(&m_connectFail, Steam::kP2PSessionConnectFailCallback);
}

SteamNetworkManager::~SteamNetworkManager() {
    m_memberEvent = nullptr;
    if (m_teamLobby) {
        m_teamLobby->SetMemberEventCallback(nullptr);
    }
    m_teamLobby.reset();
    m_lobby.reset();
    Steam::UnregisterCallback(&m_sessionRequest);
    Steam::UnregisterCallback(&m_connectFail);
    InstanceSlot<SteamNetworkManager>::ClearInstance(this);
}

SteamNetworkManager* SteamNetworkManager::GetInstance() {
    return InstanceSlot<SteamNetworkManager>::GetInstance();
}

void SteamNetworkManager::OnSessionRequest(uint64_t user) {
    if (ListedByPlatform(m_lobby.get(), user) || ListedByPlatform(m_teamLobby.get(), user)) {
        if (Steam::Networking* net = Steam::GetNetworking()) {
            net->AcceptP2PSessionWithUser(user);
        }
    }
}

bool SteamNetworkManager::CreateLobbyObject() {
    m_lobby.reset();
    m_lobby = std::make_unique<SteamLobby>(m_localUserId, m_settings);
    m_lobby->Reset();
    m_lobby->SetMemberEventCallback([this](uint64_t kind, uint64_t user) { OnMemberEvent(kind, user); });
    return true;
}

void SteamNetworkManager::CreateTeamLobby() {
    if (!m_lobby) {
        return;
    }
    m_teamLobby.reset();
    m_teamLobby = std::make_unique<SteamTeamLobby>(m_localUserId, m_settings, m_lobby->GetPeers());
    m_teamLobby->SetOwnGroup(m_lobby->GetLobbyId());
    m_teamLobby->SetMemberEventCallback([this](uint64_t kind, uint64_t user) { OnMemberEvent(kind, user); });
    m_teamLobby->SetMembers(m_lobby->GetMembers());
}

bool SteamNetworkManager::LeaveAll() {
    m_teamLobby.reset();
    if (m_lobby) {
        m_lobby->Leave();
        m_lobby.reset();
    }
    return true;
}

void SteamNetworkManager::UpdateLobbies() {
    if (m_teamLobby && !m_teamLobby->HasValidId() && m_teamLobby->IsClosed()) {
        m_teamLobby.reset();
    }
    if (m_teamLobby) {
        m_teamLobby->UpdateTeam();
        if (!m_teamLobby->IsComplete() && m_lobby) {
            m_lobby->RefreshMembers();
        }
        const bool ownsLobby = m_lobby && m_lobby->HasValidId() && m_lobby->GetOwner() == m_localUserId;
        if (m_teamLobby && !ownsLobby &&
            static_cast<int32_t>(m_teamLobby->GetTeamMembers().size()) + 1 < m_settings.maxMembers) {
            m_teamLobby.reset();
        }
    } else if (m_lobby) {
        m_lobby->RefreshMembers();
    }
}

bool SteamNetworkManager::WasLobbyRefused() const {
    return (m_lobby && m_lobby->GetCreationResult() == Steam::kResultBanned) ||
           (m_teamLobby && m_teamLobby->GetCreationResult() == Steam::kResultBanned);
}

const std::vector<LobbyCandidate>& SteamNetworkManager::GetCandidates() const {
    return m_lobby ? m_lobby->GetCandidates() : kNoCandidates;
}

bool SteamNetworkManager::RestoreJoinable() {
    if (!m_lobby) {
        return true;
    }
    if (!m_lobby->HasValidId()) {
        return false;
    }
    if (Steam::Matchmaking* mm = Steam::GetMatchmaking()) {
        mm->SetLobbyJoinable(m_lobby->GetLobbyId(), true);
    }
    m_lobby->SetUnlocked();
    return true;
}

bool SteamNetworkManager::IsMember(uint64_t user) const {
    if (m_teamLobby && m_teamLobby->IsComplete()) {
        return user == kAnyMember || ContainsUser(m_teamLobby->GetPeers(), user);
    }
    if (m_lobby) {
        return user == kAnyMember || ContainsUser(m_lobby->GetPeers(), user);
    }
    return false;
}

bool SteamNetworkManager::IsTeamLobbyHost() const {
    return m_teamLobby && m_teamLobby->HasValidId() && m_teamLobby->GetOwner() == m_localUserId;
}

bool SteamNetworkManager::IsLobbyFull() const {
    return m_lobby && m_lobby->HasValidId() && m_lobby->PlatformMemberCount() == m_settings.maxMembers;
}

void SteamNetworkManager::OnMemberEvent(uint64_t kind, uint64_t user) {
    if (m_memberEvent) {
        m_memberEvent(kind, user);
    }
}

SteamLobby* SteamNetworkManager::GetSessionLobby() const {
    if (m_teamLobby && m_teamLobby->IsComplete()) {
        return m_teamLobby.get();
    }
    return m_lobby.get();
}

} // namespace Vantor::System::SteamNetwork
