#pragma once
// The hero-lab mission state, as far as the game data manager keeps it and the battle asks it: whether
// a hero-lab mission is running, the running mission (its type and its round check), the round
// latch and round-condition flag, and the clear checks the battle reports.
// One instance at a time: the constructor makes it the process-wide instance (GetInstance) and the
// destructor clears it. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Velk {

// A running hero-lab mission as the battle asks it.
class HeroLaboMission {
public:
    virtual ~HeroLaboMission() = default;
    // Whether the round counter meets the mission's round condition; may set *latch. The base
    // mission has no round condition.
    virtual bool CheckRound(int32_t /*round*/, int32_t* /*latch*/) { return false; }
    int32_t type = 0;
};

class HeroLaboMissionManager {
public:
    HeroLaboMissionManager();
    ~HeroLaboMissionManager();
    HeroLaboMissionManager(const HeroLaboMissionManager&) = delete;
    HeroLaboMissionManager& operator=(const HeroLaboMissionManager&) = delete;

    // The process-wide instance, or null.
    static HeroLaboMissionManager* GetInstance();

    // True while a hero-lab mission runs and it is of the type.
    bool IsMissionType(int32_t type) const { return running && mission != nullptr && mission->type == type; }
    // Records a clear check the battle reports (value, flag).
    void CheckClearCondition(int32_t value, int32_t flag) { clearChecks.push_back({value, flag}); }

    // True while a hero-lab mission runs.
    bool running = false;
    // The running mission (null none).
    std::unique_ptr<HeroLaboMission> mission;
    // Set by the mission's round check; the battle asks only while it is clear.
    int32_t roundLatch = 0;
    // Set when the mission's round condition was met.
    int32_t roundConditionMet = 0;
    struct ClearCheck {
        int32_t value;
        int32_t flag;
    };
    std::vector<ClearCheck> clearChecks;
};

} // namespace Vantor::Velk
