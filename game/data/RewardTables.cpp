#include "game/data/RewardTables.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

namespace {

template <class Table> void AcquireRewardSlot(CountedTableSlot<Table>& slot, const char* path) {
    if (slot.Acquire(path)) {
        CheckRowIdsAscending(slot.table->Rows(), slot.table->GetTableName());
    }
}

const CreationRewardRow* FindCreationReward(const CreationRewardTable* table, int32_t id) {
    return table != nullptr ? RowAtIndex(table->Rows(), FindRowIndexById(table->Rows(), id)) : nullptr;
}

} // namespace

void RewardTableCreation::GetRewards(const std::string& label, std::vector<RewardEntry>& rewards) const {
    rewards.clear();
    if (const std::vector<RewardTableRow>* group = FindGroup(label)) {
        for (const RewardTableRow& row : *group) {
            rewards.push_back(RewardEntry{row.category, row.id, row.quantity});
        }
    }
}

void RewardTableCreation::ReadRow(const XmlNode& node, RewardTableRow& row) {
    ReadAttrInt(node, "category", row.category, -1);
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "quantity", row.quantity, 0);
}

void CreationRewardTable::ReadRow(const XmlNode& node, CreationRewardRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "type_id", row.typeId, -1);
    ReadAttrString(node, "msg_id", row.msgId, "");
    ReadAttrInt(node, "order", row.order, -1);
    ReadAttrInt(node, m_fifthColumn, row.rarityOrDifficulty, -1);
    ReadAttrInt(node, "condition", row.condition, -1);
    ReadAttrString(node, "reward_label", row.rewardLabel, "");
}

RewardTables::RewardTables() {
    InstanceSlot<RewardTables>::SetInstance(this);
}

RewardTables::~RewardTables() {
    ReleaseAll();
    m_creation.table.reset();
    m_cardEdit.table.reset();
    m_missionEdit.table.reset();
    m_missionPlay.table.reset();
    InstanceSlot<RewardTables>::ClearInstance(this);
}

RewardTables* RewardTables::GetInstance() {
    return InstanceSlot<RewardTables>::GetInstance();
}

void RewardTables::AcquireCreation() {
    m_creation.Acquire(kRewardTableCreationPath);
}

void RewardTables::AcquireCardEdit() {
    AcquireRewardSlot(m_cardEdit, kCardEditRewardTablePath);
}

void RewardTables::AcquireMissionEdit() {
    AcquireRewardSlot(m_missionEdit, kMissionEditRewardTablePath);
}

void RewardTables::AcquireMissionPlay() {
    AcquireRewardSlot(m_missionPlay, kMissionPlayRewardTablePath);
}

void RewardTables::ReleaseAll() {
    m_creation.Release();
    m_cardEdit.Release();
    m_missionEdit.Release();
    m_missionPlay.Release();
}

const CreationRewardRow* RewardTables::FindCardEditReward(int32_t id) {
    return FindCreationReward(GetCardEditTable(), id);
}

const CreationRewardRow* RewardTables::FindMissionEditReward(int32_t id) {
    return FindCreationReward(GetMissionEditTable(), id);
}

const CreationRewardRow* RewardTables::FindMissionPlayReward(int32_t id) {
    return FindCreationReward(GetMissionPlayTable(), id);
}

const RewardTableCreation* RewardTables::GetCreationTable() {
    return RewardTables::GetInstance() != nullptr ? RewardTables::GetInstance()->m_creation.Get() : nullptr;
}

const CardEditRewardTable* RewardTables::GetCardEditTable() {
    return RewardTables::GetInstance() != nullptr ? RewardTables::GetInstance()->m_cardEdit.Get() : nullptr;
}

const MissionEditRewardTable* RewardTables::GetMissionEditTable() {
    return RewardTables::GetInstance() != nullptr ? RewardTables::GetInstance()->m_missionEdit.Get() : nullptr;
}

const MissionPlayRewardTable* RewardTables::GetMissionPlayTable() {
    return RewardTables::GetInstance() != nullptr ? RewardTables::GetInstance()->m_missionPlay.Get() : nullptr;
}

int32_t RewardTables::GetCount(int32_t slot) const {
    switch (slot) {
    case 0:
        return m_creation.count;
    case 1:
        return m_cardEdit.count;
    case 2:
        return m_missionEdit.count;
    case 3:
        return m_missionPlay.count;
    default:
        return 0;
    }
}

} // namespace Vantor::Velk
