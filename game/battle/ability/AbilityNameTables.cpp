#include "game/battle/ability/AbilityNameTables.h"

#include "engine/core/Log.h"
#include "game/battle/ability/AbilityRecipes.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"

#include <memory>
#include <utility>

namespace Vantor::Velk {

namespace {

constexpr const char* kAbilityNamesSection = "AbilityNames";
constexpr const char* kAbilityFixedNamesSection = "AbilityFixedNames";

std::unique_ptr<AbilityNameTables>& AbilityNameTablesInstance() {
    static std::unique_ptr<AbilityNameTables> instance;
    return instance;
}

AbilityNameTables ReadAbilityNameTables() {
    const GameDataFile& data = GameData::Get();
    AbilityNameTables read;
    for (int32_t series = 1; series <= 105; ++series) {
        if (!AbilityNameTables::HasFactory(series)) {
            continue;
        }
        std::vector<std::string> names;
        std::vector<std::string> keys;
        for (int32_t entry = 1;; ++entry) {
            const std::string prefix = std::to_string(series) + "." + std::to_string(entry);
            const std::string* name = data.Find(kAbilityNamesSection, prefix);
            if (name == nullptr) {
                break;
            }
            names.push_back(*name);
            const std::string* key = data.Find(kAbilityNamesSection, prefix + ".Recipe");
            if (key != nullptr && AbilityRecipes::Find(series, *key) == nullptr) {
                LogPrint("ability", "AbilityNames %s.Recipe: no recipe \"%s\" in series %d\n", prefix.c_str(),
                         key->c_str(), series);
                key = nullptr;
            }
            keys.push_back(key != nullptr ? *key : std::string());
        }
        if (!names.empty()) {
            read.lists[series] = std::move(names);
            read.recipeKeys[series] = std::move(keys);
        }
    }
    if (const std::string* support = data.Find(kAbilityNamesSection, "SupportEffect")) {
        read.supportEffectName = *support;
    }
    const std::pair<const char*, std::string*> bonuses[] = {
        {"Bonus.HitPoints", &read.hitPointBonusName},
        {"Bonus.Energy", &read.energyBonusName},
        {"Bonus.Miracle", &read.miracleBonusName},
        {"Bonus.Blessing", &read.blessingName},
        {"Bonus.AvatarLevel", &read.avatarLevelName},
        {"Bonus.QuellanLevel", &read.quellanLevelName},
        {"Bonus.QuellanExplosion", &read.quellanExplosionName},
        {"Field.Escape", &read.escapeName},
        {"Field.IceCurse", &read.iceCurseName},
        {"Field.VictoryGoddess", &read.victoryGoddessName},
        {"Field.SpecialOrbBurst", &read.specialOrbBurstName},
    };
    for (const auto& [key, field] : bonuses) {
        if (const std::string* name = data.Find(kAbilityNamesSection, key)) {
            *field = *name;
        }
    }
    if (const GameDataSection* fixed = data.FindSection(kAbilityFixedNamesSection)) {
        for (const GameDataEntry& entry : fixed->Entries()) {
            read.fixedNames[entry.key] = entry.value;
        }
    }
    return read;
}

} // namespace

const AbilityNameTables& AbilityNameTables::Get() {
    if (!AbilityNameTablesInstance()) {
        AbilityNameTablesInstance() = std::make_unique<AbilityNameTables>(ReadAbilityNameTables());
    }
    return *AbilityNameTablesInstance();
}

void AbilityNameTables::Reload() {
    AbilityNameTablesInstance() = std::make_unique<AbilityNameTables>(ReadAbilityNameTables());
}

bool AbilityNameTables::HasFactory(int32_t series) {
    return (series >= 1 && series <= 18) || series == 20 || (series >= 101 && series <= 105);
}

int32_t AbilityNameTables::FindEntry(int32_t series, const std::string& name) const {
    const std::vector<std::string>& list = GetList(series);
    for (size_t index = 0; index < list.size(); ++index) {
        if (list[index] == name) {
            return static_cast<int32_t>(index + 1);
        }
    }
    return 0;
}

const std::string& AbilityNameTables::GetRecipeKey(int32_t series, int32_t entry) const {
    static const std::string empty;
    const auto found = recipeKeys.find(series);
    if (found == recipeKeys.end() || entry < 1 || entry > static_cast<int32_t>(found->second.size())) {
        return empty;
    }
    return found->second[static_cast<size_t>(entry - 1)];
}

const std::string& AbilityNameTables::GetFixedName(const std::string& key) const {
    static const std::string empty;
    const auto found = fixedNames.find(key);
    return found != fixedNames.end() ? found->second : empty;
}

const std::vector<std::string>& AbilityNameTables::GetList(int32_t series) const {
    static const std::vector<std::string> empty;
    const auto found = lists.find(series);
    return found != lists.end() ? found->second : empty;
}

} // namespace Vantor::Velk
