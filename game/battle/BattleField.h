#pragma once
// The battle field's order state: which team acts (the turn flag), which team leads, and per team
// the order entries (groups of unit slots that attack together), the full order list and the current
// order list of the running entry. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

namespace Vantor::Velk {

class BattleTeamSet;
struct BattleUnit;

// One order entry of a team: the slot indexes of its units, four values and two flags.
struct BattleOrderEntry {
    std::vector<int32_t> slots;
    std::array<int32_t, 4> values{};
    std::array<bool, 2> flags{};
};

class BattleField {
public:
    explicit BattleField(const BattleTeamSet* teams = nullptr) : m_teams(teams) {}

    // Team 0 acts while the turn flag is set, team 1 while it is clear.
    int32_t turnFlag = 1;
    // Non-zero: team 0 leads.
    int32_t leadValue = 1;
    // Per team: the order entries, the running entry's index, the full order list (slot indexes of
    // the units that attack, in order) and the current order list.
    std::array<std::vector<BattleOrderEntry>, 2> entries;
    std::array<int32_t, 2> currentEntry{};
    std::array<std::vector<int32_t>, 2> fullOrder;
    std::array<std::vector<int32_t>, 2> currentOrder;

    int32_t GetActingTeam() const { return turnFlag != 0 ? 0 : 1; }
    int32_t GetLeadingTeam() const { return leadValue != 0 ? 0 : 1; }
    // The number of entries of the acting team's current order list.
    int32_t GetOrderCount() const;
    // The unit at a position of the acting team's current order list, or null (position out of
    // range, empty slot or no teams).
    BattleUnit* GetOrderedUnit(int32_t position) const;
    // Copies entry `index` of the team (below 0: the running entry) into out; false past the end or
    // for a team outside 0-1.
    bool GetOrderEntry(int32_t team, int32_t index, BattleOrderEntry* out) const;
    void SetTeams(const BattleTeamSet* teams) { m_teams = teams; }

private:
    const BattleTeamSet* m_teams = nullptr;
};

} // namespace Vantor::Velk
