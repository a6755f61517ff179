#pragma once
// One platform lobby of the lobby manager: creating, searching and joining it, its keys, the
// members its owner announces by control messages, and the peers the local user exchanges
// datagrams with. Main thread only; platform results arrive from the callback pump.

#include "game/network/peer/SessionParams.h"

#include "platform/steam/Callbacks.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vantor::System::SteamNetwork {

// One search result.
struct LobbyCandidate {
    uint64_t owner = 0;
    uint64_t lobby = 0;
    std::string name;
    std::array<int32_t, 6> sessionValues{};
    int32_t rating = 0;
};

// What the lobby tells about a user.
struct LobbyUserInfo {
    uint64_t owner = 0;
    uint64_t user = 0;
    int32_t memberIndex = -1;
    uint64_t ownerGroup = 0;
    uint64_t userGroup = 0;
};

// Member events: 0 joined, 1 left, 2 search finished, 3 team matching started, 4 team lobby closed.
constexpr uint64_t kMemberJoined = 0;
constexpr uint64_t kMemberLeft = 1;
constexpr uint64_t kSearchFinished = 2;
constexpr uint64_t kTeamMatchStarted = 3;
constexpr uint64_t kTeamLobbyClosed = 4;

// Control messages.
constexpr uint16_t kControlMarker = 0xFFFF;
constexpr uint32_t kControlTeamJoin = 0;
constexpr uint32_t kControlJoinRequest = 2;
constexpr uint32_t kControlMemberList = 3;
constexpr uint32_t kControlTeamRoster = 4;
constexpr uint32_t kControlHeaderSize = 32;
constexpr int32_t kMaxListedMembers = 6;

// Size of the buffer a datagram is read into.
constexpr uint32_t kDatagramBufferSize = 2400;

// True when the bytes are a control message: at least 32 bytes, first three bytes 0, marker at 20.
bool IsControlMessage(const uint8_t* data, uint32_t length);
// The length of a control message kind (0 for an unknown kind).
uint32_t ControlMessageLength(uint32_t kind);
// Whether the id is a valid platform id.
bool IsValidId(uint64_t id);
// The rating band of a rating, -1 when none.
int32_t RatingBand(int32_t rating);

class SteamLobby {
public:
    using MemberEventCallback = std::function<void(uint64_t kind, uint64_t user)>;

    // Operation states.
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kReady = 1;
    static constexpr int32_t kWaiting = 2;
    static constexpr int32_t kDone = 3;

    // Join results.
    static constexpr int32_t kJoinEntered = 1;
    static constexpr int32_t kJoinFull = 2;
    static constexpr int32_t kJoinFailed = 3;

    SteamLobby(const uint64_t& localUser, LobbySettings& settings);
    virtual ~SteamLobby();
    SteamLobby(const SteamLobby&) = delete;
    SteamLobby& operator=(const SteamLobby&) = delete;

    virtual int32_t IndexOfMember(uint64_t user) const;
    virtual void OnMemberEvent(uint64_t kind, uint64_t user);
    virtual uint64_t GroupOf(uint64_t user) const;
    virtual void RequestCreate();
    virtual void AddSearchFilters();
    virtual void OnCreated();
    virtual void OnLobbyFound(uint64_t lobby, int32_t rating);
    virtual void OnEntered();
    virtual void OnLobbyDataChanged();
    // sender: the transport's sender of the message.
    virtual void OnControlMessage(const uint8_t* message, uint32_t length, uint64_t sender);
    virtual uint64_t BestCandidate() const;
    virtual bool AcceptsLobby(uint64_t lobby) const;
    virtual bool CanAccept(uint64_t user, bool allowSelf) const;

    // Step machines over the operation state; true once done.
    bool Create();
    bool Search();
    bool Join(uint64_t lobby);
    bool JoinFlow();

