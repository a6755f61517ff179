#include "game/battle/ability/AbilityRecipes.h"

#include "game/battle/ability/AbilityAimedStrikes.h"
#include "game/battle/ability/AbilityAttackBoosts.h"
#include "game/battle/ability/AbilityAttackPhase.h"
#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/ability/AbilityOpeningBoosts.h"
#include "game/battle/ability/AbilityRivalResolve.h"
#include "game/battle/ability/AbilityRoundTimings.h"
#include "game/battle/ability/CardAbilityAttackTrigger.h"
#include "game/battle/ability/CardAbilityCardChange.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/ability/CardAbilityTransform.h"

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

AbilityKeyValues TwoUsesGroup1() {
    AbilityKeyValues values;
    values.usesLeft = 2;
    values.abilityGroup = 1;
    return values;
}

// A hero pair whose partner is the fixed name "<series>.<key>.Partner" of the game data.
AbilityBuilder HeroPairRecipe(int32_t series, const std::string& key, float solo, float pair, int32_t reusable) {
    return [=](BattleUnit* owner, const CardData::AbilityRecord* record) {
        const std::string& partner =
            AbilityNameTables::Get().GetFixedName(std::to_string(series) + "." + key + ".Partner");
        return MakeCardAbility<AbilityHeroPair>(owner, record, 1, 0, solo, pair, reusable, partner);
    };
}

