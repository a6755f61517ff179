#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

// The online team battle system's end callback slot. It calls the callback with 0 when the team
// battle is over; an empty function clears the slot.
class TeamBattleSystem {
public:
    using EndCallback = std::function<void(uint64_t)>;
    static TeamBattleSystem& GetInstance();

    void SetEndCallback(EndCallback callback) { m_endCallback = std::move(callback); }
    bool HasEndCallback() const { return static_cast<bool>(m_endCallback); }
    // Calls the callback with 0 when one is installed.
    void NotifyEnd();
    // The team battle's ability call for side 0 (own) or 1 (other): one of the side's two calls,
    // chosen by a random bit. Answers the call 0-3 (-1 for another side).
    int32_t PlayAbilityCall(int32_t side);
    // Sends side 0's team-battle state packet again (after its hit points changed).
    void ResendTeamState(int32_t side);
    int32_t GetResendCount() const { return m_resends; }

    // The team battle's own objects exist only in team battles, once the load task made them; until
    // then the calls below are the answers of an absent team battle: nothing holds the battle, a
    // round end needs no wait (0), every sub-team is finished, the wait window is closed (0) and the
    // overlays draw nothing.
    bool IsCreated() const { return m_created; }
    bool HoldsBattle() const { return false; }
    int32_t OnRoundEnd() { return 0; }
    bool AreAllSubTeamsFinished() const { return true; }
    int32_t CloseWaitWindow() { return 0; }
    void DrawOverlay(Kestra::EmDrawContext* /*context*/) {}
    // The round's peer sync of an absent team battle: every member arrived, no peer is waited for,
    // and clearing the step counts the clears.
    bool AllArrived() const { return true; }
    bool IsWaitingForPeer() const { return false; }
    void ClearStep() { ++m_stepClears; }
    int32_t GetStepClears() const { return m_stepClears; }
    int32_t GetLastAbilityCall() const { return m_lastCall; }
    // The sub-team (0-2) this machine plays.
    int32_t GetLocalSubTeam() const { return m_localSubTeam; }
    void SetLocalSubTeam(int32_t subTeam) { m_localSubTeam = subTeam; }
    // Files the last power of a side (0, 1) of a sub-team (0-2); other values are ignored.
    void SetSubTeamPower(int32_t side, int32_t subTeam, int32_t power);
    // The sum of a side's sub-team powers, held within 0..99999.
    int32_t GetSideTotalPower(int32_t side) const;
    // The hit points kept per side (0 or 1) over the sub-battles of a team battle; 0 for other sides.
    int32_t GetStoredHitPoints(int32_t side) const { return side == 0 || side == 1 ? m_storedHp[side] : 0; }
    void SetStoredHitPoints(int32_t side, int32_t value) {
        if (side == 0 || side == 1) {
            m_storedHp[side] = value;
        }
    }
    // The damage of the current attack that the HP plate reports in the team battle (damage and its
    // keep-one flag); sending it to the peers belongs to the team battle's network side. Recorded.
    void ReportDamage(int32_t damage, int32_t keepOne) {
        ++m_damageReports;
        m_lastReport = {damage, keepOne};
    }
    int32_t GetDamageReportCount() const { return m_damageReports; }
    std::array<int32_t, 2> GetLastDamageReport() const { return m_lastReport; }
    // Clears the round's tree of damage reports (counted).
    void ClearRoundTree() { ++m_roundTreeClears; }
    int32_t GetRoundTreeClears() const { return m_roundTreeClears; }

private:
    std::array<std::array<int32_t, 2>, 3> m_subTeamPowers{};
    int32_t m_localSubTeam = 0;
    EndCallback m_endCallback;
    int32_t m_lastCall = -1;
    int32_t m_stepClears = 0;
    int32_t m_resends = 0;
    bool m_created = false;
    int32_t m_storedHp[2] = {0, 0};
    int32_t m_damageReports = 0;
    std::array<int32_t, 2> m_lastReport{};
    int32_t m_roundTreeClears = 0;
};

} // namespace Vantor::Velk
