#include "game/battle/ability/AbilityRecipes.h"

#include "game/battle/ability/AbilityAttackPhase.h"
#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/ability/AbilityRoundTimings.h"
#include "game/battle/ability/AbilityTestSupport.h"
#include "game/battle/ability/CardAbilityFactory.h"
#include "tools/GameDataWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace Vantor::Velk {
namespace {

class AbilityRecipesTest : public TestSupport::AbilityBattleFixture {
protected:
    // Series-1 names "S1-<n>" paired in order with every series-1 recipe; `extra` adds keys.
    void LoadSeriesOne(const std::vector<std::pair<std::string, std::string>>& extra = {}) {
        ::Velk::Tools::GameDataWriter data;
        const std::vector<AbilityRecipe>& recipes = AbilityRecipes::ForSeries(1);
        for (size_t at = 0; at < recipes.size(); ++at) {
            const std::string entry = "1." + std::to_string(at + 1);
            data.Set("AbilityNames", entry, "S1-" + std::to_string(at + 1));
            data.Set("AbilityNames", entry + ".Recipe", recipes[at].key);
        }
        for (const auto& [key, value] : extra) {
            data.Set("AbilityNames", key, value);
        }
        scope = std::make_unique<TestSupport::AbilityGameDataScope>(data);
    }
    std::unique_ptr<CardAbility> Make(int32_t series, const std::string& name, BattleUnit* owner) {
        return CardAbilityFactory::CreateForSeries(series, name.c_str(), nullptr, owner);
    }
    std::unique_ptr<CardAbility> MakeByKey(const std::string& key, BattleUnit* owner) {
        const std::vector<AbilityRecipe>& recipes = AbilityRecipes::ForSeries(1);
        for (size_t at = 0; at < recipes.size(); ++at) {
            if (recipes[at].key == key) {
                return Make(1, "S1-" + std::to_string(at + 1), owner);
            }
        }
        return nullptr;
    }
    std::unique_ptr<TestSupport::AbilityGameDataScope> scope;
};

TEST_F(AbilityRecipesTest, SeriesOneKeysAreUniqueAndNumberedOnlyForRepeatedClasses) {
    const std::vector<AbilityRecipe>& recipes = AbilityRecipes::ForSeries(1);
    EXPECT_EQ(48u, recipes.size());
    std::set<std::string> keys;
    for (const AbilityRecipe& recipe : recipes) {
        EXPECT_TRUE(keys.insert(recipe.key).second) << recipe.key;
    }
    EXPECT_TRUE(keys.count("AbilityGuardBoost"));
    EXPECT_TRUE(keys.count("AbilityTeamPowerUp#3"));
    EXPECT_FALSE(keys.count("AbilityTeamPowerUp"));
    EXPECT_TRUE(AbilityRecipes::ForSeries(19).empty());
}

TEST_F(AbilityRecipesTest, EverySeriesOneNameCreatesItsRecipeWithTheRowsValues) {
    LoadSeriesOne();
    BattleUnit* owner = AddUnit(0, 0);
    const std::vector<AbilityRecipe>& recipes = AbilityRecipes::ForSeries(1);
    for (size_t at = 0; at < recipes.size(); ++at) {
        SCOPED_TRACE(recipes[at].key);
        std::unique_ptr<CardAbility> made = Make(1, "S1-" + std::to_string(at + 1), owner);
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(owner, made->owner);
    }
    auto boost = MakeByKey("AbilityRoundStatBoost#4", owner);
    auto* round = dynamic_cast<AbilityRoundStatBoost*>(boost.get());
    ASSERT_NE(nullptr, round);
    EXPECT_EQ((std::tuple{3, 0, 1000, 1.0f}), (std::tuple{round->round, round->power, round->guard, round->attackFactor}));
    auto steal = MakeByKey("AbilityEnergySteal#2", owner);
    auto* energy = dynamic_cast<AbilityEnergySteal*>(steal.get());
    ASSERT_NE(nullptr, energy);
    EXPECT_EQ((std::tuple{2, 0, 0, -1, 0, 1, 0}), (std::tuple{energy->gain, energy->take, energy->reusable,
                                                             energy->threshold, energy->limitByEnemy,
                                                             energy->whenAttacking, energy->whenTargeted}));
    auto share = MakeByKey("AbilityLinkStaminaShare#2", owner);
    ASSERT_NE(nullptr, dynamic_cast<AbilityLinkStaminaShare*>(share.get()));
    EXPECT_EQ(50, static_cast<AbilityLinkStaminaShare*>(share.get())->amount);
    EXPECT_EQ(CardAbility::kLinkActivationKind, share->activationKind);
    EXPECT_EQ(2, MakeByKey("AbilityPoisonGas", owner)->cameraView);
    EXPECT_EQ(2, MakeByKey("AbilityOverdriveRecoil", owner)->usesLeft);
    auto revenge = MakeByKey("AbilityRevengeBlast", owner);
    EXPECT_EQ(2, revenge->usesLeft);
    EXPECT_EQ(1, static_cast<AbilityRevengeBlast*>(revenge.get())->flag);
    EXPECT_EQ(2, MakeByKey("AbilityTeamPowerUp#1", owner)->activationKind);
    EXPECT_EQ(500, static_cast<AbilityTeamPowerUp*>(MakeByKey("AbilityTeamPowerUp#1", owner).get())->amount);
}

TEST_F(AbilityRecipesTest, UnknownKeysAreRefusedAndOnlyWholeNamesMatch) {
    LoadSeriesOne({{"1.49", "No Key"}, {"1.50", "Bad Key"}, {"1.50.Recipe", "AbilityNoSuchThing"},
                   {"1.51", "Other Series"}, {"1.51.Recipe", "AbilityAmbush"}});
    BattleUnit* owner = AddUnit(0, 0);
    EXPECT_EQ("", AbilityNameTables::Get().GetRecipeKey(1, 50));
    EXPECT_EQ("", AbilityNameTables::Get().GetRecipeKey(1, 51));
    EXPECT_EQ(nullptr, Make(1, "Bad Key", owner));
    EXPECT_EQ(nullptr, Make(1, "No Key", owner));
    EXPECT_EQ(nullptr, Make(1, "S1-1x", owner)); // a longer name never matches
    EXPECT_EQ(nullptr, Make(2, "S1-1", owner));  // another series' list
    EXPECT_NE(nullptr, Make(1, "S1-1", owner));
}

TEST_F(AbilityRecipesTest, ACatalogueRegistrationWinsOverTheRecipe) {
    LoadSeriesOne();
    AbilityRecipeRegistry& registry = AbilityRecipeRegistry::GetInstance();
    registry.Clear();
    registry.Register(1, 1, [](BattleUnit* owner, const CardData::AbilityRecord* record) {
        return MakeCardAbility<AbilityGuts>(owner, record, 9);
    });
    std::unique_ptr<CardAbility> made = Make(1, "S1-1", AddUnit(0, 0));
    registry.Clear();
    ASSERT_NE(nullptr, dynamic_cast<AbilityGuts*>(made.get()));
    EXPECT_EQ(9, made->activationKind);
}

} // namespace
} // namespace Vantor::Velk
