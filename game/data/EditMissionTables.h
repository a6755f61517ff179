#pragma once
// The mission editor's master tables (CI value ranges, stages, BGM, unlock conditions) and the holder
// that keeps them loaded while they have users; and the tables of shared-mission play and the hero-lab
// minigame, which their screens create and destroy. One holder at a time, made by the game data
// manager. Main thread only.

#include "game/data/CountedTableSlot.h"
#include "game/data/XmlDataTable.h"

#include <cstdint>
#include <string>

namespace Vantor::Velk {

constexpr const char* kEditMissionCITablePath = "resource/mox7/creation/data/EditMissionCITable.xml";
constexpr const char* kEditMissionStageTablePath = "resource/mox7/creation/data/EditMissionStageTable.xml";
constexpr const char* kEditMissionBgmTablePath = "resource/mox7/creation/data/EditMissionBgmTable.xml";
constexpr const char* kEditMissionUnlockTablePath = "resource/mox7/creation/data/EditMissionUnlockTable.xml";
constexpr const char* kEditMissionPlayLotteryTablePath = "resource/mox7/creation/data/EditMissionPlayLotteryTable.xml";
constexpr const char* kEditMissionPlayOfficialRewardTablePath =
    "resource/mox7/creation/data/EditMissionPlayOfficialRewardTable.xml";
constexpr const char* kMinigameCILotTablePath = "resource/mox7/herolabo/data/MinigameCILotTable.xml";

struct EditMissionCIRow {
    int32_t id = -1;
    int32_t typeId = -1;
    int32_t level = -1;
    int32_t attackMin = -1;
    int32_t attackMax = -1;
    int32_t attackPerfect = -1;
    int32_t deffenceMin = -1;
    int32_t deffenceMax = -1;
    int32_t deffencePerfect = -1;
};

class EditMissionCITable : public XmlRowTable<EditMissionCIRow> {
protected:
    std::string RootName() const override { return "EditMissionCITable"; }
    void ReadRow(const XmlNode& node, EditMissionCIRow& row) override;
};

struct EditMissionStageRow {
    int32_t id = -1;
    int32_t order = -1;
    std::string nameMsgId;
    int32_t stageId = -1;
    int32_t stageSetId = -1;
};

class EditMissionStageTable : public XmlRowTable<EditMissionStageRow> {
protected:
    std::string RootName() const override { return "EditMissionStageTable"; }
    void ReadRow(const XmlNode& node, EditMissionStageRow& row) override;
};

struct EditMissionBgmRow {
    int32_t id = -1;
    int32_t order = -1;
    int32_t categoryId = -1;
    int32_t nameMsgCategory = -1;
    std::string nameMsgId;
    int32_t bgmId = -1;
    int32_t bgmSetId = -1;
    int32_t saveBit = -1;
};

class EditMissionBgmTable : public XmlRowTable<EditMissionBgmRow> {
protected:
    std::string RootName() const override { return "EditMissionBgmTable"; }
    void ReadRow(const XmlNode& node, EditMissionBgmRow& row) override;
};

struct EditMissionUnlockRow {
    int32_t id = -1;
    int32_t typeId = -1;
    std::string msgId;
    int32_t condition = -1;
    int32_t param = -1;
};

class EditMissionUnlockTable : public XmlRowTable<EditMissionUnlockRow> {
protected:
    std::string RootName() const override { return "EditMissionUnlockTable"; }
    void ReadRow(const XmlNode& node, EditMissionUnlockRow& row) override;
};

// The lottery of a played shared mission, one row per difficulty by position; the leading value is set
// by no column and stays 0.
struct EditMissionPlayLotteryRow {
    int32_t unused = 0;
    int32_t difficulty = -1;
    std::string lotteryTable; // group of LotteryTableMissionPlay
    int32_t lotteryNum = -1;  // draws from that group
};

class EditMissionPlayLotteryTable : public XmlRowTable<EditMissionPlayLotteryRow> {
public:
    // The row at the position equal to the mission's difficulty; null for a negative difficulty or one
    // at or past the row count.
    const EditMissionPlayLotteryRow* GetRowForDifficulty(int32_t difficulty) const {
        return RowAtIndex(Rows(), difficulty);
    }

protected:
    std::string RootName() const override { return "EditMissionPlayLotteryTable"; }
    void ReadRow(const XmlNode& node, EditMissionPlayLotteryRow& row) override;
};

struct EditMissionPlayOfficialRewardRow {
    int32_t id = -1;
    std::string rewardTable1; // groups of RewardTableCreation
    std::string rewardTable2;
};

class EditMissionPlayOfficialRewardTable : public XmlRowTable<EditMissionPlayOfficialRewardRow> {
public:
    // The row at the official mission's position; null for a position outside the rows.
    const EditMissionPlayOfficialRewardRow* GetRowForMission(int32_t index) const { return RowAtIndex(Rows(), index); }

protected:
    std::string RootName() const override { return "EditMissionPlayOfficialRewardTable"; }
    void ReadRow(const XmlNode& node, EditMissionPlayOfficialRewardRow& row) override;
};

struct MinigameCILotRow {
    int32_t id = -1;
    int32_t difficulty = -1;
    int32_t rewardRarity = -1;
    float rateWin1 = 0.0f;
    float rateWin2 = 0.0f;
    float rateWin3 = 0.0f;
    float addRatePerfect1 = 0.0f;
    float addRatePerfect2 = 0.0f;
    float addRatePerfect3 = 0.0f;
};

class MinigameCILotTable : public XmlRowTable<MinigameCILotRow> {
protected:
    std::string RootName() const override { return "MinigameCILotTable"; }
    void ReadRow(const XmlNode& node, MinigameCILotRow& row) override;
};

class EditMissionTables {
public:
    EditMissionTables();
    // Releases the CI, stage and BGM slots once, destroys every table still loaded (the unlock table
    // too) and clears the process-wide holder.
    ~EditMissionTables();
    EditMissionTables(const EditMissionTables&) = delete;
    EditMissionTables& operator=(const EditMissionTables&) = delete;

