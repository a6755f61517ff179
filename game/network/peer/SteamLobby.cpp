#include "game/network/peer/SteamLobby.h"

#include "engine/core/Log.h"
#include "game/network/peer/WireBytes.h"
#include "game/data/FriendList.h"
#include "platform/steam/Steam.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace Vantor::System::SteamNetwork {

namespace {

namespace Steam = Platform::Steam;

struct RatingBandRange {
    int32_t lower;
    int32_t upper;
};
constexpr RatingBandRange kRatingBands[] = {{1101, 1240}, {1241, 1400}, {1401, 1520}, {1521, 1620},
                                            {1621, 1720}, {1721, 1815}, {1816, 1925}, {1926, 2040},
                                            {2041, 2180}, {2181, 2300}, {2300, 10000}};

constexpr int64_t kNeverNearest = 100000;

int32_t ToInt(const std::string& text) {
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

uint64_t ToUserId(const std::string& text) {
    uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

bool IsControlMessage(const uint8_t* data, uint32_t length) {
    return length >= kControlHeaderSize && data[0] == 0 && data[1] == 0 && data[2] == 0 &&
           ReadWire<uint16_t>(data + 20) == kControlMarker;
}

uint32_t ControlMessageLength(uint32_t kind) {
    switch (kind) {
    case kControlTeamJoin:
        return 48;
    case kControlJoinRequest:
    case kControlMemberList:
        return 88;
    case kControlTeamRoster:
        return 80;
    default:
        return 0;
    }
}

bool IsValidId(uint64_t id) {
    return Steam::IsValidSteamId(id);
}

int32_t RatingBand(int32_t rating) {
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kRatingBands)); ++i) {
        if (rating >= kRatingBands[i].lower && rating <= kRatingBands[i].upper) {
            return i;
        }
    }
    return -1;
}

SteamLobby::SteamLobby(const uint64_t& localUser, LobbySettings& settings)
    : m_localUser(localUser), m_settings(settings), m_controlBuffer(10000, 0),
      m_createRequest([this](const void* p, uint32_t n) { OnCreateResult(p, n); }),
      m_searchRequest([this](const void* p, uint32_t n) { OnSearchResult(p, n); }),
      m_joinRequest([this](const void* p, uint32_t n) { OnJoinResult(p, n); }),
      m_dataUpdate([this](const void* p, uint32_t n) {
          Steam::LobbyDataUpdate update;
          if (p != nullptr && n >= sizeof(update)) {
              std::memcpy(&update, p, sizeof(update));
              if (update.lobby == m_lobbyId && m_lobbyId != 0) {
                  OnLobbyDataChanged();
              }
          }
      }) {
    Steam::RegisterCallback(&m_dataUpdate, Steam::kLobbyDataUpdateCallback);
}

SteamLobby::~SteamLobby() {
    CancelRequests();
    Steam::UnregisterCallback(&m_dataUpdate);
}

void SteamLobby::CancelRequests() {
    m_createRequest.Cancel();
    m_searchRequest.Cancel();
    m_joinRequest.Cancel();
}

int32_t SteamLobby::PlatformMemberCount() const {
    Steam::Matchmaking* mm = Steam::GetMatchmaking();
    return mm != nullptr && HasValidId() ? mm->GetNumLobbyMembers(m_lobbyId) : 0;
}

uint64_t SteamLobby::PlatformOwner() const {
    Steam::Matchmaking* mm = Steam::GetMatchmaking();
    return mm != nullptr && HasValidId() ? mm->GetLobbyOwner(m_lobbyId) : 0;
}

bool SteamLobby::IsPlatformMember(uint64_t user) const {
    Steam::Matchmaking* mm = Steam::GetMatchmaking();
    if (mm == nullptr || !HasValidId()) {
        return false;
    }
    const int32_t count = mm->GetNumLobbyMembers(m_lobbyId);
    for (int32_t i = 0; i < count; ++i) {
        if (mm->GetLobbyMemberByIndex(m_lobbyId, i) == user) {
            return true;
        }
    }
    return false;
}

