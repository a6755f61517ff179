#include "game/data/EditMissionTables.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

namespace {

template <class Table> void AcquireMissionSlot(CountedTableSlot<Table>& slot, const char* path) {
    if (slot.Acquire(path)) {
        CheckRowIdsAscending(slot.table->Rows(), slot.table->GetTableName());
    }
}

} // namespace

void EditMissionCITable::ReadRow(const XmlNode& node, EditMissionCIRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "type_id", row.typeId, -1);
    ReadAttrInt(node, "level", row.level, -1);
    ReadAttrInt(node, "attack_min", row.attackMin, -1);
    ReadAttrInt(node, "attack_max", row.attackMax, -1);
    ReadAttrInt(node, "attack_perfect", row.attackPerfect, -1);
    ReadAttrInt(node, "deffence_min", row.deffenceMin, -1);
    ReadAttrInt(node, "deffence_max", row.deffenceMax, -1);
    ReadAttrInt(node, "deffence_perfect", row.deffencePerfect, -1);
}

void EditMissionStageTable::ReadRow(const XmlNode& node, EditMissionStageRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "order", row.order, -1);
    ReadAttrString(node, "name_msg_id", row.nameMsgId, "");
    ReadAttrInt(node, "stage_id", row.stageId, -1);
    ReadAttrInt(node, "stage_set_id", row.stageSetId, -1);
}

void EditMissionBgmTable::ReadRow(const XmlNode& node, EditMissionBgmRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "order", row.order, -1);
    ReadAttrInt(node, "category_id", row.categoryId, -1);
    ReadAttrInt(node, "name_msg_category", row.nameMsgCategory, -1);
    ReadAttrString(node, "name_msg_id", row.nameMsgId, "");
    ReadAttrInt(node, "bgm_id", row.bgmId, -1);
    ReadAttrInt(node, "bgm_set_id", row.bgmSetId, -1);
    ReadAttrInt(node, "save_bit", row.saveBit, -1);
}

void EditMissionUnlockTable::ReadRow(const XmlNode& node, EditMissionUnlockRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "type_id", row.typeId, -1);
    ReadAttrString(node, "msg_id", row.msgId, "");
    ReadAttrInt(node, "condition", row.condition, -1);
    ReadAttrInt(node, "param", row.param, -1);
}

void EditMissionPlayLotteryTable::ReadRow(const XmlNode& node, EditMissionPlayLotteryRow& row) {
    ReadAttrInt(node, "difficulty", row.difficulty, -1);
    ReadAttrString(node, "lottery_table", row.lotteryTable, "");
    ReadAttrInt(node, "lottery_num", row.lotteryNum, -1);
}

void EditMissionPlayOfficialRewardTable::ReadRow(const XmlNode& node, EditMissionPlayOfficialRewardRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrString(node, "reward_table1", row.rewardTable1, "");
    ReadAttrString(node, "reward_table2", row.rewardTable2, "");
}

void MinigameCILotTable::ReadRow(const XmlNode& node, MinigameCILotRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "difficulty", row.difficulty, -1);
    ReadAttrInt(node, "reward_rarity", row.rewardRarity, -1);
    ReadAttrFloat(node, "rate_win1", row.rateWin1);
    ReadAttrFloat(node, "rate_win2", row.rateWin2);
    ReadAttrFloat(node, "rate_win3", row.rateWin3);
    ReadAttrFloat(node, "add_rate_perfect1", row.addRatePerfect1);
    ReadAttrFloat(node, "add_rate_perfect2", row.addRatePerfect2);
    ReadAttrFloat(node, "add_rate_perfect3", row.addRatePerfect3);
}

EditMissionTables::EditMissionTables() {
    InstanceSlot<EditMissionTables>::SetInstance(this);
}

EditMissionTables::~EditMissionTables() {
    ReleaseAll();
    m_ci.table.reset();
    m_stage.table.reset();
    m_bgm.table.reset();
    m_unlock.table.reset();
    InstanceSlot<EditMissionTables>::ClearInstance(this);
}

EditMissionTables* EditMissionTables::GetInstance() {
    return InstanceSlot<EditMissionTables>::GetInstance();
}

void EditMissionTables::AcquireCI() {
    m_ci.Acquire(kEditMissionCITablePath);
}

void EditMissionTables::AcquireStage() {
    AcquireMissionSlot(m_stage, kEditMissionStageTablePath);
}

void EditMissionTables::AcquireBgm() {
    AcquireMissionSlot(m_bgm, kEditMissionBgmTablePath);
}

void EditMissionTables::AcquireUnlock() {
    m_unlock.Acquire(kEditMissionUnlockTablePath);
}

void EditMissionTables::ReleaseAll() {
    ReleaseCI();
    ReleaseStage();
    ReleaseBgm();
}

void EditMissionTables::ReleaseCI() {
    m_ci.Release();
}

void EditMissionTables::ReleaseStage() {
    m_stage.Release();
}

void EditMissionTables::ReleaseBgm() {
    m_bgm.Release();
}

void EditMissionTables::ReleaseUnlock() {
    m_unlock.Release();
}

const EditMissionStageRow* EditMissionTables::FindStage(int32_t id) {
    const EditMissionStageTable* table = GetStageTable();
    return table != nullptr ? RowAtIndex(table->Rows(), FindRowIndexById(table->Rows(), id)) : nullptr;
}

const EditMissionBgmRow* EditMissionTables::FindBgm(int32_t id) {
    const EditMissionBgmTable* table = GetBgmTable();
    return table != nullptr ? RowAtIndex(table->Rows(), FindRowIndexById(table->Rows(), id)) : nullptr;
}

const EditMissionCITable* EditMissionTables::GetCITable() {
    return EditMissionTables::GetInstance() != nullptr ? EditMissionTables::GetInstance()->m_ci.Get() : nullptr;
}

const EditMissionStageTable* EditMissionTables::GetStageTable() {
    return EditMissionTables::GetInstance() != nullptr ? EditMissionTables::GetInstance()->m_stage.Get() : nullptr;
}

const EditMissionBgmTable* EditMissionTables::GetBgmTable() {
    return EditMissionTables::GetInstance() != nullptr ? EditMissionTables::GetInstance()->m_bgm.Get() : nullptr;
}

const EditMissionUnlockTable* EditMissionTables::GetUnlockTable() {
    return EditMissionTables::GetInstance() != nullptr ? EditMissionTables::GetInstance()->m_unlock.Get() : nullptr;
}

int32_t EditMissionTables::GetCount(int32_t slot) const {
    switch (slot) {
    case 0:
        return m_ci.count;
    case 1:
        return m_stage.count;
    case 2:
        return m_bgm.count;
    case 3:
        return m_unlock.count;
    default:
        return 0;
    }
}

} // namespace Vantor::Velk
