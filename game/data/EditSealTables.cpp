#include "game/data/EditSealTables.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/LanguageText.h"

namespace Vantor::Velk {

namespace {

template <class Row> const Row* FindSealRow(const XmlRowTable<Row>* table, int32_t id) {
    if (table == nullptr) {
        return nullptr;
    }
    const int32_t index = FindRowIndexById(table->Rows(), id);
    return RowAtIndex(table->Rows(), index);
}

} // namespace

void EditSealTable::ReadSealColumns(const XmlNode& node, EditSealRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "order_id", row.orderId, -1);
    ReadAttrInt(node, "dlc_index", row.dlcIndex, -1);
    ReadAttrString(node, "name", row.name, "");
    ReadAttrString(node, "name_msg_id", row.nameMsgId, "");
    ReadAttrInt(node, "rarity", row.rarity, -1);
    ReadAttrString(node, "resource_name", row.resourceName, "");
    ReadAttrFloat(node, "center_x", row.centerX);
    ReadAttrFloat(node, "center_y", row.centerY);
}

void EditSealCharacterTable::ReadRow(const XmlNode& node, EditSealCharacterRow& row) {
    EditSealTable::ReadSealColumns(node, row);
    ReadAttrString(node, "chara_id", row.charaId, "");
    ReadAttrString(node, "ch_string", row.chString, "");
    ReadAttrString(node, "costume_id", row.costumeId, "");
    ReadAttrInt(node, "change_lv", row.changeLv, -1);
    ReadAttrString(node, "cos_str", row.cosStr, "");
    ReadAttrInt(node, "main_chara_disable", row.mainCharaDisable, -1);
}

void EditSealCharacterTable::ConvertCharaIdsToFullWidth() {
    for (const std::unique_ptr<EditSealCharacterRow>& row : Rows()) {
        row->charaId = ToFullWidth(row->charaId);
    }
}

EditSealTables::EditSealTables() {
    InstanceSlot<EditSealTables>::SetInstance(this);
}

EditSealTables::~EditSealTables() {
    ReleaseAll();
    m_character.table.reset();
    m_background.table.reset();
    m_frame.table.reset();
    m_effect.table.reset();
    m_filter.table.reset();
    InstanceSlot<EditSealTables>::ClearInstance(this);
}

EditSealTables* EditSealTables::GetInstance() {
    return InstanceSlot<EditSealTables>::GetInstance();
}

void EditSealTables::AcquireSealSlot(CountedTableSlot<EditSealTable>& slot, const char* path) {
    if (slot.AcquireOrLoadFresh(path)) {
        CheckRowIdsAscending(slot.table->Rows(), slot.table->GetTableName());
    }
}

void EditSealTables::AcquireCharacter() {
    if (m_character.AcquireOrLoadFresh(kEditSealCharacterTablePath)) {
        m_character.table->ConvertCharaIdsToFullWidth();
        CheckRowIdsAscending(m_character.table->Rows(), m_character.table->GetTableName());
    }
}

void EditSealTables::AcquireBackground() {
    AcquireSealSlot(m_background, kEditSealBackgroundTablePath);
}

void EditSealTables::AcquireFrame() {
    AcquireSealSlot(m_frame, kEditSealFrameTablePath);
}

void EditSealTables::AcquireEffect() {
    AcquireSealSlot(m_effect, kEditSealEffectTablePath);
}

void EditSealTables::AcquireFilter() {
    AcquireSealSlot(m_filter, kEditSealFilterTablePath);
}

void EditSealTables::ReleaseAll() {
    m_character.Release();
    m_background.Release();
    m_frame.Release();
    m_effect.Release();
    m_filter.Release();
}

bool EditSealTables::AreAllLoaded() {
    const EditSealTables* tables = EditSealTables::GetInstance();
    return tables != nullptr && tables->m_character.Get() != nullptr && tables->m_background.Get() != nullptr &&
           tables->m_frame.Get() != nullptr && tables->m_effect.Get() != nullptr && tables->m_filter.Get() != nullptr;
}

const EditSealCharacterTable* EditSealTables::GetCharacterTable() {
    return EditSealTables::GetInstance() != nullptr ? EditSealTables::GetInstance()->m_character.Get() : nullptr;
}

const EditSealTable* EditSealTables::GetBackgroundTable() {
    return EditSealTables::GetInstance() != nullptr ? EditSealTables::GetInstance()->m_background.Get() : nullptr;
}

const EditSealTable* EditSealTables::GetFrameTable() {
    return EditSealTables::GetInstance() != nullptr ? EditSealTables::GetInstance()->m_frame.Get() : nullptr;
}

const EditSealTable* EditSealTables::GetEffectTable() {
    return EditSealTables::GetInstance() != nullptr ? EditSealTables::GetInstance()->m_effect.Get() : nullptr;
}

const EditSealTable* EditSealTables::GetFilterTable() {
    return EditSealTables::GetInstance() != nullptr ? EditSealTables::GetInstance()->m_filter.Get() : nullptr;
}

const EditSealCharacterRow* EditSealTables::FindCharacter(int32_t id) {
    return FindSealRow<EditSealCharacterRow>(GetCharacterTable(), id);
}

const EditSealRow* EditSealTables::FindBackground(int32_t id) {
    return FindSealRow<EditSealRow>(GetBackgroundTable(), id);
}

const EditSealRow* EditSealTables::FindFrame(int32_t id) {
    return FindSealRow<EditSealRow>(GetFrameTable(), id);
}

const EditSealRow* EditSealTables::FindEffect(int32_t id) {
    return FindSealRow<EditSealRow>(GetEffectTable(), id);
}

const EditSealRow* EditSealTables::FindFilter(int32_t id) {
    return FindSealRow<EditSealRow>(GetFilterTable(), id);
}

int32_t EditSealTables::GetCount(int32_t slot) const {
    switch (slot) {
    case 0:
        return m_character.count;
    case 1:
        return m_background.count;
    case 2:
        return m_frame.count;
    case 3:
        return m_effect.count;
    case 4:
        return m_filter.count;
    default:
        return 0;
    }
}

} // namespace Vantor::Velk
