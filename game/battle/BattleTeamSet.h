#pragma once
// The two teams of a battle while they are built and during the battle: creates the units one per
// call (the player's from the side-0 deck, the opponent's from the peer's deck, the online stadium's
// opponent data or a computer-opponent profile), prepares each once its character has loaded, builds
// the teams' HUD through hooks, and runs the team and character updates every frame as two named job
// groups ("btl_team_update", "btl_character_update") with the units' post-steps between them.
// Without a job system the groups' work runs on the calling thread. Main thread only; the jobs of one
// group run concurrently on the job workers, each touching one team or one unit.

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

namespace Vantor {
class Job;
class JobGroup;
} // namespace Vantor

namespace Vantor::Velk {

struct BattleTeam;
struct BattleUnit;

class BattleTeamSet {
public:
    static constexpr const char* kTeamGroupName = "btl_team_update";
    static constexpr const char* kUnitGroupName = "btl_character_update";
    // Profiles taking over a remote opponent whose link is lost (online mode 4 / other modes).
    static const char* const kOnlineLinkLossProfile;
    static const char* const kStoreLinkLossProfile;

    // The builder of a team's HUD panel object and the units' two post-steps, installed by the battle
    // core (none by default).
    struct Hooks {
        std::function<void(BattleTeam& team, int32_t side)> buildPowerPlate;
        std::function<void(BattleUnit& unit)> firstPostStep;
        std::function<void(BattleUnit& unit)> secondPostStep;
    };
    static void SetHooks(Hooks hooks);

    // Creates both teams, makes sure both job groups exist and adds the two team jobs.
    BattleTeamSet();
    // Removes every job, then disables both groups (released: found again by name, a new group runs).
    ~BattleTeamSet();
    BattleTeamSet(const BattleTeamSet&) = delete;
    BattleTeamSet& operator=(const BattleTeamSet&) = delete;

    // The side-0 unit of the slot from the player's deck (resource slot = the unit slot).
    void CreatePlayerUnit(int32_t slot);
    // The side-1 unit of the slot from the opponent's card source.
    void CreateOpponentUnit(int32_t slot);
    // 1 when the unit is ready (or absent), 0 while its character is loading; places it when ready.
    int32_t PrepareUnit(int32_t side, int32_t slot);
    // Per side: the team's HUD (plates and gauges), the HUD panel object (hook), the slot markers;
    // then team 0's extra objects.
    void BuildTeamHud();
    // That side's team; empty for another side.
    std::shared_ptr<BattleTeam> GetTeam(int32_t side) const;
    // The team updates, the first post-steps, the character updates, the second post-steps.
    void Update();
    void AddUnitJob(BattleUnit* unit);
    void RemoveUnitJob(BattleUnit* unit);
    size_t GetUnitJobCount() const { return m_unitJobs.size(); }

    // The side-1 placement of a unit slot 0-8 (x, y, z, w).
    static std::array<float, 4> GetOpponentPlacement(int32_t slot);

private:
    struct JobEntry {
        void* subject = nullptr; // a side flag's address or the unit
        int32_t sideFlag = 0;
        Job* job = nullptr;
    };

    void RunTeamUpdates();
    void RunUnitUpdates();
    int32_t ChooseOpponentCard(int32_t slot);

    std::array<std::shared_ptr<BattleTeam>, 2> m_teams;
    std::list<JobEntry> m_teamJobs;
    std::list<JobEntry> m_unitJobs;
    JobGroup* m_teamGroup = nullptr;
    JobGroup* m_unitGroup = nullptr;
};

} // namespace Vantor::Velk
