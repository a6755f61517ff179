#pragma once
// The team lobby: a platform lobby in which whole parties (the members of ordinary lobbies)
// gather for a team match. Its team state runs 0 (start) to 6 (complete). Main thread only.

#include "game/network/peer/SteamLobby.h"

namespace Vantor::System::SteamNetwork {

class SteamTeamLobby : public SteamLobby {
public:
    static constexpr int32_t kTeamComplete = 6;

    // teamMembers: the local party's other members.
    SteamTeamLobby(const uint64_t& localUser, LobbySettings& settings, std::vector<uint64_t> teamMembers);
    ~SteamTeamLobby() override;

    void OnMemberEvent(uint64_t kind, uint64_t user) override;
    uint64_t GroupOf(uint64_t user) const override;
    void RequestCreate() override;
    void AddSearchFilters() override;
    void OnCreated() override;
    void OnLobbyFound(uint64_t lobby, int32_t rating) override;
    void OnEntered() override;
    void OnLobbyDataChanged() override;
    void OnControlMessage(const uint8_t* message, uint32_t length, uint64_t sender) override;
    bool AcceptsLobby(uint64_t lobby) const override;
    bool CanAccept(uint64_t user, bool allowSelf) const override;

    // The team state machine, once per frame.
    void UpdateTeam();
    // Leaves the team lobby: sessions closed, team state 1, closed, member event 4.
    void CloseTeam();

    int32_t GetTeamState() const { return m_teamState; }
    bool IsComplete() const { return m_teamState == kTeamComplete; }
    bool IsClosed() const { return m_closed != 0; }
    bool IsReady() const { return m_ready != 0; }
    const std::vector<uint64_t>& GetTeamMembers() const { return m_teamMembers; }
    void SetOwnGroup(uint64_t group) { m_ownGroup = group; }
    uint64_t GetOwnGroup() const { return m_ownGroup; }
    uint64_t GetOtherGroup() const { return m_otherGroup; }

private:
    void OnTeamJoinResult(const void* payload, uint32_t size);

    uint64_t m_ownGroup = 0;
    uint64_t m_otherGroup = 0;
    Platform::Steam::FunctionCallResult m_teamJoinRequest;
    int32_t m_teamState = 0;
    std::vector<uint64_t> m_teamMembers;
    int32_t m_closed = 0;
    int32_t m_ready = 0;
};

} // namespace Vantor::System::SteamNetwork