int32_t SteamLobby::IndexOfMember(uint64_t user) const {
    if (!HasValidId()) {
        return -1;
    }
    if (MaxMembers() < 3) {
        Steam::Matchmaking* mm = Steam::GetMatchmaking();
        const int32_t count = mm != nullptr ? mm->GetNumLobbyMembers(m_lobbyId) : 0;
        for (int32_t i = 0; i < count; ++i) {
            if (mm->GetLobbyMemberByIndex(m_lobbyId, i) == user) {
                return i;
            }
        }
        return -1;
    }
    auto it = std::find(m_members.begin(), m_members.end(), user);
    return it != m_members.end() ? static_cast<int32_t>(it - m_members.begin()) : -1;
}

void SteamLobby::OnMemberEvent(uint64_t kind, uint64_t user) {
    if (kind == kMemberJoined) {
        if (user == m_localUser) {
            m_localMember = 1;
        } else if (!ContainsUser(m_peers, user)) {
            m_peers.push_back(user);
            if (Steam::Friends* friends = Steam::GetFriends()) {
                friends->SetPlayedWith(user);
            }
        }
    } else if (kind == kMemberLeft) {
        RemoveUser(m_peers, user);
        RemoveUser(m_members, user);
        if (Steam::Networking* net = Steam::GetNetworking()) {
            net->CloseP2PSessionWithUser(user);
        }
        if (user == m_localUser) {
            m_localMember = 0;
        }
    } else if (kind == kSearchFinished) {
        m_searchFinished = 1;
    }
    if (m_memberEvent) {
        m_memberEvent(kind, user);
    }
}

uint64_t SteamLobby::GroupOf(uint64_t) const {
    return m_lobbyId;
}

void SteamLobby::RequestCreate() {
    if (Steam::Matchmaking* mm = Steam::GetMatchmaking()) {
        Steam::SetCallResult(&m_createRequest, mm->CreateLobby(Steam::LobbyType::Public, m_settings.maxMembers));
    }
}

void SteamLobby::AddSearchFilters() {
    Steam::Matchmaking* mm = Steam::GetMatchmaking();
    if (mm == nullptr) {
        return;
    }
    mm->AddRequestLobbyListNumericalFilter("game_mode", m_settings.gameMode, Steam::LobbyComparison::Equal);
    mm->AddRequestLobbyListNumericalFilter("version", 0, Steam::LobbyComparison::Equal);
    if (!m_settings.keyword.empty()) {
        mm->AddRequestLobbyListStringFilter("keyword", m_settings.keyword, Steam::LobbyComparison::Equal);
    }
    if (m_settings.friendMatch != 0) {
        mm->AddRequestLobbyListNumericalFilter("friend_match", m_settings.friendMatch, Steam::LobbyComparison::Equal);
    }
}

void SteamLobby::OnCreated() {
    if (Steam::Matchmaking* mm = Steam::GetMatchmaking()) {
        auto set = [&](const std::string& key, const std::string& value) { mm->SetLobbyData(m_lobbyId, key, value); };
        set("game_mode", std::to_string(m_settings.gameMode));
        set("version", "0");
        if (!m_settings.keyword.empty()) {
            set("keyword", m_settings.keyword);
        } else {
            for (int32_t i = 0; i < 6; ++i) {
                if (m_settings.attributeValue[i] != -1) {
                    set("attribute_" + std::to_string(i), std::to_string(m_settings.attributeValue[i]));
                }
            }
            if (m_settings.useRating != 0) {
                set("rating", std::to_string(m_settings.rating));
            }
        }
        set("session_data_count", "8");
        set("session_data_0", std::to_string(m_localUser));
        set("session_data_1", m_settings.localName);
        for (int32_t i = 0; i < 6; ++i) {
            set("session_data_" + std::to_string(i + 2), std::to_string(m_settings.sessionValues[i]));
        }
        if (m_settings.friendMatch != 0) {
            set("friend_match", std::to_string(m_settings.friendMatch));
        }
    }
    if (!ContainsUser(m_members, m_localUser)) {
        m_members.push_back(m_localUser);
    }
    RaiseMemberEvent(kMemberJoined, m_localUser);
}