    static EditMissionTables* GetInstance();

    // One more user of a slot; the first loads the table.
    void AcquireCI();
    void AcquireStage();
    void AcquireBgm();
    void AcquireUnlock();
    // Drops one user of the CI, stage and BGM slots (the unlock slot is released by its own user).
    void ReleaseAll();
    // Drops one user of a single slot; below 2 users the table goes.
    void ReleaseCI();
    void ReleaseStage();
    void ReleaseBgm();
    // Whether a slot holds its table.
    bool IsCILoaded() const { return m_ci.Get() != nullptr; }
    bool IsStageLoaded() const { return m_stage.Get() != nullptr; }
    bool IsBgmLoaded() const { return m_bgm.Get() != nullptr; }
    // Drops one user of the unlock slot by the same rule.
    void ReleaseUnlock();

    // The row with the id (ids ascending), or null; null also while the table is not held.
    static const EditMissionStageRow* FindStage(int32_t id);
    static const EditMissionBgmRow* FindBgm(int32_t id);

    // The held tables, or null.
    static const EditMissionCITable* GetCITable();
    static const EditMissionStageTable* GetStageTable();
    static const EditMissionBgmTable* GetBgmTable();
    static const EditMissionUnlockTable* GetUnlockTable();

    // Users of a slot (0 CI, 1 stage, 2 BGM, 3 unlock).
    int32_t GetCount(int32_t slot) const;

private:
    CountedTableSlot<EditMissionCITable> m_ci;
    CountedTableSlot<EditMissionStageTable> m_stage;
    CountedTableSlot<EditMissionBgmTable> m_bgm;
    CountedTableSlot<EditMissionUnlockTable> m_unlock;
};

} // namespace Vantor::Velk
