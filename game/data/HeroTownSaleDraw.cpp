#include "game/data/HeroTownSaleDraw.h"

#include "engine/core/Log.h"
#include "game/data/AccessoryTables.h"
#include "game/data/BlankCardTables.h"
#include "game/data/CardDatabase.h"
#include "game/data/EditSealTables.h"
#include "game/data/HeroTownTables.h"
#include "game/data/ItemShopTables.h"
#include "game/data/MasterDataRandom.h"
#include "game/data/PlayDataFront.h"
#include "game/menu/storymap/StoryBoard.h"
#include "game/resource/RewardEntry.h"

#include <algorithm>
#include <cstdlib>

namespace Vantor::Velk {

const int32_t kHeroTownBattleApps[kHeroTownBattleAppCount] = {58, 57, 44, 32, 31, 55, 56, 21, 43, 42, 30, 8};

namespace {

enum class SaleProductCategory : int32_t {
    None = -1,
    Item = 0,
    Accessory = 1,
    SealPart = 2,
    BlankCard = 3,
    BattleApp = 4,
    AccessoryUnitSet = 5,
};

struct SaleCategoryMapping {
    SaleProductCategory category = SaleProductCategory::None;
    int32_t subtype = -1;
};

SaleCategoryMapping MapSaleLotteryCategory(int32_t lotteryCategory) {
    if (lotteryCategory >= 0 && lotteryCategory <= 6) {
        return {SaleProductCategory::Item, lotteryCategory + 1};
    }
    switch (lotteryCategory) {
    case 7:
        return {SaleProductCategory::BattleApp, -1};
    case 8:
    case 9:
    case 11:
    case 12:
        return {SaleProductCategory::Accessory, lotteryCategory - 8};
    case 10:
        return {SaleProductCategory::AccessoryUnitSet, 2};
    case 19:
        return {SaleProductCategory::BlankCard, -1};
    default:
        break;
    }
    if (lotteryCategory >= 13 && lotteryCategory <= 18) {
        return {SaleProductCategory::SealPart, lotteryCategory - 13};
    }
    return {};
}

const AccessoryTableRecord* SaleAccessory(int32_t id) {
    const AccessoryTables* tables = AccessoryTables::GetInstance();
    return tables != nullptr ? tables->FindById(tables->FindIndexById(id)) : nullptr;
}

// The seal part of the id in the table of its id range, and whether the id lies in the subtype's range.
bool SaleSealMatches(int32_t subtype, int32_t id, int32_t grade) {
    struct SealRange {
        int32_t first;
        int32_t end;
    };
    // Subtypes 1-4; subtype 5 (filters) has an empty range and never matches.
    static const SealRange kRanges[] = {{10001, 15000}, {15001, 16000}, {16001, 17000}, {17001, 18000}};
    if (subtype < 1 || subtype > 4) {
        return false;
    }
    const EditSealRow* row = nullptr;
    if (id >= 10001 && id <= 15000) {
        row = EditSealTables::FindCharacter(id);
    } else if (id >= 15001 && id <= 16000) {
        row = EditSealTables::FindBackground(id);
    } else if (id >= 16001 && id <= 17000) {
        row = EditSealTables::FindFrame(id);
    } else if (id >= 17001 && id <= 18000) {
        row = EditSealTables::FindEffect(id);
    }
    const SealRange& range = kRanges[subtype - 1];
    return row != nullptr && row->id >= range.first && row->id < range.end && row->rarity == grade;
}

bool SaleProductMatches(const SaleCategoryMapping& mapping, int32_t grade, const HeroTownShopRow& row) {
    switch (mapping.category) {
    case SaleProductCategory::Item: {
        const ItemDataRow* item = ItemShopTables::FindItem(row.itemId);
        return item != nullptr && item->subCategory == mapping.subtype && ItemShopTables::GetItemGrade(item) == grade;
    }
    case SaleProductCategory::Accessory: {
        const AccessoryTableRecord* record = SaleAccessory(row.itemId);
        return record != nullptr && record->effectType == mapping.subtype && record->rarity == grade;
    }
    case SaleProductCategory::SealPart:
        if (mapping.subtype == 0) {
            const AccessoryTableRecord* record = SaleAccessory(row.itemId);
            return record != nullptr && record->rarity == grade;
        }
        return SaleSealMatches(mapping.subtype, row.itemId, grade);
    case SaleProductCategory::BlankCard: {
        const BlankCardPatternRow* pattern = BlankCardTables::FindPattern(row.itemId);
        const int32_t rarity = grade == 3 ? 5 : grade; // grade 3 selects "UR"
        return pattern != nullptr && RarityFromCode(pattern->rarity) == rarity;
    }
    case SaleProductCategory::BattleApp: {
        const HeroTownItemShopBtlAppRow* app = ItemShopTables::FindBattleAppItem(row.itemId);
        const CardDatabase* database = CardDatabase::GetInstance();
        if (app == nullptr || app->btlAppId == 0 || database == nullptr) {
            return false;
        }
        const BattleAppRecord* record = database->FindAppById(app->btlAppId);
        return record != nullptr && record->rarity == grade;
    }
    case SaleProductCategory::AccessoryUnitSet: {
        const AccessoryTables* tables = AccessoryTables::GetInstance();
        const AccessoryUnitSetTableRecord* set = tables != nullptr ? tables->FindUnitSetById(row.itemId) : nullptr;
        const AccessoryTableRecord* record = set != nullptr ? SaleAccessory(set->accIds[0]) : nullptr;
        return record != nullptr && record->effectType == 2 && record->rarity == grade;
    }
    case SaleProductCategory::None:
        break;
    }
    return false;
}

// A display condition: kinds 0 and 1 hold; 2 needs an avatar slot of at least the level; 3 needs every
// scenario of the list cleared; other kinds fail.
bool SaleConditionHolds(int32_t kind, const std::string& target) {
    switch (kind) {
    case 0:
    case 1:
        return true;
    case 2: {
        const PlayDataFront* front = PlayDataFront::GetInstance();
        const unsigned long level = std::strtoul(target.c_str(), nullptr, 10);
        return front != nullptr && front->AnySlotLevelAtLeast(static_cast<int32_t>(std::min<unsigned long>(level, INT32_MAX)));
    }
    case 3:
        return StoryManager::AreScenariosCleared(ParseIdList(target)) != 0;
    default:
        return false;
    }
}

// The first index whose running sum of weights exceeds the roll (unsigned comparison), or -1.
template <class Weight> int32_t SalePickByRoll(const std::vector<Weight>& weights, uint64_t roll) {
    uint64_t sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        sum += static_cast<uint64_t>(static_cast<int64_t>(weights[i]));
        if (roll < sum) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

} // namespace

bool HeroTownSaleDraw::IsGradeOpen(int32_t lotteryCategory, int32_t grade) const {
    auto found = m_exhaustedGrades.find(lotteryCategory);
    return found == m_exhaustedGrades.end() ||
           std::find(found->second.begin(), found->second.end(), grade) == found->second.end();
}

void HeroTownSaleDraw::Draw(int32_t shopId, const std::string& saleLabel, const HeroTownShopTable& products,
                            std::vector<int32_t>& productIds, int32_t& lotteryCategory, int32_t& grade) {
    ++m_callCount;
    productIds.clear();
    const ItemShopTables* tables = ItemShopTables::GetInstance();
    const HeroTownShopSaleData* sale = tables != nullptr ? tables->GetShopSaleData() : nullptr;
    const std::vector<HeroTownShopSaleRow>* group = sale != nullptr ? sale->FindGroup(saleLabel) : nullptr;
    if (group == nullptr) {
        LogPrint("DataTable", "hero-town shop %d: sale label \"%s\" not found; nothing on sale", shopId,
                 saleLabel.c_str());
        return;
    }
    std::vector<HeroTownShopSaleRow> rows = *group;
    std::vector<int64_t> rates;
    int64_t total = 0;
    for (HeroTownShopSaleRow& row : rows) {
        if (std::find(m_excludedCategories.begin(), m_excludedCategories.end(), row.lotCategory) !=
            m_excludedCategories.end()) {
            row.categoryRate = 0;
        }
        const int64_t rate = std::max<int64_t>(row.categoryRate, 0); // a negative rate counts as 0
        rates.push_back(rate);
        total += rate;
    }
    uint64_t roll = 0;
    if (total > 0) {
        uint32_t value = 0;
        if (!MasterDataRandom::Next(value, "hero-town sale category")) {
            return;
        }
        roll = value % static_cast<uint64_t>(total);
    }
    const int32_t chosen = total > 0 ? SalePickByRoll(rates, roll) : -1;
    if (chosen < 0) {
        return;
    }
    const int32_t category = rows[static_cast<size_t>(chosen)].lotCategory;
    std::vector<int64_t> weights(kGradeCount, 0);
    int64_t weightSum = 0;
    for (int32_t k = 0; k < kGradeCount; ++k) {
        const int32_t rate = rows[static_cast<size_t>(chosen)].rarityRate[static_cast<size_t>(k)];
        weights[static_cast<size_t>(k)] = rate > 0 && IsGradeOpen(category, k) ? rate : 0;
        weightSum += weights[static_cast<size_t>(k)];
    }
    if (weightSum == 0) {
        m_excludedCategories.push_back(category);
        Draw(shopId, saleLabel, products, productIds, lotteryCategory, grade);
        return;
    }
    uint32_t value = 0;
    if (!MasterDataRandom::Next(value, "hero-town sale grade")) {
        return;
    }
    const int32_t drawnGrade = SalePickByRoll(weights, value % static_cast<uint64_t>(weightSum));
    lotteryCategory = category;
    grade = drawnGrade;
    std::vector<int32_t> showable;
    CollectSaleProducts(category, drawnGrade, products, productIds, showable);
    if (showable.empty() && m_callCount < kRetryLimit) {
        m_exhaustedGrades[category].push_back(drawnGrade);
        Draw(shopId, saleLabel, products, productIds, lotteryCategory, grade);
    }
}

void CollectSaleProducts(int32_t lotteryCategory, int32_t grade, const HeroTownShopTable& products,
                         std::vector<int32_t>& matching, std::vector<int32_t>& showable) {
    const SaleCategoryMapping mapping = MapSaleLotteryCategory(lotteryCategory);
    if (mapping.category == SaleProductCategory::None) {
        return;
    }
    for (const std::unique_ptr<HeroTownShopRow>& row : products.Rows()) {
        if (row->category != static_cast<int32_t>(mapping.category) || !SaleProductMatches(mapping, grade, *row)) {
            continue;
        }
        matching.push_back(row->id);
        bool shown = false;
        if (mapping.category == SaleProductCategory::BattleApp) {
            const HeroTownItemShopBtlAppRow* app = ItemShopTables::FindBattleAppItem(row->itemId);
            shown = app != nullptr && IsBattleAppOffered(app->btlAppId);
        } else {
            shown = SaleConditionHolds(row->dispStartCondition, row->dispStartCondTarget) &&
                    SaleConditionHolds(row->dispStartCondition2, row->dispStartCondTarget2);
        }
        if (shown) {
            showable.push_back(row->id);
        }
    }
}

bool IsBattleAppOffered(int32_t battleAppId) {
    const int32_t* end = kHeroTownBattleApps + kHeroTownBattleAppCount;
    const int32_t* found = std::find(kHeroTownBattleApps, end, battleAppId);
    if (found == end) {
        LogPrint("DataTable", "battle app %d is not one of the hero-town shop's apps; not offered", battleAppId);
        return false;
    }
    const int32_t bit = static_cast<int32_t>(found - kHeroTownBattleApps);
    const PlayDataFront* front = PlayDataFront::GetInstance();
    if (front == nullptr || (front->GetBattleAppUnlockMask() >> bit & 1) == 0) {
        return false;
    }
    const int32_t slot = PlayDataFront::CurrentSlot();
    return (front->GetSlotFlagWord(slot) >> bit & 1) == 0;
}

} // namespace Vantor::Velk