void SteamLobby::OnLobbyFound(uint64_t lobby, int32_t rating) {
    Steam::Matchmaking* mm = Steam::GetMatchmaking();
    if (mm == nullptr || mm->GetLobbyData(lobby, "session_data_count") != "8") {
        return;
    }
    std::string items[8];
    for (int32_t i = 0; i < 8; ++i) {
        items[i] = mm->GetLobbyData(lobby, "session_data_" + std::to_string(i));
    }
    LobbyCandidate candidate;
    candidate.owner = ToUserId(items[0]);
    candidate.name = items[1];
    for (int32_t i = 0; i < 6; ++i) {
        candidate.sessionValues[i] = ToInt(items[i + 2]);
    }
    candidate.lobby = lobby;
    candidate.rating = rating;
    if (m_settings.friendMatch != 0) {
        std::vector<Velk::FriendEntry> friends;
        Velk::FriendList::Collect(&friends, Velk::FriendList::kModeOnlinePlay);
        const bool isFriend = std::any_of(friends.begin(), friends.end(),
                                          [&](const Velk::FriendEntry& f) { return f.userId == candidate.owner; });
        if (!isFriend) {
            return;
        }
    }
    m_candidates.push_back(std::move(candidate));
}

void SteamLobby::OnEntered() {
    SendControl(m_owner, BuildControl(kControlJoinRequest));
}

void SteamLobby::OnLobbyDataChanged() {
    RefreshMembers();
}

bool SteamLobby::ReadControlKind(const uint8_t* message, uint32_t length, uint64_t sender, uint32_t* kind) {
    *kind = ReadWire<uint32_t>(message + 24);
    const uint32_t need = ControlMessageLength(*kind);
    if (need == 0 || length < need || ReadWire<uint64_t>(message + 8) != sender) {
        LogPrint("Network", "control message of kind %u (%u bytes) dropped", *kind, length);
        return false;
    }
    return true;
}

void SteamLobby::OnControlMessage(const uint8_t* message, uint32_t length, uint64_t sender) {
    uint32_t kind = 0;
    if (!ReadControlKind(message, length, sender, &kind)) {
        return;
    }
    if (kind == kControlJoinRequest) {
        if (m_owner != m_localUser || !IsPlatformMember(sender)) {
            LogPrint("Network", "join request from a user outside the lobby dropped");
            return;
        }
        if (!ContainsUser(m_members, sender)) {
            m_members.push_back(sender);
        }
        const uint32_t size = BuildControl(kControlMemberList);
        const int32_t count = std::min<int32_t>(static_cast<int32_t>(m_members.size()), kMaxListedMembers);
        WriteWire<int32_t>(m_controlBuffer.data() + 32, count);
        for (int32_t i = 0; i < count; ++i) {
            WriteWire<uint64_t>(m_controlBuffer.data() + 40 + 8 * i, m_members[i]);
        }
        for (size_t i = 1; i < m_members.size(); ++i) {
            SendControl(m_members[i], size);
        }
    } else if (kind == kControlMemberList) {
        if (sender != m_owner) {
            return;
        }
        int32_t count = ReadWire<int32_t>(message + 32);
        if (count > kMaxListedMembers) {
            LogPrint("Network", "member list of %d members read as %d", count, kMaxListedMembers);
            count = kMaxListedMembers;
        }
        std::vector<uint64_t> listed;
        for (int32_t i = 0; i < count; ++i) {
            listed.push_back(ReadWire<uint64_t>(message + 40 + 8 * i));
        }
        m_members = std::move(listed);
        if (CanAccept(m_localUser, m_localMember == 0)) {
            RaiseMemberEvent(kMemberJoined, m_localUser);
        }
    }
}

