#pragma once
// The stamp master table of the online stadium: the stamp records (looked up by stamp id) and the reward
// conditions, each list read from its own XML data table. The game system creates the one instance at
// construction, starts both loads at start and finishes them in the game root's update; a table whose file
// is missing or malformed finishes as failed and stays empty. Main thread only.

#include "game/data/XmlDataTable.h"

#include <cstdint>
#include <map>
#include <string>

namespace Vantor::Velk {

// One stamp (the row columns "id", "category", "number", "unlock_type").
struct StampRecord {
    int32_t id = 0;
    int32_t categoryMask = 0; // bit 1 stadium select window, 2 and 4 further collections
    int32_t number = 0;       // bit index in the unlock mask (0..63) and voice cue index
    int32_t unlockType = 0;   // 0 always, 1 unlock bit, 2 level condition, -1 never granted
};

// One reward rule (the row columns "id", "kind", "value", "mode", "category", "threshold", "type",
// "offset").
struct RewardCondition {
    int32_t id = 0;
    int32_t kind = 0;     // 0 stamp, 1 and 2 further kinds, 3 points
    int32_t value = 0;    // stamp id (kind 0) or amount (kind 3)
    int32_t mode = 0;     // negative: any mode
    int32_t category = 0; // 0 level-up and post-battle rewards, 2 stamp availability
    int32_t threshold = 0;
    int32_t type = 0;   // 0 crossed upwards, 1 crossed downwards, 2 every N
    int32_t offset = 0; // type 2 only
};

// States of a table load (TableLoad::state).
constexpr int32_t kTableLoadIdle = 0;    // not started
constexpr int32_t kTableLoadPending = 1; // requested, not finished
constexpr int32_t kTableLoadDone = 2;    // the rows were read
constexpr int32_t kTableLoadFailed = -1; // missing file, malformed XML or a bad column: no rows

// The progress of one table's load from its resource path.
class TableLoad {
public:
    // Requests the file; a request that cannot be made finishes as failed at once.
    void Start(XmlDataTable& table, const std::string& path);
    // Polls a pending request; true once the load has finished (done or failed) or was never started.
    bool Poll(XmlDataTable& table);
    int32_t GetState() const { return m_state; }

private:
    int32_t m_state = kTableLoadIdle;
};

// The stamp records in file order, with a map from stamp id to the first record of the id.
class StampTable : public XmlRowTable<StampRecord> {
public:
    int32_t ReadDocument(XmlDocument& document) override;
    // The record of the id, or null.
    const StampRecord* Find(int32_t id) const;

protected:
    std::string RootName() const override { return GetTableName(); }
    void ReadRow(const XmlNode& node, StampRecord& row) override;

private:
    std::map<int32_t, const StampRecord*> m_byId;
};

// Reward rules in file order; the root element is named after the file.
class RewardConditionTable : public XmlRowTable<RewardCondition> {
protected:
    std::string RootName() const override { return GetTableName(); }
    void ReadRow(const XmlNode& node, RewardCondition& row) override;
};

class StampMasterTable {
public:
    // The files of the two lists.
    static constexpr const char* kStampTablePath = "resource/mox7/common/data/StampMasterTable.xml";
    static constexpr const char* kRewardTablePath = "resource/mox7/common/data/StampRewardTable.xml";

    // Registers the instance; both lists empty.
    StampMasterTable();
    // Clears the instance.
    ~StampMasterTable();
    StampMasterTable(const StampMasterTable&) = delete;
    StampMasterTable& operator=(const StampMasterTable&) = delete;

    // The instance, or null.
    static StampMasterTable* GetInstance();

    // Starts loading both lists from their files.
    void StartLoad();
    // Polls both loads; true once both have finished (read or failed).
    bool FinishLoad();
    int32_t GetStampLoadState() const { return m_stampLoad.GetState(); }
    int32_t GetRewardLoadState() const { return m_rewardLoad.GetState(); }

    // The record of a stamp id, or null.
    const StampRecord* FindStamp(int32_t id) const { return m_stamps.Find(id); }
    int32_t StampCount() const { return static_cast<int32_t>(m_stamps.Rows().size()); }
    // Null outside 0..StampCount()-1.
    const StampRecord* GetStamp(int32_t index) const;
    int32_t RewardCount() const { return static_cast<int32_t>(m_rewards.Rows().size()); }
    // Null outside 0..RewardCount()-1.
    const RewardCondition* GetReward(int32_t index) const;

    // Marks the first stamp entry as the chosen one (the card registration screen's default selection).
    void MarkFirstEntry() { m_firstEntryMarked = true; }
    bool IsFirstEntryMarked() const { return m_firstEntryMarked; }

    // The lists (tests and loaders may read them straight from bytes with Parse).
    StampTable& Stamps() { return m_stamps; }
    RewardConditionTable& Rewards() { return m_rewards; }

private:
    StampTable m_stamps;
    RewardConditionTable m_rewards;
    TableLoad m_stampLoad;
    TableLoad m_rewardLoad;
    bool m_firstEntryMarked = false;
};

} // namespace Vantor::Velk
