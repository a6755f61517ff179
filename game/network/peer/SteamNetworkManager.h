#pragma once
// The platform lobby and peer-to-peer manager: one process-wide instance that the network layer
// creates. It owns up to two lobbies, the ordinary one in which players meet and the team lobby in
// which parties gather, the lobby settings shared by both, and the local platform user id, which
// the network layer fills once the platform reports the user as logged on. Main thread only;
// platform callbacks arrive from the callback pump.

#include "game/network/peer/SessionParams.h"

#include "platform/steam/Callbacks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vantor::System::SteamNetwork {

class SteamLobby;
class SteamTeamLobby;
struct LobbyCandidate;

class SteamNetworkManager {
public:
    using MemberEventCallback = std::function<void(uint64_t kind, uint64_t user)>;

    // An id that is not a valid platform user id.
    static constexpr uint64_t kInvalidUserId = 0;
    // IsMember's "any member": asks whether a lobby exists.
    static constexpr uint64_t kAnyMember = ~0ull;

    // Registers the instance and the session-request and connect-failure callbacks; the local user
    // id starts invalid; no lobby.
    SteamNetworkManager();
    // Destroys both lobbies and unregisters the callbacks; clears the instance pointer when it is
    // this manager.
    virtual ~SteamNetworkManager();
    SteamNetworkManager(const SteamNetworkManager&) = delete;
    SteamNetworkManager& operator=(const SteamNetworkManager&) = delete;

    // The instance, or null.
    static SteamNetworkManager* GetInstance();

    uint64_t GetLocalUserId() const { return m_localUserId; }
    void SetLocalUserId(uint64_t id) { m_localUserId = id; }

    // Accepts the peer-to-peer session of a user the platform lists in one of the lobbies.
    void OnSessionRequest(uint64_t user);
    // Replaces the ordinary lobby with a fresh one. True.
    bool CreateLobbyObject();
    // With an ordinary lobby: a new team lobby of its peers, in its group, with its members.
    void CreateTeamLobby();
    // Destroys the team lobby, leaves and destroys the ordinary one. True.
    bool LeaveAll();
    // Per-frame lobby work.
    void UpdateLobbies();
    bool WasLobbyRefused() const;
    const std::vector<LobbyCandidate>& GetCandidates() const;
    bool RestoreJoinable();
    bool IsMember(uint64_t user) const;
    bool IsTeamLobbyHost() const;
    bool IsLobbyFull() const;
    void OnMemberEvent(uint64_t kind, uint64_t user);
    void SetMemberEventCallback(MemberEventCallback callback) { m_memberEvent = std::move(callback); }

    SteamLobby* GetLobby() const { return m_lobby.get(); }
    SteamTeamLobby* GetTeamLobby() const { return m_teamLobby.get(); }
    // The team lobby when it exists and is complete, else the ordinary lobby (may be null).
    SteamLobby* GetSessionLobby() const;
    LobbySettings& GetSettings() { return m_settings; }

    // Cleared by the save after a stadium battle.
    int32_t sessionValue = 0;

private:
    Platform::Steam::FunctionCallback m_sessionRequest;
    Platform::Steam::FunctionCallback m_connectFail;
    uint64_t m_localUserId = kInvalidUserId;
    MemberEventCallback m_memberEvent;
    LobbySettings m_settings;
    std::unique_ptr<SteamTeamLobby> m_teamLobby;
    std::unique_ptr<SteamLobby> m_lobby;
};

} // namespace Vantor::System::SteamNetwork
