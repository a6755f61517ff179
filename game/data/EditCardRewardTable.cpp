#include "game/data/EditCardRewardTable.h"

#include "engine/core/Log.h"
#include "game/menu/cardedit/BlankCard.h"

namespace Vantor::Velk {

EditCardRewardTable& EditCardRewardTable::GetInstance() {
    static EditCardRewardTable instance;
    return instance;
}

void EditCardRewardTable::Clear() {
    m_rows.clear();
    m_templates.clear();
    m_random = nullptr;
}

const EditCardRewardRow* EditCardRewardTable::FindRow(int32_t id) const {
    for (const EditCardRewardRow& row : m_rows) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

const EditCardTemplateRow* EditCardRewardTable::FindTemplate(const std::string& key) const {
    for (const EditCardTemplateRow& row : m_templates) {
        if (row.key == key) {
            return &row;
        }
    }
    return nullptr;
}

const EditCardRewardRow* FindEditCardRewardRow(int32_t id) {
    return EditCardRewardTable::GetInstance().FindRow(id);
}

bool GenerateEditCardFromTemplate(const EditCardRewardTable& table, int32_t type, const std::string& key,
                                  BlankCard& card) {
    const EditCardTemplateRow* row = table.FindTemplate(key);
    if (row == nullptr) {
        Vantor::LogPrint("Data", "blank card template not found");
        return false;
    }
    int32_t battleType = card.battleType;
    switch (type) {
    case 1:
        battleType = 0;
        break;
    case 2:
        battleType = 1;
        break;
    case 3:
        battleType = 2;
        break;
    case 4: {
        if (!table.RandomSource()) {
            Vantor::LogPrint("Data", "blank card template: no random source for a drawn battle type");
            return false;
        }
        uint32_t roll = table.RandomSource()() % 30;
        battleType = roll < 10 ? 0 : (roll < 20 ? 1 : 2);
        break;
    }
    default:
        break;
    }
    card.battleType = battleType;
    card.rarity = row->rarity;
    card.param = row->param;
    card.ciDefault = row->ciDefault;
    card.enableAbility2 = row->enableAbility2;
    return true;
}

} // namespace Vantor::Velk
