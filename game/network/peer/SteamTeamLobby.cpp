#include "game/network/peer/SteamTeamLobby.h"

#include "engine/core/Log.h"
#include "game/network/peer/WireBytes.h"
#include "platform/steam/Steam.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace Vantor::System::SteamNetwork {

namespace {

namespace Steam = Platform::Steam;

} // namespace

SteamTeamLobby::SteamTeamLobby(const uint64_t& localUser, LobbySettings& settings, std::vector<uint64_t> teamMembers)
    : SteamLobby(localUser, settings),
      m_teamJoinRequest([this](const void* p, uint32_t n) { OnTeamJoinResult(p, n); }),
      m_teamMembers(std::move(teamMembers)) {}

SteamTeamLobby::~SteamTeamLobby() {
    m_teamJoinRequest.Cancel();
    if (m_closed == 0) {
        CloseTeam();
    }
}

void SteamTeamLobby::OnMemberEvent(uint64_t kind, uint64_t user) {
    if (kind == kMemberLeft) {
        m_teamMembers.erase(std::remove(m_teamMembers.begin(), m_teamMembers.end(), user), m_teamMembers.end());
        m_ready = 0;
    }
    SteamLobby::OnMemberEvent(kind, user);
}

uint64_t SteamTeamLobby::GroupOf(uint64_t user) const {
    return user == m_localUser || ContainsUser(m_teamMembers, user) ? m_ownGroup : m_otherGroup;
}

void SteamTeamLobby::RequestCreate() {
    if (Steam::Matchmaking* mm = Steam::GetMatchmaking()) {
        Steam::SetCallResult(&m_createRequest, mm->CreateLobby(Steam::LobbyType::Public, m_settings.teamMaxMembers));
    }
}

void SteamTeamLobby::AddSearchFilters() {
    if (Steam::Matchmaking* mm = Steam::GetMatchmaking()) {
        mm->AddRequestLobbyListNumericalFilter("game_mode", m_settings.teamGameMode, Steam::LobbyComparison::Equal);
    }
}

void SteamTeamLobby::OnCreated() {
    if (Steam::Matchmaking* mm = Steam::GetMatchmaking()) {
        mm->SetLobbyData(m_lobbyId, "game_mode", std::to_string(m_settings.teamGameMode));
        mm->SetLobbyData(m_lobbyId, "rating", std::to_string(m_settings.teamRating));
        mm->SetLobbyData(m_lobbyId, "team_lobby_id", std::to_string(m_ownGroup));
    }
    m_ready = 1;
    m_teamState = 2;
}

void SteamTeamLobby::OnLobbyFound(uint64_t lobby, int32_t rating) {
    Steam::Matchmaking* mm = Steam::GetMatchmaking();
    if (mm == nullptr || mm->GetNumLobbyMembers(lobby) != m_settings.maxMembers) {
        return;
    }
    LobbyCandidate candidate;
    candidate.lobby = lobby;
    candidate.rating = rating;
    m_candidates.push_back(candidate);
    m_teamState = 2;
}

void SteamTeamLobby::OnEntered() {
    if (Steam::Matchmaking* mm = Steam::GetMatchmaking()) {
        const std::string text = mm->GetLobbyData(m_lobbyId, "team_lobby_id");
        if (!text.empty()) {
            uint64_t value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            m_otherGroup = value;
        }
    }
    m_ready = 1;
}

void SteamTeamLobby::OnLobbyDataChanged() {}

void SteamTeamLobby::OnControlMessage(const uint8_t* message, uint32_t length, uint64_t sender) {
    uint32_t kind = 0;
    if (!ReadControlKind(message, length, sender, &kind)) {
        return;
    }
    if (kind == kControlTeamJoin) {
        if (!ContainsUser(m_teamMembers, sender)) {
            LogPrint("Network", "team join from a user outside the party dropped");
            return;
        }
        m_otherGroup = ReadWire<uint64_t>(message + 40);
        if (Steam::Matchmaking* mm = Steam::GetMatchmaking()) {
            Steam::SetCallResult(&m_teamJoinRequest, mm->JoinLobby(ReadWire<uint64_t>(message + 32)));
        }
    } else if (kind == kControlTeamRoster) {
        if (sender != m_owner) {
            return;
        }
        // The roster names the whole team: it replaces the members (appending it to the party
        // copied at creation would never reach the team size).
        std::vector<uint64_t> roster;
        for (int32_t i = 0; i < kMaxListedMembers; ++i) {
            roster.push_back(ReadWire<uint64_t>(message + 32 + 8 * i));
        }
        m_members = std::move(roster);
        m_teamState = 5;
    }
}

