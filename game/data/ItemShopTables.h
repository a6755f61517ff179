#pragma once
// The load-once holder of the consumable item table, the lottery group captions and the three hero-town
// shop tables kept for the whole run (shop list, sale rates, battle-app bonuses), with the item
// look-ups of the shop, gasha, reward, mission and icon code. One instance at a time, made by the game
// data manager. Main thread only.

#include "game/data/XmlDataTable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Velk {

class HeroTownItemShopBtlAppData;
class HeroTownShopListTable;
class HeroTownShopSaleData;
struct HeroTownItemShopBtlAppRow;

constexpr const char* kItemDataTablePath = "resource/mox7/common/data/ItemDataTable.xml";
constexpr const char* kLotteryGroupInfoTablePath = "resource/mox7/common/data/LotteryGroupInfoTable.xml";

// Item categories.
constexpr int32_t kItemCategoryGashaTicket = 0;
constexpr int32_t kItemCategoryBoost = 1;

// One item (fields named by their table columns).
struct ItemDataRow {
    int32_t id = -1;
    int32_t category = -1;    // 0 gasha tickets, 1 boost items
    int32_t subCategory = -1; // "sub_category"
    float param = 0.0f;
    std::string btlAbilityName;   // "btl_ability_name"
    int32_t useLimit = -1;        // "use_limit"
    int32_t validCount = -1;      // "valid_count"
    int32_t ownMax = -1;          // "own_max"
    int32_t limitChangePexa = -1; // "limit_change_pexa": money for each item beyond own_max
    std::string nameTextId;       // "name_text_id": label in message file 13
    std::string descTextId;       // "desc_text_id": label in message file 13
    std::string imageId;          // "image_id"
};

class ItemDataTable : public XmlRowTable<ItemDataRow> {
protected:
    std::string RootName() const override { return "ItemDataTable"; }
    void ReadRow(const XmlNode& node, ItemDataRow& row) override;
};

// A lottery group caption; the leading value is set by no column and stays 0.
struct LotteryGroupInfoRow {
    int32_t unused = 0;
    std::string group;
    std::string textId; // "text_id"
};

class LotteryGroupInfoTable : public XmlRowTable<LotteryGroupInfoRow> {
protected:
    std::string RootName() const override { return "LotteryGroupInfoTable"; }
    void ReadRow(const XmlNode& node, LotteryGroupInfoRow& row) override;
};

class ItemShopTables {
public:
    // Empty (no table); becomes the process-wide holder.
    ItemShopTables();
    // Destroys the five tables in holder order and clears the process-wide holder.
    ~ItemShopTables();
    ItemShopTables(const ItemShopTables&) = delete;
    ItemShopTables& operator=(const ItemShopTables&) = delete;

    static ItemShopTables* GetInstance();

    // Creates and loads, in holder order (items, captions, shop list, sale data, battle-app bonuses),
    // every table not yet present; present tables stay as they are.
    void Load();

    // The first item row with the id (file order), or null; null also without a holder.
    static const ItemDataRow* FindItem(int32_t id);
    // "none" for a null row or an empty text id; otherwise the label's text in message file 13 (the
    // label itself when the file does not know it).
    static void GetItemName(const ItemDataRow* row, std::string& text);
    static void GetItemDescription(const ItemDataRow* row, std::string& text);
    // 0 for null; otherwise the number of earlier rows with the same category and sub category (the walk
    // stops at the first row with the record's id).
    static int32_t GetItemGrade(const ItemDataRow* row);
    // The text id of the first caption row of the group, or "".
    static void GetLotteryGroupText(const std::string& group, std::string& text);
    // The first battle-app bonus row with the id, or null.
    static const HeroTownItemShopBtlAppRow* FindBattleAppItem(int32_t id);

    // The tables (null until loaded).
    const ItemDataTable* GetItemTable() const { return m_items.get(); }
    const LotteryGroupInfoTable* GetLotteryGroupInfoTable() const { return m_lotteryGroups.get(); }
    const HeroTownShopListTable* GetShopListTable() const { return m_shopList.get(); }
    const HeroTownShopSaleData* GetShopSaleData() const { return m_shopSale.get(); }
    const HeroTownItemShopBtlAppData* GetBattleAppData() const { return m_battleApps.get(); }

private:
    std::unique_ptr<ItemDataTable> m_items;
    std::unique_ptr<LotteryGroupInfoTable> m_lotteryGroups;
    std::unique_ptr<HeroTownShopListTable> m_shopList;
    std::unique_ptr<HeroTownShopSaleData> m_shopSale;
    std::unique_ptr<HeroTownItemShopBtlAppData> m_battleApps;
};

} // namespace Vantor::Velk
