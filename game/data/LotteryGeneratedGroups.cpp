// The built-in lottery groups: every accessory, item, blank-card pattern or seal part of a kind and
// rarity, generated from the loaded master data when a lottery file references the group's name.

#include "game/data/LotteryTable.h"

#include "engine/core/Log.h"
#include "game/data/AccessoryTables.h"
#include "game/data/BlankCardTables.h"
#include "game/data/EditSealTables.h"
#include "game/data/ItemShopTables.h"

#include <array>
#include <map>

namespace Vantor::Velk {

namespace {

enum class BuiltInGroupSource { Accessories, ItemsByCategory, FixedItems, BlankCards, SealParts };

// Accessory scopes.
constexpr int32_t kGroupAccessoryAll = 0;
constexpr int32_t kGroupAccessoryAbility = 1;
constexpr int32_t kGroupAccessorySpecial = 2;
constexpr int32_t kGroupAccessoryParam = 3;
constexpr int32_t kGroupAccessoryWaza = 4;

// Seal table selections: bits 0..4 character, background, frame, effect, filter.
constexpr int32_t kGroupSealCharacter = 1;
constexpr int32_t kGroupSealNoCharacter = 2 | 4 | 8 | 16;
constexpr int32_t kGroupSealAll = 1 | 2 | 4 | 8 | 16;

struct BuiltInGroup {
    BuiltInGroupSource source = BuiltInGroupSource::Accessories;
    int32_t rarity = 0;
    int32_t argument = 0; // accessory scope, item category, fixed list, battle type or seal tables
};

constexpr std::array<const char*, 6> kAccessorySuffixes = {"C", "R", "SR", "SR+", "UR", "UR+"};
constexpr std::array<const char*, 6> kGroupSuffixes = {"N", "M", "G", "Gp", "T", "Tp"};

struct FixedBoostList {
    const char* name;
    std::vector<int32_t> ids;
};

const std::vector<FixedBoostList>& FixedBoostLists() {
    static const std::vector<FixedBoostList> lists = {
        {"boostitem_A", {200, 201, 300}},
        {"boostitem_B", {200, 201, 300, 600}},
        {"boostitem_C", {200, 201, 202, 300, 301, 100, 600}},
        {"boostitem_D", {200, 201, 202, 300, 301, 100, 400, 500, 600}},
        {"boostitem_F", {200, 201, 202, 203, 300, 301, 100, 400, 500, 600, 601, 602}},
        {"boostitem_G", {200, 201, 202, 203, 300, 301, 302, 100, 400, 500, 600, 601, 602}},
        {"boostitem_H", {200, 201, 202, 203, 300, 301, 302, 700, 701, 100, 400, 500, 600, 601, 602}},
    };
    return lists;
}

const std::map<std::string, BuiltInGroup>& BuiltInGroups() {
    static const std::map<std::string, BuiltInGroup> groups = [] {
        std::map<std::string, BuiltInGroup> made;
        const auto add = [&made](const std::string& name, BuiltInGroupSource source, int32_t rarity, int32_t argument) {
            made[name] = BuiltInGroup{source, rarity, argument};
        };
        for (int32_t r = 0; r < 6; ++r) {
            const std::string suffix = kGroupSuffixes[static_cast<size_t>(r)];
            add(std::string("accessory_") + kAccessorySuffixes[static_cast<size_t>(r)], BuiltInGroupSource::Accessories,
                r, kGroupAccessoryAll);
            add("Accessory_Group" + suffix, BuiltInGroupSource::Accessories, r, kGroupAccessoryAll);
            add("Accessory_Ability_" + suffix, BuiltInGroupSource::Accessories, r, kGroupAccessoryAbility);
            add("Accessory_Special_" + suffix, BuiltInGroupSource::Accessories, r, kGroupAccessorySpecial);
            add("Accessory_Param_" + suffix, BuiltInGroupSource::Accessories, r, kGroupAccessoryParam);
            add("Accessory_Finish_" + suffix, BuiltInGroupSource::Accessories, r, kGroupAccessoryWaza);
            add("creation_" + suffix + "_char", BuiltInGroupSource::SealParts, r, kGroupSealCharacter);
            add("creation_" + suffix, BuiltInGroupSource::SealParts, r, kGroupSealAll);
        }
        add("creation_nochara_N", BuiltInGroupSource::SealParts, 0, kGroupSealNoCharacter);
        add("creation_nochara_M", BuiltInGroupSource::SealParts, 1, kGroupSealNoCharacter);
        add("all_gasha_ticket", BuiltInGroupSource::ItemsByCategory, 0, kItemCategoryGashaTicket);
        add("boostitem_ALL", BuiltInGroupSource::ItemsByCategory, 0, kItemCategoryBoost);
        const std::vector<FixedBoostList>& lists = FixedBoostLists();
        for (size_t i = 0; i < lists.size(); ++i) {
            add(lists[i].name, BuiltInGroupSource::FixedItems, 0, static_cast<int32_t>(i));
        }
        const std::array<std::pair<const char*, int32_t>, 4> kinds = {
            {{"All", -1}, {"Elite", 0}, {"Hero", 1}, {"Berserker", 2}}};
        const std::array<std::pair<const char*, int32_t>, 4> ranks = {{{"C", 0}, {"R", 1}, {"SR", 2}, {"UR", 5}}};
        for (const auto& kind : kinds) {
            for (const auto& rank : ranks) {
                add(std::string("BlankCard_") + kind.first + "_Rank" + rank.first, BuiltInGroupSource::BlankCards,
                    rank.second, kind.second);
            }
        }
        return made;
    }();
    return groups;
}

void LogMissingGroupSource(const std::string& name, const char* source) {
    LogPrint("DataTable", "lottery group %s: the %s are not loaded; the group is empty", name.c_str(), source);
}

// False (with a log line) when a table the scope reads is not loaded.
bool AppendAccessoryGroup(const BuiltInGroup& group, std::vector<LotteryEntry>& out) {
    const AccessoryTables* tables = AccessoryTables::GetInstance();
    const auto wanted = [&group](int32_t scope) {
        return group.argument == kGroupAccessoryAll || group.argument == scope;
    };
    const auto take = [&group](const AccessoryTableRecord& record) {
        return record.rarity == group.rarity && record.getPattern == 0;
    };
    const std::array<std::pair<AccessoryKind, int32_t>, 5> order = {{{AccessoryKind::Ability, kGroupAccessoryAbility},
                                                                     {AccessoryKind::Special, kGroupAccessorySpecial},
                                                                     {AccessoryKind::Unit, kGroupAccessorySpecial},
                                                                     {AccessoryKind::Parameter, kGroupAccessoryParam},
                                                                     {AccessoryKind::Waza, kGroupAccessoryWaza}}};
    if (tables == nullptr) {
        return false;
    }
    for (const auto& [kind, scope] : order) {
        if (wanted(scope) && (tables->GetTable(kind) == nullptr ||
                              (kind == AccessoryKind::Unit && tables->GetUnitSetTable() == nullptr))) {
            return false;
        }
    }
    for (const auto& [kind, scope] : order) {
        if (!wanted(scope)) {
            continue;
        }
        for (const std::unique_ptr<AccessoryTableRecord>& record : tables->GetTable(kind)->Rows()) {
            if (!take(*record)) {
                continue;
            }
            if (kind != AccessoryKind::Unit) {
                out.push_back(MakeLotteryEntry("", kLotteryCategoryAccessory, record->id));
                continue;
            }
            for (const std::unique_ptr<AccessoryUnitSetTableRecord>& set : tables->GetUnitSetTable()->Rows()) {
                if (set->accIds[0] == record->id) {
                    out.push_back(MakeLotteryEntry("", kLotteryCategoryAccessorySet, set->id));
                    break;
                }
            }
        }
    }
    return true;
}

bool AppendSealGroup(const BuiltInGroup& group, const std::array<const EditSealTable*, 4>& others,
                     const EditSealCharacterTable* characters, std::vector<LotteryEntry>& out) {
    if ((group.argument & kGroupSealCharacter) != 0 && characters == nullptr) {
        return false;
    }
    for (size_t i = 0; i < others.size(); ++i) {
        if ((group.argument & (2 << i)) != 0 && others[i] == nullptr) {
            return false;
        }
    }
    const auto take = [&group](const EditSealRow& row) { return row.dlcIndex <= 0 && row.rarity == group.rarity; };
    if ((group.argument & kGroupSealCharacter) != 0) {
        for (const std::unique_ptr<EditSealCharacterRow>& row : characters->Rows()) {
            if (take(*row)) {
                out.push_back(MakeLotteryEntry("", kLotteryCategorySeal, row->id));
            }
        }
    }
    for (size_t i = 0; i < others.size(); ++i) {
        if ((group.argument & (2 << i)) == 0) {
            continue;
        }
        for (const std::unique_ptr<EditSealRow>& row : others[i]->Rows()) {
            if (take(*row)) {
                out.push_back(MakeLotteryEntry("", kLotteryCategorySeal, row->id));
            }
        }
    }
    return true;
}

} // namespace

void LotteryTable::BuildGeneratedGroup(const std::string& name) {
    if (HasGeneratedGroup(name)) {
        return;
    }
    const std::map<std::string, BuiltInGroup>& builtIn = BuiltInGroups();
    auto found = builtIn.find(name);
    if (found == builtIn.end()) {
        return;
    }
    const BuiltInGroup& group = found->second;
    std::vector<LotteryEntry>& out = m_generated[name];
    switch (group.source) {
    case BuiltInGroupSource::Accessories:
        if (!AppendAccessoryGroup(group, out)) {
            out.clear();
            LogMissingGroupSource(name, "accessory tables");
        }
        break;
    case BuiltInGroupSource::ItemsByCategory: {
        const ItemShopTables* holder = ItemShopTables::GetInstance();
        const ItemDataTable* items = holder != nullptr ? holder->GetItemTable() : nullptr;
        if (items == nullptr) {
            LogMissingGroupSource(name, "item tables");
            break;
        }
        for (const std::unique_ptr<ItemDataRow>& row : items->Rows()) {
            if (row->category == group.argument) {
                out.push_back(MakeLotteryEntry("", kLotteryCategoryItem, row->id));
            }
        }
        break;
    }
    case BuiltInGroupSource::FixedItems:
        for (int32_t id : FixedBoostLists()[static_cast<size_t>(group.argument)].ids) {
            out.push_back(MakeLotteryEntry("", kLotteryCategoryItem, id));
        }
        break;
    case BuiltInGroupSource::BlankCards: {
        const BlankCardTables* holder = BlankCardTables::GetInstance();
        const BlankCardPatternTable* patterns = holder != nullptr ? holder->GetPatternTable() : nullptr;
        if (patterns == nullptr) {
            LogMissingGroupSource(name, "blank card tables");
            break;
        }
        for (const std::unique_ptr<BlankCardPatternRow>& row : patterns->Rows()) {
            if (row->isRandom != 1 && row->id != 1 && row->id != 99 && RarityFromCode(row->rarity) == group.rarity &&
                (group.argument < 0 || row->battleType == group.argument)) {
                out.push_back(MakeLotteryEntry("", kLotteryCategoryBlankCard, row->id));
            }
        }
        break;
    }
    case BuiltInGroupSource::SealParts: {
        const std::array<const EditSealTable*, 4> others = {
            EditSealTables::GetBackgroundTable(), EditSealTables::GetFrameTable(), EditSealTables::GetEffectTable(),
            EditSealTables::GetFilterTable()};
        if (!AppendSealGroup(group, others, EditSealTables::GetCharacterTable(), out)) {
            out.clear();
            LogMissingGroupSource(name, "seal tables");
        }
        break;
    }
    }
}

} // namespace Vantor::Velk