void SteamTeamLobby::OnTeamJoinResult(const void* payload, uint32_t size) {
    Steam::LobbyEnter result;
    if (payload != nullptr && size >= sizeof(result)) {
        std::memcpy(&result, payload, sizeof(result));
    }
    if (result.response == Steam::kEnterSuccess) {
        m_lobbyId = result.lobby;
        m_owner = PlatformOwner();
        m_ready = 1;
    }
}

bool SteamTeamLobby::AcceptsLobby(uint64_t) const {
    return true;
}

bool SteamTeamLobby::CanAccept(uint64_t user, bool allowSelf) const {
    return HasValidId() && (user != m_localUser || allowSelf) && !ContainsUser(m_peers, user);
}

void SteamTeamLobby::UpdateTeam() {
    switch (m_teamState) {
    case 0:
        RaiseMemberEvent(kTeamMatchStarted, m_localUser);
        m_teamState = 1;
        break;
    case 2:
        if (HasValidId()) {
            m_teamState = 3;
        }
        break;
    case 3: {
        const uint32_t size = BuildControl(kControlTeamJoin);
        WriteWire<uint64_t>(m_controlBuffer.data() + 32, m_lobbyId);
        WriteWire<uint64_t>(m_controlBuffer.data() + 40, m_otherGroup);
        for (uint64_t member : m_teamMembers) {
            SendControl(member, size);
        }
        m_teamState = m_owner == m_localUser ? 4 : 5;
        break;
    }
    case 4: {
        std::vector<uint64_t> listed;
        if (Steam::Matchmaking* mm = Steam::GetMatchmaking()) {
            const int32_t count = mm->GetNumLobbyMembers(m_lobbyId);
            for (int32_t i = 0; i < count; ++i) {
                listed.push_back(mm->GetLobbyMemberByIndex(m_lobbyId, i));
            }
        }
        m_members = std::move(listed);
        if (static_cast<int32_t>(m_members.size()) == m_settings.teamMaxMembers) {
            const uint32_t size = BuildControl(kControlTeamRoster);
            for (int32_t i = 0; i < kMaxListedMembers && i < static_cast<int32_t>(m_members.size()); ++i) {
                WriteWire<uint64_t>(m_controlBuffer.data() + 32 + 8 * i, m_members[i]);
            }
            for (uint64_t member : m_members) {
                if (member != m_localUser) {
                    SendControl(member, size);
                }
            }
            m_teamState = kTeamComplete;
        }
        break;
    }
    case 5:
        if (static_cast<int32_t>(m_members.size()) == m_settings.teamMaxMembers) {
            m_teamState = kTeamComplete;
        }
        break;
    case kTeamComplete: {
        std::vector<uint64_t> list = m_peers;
        list.push_back(m_localUser);
        ReconcileMembers(list);
        if (m_settings.keepJoinable == 0 && m_locked == 0 && PlatformMemberCount() == m_settings.maxMembers) {
            SetJoinable(false);
        }
        break;
    }
    default:
        break;
    }
}

void SteamTeamLobby::CloseTeam() {
    if (Steam::Networking* net = Steam::GetNetworking()) {
        for (uint64_t peer : m_peers) {
            net->CloseP2PSessionWithUser(peer);
        }
    }
    m_teamJoinRequest.Cancel();
    m_teamState = 1;
    m_closed = 1;
    Leave();
    RaiseMemberEvent(kTeamLobbyClosed, m_localUser);
}

} // namespace Vantor::System::SteamNetwork
