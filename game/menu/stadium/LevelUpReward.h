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

    // A threshold passed on the way from old to new: upwards (old < threshold <= new) or downwards
    // (new <= threshold < old).
    virtual bool CrossedUp(int32_t threshold, int32_t oldValue, int32_t newValue) const;
    virtual bool CrossedDown(int32_t threshold, int32_t oldValue, int32_t newValue) const;
    // The periodic rule: the grid of every n-th value from offset. Rising (old < new): whether and how
    // often a grid value after a step of n lies in old+1..new, nothing while new is below offset.
    // Falling (new < old): the grid values in new..old-1, nothing while new is above offset. A step
    // below 1 has no grid.
    virtual bool CrossedEveryN(int32_t n, int32_t oldValue, int32_t newValue, int32_t offset) const;
    virtual int32_t CountEveryN(int32_t n, int32_t oldValue, int32_t newValue, int32_t offset) const;
    // Empties the granted list, deleting the owned copies.
    virtual void ClearGranted();
    // The granted entry at index, or null.
    virtual const RewardCondition* GetGranted(int32_t index) const;
    virtual int32_t GrantedCount() const { return static_cast<int32_t>(m_granted.size()); }
    // Kind 0: the master table has the stamp of the rule's value, its unlock type is not -1 and the
    // stamp collection does not list it yet. Kinds 1 to 3: true. Other kinds: false.
    virtual bool IsGrantable(const RewardCondition& rule) const;

    // Appends every rule of the level-up rule list (category 0, of any mode or of this mode) that the
    // change from old to new fires and that is grantable: type 0 crossed upwards, type 1 downwards,
    // type 2 periodic (granted as an owned copy whose value is multiplied by the count). True when
    // something was appended.
    bool Grant(int32_t oldValue, int32_t newValue, int32_t mode);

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

    // Raises the player's event level (licence field 46) by one, at most 99, keeping the old level.
    // A level above the highest reached (field 45) becomes the highest, rebuilds the stamp collection
    // (mask 7, selection restored) and grants the rules the raise fires (the granted flag). Field 47
    // takes the mode. Answers the granted flag; without a player session nothing changes.
    uint8_t RaiseLevel();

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
