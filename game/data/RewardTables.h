#pragma once
// Reward tables: the reward groups by label (story, arcade, online, hero-lab missions, card creation),
// the reward entries of the card editor, the mission editor and mission play, and the holder that keeps
// the four creation tables loaded while they have users. One holder at a time, made by the game data
// manager. Main thread only.

#include "game/data/CountedTableSlot.h"
#include "game/data/XmlDataTable.h"
#include "game/resource/RewardEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

constexpr const char* kRewardTableCreationPath = "resource/mox7/common/data/RewardTableCreation.xml";
constexpr const char* kRewardTableOnlinePath = "resource/mox7/common/data/RewardTableOnline.xml";
constexpr const char* kRewardTableHerolaboMissionPath = "resource/mox7/common/data/RewardTableHerolaboMission.xml";
constexpr const char* kRewardTableStoryPath = "resource/mox7/common/data/RewardTableStory.xml";
constexpr const char* kRewardTableArcadePath = "resource/mox7/common/data/RewardTableArcade.xml";
constexpr const char* kCardEditRewardTablePath = "resource/mox7/creation/data/CardEditRewardTable.xml";
constexpr const char* kMissionEditRewardTablePath = "resource/mox7/creation/data/MissionEditRewardTable.xml";
constexpr const char* kMissionPlayRewardTablePath = "resource/mox7/creation/data/MissionPlayRewardTable.xml";

// A prize row of a reward group.
struct RewardTableRow {
    int32_t category = -1;
    int32_t id = -1;
    int32_t quantity = 0;
};

// The class of every reward group file: rows grouped by "label", from the group "dummy"; the root
// element carries the table's name.
class RewardTableCreation : public XmlLabelTable<RewardTableRow> {
public:
    RewardTableCreation() : XmlLabelTable<RewardTableRow>("dummy") {}

    // Empties rewards, then adds the category, id and quantity of every row of the label in file order.
    void GetRewards(const std::string& label, std::vector<RewardEntry>& rewards) const;

protected:
    std::string RootName() const override { return GetTableName(); }
    void ReadRow(const XmlNode& node, RewardTableRow& row) override;
};

// A reward entry of the card editor, the mission editor or mission play.
struct CreationRewardRow {
    int32_t id = -1;
    int32_t typeId = -1; // progress counter the entry tests
    std::string msgId;
    int32_t order = -1;
    int32_t rarityOrDifficulty = -1; // "rarity" (card editor) or "difficulty" (missions)
    int32_t condition = -1;          // value the counter must reach
    std::string rewardLabel;         // group of RewardTableCreation
};

// The class of the three reward entry tables; the fifth column's name depends on the file.
class CreationRewardTable : public XmlRowTable<CreationRewardRow> {
public:
    // "rarity" for the card editor's table, "difficulty" for the mission tables.
    explicit CreationRewardTable(const char* fifthColumn) : m_fifthColumn(fifthColumn) {}

protected:
    std::string RootName() const override { return GetTableName(); }
    void ReadRow(const XmlNode& node, CreationRewardRow& row) override;

private:
    const char* m_fifthColumn;
};

class CardEditRewardTable : public CreationRewardTable {
public:
    CardEditRewardTable() : CreationRewardTable("rarity") {}
};

class MissionEditRewardTable : public CreationRewardTable {
public:
    MissionEditRewardTable() : CreationRewardTable("difficulty") {}
};

class MissionPlayRewardTable : public CreationRewardTable {
public:
    MissionPlayRewardTable() : CreationRewardTable("difficulty") {}
};

class RewardTables {
public:
    RewardTables();
    // Drops one user of every slot, destroys the tables still loaded, clears the process-wide holder.
    ~RewardTables();
    RewardTables(const RewardTables&) = delete;
    RewardTables& operator=(const RewardTables&) = delete;

    static RewardTables* GetInstance();

    // One more user of a slot; the first loads the table.
    void AcquireCreation();
    void AcquireCardEdit();
    void AcquireMissionEdit();
    void AcquireMissionPlay();
    // Drops one user of each slot: the last user's release destroys the table.
    void ReleaseAll();

    // The row with the id (ids ascending), or null; null also while the table is not held.
    static const CreationRewardRow* FindCardEditReward(int32_t id);
    static const CreationRewardRow* FindMissionEditReward(int32_t id);
    static const CreationRewardRow* FindMissionPlayReward(int32_t id);

    // The held tables, or null.
    static const RewardTableCreation* GetCreationTable();
    static const CardEditRewardTable* GetCardEditTable();
    static const MissionEditRewardTable* GetMissionEditTable();
    static const MissionPlayRewardTable* GetMissionPlayTable();

    // Users of a slot (0 creation, 1 card editor, 2 mission editor, 3 mission play).
    int32_t GetCount(int32_t slot) const;

    // The state of a creation reward (kind 0 card edit, 1 mission edit, 2 mission play; id = the row's
    // "id"): 1 locked, 2 in progress, 3 achieved, 4 claimed. current receives the row's counter (for
    // types 7 and 8 the value above the baseline), goal its "condition". An id the table does not hold
    // is in progress with current and goal 0. Holds the four tables while it reads them.
    static int32_t GetRewardState(int32_t kind, int32_t id, int64_t* current, int32_t* goal);

private:
    CountedTableSlot<RewardTableCreation> m_creation;
    CountedTableSlot<CardEditRewardTable> m_cardEdit;
    CountedTableSlot<MissionEditRewardTable> m_missionEdit;
    CountedTableSlot<MissionPlayRewardTable> m_missionPlay;
};

} // namespace Vantor::Velk
