#include "game/battle/ability/AbilityRivalResolve.h"

#include "game/battle/ability/AbilityRecipes.h"
#include "game/battle/ability/AbilityTestSupport.h"
#include "game/battle/ability/CardAbilityCardChange.h"
#include "game/battle/ability/CardAbilityFactory.h"
#include "tools/GameDataWriter.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

// The rival is "Cy" (card row 4); the friend "Bo" (row 2); the leader and the hero "Aki" (rows 1, 3).
class SeriesFourAbilityTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        AbilityBattleFixture::SetUp();
        ::Velk::Tools::GameDataWriter data;
        data.Set("AbilityFixedNames", "AbilityRivalResolve.Rival", "Cy");
        data.Set("AbilityFixedNames", "AbilityRivalResolve.RivalVariant", "Cy Prime");
        data.Set("AbilityFixedNames", "AbilityChildhoodBond.Friend", "Bo");
        data.Set("AbilityFixedNames", "AbilityHenchmanGuard.Leader", "Aki");
        data.Set("AbilityFixedNames", "4.CardAbilityCardChange#2.Effect", "SUMMON_B");
        const std::vector<AbilityRecipe>& recipes = AbilityRecipes::ForSeries(4);
        for (size_t at = 0; at < recipes.size(); ++at) {
            data.Set("AbilityNames", "4." + std::to_string(at + 1), "S4-" + std::to_string(at + 1));
            data.Set("AbilityNames", "4." + std::to_string(at + 1) + ".Recipe", recipes[at].key);
        }
        scope = std::make_unique<TestSupport::AbilityGameDataScope>(data);
    }
    void TearDown() override {
        scope.reset();
        AbilityBattleFixture::TearDown();
    }
    std::unique_ptr<TestSupport::AbilityGameDataScope> scope;
};

TEST_F(SeriesFourAbilityTest, RivalResolveGrowsWithTheCopiesAndSpendsThem) {
    struct Case {
        int32_t copies;
        float factor;
    };
    for (const Case& c : {Case{0, 1.6f}, Case{4, 2.0f}, Case{6, 2.0f}}) {
        SCOPED_TRACE(c.copies);
        manager->GetTeam(0)->units = {};
        manager->GetTeam(1)->units = {};
        AddUnit(1, 0, 4); // the rival opposite
        BattleUnit* owner = AddUnit(0, 0);
        auto* resolve = new AbilityRivalResolve(owner, Record("ＡＢ"));
        owner->chara.SetAbility(0, std::unique_ptr<CardAbility>(resolve));
        std::vector<AbilityRivalResolve*> copies;
        for (int32_t at = 0; at < c.copies; ++at) {
            BattleUnit* ally = AddUnit(0, at + 1);
            auto* copy = new AbilityRivalResolve(ally, Record("ＡＢ"));
            ally->chara.SetAbility(0, std::unique_ptr<CardAbility>(copy));
            copies.push_back(copy);
        }
        ASSERT_TRUE(AbilityTiming::PassesFilter(*resolve, 1, 1));
        EXPECT_EQ(static_cast<size_t>(c.copies), resolve->collected.size());
        resolve->Execute();
        EXPECT_FLOAT_EQ(c.factor, owner->chara.GetFloat(4, StatLayer::Battle));
        for (AbilityRivalResolve* copy : copies) {
            EXPECT_EQ(0, copy->usesLeft);
            EXPECT_FLOAT_EQ(c.factor, copy->owner->chara.GetFloat(4, StatLayer::Battle));
        }
    }
}

TEST_F(SeriesFourAbilityTest, NamedCharactersOnEitherSide) {
    BattleUnit* owner = AddUnit(0, 0, 2);
    AbilityRivalResolve resolve(owner, nullptr);
    EXPECT_EQ(0, resolve.IsTiming(1)); // no rival opposite

    AbilityChildhoodBond bond(owner, nullptr, 0, 0);
    AddUnit(0, 1, 2); // the friend on the own side does not count
    EXPECT_EQ(1, bond.IsTiming(1));
    EXPECT_EQ(0, bond.friendFound);
    AddUnit(1, 0, 2);
    EXPECT_EQ(1, bond.IsTiming(1));
    EXPECT_EQ(1, bond.friendFound);

    AbilityHenchmanGuard guard(owner, nullptr, 0, 0);
    EXPECT_EQ(1, guard.IsTiming(1)); // no leader: still fires
    const int32_t maxHp = state->hpPlates[0].maxHp;
    guard.Execute();
    EXPECT_EQ(maxHp + 2000, state->hpPlates[0].maxHp);
    EXPECT_EQ(0, owner->chara.GetInt(2, StatLayer::Battle));
}

TEST_F(SeriesFourAbilityTest, SeriesFourNamesCreateTheirRecipes) {
    const std::vector<AbilityRecipe>& recipes = AbilityRecipes::ForSeries(4);
    EXPECT_EQ(35u, recipes.size());
    BattleUnit* owner = AddUnit(0, 0);
    for (size_t at = 0; at < recipes.size(); ++at) {
        SCOPED_TRACE(recipes[at].key);
        const std::string name = "S4-" + std::to_string(at + 1);
        EXPECT_NE(nullptr, CardAbilityFactory::CreateForSeries(4, name.c_str(), nullptr, owner));
    }
    for (size_t at = 0; at < recipes.size(); ++at) {
        if (recipes[at].key == "CardAbilityCardChange#2") {
            auto made = CardAbilityFactory::CreateForSeries(4, ("S4-" + std::to_string(at + 1)).c_str(), nullptr, owner);
            auto* change = dynamic_cast<CardAbilityCardChange*>(made.get());
            ASSERT_NE(nullptr, change);
            EXPECT_EQ("SUMMON_B", change->demoName.value_or(""));
            EXPECT_EQ((std::tuple{4, 7000, 1}), (std::tuple{change->roundLimit, change->changeValue, change->mode}));
        }
    }
}

} // namespace
} // namespace Vantor::Velk
