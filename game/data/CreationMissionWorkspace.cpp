#include "game/data/CreationMissionWorkspace.h"

#include "engine/core/InstanceSlot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "game/data/CardDatabase.h"
#include "game/data/EditMissionTables.h"
#include "game/data/GameDataManager.h"
#include "game/data/SaveCreationMissionData.h"
#include "game/menu/missionedit/CreationMissionInfo.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kWorkspaceCreationPlayMode = 2;
constexpr int32_t kWorkspaceDefaultRoundCount = 5;

// Holds one user of an edit-mission table for the length of a look-up.
class WorkspaceTableUse {
public:
    using Acquire = void (EditMissionTables::*)();
    WorkspaceTableUse(Acquire acquire, Acquire release) : m_tables(EditMissionTables::GetInstance()), m_release(release) {
        if (m_tables != nullptr) {
            (m_tables->*acquire)();
        }
    }
    ~WorkspaceTableUse() {
        if (m_tables != nullptr) {
            (m_tables->*m_release)();
        }
    }
    WorkspaceTableUse(const WorkspaceTableUse&) = delete;
    WorkspaceTableUse& operator=(const WorkspaceTableUse&) = delete;

private:
    EditMissionTables* m_tables;
    Acquire m_release;
};

} // namespace

CreationMissionWorkspace::CreationMissionWorkspace() {
    InstanceSlot<CreationMissionWorkspace>::SetInstance(this);
}

CreationMissionWorkspace::~CreationMissionWorkspace() {
    CardDatabase* database = CardDatabase::GetInstance();
    const uint8_t* text = database != nullptr ? database->FindMissionText(kBattleMissionId) : nullptr;
    if (text != nullptr) {
        const char* names[2] = {nullptr, nullptr};
        std::memcpy(&names[0], text + 0x08, sizeof(names[0]));
        std::memcpy(&names[1], text + 0x10, sizeof(names[1]));
        const bool ours0 = names[0] == m_sideNames[0];
        const bool ours1 = names[1] == m_sideNames[1];
        if (ours0 || ours1) {
            database->SetMissionTextNames(kBattleMissionId, ours0 ? nullptr : names[0], ours1 ? nullptr : names[1]);
        }
    }
    InstanceSlot<CreationMissionWorkspace>::ClearInstance(this);
}

CreationMissionWorkspace* CreationMissionWorkspace::GetInstance() {
    return InstanceSlot<CreationMissionWorkspace>::GetInstance();
}

CreationMissionData CreationMissionWorkspace::StoredMission(int32_t index) const {
    SaveCreationMissionData* block = SaveCreationMissionData::GetInstance();
    const CreationMissionData* stored = block != nullptr ? block->GetMission(index) : nullptr;
    return stored != nullptr ? *stored : CreationMissionData();
}

void CreationMissionWorkspace::SelectStored(int32_t index) {
    if (index < 0 || index >= kStoredMissionCount) {
        LogPrint("MissionEdit", "stored mission %d does not exist; selection refused", index);
        return;
    }
    m_selectedStored = index;
    m_history.clear();
    m_history.push_back(std::make_unique<CreationMissionData>(StoredMission(index)));
}

void CreationMissionWorkspace::StartNew() {
    m_history.clear();
    m_history.push_back(std::make_unique<CreationMissionData>());
}

void CreationMissionWorkspace::PushSnapshot() {
    if (m_history.empty()) {
        LogPrint("MissionEdit", "no mission is being edited; snapshot refused");
        return;
    }
    m_history.push_back(std::make_unique<CreationMissionData>(*m_history.back()));
}

void CreationMissionWorkspace::PopSnapshot() {
    if (m_history.empty()) {
        LogPrint("MissionEdit", "no mission is being edited; nothing to drop");
        return;
    }
    m_history.pop_back();
}

void CreationMissionWorkspace::Undo() {
    if (m_history.size() < 2) {
        LogPrint("MissionEdit", "no earlier state to return to; undo refused");
        return;
    }
    m_history.pop_back();
    m_history.push_back(std::make_unique<CreationMissionData>(*m_history.back()));
}

