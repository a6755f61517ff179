#pragma once
// The mission edit workspace shared by the mission editor and the mission play screens: the mission
// being edited with its edit history, the 50 stored missions as published-mission records, the
// published mission chosen for play, the working mission being played, its round count and collectible
// rule, and the mission-clear value a played mission leaves behind (kind 0 = none, and the number of
// the cleared mission condition), which the titles read.
// One instance at a time: the constructor makes it the process-wide instance (GetInstance) and the
// destructor clears it. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/menu/missionedit/CreationMissionData.h"

namespace Vantor::Velk {

class CreationMissionInfo;

class CreationMissionWorkspace {
public:
    static constexpr int32_t kStoredMissionCount = 50;

    CreationMissionWorkspace();
    ~CreationMissionWorkspace();
    CreationMissionWorkspace(const CreationMissionWorkspace&) = delete;
    CreationMissionWorkspace& operator=(const CreationMissionWorkspace&) = delete;

    // The process-wide instance, or null.
    static CreationMissionWorkspace* GetInstance();

    // --- Edit history (oldest first; the last snapshot is the state being edited) ------------------
    // Index 0..49: remembers it, empties the history and pushes a copy of that stored mission (a cleared
    // mission while no save block exists). Other indexes are refused and logged.
    void SelectStored(int32_t index);
    // Empties the history and pushes a cleared mission.
    void StartNew();
    // Pushes a copy of the last snapshot; refused and logged on an empty history.
    void PushSnapshot();
    // Removes the last snapshot; refused and logged on an empty history.
    void PopSnapshot();
    // Replaces the last snapshot by a copy of the one before it; refused and logged with fewer than two.
    void Undo();
    // With two or more snapshots removes the one before the last; otherwise nothing.
    void DropPrevious();
    // No snapshot: false; one: it differs from the selected stored mission (a cleared mission when none
    // is selected); more: the last differs from the one before it. The server code is not compared.
    bool IsModified() const;
    // The last snapshot, or null.
    CreationMissionData* Current();
    int32_t GetSnapshotCount() const { return static_cast<int32_t>(m_history.size()); }
    int32_t GetSelectedStored() const { return m_selectedStored; }

    // Replaces the scratch mission by a cleared one holding the record's mission content.
    void SetScratch(const CreationMissionInfo& record);
    const CreationMissionData* GetScratch() const { return m_scratch.get(); }

    // --- Stored mission list ------------------------------------------------------------------------
    void ClearList();
    // Empty list: 50 cleared records, each taking its stored mission; exactly 50: each record takes its
    // stored mission again; any other count: nothing.
    void SyncList();
    // 50 cleared records.
    void ResetList();
    const std::vector<std::shared_ptr<CreationMissionInfo>>& GetList() const { return m_list; }
    std::shared_ptr<CreationMissionInfo> CurrentPublished() const { return m_currentPublished; }

    // --- Played mission -----------------------------------------------------------------------------
    const CreationMissionData& GetWorkingMission() const { return m_working; }
    int32_t GetRoundCount() const { return m_roundCount; }
    void SetRoundCount(int32_t count) { m_roundCount = count; }
    int32_t GetCollectibleRule() const { return m_collectibleRule; }

    // The mission-clear value: kind 0 means none.
    int32_t missionClearKind = 0;
    int32_t missionClearNumber = 0;

private:
    // The stored mission at index, or a cleared mission while no save block exists.
    CreationMissionData StoredMission(int32_t index) const;

    std::vector<std::unique_ptr<CreationMissionData>> m_history;
    int32_t m_selectedStored = -1;
    std::unique_ptr<CreationMissionData> m_scratch;
    CreationMissionData m_working;
    int32_t m_roundCount = 0;
    int32_t m_collectibleRule = 0;
    std::vector<std::shared_ptr<CreationMissionInfo>> m_list;
    std::shared_ptr<CreationMissionInfo> m_currentPublished;
};

// The number of rounds of the battle: the workspace's round count in play mode 2, else 5.
int32_t GetCreationRoundCount();
// For a stage row id of 0 or more that the held stage table has: "resource/mox7/stage/bg_NN.dds" with
// the row's stage id (a negative stage id as 0); otherwise path is left unchanged.
void GetStageBackgroundPath(int32_t stageRowId, std::string& path);
// Whether the BGM table holds the row id.
bool IsBgmSelectable(int32_t bgmRowId);

} // namespace Vantor::Velk