uint64_t SteamLobby::BestCandidate() const {
    if (m_candidates.empty()) {
        return 0;
    }
    if (m_settings.useRating == 0) {
        return m_candidates.back().lobby;
    }
    uint64_t best = 0;
    int64_t bestDistance = kNeverNearest;
    for (const LobbyCandidate& candidate : m_candidates) {
        const int64_t distance = std::llabs(static_cast<int64_t>(candidate.rating) - m_settings.rating);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate.lobby;
        }
    }
    return best;
}

bool SteamLobby::AcceptsLobby(uint64_t lobby) const {
    if (!m_settings.keyword.empty()) {
        return true;
    }
    Steam::Matchmaking* mm = Steam::GetMatchmaking();
    if (mm == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < 6; ++i) {
        const std::string text = mm->GetLobbyData(lobby, "attribute_" + std::to_string(i));
        if (text.empty()) {
            continue;
        }
        const int32_t v = ToInt(text);
        if (m_settings.attributeExact[i] != -1 && v != m_settings.attributeExact[i]) {
            return false;
        }
        if (m_settings.attributeMinimum[i] != -1 && m_settings.attributeEnd[i] != -1) {
            const auto value = static_cast<uint32_t>(v);
            if (value < static_cast<uint32_t>(m_settings.attributeMinimum[i]) ||
                value >= static_cast<uint32_t>(m_settings.attributeEnd[i])) {
                return false;
            }
        }
        const int32_t allowed = std::min(m_settings.allowedCount[i], 10);
        if (allowed > 0) {
            const auto& list = m_settings.allowedValues[i];
            if (std::find(list.begin(), list.begin() + allowed, v) == list.begin() + allowed) {
                return false;
            }
        }
    }
    if (m_settings.useRating == 0) {
        return true;
    }
    const std::string rating = mm->GetLobbyData(lobby, "rating");
    if (rating.empty()) {
        return false;
    }
    return std::abs(RatingBand(ToInt(rating)) - RatingBand(m_settings.rating)) <= m_ratingTolerance;
}

bool SteamLobby::CanAccept(uint64_t user, bool allowSelf) const {
    return HasValidId() && (user != m_localUser || allowSelf) && ContainsUser(m_members, user) && !ContainsUser(m_peers, user);
}

bool SteamLobby::Create() {
    switch (m_operationState) {
    case kIdle:
        m_operationState = kReady;
        return false;
    case kReady:
        if (m_createRequest.PendingHandle() == 0) {
            m_operationState = kWaiting;
            RequestCreate();
        }
        return false;
    case kWaiting:
        return false;
    default:
        return true;
    }
}

void SteamLobby::OnCreateResult(const void* payload, uint32_t size) {
    Steam::LobbyCreated result;
    if (payload != nullptr && size >= sizeof(result)) {
        std::memcpy(&result, payload, sizeof(result));
    }
    if (result.result == Steam::kResultOk) {
        m_lobbyId = result.lobby;
        m_owner = PlatformOwner();
        OnCreated();
    }
    m_creationResult = result.result;
    m_operationState = kDone;
}

bool SteamLobby::Search() {
    switch (m_operationState) {
    case kIdle:
        m_operationState = kReady;
        return false;
    case kReady:
        if (m_searchRequest.PendingHandle() == 0) {
            Steam::Matchmaking* mm = Steam::GetMatchmaking();
            if (mm == nullptr) {
                return false;
            }
            AddSearchFilters();
            m_candidates.clear();
            m_searchFinished = 0;
            m_operationState = kWaiting;
            Steam::SetCallResult(&m_searchRequest, mm->RequestLobbyList());
        }
        return false;
    case kWaiting:
        return false;
    default:
        m_operationState = kIdle;
        return true;
    }
}