    bool SetJoinable(bool joinable);
    void UpdateSessionData();
    bool GetLocalInfo(LobbyUserInfo* out) const;
    bool GetInfoFor(uint64_t user, LobbyUserInfo* out) const;
    bool SendToPeers(const uint8_t* data, uint32_t length);
    // Reads the next datagram of channel 0 into buffer (capacity *length); the length becomes the
    // bytes read, 0 for a control message (handled here); sender the transport's sender. False when
    // none is pending.
    bool ReadDatagram(uint8_t* buffer, uint32_t* length, uint64_t* sender);
    void Leave();
    void Reset();
    void RefreshMembers();
    void ReconcileMembers(const std::vector<uint64_t>& list);

    void SetMemberEventCallback(MemberEventCallback callback) { m_memberEvent = std::move(callback); }

    uint64_t GetLobbyId() const { return m_lobbyId; }
    bool HasValidId() const { return IsValidId(m_lobbyId); }
    uint64_t GetOwner() const { return m_owner; }
    int32_t GetOperationState() const { return m_operationState; }
    void SetOperationState(int32_t state) { m_operationState = state; }
    const std::vector<LobbyCandidate>& GetCandidates() const { return m_candidates; }
    const std::vector<uint64_t>& GetPeers() const { return m_peers; }
    const std::vector<uint64_t>& GetMembers() const { return m_members; }
    void SetMembers(std::vector<uint64_t> members) { m_members = std::move(members); }
    void SetUnlocked() { m_locked = 0; }
    int32_t GetJoinResult() const { return m_joinResult; }
    int32_t GetCreationResult() const { return m_creationResult; }
    bool IsSearchFinished() const { return m_searchFinished != 0; }
    bool IsLocked() const { return m_locked != 0; }
    bool IsLocalMember() const { return m_localMember != 0; }
    int32_t GetRatingTolerance() const { return m_ratingTolerance; }
    // The platform's member count of the lobby.
    int32_t PlatformMemberCount() const;
    // The platform's current owner.
    uint64_t PlatformOwner() const;

protected:
    // The kind of a control message that is long enough for its kind and names its transport
    // sender at offset 8; false (logged) for any other.
    static bool ReadControlKind(const uint8_t* message, uint32_t length, uint64_t sender, uint32_t* kind);
    // Builds a control message of the kind in the control buffer and returns its length.
    uint32_t BuildControl(uint32_t kind);
    bool SendControl(uint64_t target, uint32_t length);
    void RaiseMemberEvent(uint64_t kind, uint64_t user) { OnMemberEvent(kind, user); }
    void CancelRequests();
    bool IsPlatformMember(uint64_t user) const;

    virtual int32_t MaxMembers() const { return m_settings.maxMembers; }

    const uint64_t& m_localUser;
    LobbySettings& m_settings;
    uint64_t m_lobbyId = 0;
    uint64_t m_owner = 0;
    MemberEventCallback m_memberEvent;
    int32_t m_operationState = kIdle;
    std::vector<LobbyCandidate> m_candidates;
    int32_t m_joinFlowStep = 0;
    int32_t m_searchFinished = 0;
    int32_t m_locked = 0;
    int32_t m_localMember = 0;
    int32_t m_ratingTolerance = 0;
    std::vector<uint64_t> m_peers;
    std::vector<uint64_t> m_members;
    int32_t m_joinResult = 0;
    std::vector<uint8_t> m_controlBuffer;
    int32_t m_creationResult = 0;
    Platform::Steam::FunctionCallResult m_createRequest;
    Platform::Steam::FunctionCallResult m_searchRequest;
    Platform::Steam::FunctionCallResult m_joinRequest;
    Platform::Steam::FunctionCallback m_dataUpdate;

private:
    void OnCreateResult(const void* payload, uint32_t size);
    void OnSearchResult(const void* payload, uint32_t size);
    void OnJoinResult(const void* payload, uint32_t size);
};

} // namespace Vantor::System::SteamNetwork