void CreationMissionWorkspace::DropPrevious() {
    if (m_history.size() < 2) {
        return;
    }
    m_history.erase(m_history.end() - 2);
    m_history.push_back(std::make_unique<CreationMissionData>(*m_history.back()));
}

bool CreationMissionWorkspace::IsModified() const {
    if (m_history.empty()) {
        return false;
    }
    if (m_history.size() == 1) {
        const CreationMissionData reference =
            m_selectedStored >= 0 ? StoredMission(m_selectedStored) : CreationMissionData();
        return !m_history.back()->Equals(reference, true, false);
    }
    return !m_history.back()->Equals(*m_history[m_history.size() - 2], true, false);
}

CreationMissionData* CreationMissionWorkspace::Current() {
    return m_history.empty() ? nullptr : m_history.back().get();
}

void CreationMissionWorkspace::SetScratch(const CreationMissionInfo& record) {
    m_scratch = std::make_unique<CreationMissionData>();
    CreationMissionData::Image image;
    record.ExportRecord(image.data());
    m_scratch->ImportRecord(image.data());
}

void CreationMissionWorkspace::ClearList() {
    m_list.clear();
}

void CreationMissionWorkspace::SyncList() {
    if (m_list.empty()) {
        for (int32_t i = 0; i < kStoredMissionCount; ++i) {
            m_list.push_back(std::make_shared<CreationMissionInfo>());
        }
    } else if (m_list.size() != static_cast<size_t>(kStoredMissionCount)) {
        return;
    }
    for (int32_t i = 0; i < kStoredMissionCount; ++i) {
        m_list[static_cast<size_t>(i)]->CopyFrom(StoredMission(i));
    }
}

void CreationMissionWorkspace::ResetList() {
    m_list.clear();
    for (int32_t i = 0; i < kStoredMissionCount; ++i) {
        m_list.push_back(std::make_shared<CreationMissionInfo>());
    }
}

const char* CreationMissionWorkspace::GetSideName(int32_t side) const {
    return side == 0 || side == 1 ? m_sideNames[side] : "";
}

void CreationMissionWorkspace::ApplyStage() {
    const WorkspaceTableUse use(&EditMissionTables::AcquireStage, &EditMissionTables::ReleaseStage);
    const int32_t stageRowId = m_working.GetBgId();
    const EditMissionStageRow* row = EditMissionTables::FindStage(stageRowId);
    if (row == nullptr) {
        LogPrint("MissionEdit", "no stage row %d: the battle keeps its stage", stageRowId);
        return;
    }
    CardDatabase* database = CardDatabase::GetInstance();
    if (database != nullptr) {
        database->SetMissionField4c(kBattleMissionId, row->stageId);
    }
}

int32_t GetCreationRoundCount() {
    const GameDataManager* manager = GameDataManager::GetInstance();
    const CreationMissionWorkspace* workspace = CreationMissionWorkspace::GetInstance();
    if (manager != nullptr && workspace != nullptr && manager->GetPlayMode() == kWorkspaceCreationPlayMode) {
        return workspace->GetRoundCount();
    }
    return kWorkspaceDefaultRoundCount;
}

void GetStageBackgroundPath(int32_t stageRowId, std::string& path) {
    const WorkspaceTableUse use(&EditMissionTables::AcquireStage, &EditMissionTables::ReleaseStage);
    if (stageRowId < 0) {
        return;
    }
    const EditMissionStageRow* row = EditMissionTables::FindStage(stageRowId);
    if (row == nullptr) {
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "resource/mox7/stage/bg_%02d.dds", std::max(row->stageId, 0));
    path = text;
}

bool IsBgmSelectable(int32_t bgmRowId) {
    const WorkspaceTableUse use(&EditMissionTables::AcquireBgm, &EditMissionTables::ReleaseBgm);
    return EditMissionTables::FindBgm(bgmRowId) != nullptr;
}

} // namespace Vantor::Velk