std::vector<RecipeRow> SeriesTwoRows() {
    std::vector<RecipeRow> rows = {
        Row<AbilityPotentialUnlock>("AbilityPotentialUnlock", 0),
        Row<AbilityBrainwashed>("AbilityBrainwashed", 0, 0),
        Row<AbilityBrainwashed>("AbilityBrainwashed", 0, 1),
        Row<AbilityGoodFortune>("AbilityGoodFortune", 0),
        Row<AbilityStaminaGuard>("AbilityStaminaGuard", 0, 0),
        Row<AbilityTeamHpUp>("AbilityTeamHpUp", 0, 1000),
        Row<AbilitySquadBond>("AbilitySquadBond", 0, 0, 0),
        Row<AbilitySquadBond>("AbilitySquadBond", 0, 0, 1),
        Row<AbilityTributeToLeader>("AbilityTributeToLeader", 0, 0),
        Row<AbilityLowProfile>("AbilityLowProfile", 0),
        Row<AbilitySteadfastPromise>("AbilitySteadfastPromise", 0),
        Row<AbilityOrbitalBarrage>("AbilityOrbitalBarrage", 0),
        Row<AbilityOrbitalBarrage>("AbilityOrbitalBarrage", 1),
        Row<AbilityLastStand>("AbilityLastStand", 0, 0.2f, 3000, 1.0f),
        Row<AbilityLastStand>("AbilityLastStand", 0, 0.1f, 0, 3.0f),
        Row<AbilityFallenComradeRage>("AbilityFallenComradeRage", 0, 3.0f, 0),
        Row<AbilityRoundStatBoost>("AbilityRoundStatBoost", 0, 2, 0, 500, 1.0f),
        Row<AbilityRoundStatBoost>("AbilityRoundStatBoost", 0, 2, 500, 0, 1.0f),
        Row<AbilityRoundStatBoost>("AbilityRoundStatBoost", 0, 3, 0, 0, 1.2f),
        Row<AbilityLinkStaminaShare>("AbilityLinkStaminaShare", 25, 0),
        Row<AbilityLinkStaminaShare>("AbilityLinkStaminaShare", 65, 1),
        Row<AbilityLinkTargetWeightDown>("AbilityLinkTargetWeightDown"),
        Row<AbilityLinkBind>("AbilityLinkBind"),
        Row<AbilityLinkGuidance>("AbilityLinkGuidance"),
        Row<AbilityLinkGuardGift>("AbilityLinkGuardGift"),
        Row<AbilityLinkStaminaGuard>("AbilityLinkStaminaGuard"),
        Row<AbilityLinkPowerGift>("AbilityLinkPowerGift", 2000),
        Row<AbilityHungryPower>("AbilityHungryPower", 1),
        Row<AbilityDutyBound>("AbilityDutyBound", 1),
        Row<AbilityKindHeart>("AbilityKindHeart", 2, 25),
        Row<AbilityVanish>("AbilityVanish", 1),
        Row<AbilityTransformPowerGuard>("AbilityTransformPowerGuard", 2, 0, 2000, 0, 6, 0, 0, 0),
        Row<AbilityTransformPowerGuard>("AbilityTransformPowerGuard", 2, 0, 3000, 0, 7, 0, 0, 0),
        Row<AbilityTransformPowerGuard>("AbilityTransformPowerGuard", 3, 0, 4000, 0, 8, 0, 0, 0),
        Row<AbilityTransformPowerGuard>("AbilityTransformPowerGuard", 2, 2000, 0, 0, 9, 0, 0, 0),
        Row<AbilityTransformPowerGuard>("AbilityTransformPowerGuard", 2, 2500, 0, 0, 10, 0, 0, 0),
        Row<AbilityTransformPowerGuard>("AbilityTransformPowerGuard", 3, 3000, 0, 0, 11, 0, 0, 0),
        Row<AbilityTransformPowerFactor>("AbilityTransformPowerFactor", 4, 1000, 3.0f, 12),
        Row<AbilityTransformStaminaCost>("AbilityTransformStaminaCost"),
        Row<AbilityTransformTwoStage>("AbilityTransformTwoStage", 2, 6, 7, 2000, 5000, 1.0f, 1.0f),
        Row<AbilityTransformTwoStage>("AbilityTransformTwoStage", 2, 6, 13, 2000, 3500, 1.0f, 1.0f),
        Row<AbilityTransformHpStage>("AbilityTransformHpStage", 2, 9, 10, 2000, 3000, 1.0f),
        Row<AbilityTransformHpStage>("AbilityTransformHpStage", 2, 10, 11, 2500, 3500, 1.0f),
        Row<AbilityTransformHpStageB>("AbilityTransformHpStageB"),
        Row<AbilityTransformByRound>("AbilityTransformByRound"),
        Row<AbilityModeLockedIdle>("AbilityModeLockedIdle", 4),
    };
    for (int32_t loss : {2000, 3000, 4000, 5000, 7000}) {
        rows.push_back(Row<AbilityWeakenPower>("AbilityWeakenPower", 4, loss));
    }
    rows.push_back(Row<AbilityTerrorGaze>("AbilityTerrorGaze", 4, 10));
    for (float factor : {1.5f, 1.5f, 2.0f, 1.2f, 1.5f, 1.8f, 2.0f}) {
        rows.push_back(Row<AbilityAllOutStrike>("AbilityAllOutStrike", factor));
    }
    rows.push_back(RowWith<AbilityTimeStop>("AbilityTimeStop", TwoUses(), 4));
    rows.push_back(RowWith<AbilityTimeStop>("AbilityTimeStop", TwoUses(), 4));
    for (float percent : {30.0f, 40.0f, 50.0f, 60.0f}) {
        rows.push_back(Row<AbilityStunShot>("AbilityStunShot", 4, percent));
    }
    rows.push_back(Row<AbilityCrushingBlow>("AbilityCrushingBlow", 4, 0, 1000));
    rows.push_back(RowWith<AbilityCleavingStrike>("AbilityCleavingStrike", TwoUses(), 4));
    rows.push_back(Row<AbilityBeyondLimits>("AbilityBeyondLimits", 1));
    rows.push_back(Row<AbilitySurgingPower>("AbilitySurgingPower", 1));
    rows.push_back(Row<AbilityFightingSpirit>("AbilityFightingSpirit", 1, 3000));
    for (int32_t power : {1000, 2000, 4000, 6000}) {
        rows.push_back(Row<AbilitySoulBoost>("AbilitySoulBoost", power, 1.0f, 0, 0));
    }
    for (int32_t statOne : {50, 100, 200, 300}) {
        rows.push_back(Row<AbilitySoulBoost>("AbilitySoulBoost", 0, 1.0f, 0, statOne));
    }
    for (float factor : {1.2f, 1.4f, 1.5f, 1.6f}) {
        rows.push_back(Row<AbilitySoulBoost>("AbilitySoulBoost", 0, factor, 0, 0));
    }
    const std::vector<RecipeRow> rest = {
        Row<AbilityTeamPowerUp>("AbilityTeamPowerUp", 2, 2000),
        Row<AbilityExtraAttack>("AbilityExtraAttack", 1, 0, 2),
        Row<AbilityExtraAttack>("AbilityExtraAttack", 1, 1, 2),
        Row<AbilityTargetRule>("AbilityTargetRule", 1, 4),
        Row<AbilityTargetRule>("AbilityTargetRule", 1, 4),
        Row<AbilityPartnerRush>("AbilityPartnerRush", 1, 0),
        Row<AbilityRecklessHero>("AbilityRecklessHero", 1),
        Row<AbilityHeavyStrike>("AbilityHeavyStrike", 1),
        Row<AbilityAmbush>("AbilityAmbush", 1),
        Row<AbilityTargetLure>("AbilityTargetLure", 1, 1, 1, 1, 1, -1, 1),
        {"AbilityHeroPair", HeroPairRecipe(2, "AbilityHeroPair", 2.0f, 3.0f, 0)},
        Row<AbilityWickedBlade>("AbilityWickedBlade", 1),
        Row<AbilityRisingBlade>("AbilityRisingBlade", 1, 1000),
        Row<AbilityRisingBlade>("AbilityRisingBlade", 1, 500),
        Row<AbilityEnergySteal>("AbilityEnergySteal", 1, 1, 0, 1, -1, 0, 1, 0),
        Row<AbilityEnergySteal>("AbilityEnergySteal", 1, 0, 1, 1, -1, 0, 1, 0),
        Row<AbilityStaminaSiphon>("AbilityStaminaSiphon", 1, 0, 0),
        RowWith<AbilityReignOfFear>("AbilityReignOfFear", CameraView2(), 1, 10),
        RowWith<AbilityEnergyCurse>("AbilityEnergyCurse", CameraView2(), 0, 1, -1),
        Row<AbilityAttackFactorGrowth>("AbilityAttackFactorGrowth", 2, 1.4f),
        RowWith<AbilityMercilessKing>("AbilityMercilessKing", TwoUses(), 0),
        RowWith<AbilityBodySwap>("AbilityBodySwap", TwoUsesGroup1(), 0),
        Row<AbilityMothershipAssault>("AbilityMothershipAssault", 1, 1, 0),
        Row<AbilityStrongWill>("AbilityStrongWill", 0),
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

// A card change of series 4 whose summon demo is the fixed name "4.<key>.Effect" of the game data.
AbilityBuilder SummonRecipe(const std::string& key) {
    return [key](BattleUnit* owner, const CardData::AbilityRecord* record) {
        const std::string& effect = AbilityNameTables::Get().GetFixedName("4." + key + ".Effect");
        return MakeCardAbility<CardAbilityCardChange>(owner, record, 4, effect.empty() ? nullptr : effect.c_str(),
                                                      nullptr, 7000, 0, 1);
    };
}

std::vector<RecipeRow> SeriesFourRows() {
    return {
        Row<AbilityGutsLate>("AbilityGutsLate", 0),
        Row<AbilityBrainwashedSurge>("AbilityBrainwashedSurge", 0, 0),
        Row<AbilityRivalResolve>("AbilityRivalResolve"),
        Row<AbilityChildhoodBond>("AbilityChildhoodBond", 0, 0),
        Row<AbilityHenchmanGuard>("AbilityHenchmanGuard", 0, 0),
        Row<AbilitySteadfastPromise>("AbilitySteadfastPromise", 0),
        Row<AbilityLastStand>("AbilityLastStand", 0, 0.5f, 0, 1.2f),
        Row<AbilityLastStand>("AbilityLastStand", 0, 0.3f, 0, 1.5f),
        Row<AbilityLinkStaminaShare>("AbilityLinkStaminaShare", 70, 1),
        Row<AbilityTransformPowerFactor>("AbilityTransformPowerFactor", 2, 0, 2.0f, 3),
        Row<AbilityTransformTwoStage>("AbilityTransformTwoStage", 2, 14, 8, 0, 0, 2.0f, 3.0f),
        Row<AbilityTransformTwoStage>("AbilityTransformTwoStage", 2, 7, 8, 3000, 6000, 1.0f, 1.0f),
        Row<AbilityTerrorGaze>("AbilityTerrorGaze", 4, 100),
        Row<AbilityCrushingBlow>("AbilityCrushingBlow", 4, -1, 0),
        Row<AbilityCrushingBlow>("AbilityCrushingBlow", 4, 0, -1),
        Row<AbilityWeakenPower>("AbilityWeakenPower", 4, 1),
        Row<AbilityAllOutStrike>("AbilityAllOutStrike", 2.5f),
        Row<AbilityStunShot>("AbilityStunShot", 4, 100.0f),
        Row<AbilitySoulBoost>("AbilitySoulBoost", 8000, 1.0f, 0, 0),
        Row<AbilitySoulBoost>("AbilitySoulBoost", 0, 1.0f, 0, 10000),
        Row<AbilitySoulBoost>("AbilitySoulBoost", 0, 1.8f, 0, 0),
        Row<AbilityTeamPowerUp>("AbilityTeamPowerUp", 2, 2500),
        {"CardAbilityCardChange", SummonRecipe("CardAbilityCardChange#1")},
        {"CardAbilityCardChange", SummonRecipe("CardAbilityCardChange#2")},
        {"CardAbilityCardChange", SummonRecipe("CardAbilityCardChange#3")},
        {"AbilityHeroPair", HeroPairRecipe(4, "AbilityHeroPair#1", 1.5f, 2.0f, 1)},
        {"AbilityHeroPair", HeroPairRecipe(4, "AbilityHeroPair#2", 1.5f, 2.0f, 1)},
        Row<AbilityEnergySteal>("AbilityEnergySteal", 1, 1, 1, 1, 1, 1, 0, 1),
        Row<AbilityAttackStaminaStrike>("AbilityAttackStaminaStrike", 10000),
        Row<AbilityAttackStaminaStrike>("AbilityAttackStaminaStrike", 10000),
        Row<AbilityAttackStatBoost>("AbilityAttackStatBoost", 5000, 5000, 0, 0, 1.0f),
        Row<AbilityAttackStatBoost>("AbilityAttackStatBoost", 0, 0, 0, 0, 1.3f),
        Row<AbilityAttackEnergyDrain>("AbilityAttackEnergyDrain", 2),
        RowWith<AbilityEnergyCurse>("AbilityEnergyCurse", CameraView2(), 0, 2, 2),
        Row<AbilityAttackFactorGrowth>("AbilityAttackFactorGrowth", 2, 1.5f),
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
        {2, NumberRecipes(SeriesTwoRows())},
        {4, NumberRecipes(SeriesFourRows())},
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