void SteamLobby::OnSearchResult(const void* payload, uint32_t size) {
    Steam::LobbyMatchList result;
    if (payload != nullptr && size >= sizeof(result)) {
        std::memcpy(&result, payload, sizeof(result));
    }
    Steam::Matchmaking* mm = Steam::GetMatchmaking();
    for (uint32_t i = 0; mm != nullptr && i < result.lobbiesMatching; ++i) {
        const uint64_t lobby = mm->GetLobbyByIndex(static_cast<int32_t>(i));
        mm->RequestLobbyData(lobby);
        if (mm->GetLobbyDataCount(lobby) > 0 && AcceptsLobby(lobby)) {
            int32_t rating = 0;
            if (m_settings.useRating != 0) {
                const std::string text = mm->GetLobbyData(lobby, "rating");
                rating = text.empty() ? 0 : ToInt(text);
            }
            OnLobbyFound(lobby, rating);
        }
    }
    if (m_settings.useRating != 0 && m_ratingTolerance < 2) {
        ++m_ratingTolerance;
        m_searchRequest.Cancel();
        m_operationState = kReady;
        return;
    }
    RaiseMemberEvent(kSearchFinished, m_localUser);
    m_operationState = kDone;
}

bool SteamLobby::Join(uint64_t lobby) {
    switch (m_operationState) {
    case kIdle:
        m_operationState = kReady;
        return false;
    case kReady:
        if (m_joinRequest.PendingHandle() == 0) {
            if (Steam::Matchmaking* mm = Steam::GetMatchmaking()) {
                m_operationState = kWaiting;
                Steam::SetCallResult(&m_joinRequest, mm->JoinLobby(lobby));
            }
        }
        return false;
    case kWaiting:
        return false;
    default:
        return true;
    }
}

void SteamLobby::OnJoinResult(const void* payload, uint32_t size) {
    Steam::LobbyEnter result;
    if (payload != nullptr && size >= sizeof(result)) {
        std::memcpy(&result, payload, sizeof(result));
    }
    if (result.response == Steam::kEnterSuccess) {
        m_lobbyId = result.lobby;
        m_owner = PlatformOwner();
        OnEntered();
        m_joinResult = kJoinEntered;
    } else {
        m_joinResult = result.response == Steam::kEnterFull ? kJoinFull : kJoinFailed;
    }
    m_operationState = kDone;
}

bool SteamLobby::JoinFlow() {
    switch (m_joinFlowStep) {
    case 0:
        m_joinFlowStep = 1;
        return false;
    case 1:
        if (Search()) {
            m_joinFlowStep = m_searchFinished != 0 && !m_candidates.empty() ? 2 : 3;
            m_operationState = kIdle;
        }
        return false;
    case 2:
        if (Join(BestCandidate())) {
            m_operationState = kIdle;
            m_joinFlowStep = HasValidId() ? 4 : 3;
        }
        return false;
    case 3:
        if (Create()) {
            m_joinFlowStep = 4;
        }
        return false;
    default:
        return true;
    }
}

bool SteamLobby::SetJoinable(bool joinable) {
    if (!HasValidId()) {
        return false;
    }
    if (Steam::Matchmaking* mm = Steam::GetMatchmaking()) {
        mm->SetLobbyJoinable(m_lobbyId, joinable);
    }
    if (!joinable) {
        m_locked = 1;
    }
    return true;
}

void SteamLobby::UpdateSessionData() {
    Steam::Matchmaking* mm = Steam::GetMatchmaking();
    if (!HasValidId() || mm == nullptr) {
        return;
    }
    for (int32_t i = 1; i <= 5; ++i) {
        mm->SetLobbyData(m_lobbyId, "session_data_" + std::to_string(i + 2), std::to_string(m_settings.sessionValues[i]));
    }
}

bool SteamLobby::GetInfoFor(uint64_t user, LobbyUserInfo* out) const {
    if (!HasValidId()) {
        return false;
    }
    out->owner = m_owner;
    out->user = user;
    out->memberIndex = IndexOfMember(user);
    out->ownerGroup = GroupOf(m_owner);
    out->userGroup = GroupOf(user);
    return true;
}

bool SteamLobby::GetLocalInfo(LobbyUserInfo* out) const {
    return GetInfoFor(m_localUser, out);
}

