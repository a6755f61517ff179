#pragma once
// The level-up reward table of the online stadium: the level-up rules (an XML data table) with the list
// of rules granted by the last raises, the last raise's levels and its granted flag. The game system
// creates the one instance at construction, starts the rule load at start (finished in the game root's
// update; a missing or malformed file leaves no rules) and resets it per play. Main thread only.

#include "game/menu/stadium/StampMasterTable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Velk {

// The level-up rules and the rules granted so far. Granted entries of periodic rules are owned copies.
class RewardConditionChecker {
public:
    virtual ~RewardConditionChecker();

    // Empties the granted list, deleting the owned copies.
    virtual void ClearGranted();
    // The granted entry at index, or null.
    virtual const RewardCondition* GetGranted(int32_t index) const;
    virtual int32_t GrantedCount() const { return static_cast<int32_t>(m_granted.size()); }

    // Appends a rule of the rule list (not owned) or an owned copy.
    void AddGranted(const RewardCondition* rule);
    void AddGrantedCopy(const RewardCondition& rule);

    RewardConditionTable& Rules() { return m_rules; }
    const RewardConditionTable& Rules() const { return m_rules; }

private:
    struct Entry {
        const RewardCondition* rule = nullptr;
        std::unique_ptr<RewardCondition> copy;
    };
    std::vector<Entry> m_granted;
    RewardConditionTable m_rules;
};

class LevelUpReward {
public:
    static constexpr const char* kRuleTablePath = "resource/mox7/common/data/LevelUpRewardTable.xml";

    // Registers the instance: granted flag 0, mode 1, levels 0, no rules.
    LevelUpReward();
    // Clears the instance.
    ~LevelUpReward();
    LevelUpReward(const LevelUpReward&) = delete;
    LevelUpReward& operator=(const LevelUpReward&) = delete;

    // The instance, or null.
    static LevelUpReward* GetInstance();

    // Starts loading the rule list from its file.
    void StartLoad();
    // Polls the rule load; true once it has finished (read or failed).
    bool FinishLoad() { return m_load.Poll(m_checker.Rules()); }
    int32_t GetLoadState() const { return m_load.GetState(); }

    // The per-play reset: granted flag and both levels 0, granted list emptied.
    void ResetSession();

    int32_t RuleCount() const { return static_cast<int32_t>(m_checker.Rules().Rows().size()); }
    RewardConditionChecker& Checker() { return m_checker; }

    uint8_t grantedFlag = 0;
    uint8_t mode = 1;
    uint8_t oldLevel = 0;
    uint8_t newLevel = 0;

private:
    RewardConditionChecker m_checker;
    TableLoad m_load;
};

} // namespace Vantor::Velk
