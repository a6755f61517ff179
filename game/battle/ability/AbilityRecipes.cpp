#include "game/battle/ability/AbilityRecipes.h"

#include "game/battle/ability/AbilityAttackPhase.h"
#include "game/battle/ability/AbilityRoundTimings.h"
#include "game/battle/ability/CardAbility.h"

#include <map>
#include <tuple>
#include <utility>

namespace Vantor::Velk {

namespace {

// A class name and the builder of one recipe, before the keys are numbered.
struct RecipeRow {
    const char* className;
    AbilityBuilder build;
};

// A builder constructing T with (owner, record, args...) and then writing the key values.
template <typename T, typename... Args>
AbilityBuilder Recipe(AbilityKeyValues values, Args... args) {
    return [values, args...](BattleUnit* owner, const CardData::AbilityRecord* record) {
        std::unique_ptr<CardAbility> ability = MakeCardAbility<T>(owner, record, args...);
        values.Apply(ability.get());
        return ability;
    };
}

template <typename T, typename... Args>
RecipeRow Row(const char* className, Args... args) {
    return {className, Recipe<T>(AbilityKeyValues{}, args...)};
}

template <typename T, typename... Args>
RecipeRow RowWith(const char* className, AbilityKeyValues values, Args... args) {
    return {className, Recipe<T>(values, args...)};
}

AbilityKeyValues CameraView2() {
    AbilityKeyValues values;
    values.cameraView = 2;
    return values;
}

AbilityKeyValues TwoUses() {
    AbilityKeyValues values;
    values.usesLeft = 2;
    return values;
}

// A link-power-share ability as the factory builds it: round limit 1, marker pattern 2.
std::unique_ptr<CardAbility> MakeLinkPowerShare(BattleUnit* owner, const CardData::AbilityRecord* record) {
    return MakeCardAbility<AbilityLinkPowerShare>(owner, record);
}

std::vector<RecipeRow> SeriesOneRows() {
    return {
        Row<AbilityStaminaGuard>("AbilityStaminaGuard", 0, 0),
        Row<AbilityRecoveryBoost>("AbilityRecoveryBoost", 0),
        Row<AbilityLowProfile>("AbilityLowProfile", 0),
        RowWith<AbilityIntimidate>("AbilityIntimidate", CameraView2(), 0),
        Row<AbilityGuts>("AbilityGuts", 0),
        Row<AbilityFinalRoundPower>("AbilityFinalRoundPower", 0),
        Row<AbilityGuardBoost>("AbilityGuardBoost", 0),
        Row<AbilityPowerDouble>("AbilityPowerDouble", 0),
        Row<AbilityRoundStatBoost>("AbilityRoundStatBoost", 0, 2, 500, 0, 1.0f),
        Row<AbilityRoundStatBoost>("AbilityRoundStatBoost", 0, 3, 1000, 0, 1.0f),
        Row<AbilityRoundStatBoost>("AbilityRoundStatBoost", 0, 2, 0, 500, 1.0f),
        Row<AbilityRoundStatBoost>("AbilityRoundStatBoost", 0, 3, 0, 1000, 1.0f),
        {"AbilityLinkPowerShare", MakeLinkPowerShare},
        Row<AbilityLinkStaminaGuard>("AbilityLinkStaminaGuard"),
        Row<AbilityLinkStaminaRefill>("AbilityLinkStaminaRefill"),
        Row<AbilityLinkPowerGift>("AbilityLinkPowerGift", 1000),
        Row<AbilityLinkStaminaShare>("AbilityLinkStaminaShare", 25, 1),
        Row<AbilityLinkStaminaShare>("AbilityLinkStaminaShare", 50, 1),
        Row<AbilityLinkStaminaShare>("AbilityLinkStaminaShare", 60, 1),
        Row<AbilityStaminaLock>("AbilityStaminaLock", 1),
        Row<AbilityRepeatPowerUp>("AbilityRepeatPowerUp", 2),
        Row<AbilityTeamPowerUp>("AbilityTeamPowerUp", 2, 500),
        Row<AbilityTeamPowerUp>("AbilityTeamPowerUp", 2, 1000),
        Row<AbilityTeamPowerUp>("AbilityTeamPowerUp", 2, 1500),
        Row<AbilityTeamDamageHalve>("AbilityTeamDamageHalve", 1),
        Row<AbilityTargetRule>("AbilityTargetRule", 1, 1),
        Row<AbilityTargetRule>("AbilityTargetRule", 1, 2),
        Row<AbilityTargetLure>("AbilityTargetLure", 1, 1, 1, 1, 1, -1, 1),
        Row<AbilityHeavyStrike>("AbilityHeavyStrike", 1),
        Row<AbilityLoneWarrior>("AbilityLoneWarrior", 1, 0),
        Row<AbilityStandIn>("AbilityStandIn", 2, 0, 0),
        Row<AbilityEnergySteal>("AbilityEnergySteal", 1, 0, 2, 0, -1, 0, 1, 0),
        Row<AbilityEnergySteal>("AbilityEnergySteal", 1, 2, 0, 0, -1, 0, 1, 0),
        Row<AbilityCounterPowerUp>("AbilityCounterPowerUp", 1),
        Row<AbilityKnockoutBlow>("AbilityKnockoutBlow", 1),
        Row<AbilityTargetPowerDown>("AbilityTargetPowerDown", 1),
        Row<AbilityEnergyAbsorb>("AbilityEnergyAbsorb", 1),
        RowWith<AbilityPoisonGas>("AbilityPoisonGas", CameraView2(), 0),
        RowWith<AbilityOverdriveRecoil>("AbilityOverdriveRecoil", TwoUses(), 0),
        Row<AbilityAttackFactorGrowth>("AbilityAttackFactorGrowth", 2, 1.1f),
        Row<AbilityAttackFactorGrowth>("AbilityAttackFactorGrowth", 2, 1.2f),
        Row<AbilityAttackFactorGrowth>("AbilityAttackFactorGrowth", 2, 1.3f),
        Row<AbilityTeamHpGrowth>("AbilityTeamHpGrowth", 0, 3000),
        Row<AbilityTeamHpGrowth>("AbilityTeamHpGrowth", 0, 4000),
        Row<AbilityTeamHpGrowth>("AbilityTeamHpGrowth", 0, 5000),
        Row<AbilityRegeneration>("AbilityRegeneration", 2, 500),
        Row<AbilityRoundEndGrowth>("AbilityRoundEndGrowth", 2, 1000, 0),
        RowWith<AbilityRevengeBlast>("AbilityRevengeBlast", TwoUses(), 0, 1),
    };
}

// Numbers the keys: a class listed more than once gets "#1", "#2", ... in the order of its rows.
std::vector<AbilityRecipe> NumberRecipes(std::vector<RecipeRow> rows) {
    std::map<std::string, int32_t> total;
    for (const RecipeRow& row : rows) {
        ++total[row.className];
    }
    std::map<std::string, int32_t> seen;
    std::vector<AbilityRecipe> recipes;
    recipes.reserve(rows.size());
    for (RecipeRow& row : rows) {
        std::string key = row.className;
        if (total[key] > 1) {
            key += "#" + std::to_string(++seen[key]);
        }
        recipes.push_back({std::move(key), std::move(row.build)});
    }
    return recipes;
}

} // namespace

namespace AbilityRecipes {

const std::vector<AbilityRecipe>& ForSeries(int32_t series) {
    static const std::map<int32_t, std::vector<AbilityRecipe>> tables = {
        {1, NumberRecipes(SeriesOneRows())},
    };
    static const std::vector<AbilityRecipe> none;
    const auto found = tables.find(series);
    return found != tables.end() ? found->second : none;
}

const AbilityRecipe* Find(int32_t series, const std::string& key) {
    for (const AbilityRecipe& recipe : ForSeries(series)) {
        if (recipe.key == key) {
            return &recipe;
        }
    }
    return nullptr;
}

} // namespace AbilityRecipes

} // namespace Vantor::Velk
