#include "game/data/ItemShopTables.h"

#include "engine/core/InstanceSlot.h"
#include "game/data/HeroTownTables.h"
#include "game/resource/MessageTable.h"

namespace Vantor::Velk {

namespace {

template <class Table> void LoadItemShopTableOnce(std::unique_ptr<Table>& table, const char* path) {
    if (table == nullptr) {
        table = std::make_unique<Table>();
        LoadDataTableFile(*table, path);
    }
}

void ItemTextOfLabel(const std::string& label, std::string& text) {
    if (label.empty()) {
        text = "none";
        return;
    }
    text = MessageTable::GetInstance().GetTextByLabel(label, static_cast<int32_t>(MessageFileId::Item));
}

} // namespace

void ItemDataTable::ReadRow(const XmlNode& node, ItemDataRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "category", row.category, -1);
    ReadAttrInt(node, "sub_category", row.subCategory, -1);
    ReadAttrFloat(node, "param", row.param);
    ReadAttrString(node, "btl_ability_name", row.btlAbilityName, "");
    ReadAttrInt(node, "use_limit", row.useLimit, -1);
    ReadAttrInt(node, "valid_count", row.validCount, -1);
    ReadAttrInt(node, "own_max", row.ownMax, -1);
    ReadAttrInt(node, "limit_change_pexa", row.limitChangePexa, -1);
    ReadAttrString(node, "name_text_id", row.nameTextId, "");
    ReadAttrString(node, "desc_text_id", row.descTextId, "");
    ReadAttrString(node, "image_id", row.imageId, "");
}

void LotteryGroupInfoTable::ReadRow(const XmlNode& node, LotteryGroupInfoRow& row) {
    ReadAttrString(node, "group", row.group, "");
    ReadAttrString(node, "text_id", row.textId, "");
}

ItemShopTables::ItemShopTables() {
    InstanceSlot<ItemShopTables>::SetInstance(this);
}

ItemShopTables::~ItemShopTables() {
    m_items.reset();
    m_lotteryGroups.reset();
    m_shopList.reset();
    m_shopSale.reset();
    m_battleApps.reset();
    InstanceSlot<ItemShopTables>::ClearInstance(this);
}

ItemShopTables* ItemShopTables::GetInstance() {
    return InstanceSlot<ItemShopTables>::GetInstance();
}

void ItemShopTables::Load() {
    LoadItemShopTableOnce(m_items, kItemDataTablePath);
    LoadItemShopTableOnce(m_lotteryGroups, kLotteryGroupInfoTablePath);
    LoadItemShopTableOnce(m_shopList, kHeroTownShopListTablePath);
    LoadItemShopTableOnce(m_shopSale, kHeroTownShopSaleDataPath);
    LoadItemShopTableOnce(m_battleApps, kHeroTownItemShopBtlAppDataPath);
}

const ItemDataRow* ItemShopTables::FindItem(int32_t id) {
    const ItemDataTable* table =
        ItemShopTables::GetInstance() != nullptr ? ItemShopTables::GetInstance()->m_items.get() : nullptr;
    if (table == nullptr) {
        return nullptr;
    }
    for (const std::unique_ptr<ItemDataRow>& row : table->Rows()) {
        if (row->id == id) {
            return row.get();
        }
    }
    return nullptr;
}

void ItemShopTables::GetItemName(const ItemDataRow* row, std::string& text) {
    ItemTextOfLabel(row != nullptr ? row->nameTextId : std::string(), text);
}

void ItemShopTables::GetItemDescription(const ItemDataRow* row, std::string& text) {
    ItemTextOfLabel(row != nullptr ? row->descTextId : std::string(), text);
}

int32_t ItemShopTables::GetItemGrade(const ItemDataRow* row) {
    const ItemDataTable* table =
        ItemShopTables::GetInstance() != nullptr ? ItemShopTables::GetInstance()->m_items.get() : nullptr;
    if (row == nullptr || table == nullptr) {
        return 0;
    }
    int32_t grade = 0;
    for (const std::unique_ptr<ItemDataRow>& other : table->Rows()) {
        if (other->id == row->id) {
            break;
        }
        if (other->category == row->category && other->subCategory == row->subCategory) {
            ++grade;
        }
    }
    return grade;
}

void ItemShopTables::GetLotteryGroupText(const std::string& group, std::string& text) {
    text.clear();
    const LotteryGroupInfoTable* table =
        ItemShopTables::GetInstance() != nullptr ? ItemShopTables::GetInstance()->m_lotteryGroups.get() : nullptr;
    if (table == nullptr) {
        return;
    }
    for (const std::unique_ptr<LotteryGroupInfoRow>& row : table->Rows()) {
        if (row->group == group) {
            text = row->textId;
            return;
        }
    }
}

const HeroTownItemShopBtlAppRow* ItemShopTables::FindBattleAppItem(int32_t id) {
    const HeroTownItemShopBtlAppData* table =
        ItemShopTables::GetInstance() != nullptr ? ItemShopTables::GetInstance()->m_battleApps.get() : nullptr;
    if (table == nullptr) {
        return nullptr;
    }
    for (const std::unique_ptr<HeroTownItemShopBtlAppRow>& row : table->Rows()) {
        if (row->id == id) {
            return row.get();
        }
    }
    return nullptr;
}

} // namespace Vantor::Velk