bool SteamLobby::SendToPeers(const uint8_t* data, uint32_t length) {
    Steam::Networking* net = Steam::GetNetworking();
    for (uint64_t peer : m_peers) {
        if (net == nullptr || !net->SendP2PPacket(peer, data, length, Steam::P2PSend::Reliable, 0)) {
            return false;
        }
    }
    return true;
}

bool SteamLobby::ReadDatagram(uint8_t* buffer, uint32_t* length, uint64_t* sender) {
    Steam::Networking* net = Steam::GetNetworking();
    uint32_t pending = 0;
    if (net == nullptr || !net->IsP2PPacketAvailable(&pending, 0)) {
        return false;
    }
    const uint32_t capacity = *length;
    if (pending > capacity) {
        LogPrint("Network", "msg_size(%u) > received_size(%u)", pending, capacity);
    }
    uint32_t read = 0;
    uint64_t from = 0;
    if (!net->ReadP2PPacket(buffer, capacity, &read, &from, 0)) {
        return false;
    }
    *length = std::min(read, capacity);
    if (sender != nullptr) {
        *sender = from;
    }
    if (IsControlMessage(buffer, *length)) {
        OnControlMessage(buffer, *length, from);
        *length = 0;
    }
    return true;
}

void SteamLobby::Leave() {
    if (Steam::Networking* net = Steam::GetNetworking()) {
        for (uint64_t peer : m_peers) {
            net->CloseP2PSessionWithUser(peer);
        }
    }
    m_peers.clear();
    m_candidates.clear();
    if (m_lobbyId != 0) {
        if (Steam::Matchmaking* mm = Steam::GetMatchmaking()) {
            mm->LeaveLobby(m_lobbyId);
        }
    }
    m_lobbyId = 0;
    m_owner = 0;
    CancelRequests();
}

void SteamLobby::Reset() {
    CancelRequests();
    m_peers.clear();
    m_candidates.clear();
    m_lobbyId = 0;
    m_owner = 0;
    m_operationState = kIdle;
    m_joinFlowStep = 0;
    m_searchFinished = 0;
    m_locked = 0;
    m_localMember = 0;
    m_ratingTolerance = 0;
}

void SteamLobby::RefreshMembers() {
    ReconcileMembers(m_members);
    if (HasValidId() && m_settings.keepJoinable == 0 && m_locked == 0 && PlatformMemberCount() == MaxMembers()) {
        SetJoinable(false);
    }
}

void SteamLobby::ReconcileMembers(const std::vector<uint64_t>& list) {
    Steam::Matchmaking* mm = Steam::GetMatchmaking();
    if (!HasValidId() || mm == nullptr) {
        return;
    }
    std::vector<uint64_t> copy = list;
    const bool sameOwner = mm->GetLobbyOwner(m_lobbyId) == m_owner;
    const int32_t count = mm->GetNumLobbyMembers(m_lobbyId);
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t member = mm->GetLobbyMemberByIndex(m_lobbyId, i);
        if (CanAccept(member, false)) {
            RaiseMemberEvent(kMemberJoined, member);
        }
        if (sameOwner) {
            RemoveUser(copy, member);
        }
    }
    for (uint64_t gone : copy) {
        RaiseMemberEvent(kMemberLeft, gone);
    }
}

uint32_t SteamLobby::BuildControl(uint32_t kind) {
    const uint32_t length = ControlMessageLength(kind);
    std::fill(m_controlBuffer.begin(), m_controlBuffer.begin() + length, 0);
    WriteWire<uint64_t>(m_controlBuffer.data() + 8, m_localUser);
    WriteWire<uint16_t>(m_controlBuffer.data() + 20, kControlMarker);
    WriteWire<uint32_t>(m_controlBuffer.data() + 24, kind);
    return length;
}

bool SteamLobby::SendControl(uint64_t target, uint32_t length) {
    Steam::Networking* net = Steam::GetNetworking();
    return net != nullptr && net->SendP2PPacket(target, m_controlBuffer.data(), length, Steam::P2PSend::Reliable, 0);
}

} // namespace Vantor::System::SteamNetwork
