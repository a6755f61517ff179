#include "game/battle/ability/AbilityOpeningBoosts.h"

#include "engine/core/RandomGenerator.h"
#include "game/battle/ability/AbilityAimedStrikes.h"
#include "game/battle/ability/AbilityAttackBoosts.h"
#include "game/battle/ability/AbilityRecipes.h"
#include "game/battle/ability/AbilityTestSupport.h"
#include "game/battle/ability/CardAbilityFactory.h"
#include "tools/GameDataWriter.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

// Cards by row: 1 "Aki", 2 "Bo", 3 "Aki", 4 "Cy", 5 "Dee", 6 "Eve"; the squad is Aki, Bo, Cy, Dee, Eve.
class SeriesTwoAbilityTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        AbilityBattleFixture::SetUp();
        ::Velk::Tools::GameDataWriter data;
        const char* squad[] = {"Aki", "Bo", "Cy", "Dee", "Eve"};
        for (int32_t at = 0; at < 5; ++at) {
            data.Set("AbilityFixedNames", "AbilitySquadBond." + std::to_string(at + 1), squad[at]);
        }
        const std::vector<AbilityRecipe>& recipes = AbilityRecipes::ForSeries(2);
        for (size_t at = 0; at < recipes.size(); ++at) {
            data.Set("AbilityNames", "2." + std::to_string(at + 1), "S2-" + std::to_string(at + 1));
            data.Set("AbilityNames", "2." + std::to_string(at + 1) + ".Recipe", recipes[at].key);
            if (recipes[at].key == "AbilityLinkStaminaShare#1") {
                shared = static_cast<int32_t>(at + 1);
            }
        }
        // The one entry with two names: a second name with the same recipe.
        data.Set("AbilityNames", "2." + std::to_string(recipes.size() + 1), "S2-Shared");
        data.Set("AbilityNames", "2." + std::to_string(recipes.size() + 1) + ".Recipe", "AbilityLinkStaminaShare#1");
        data.Set("AbilityNames", "4.1", "Subsystem Eight");
        scope = std::make_unique<TestSupport::AbilityGameDataScope>(data);
    }
    void TearDown() override {
        scope.reset();
        AbilityBattleFixture::TearDown();
    }
    void AddRecords(::Velk::Tools::CardDatabaseWriter& writer) override {
        AbilityBattleFixture::AddRecords(writer);
        for (const char* name : {"Dee", "Eve"}) {
            ::Velk::Tools::CardDataCard card;
            card.id = name[0] == 'D' ? 105 : 106;
            card.code = std::string("C-") + name;
            card.characterName = name;
            writer.AddCard(card);
        }
        writer.AddAbility("S2-1", 4, 40, "A series-2 name in series 4");
        writer.AddAbility("S2-2", 2, 41, "A series-2 name");
    }
    void TeamZeroActsWith(std::vector<int32_t> slots) {
        state->field->orders[0].acting = 1;
        state->field->orders[0].current.slots = std::move(slots);
    }
    std::unique_ptr<TestSupport::AbilityGameDataScope> scope;
    int32_t shared = 0;
};

TEST_F(SeriesTwoAbilityTest, SquadBondCountsEachListedNameOnce) {
    struct Case {
        std::vector<int32_t> cards;
        int32_t fires;
        int32_t power;
    };
    const Case cases[] = {
        {{1}, 0, 0},             // the owner alone
        {{1, 3, 3}, 0, 0},       // the owner's name three times
        {{1, 3, 2}, 1, 1000},    // one more member
        {{1, 2, 4, 5, 6}, 1, 4000}, // all five
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards.size());
        manager->GetTeam(0)->units = {};
        BattleUnit* owner = nullptr;
        for (size_t at = 0; at < c.cards.size(); ++at) {
            BattleUnit* unit = AddUnit(0, static_cast<int32_t>(at), c.cards[at]);
            owner = owner != nullptr ? owner : unit;
        }
        AbilitySquadBond bond(owner, nullptr, 0, 0, 0);
        EXPECT_EQ(c.fires, bond.IsTiming(1));
        if (c.fires != 0) {
            bond.Execute();
        }
        EXPECT_EQ(c.power, owner->chara.GetInt(0, StatLayer::Battle));
    }
}

TEST_F(SeriesTwoAbilityTest, OpeningAndPinchAbilities) {
    BattleUnit* owner = AddUnit(0, 0);
    owner->stamina.recoveryBase = 15;
    AbilityBrainwashed brainwashed(owner, nullptr, 0, 0);
    brainwashed.Execute();
    EXPECT_EQ(8, owner->stamina.recoveryBase + owner->stamina.recoveryBonus);
    EXPECT_TRUE(owner->stamina.HasFlag(UnitStamina::kKeepOneFlag));

    AbilityTributeToLeader tribute(owner, nullptr, 0, 0);
    EXPECT_EQ(1, tribute.IsTiming(1)); // fires without the leader
    tribute.Execute();
    EXPECT_EQ(500, owner->chara.GetInt(0, StatLayer::Battle));

    AbilityLastStand stand(owner, nullptr, 0, 0.2f, 3000, 1.0f);
    state->hpPlates[0].maxHp = 10000;
    for (const auto& [hp, fires] : {std::pair{2000, 1}, std::pair{2001, 0}}) {
        state->hpPlates[0].hp = hp;
        EXPECT_EQ(fires, stand.IsTiming(5)) << hp;
    }
}

TEST_F(SeriesTwoAbilityTest, OrbitalBarrageRollsFromTheContextGenerator) {
    BattleUnit* owner = AddUnit(0, 0);
    BattleContext* context = GetBattleContext();
    ASSERT_NE(nullptr, context);
    // Seeds whose next draw rolls 0 to 4.
    std::array<uint32_t, 5> seeds{};
    std::array<bool, 5> found{};
    for (uint32_t seed = 0; !(found[0] && found[1] && found[2] && found[3] && found[4]); ++seed) {
        const uint32_t roll = RandomGenerator::Step(seed) % 5u;
        if (!found[roll]) {
            found[roll] = true;
            seeds[roll] = seed;
        }
    }
    // Expected stamina of enemies of battle type 0, 1, 3 and one at 0 stamina, per roll.
    struct Case {
        int32_t roll;
        std::array<int32_t, 4> stamina;
    };
    const Case cases[] = {
        {0, {1, 60, 60, 0}}, {1, {60, 1, 60, 0}}, {2, {60, 60, 60, 0}}, {3, {59, 59, 59, 0}}, {4, {30, 30, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        manager->GetTeam(1)->units = {};
        std::array<BattleUnit*, 4> enemies{};
        const int32_t types[] = {0, 1, 3, 0};
        for (int32_t at = 0; at < 4; ++at) {
            enemies[at] = AddUnit(1, at);
            enemies[at]->chara.battleType = types[at];
            enemies[at]->stamina.stamina = at == 3 ? 0 : 60;
        }
        context->random.SetSeed(seeds[static_cast<size_t>(c.roll)]);
        AbilityOrbitalBarrage barrage(owner, nullptr, 0);
        EXPECT_EQ(1, barrage.IsTiming(4));
        EXPECT_EQ(c.roll, barrage.roll);
        barrage.Execute();
        EXPECT_EQ(1, barrage.usesLeft);
        for (int32_t at = 0; at < 4; ++at) {
            EXPECT_EQ(c.stamina[static_cast<size_t>(at)], enemies[at]->stamina.stamina) << at;
        }
    }
}

TEST_F(SeriesTwoAbilityTest, AimedAndTwoUseAbilities) {
    BattleUnit* owner = AddUnit(0, 0);
    BattleUnit* enemy = AddUnit(1, 0);
    enemy->stamina.stamina = 37;
    AbilityStunShot stun(owner, nullptr, 4, 100.0f);
    stun.linkTarget = enemy;
    stun.Execute();
    EXPECT_EQ(1, enemy->stamina.stamina);

    AbilityWeakenPower weaken(owner, nullptr, 4, 1);
    weaken.linkTarget = enemy;
    weaken.Execute();
    EXPECT_EQ(1, enemy->chara.GetPowerSum());

    AbilityBodySwap swap(owner, nullptr, 0);
    swap.usesLeft = 2;
    EXPECT_EQ(1, swap.IsTiming(1));
    swap.Execute();
    EXPECT_EQ(1, swap.usesLeft);
    EXPECT_EQ(1, swap.activationKind);
    TeamZeroActsWith({0});
    state->currentTarget = enemy;
    owner->stamina.stamina = 20;
    enemy->stamina.stamina = 80;
    EXPECT_EQ(1, swap.IsTiming(25));
    swap.Execute();
    EXPECT_EQ(80, owner->stamina.stamina);
    EXPECT_EQ(20, enemy->stamina.stamina);
    EXPECT_EQ(1, swap.usesLeft);
    enemy->stamina.stamina = 80;
    EXPECT_EQ(0, swap.IsTiming(25)); // equal stamina
    state->currentTarget = nullptr;
    swap.Execute(); // no current target: nothing
    EXPECT_EQ(80, owner->stamina.stamina);
}

TEST_F(SeriesTwoAbilityTest, MothershipAssaultFiresByRound) {
    BattleUnit* owner = AddUnit(0, 0);
    AbilityMothershipAssault assault(owner, nullptr, 1, 1, 0);
    TeamZeroActsWith({0});
    state->round = 1;
    for (int32_t code : {17, 22, 25}) {
        EXPECT_EQ(0, assault.IsTiming(code)) << code;
    }
    state->round = 5;
    EXPECT_EQ(0, assault.IsTiming(17));
    EXPECT_EQ(1, assault.IsTiming(22));
    assault.Execute();
    EXPECT_FLOAT_EQ(10000.0f, owner->chara.GetFloat(4, StatLayer::Battle));
    state->field->orders[0].acting = 0;
    EXPECT_EQ(0, assault.IsTiming(22));
}

TEST_F(SeriesTwoAbilityTest, RecklessHeroDrawsTheSharedBattleSeed) {
    BattleUnit* owner = AddUnit(0, 0);
    AbilityRecklessHero hero(owner, nullptr, 1);
    const float factors[] = {0.5f, 0.75f, 1.0f, 1.5f, 2.0f};
    BattleRandomState::Set(0);
    const uint32_t first = RandomGenerator::Step(0);
    const uint32_t second = RandomGenerator::Step(first);
    hero.Execute();
    hero.Execute();
    EXPECT_FLOAT_EQ(factors[first % 5u] * factors[second % 5u], owner->chara.GetFloat(4, StatLayer::Attack));
    EXPECT_EQ(second, BattleRandomState::Get());
    EXPECT_EQ(1, hero.usesLeft);
}

TEST_F(SeriesTwoAbilityTest, SeriesTwoNamesCreateTheirRecipes) {
    const std::vector<AbilityRecipe>& recipes = AbilityRecipes::ForSeries(2);
    EXPECT_EQ(106u, recipes.size());
    BattleUnit* owner = AddUnit(0, 0);
    for (size_t at = 0; at < recipes.size(); ++at) {
        SCOPED_TRACE(recipes[at].key);
        const std::string name = "S2-" + std::to_string(at + 1);
        EXPECT_NE(nullptr, CardAbilityFactory::CreateForSeries(2, name.c_str(), nullptr, owner));
    }
    // Both names of the shared entry give equal objects.
    auto first = CardAbilityFactory::CreateForSeries(2, ("S2-" + std::to_string(shared)).c_str(), nullptr, owner);
    auto second = CardAbilityFactory::CreateForSeries(2, "S2-Shared", nullptr, owner);
    auto* a = dynamic_cast<AbilityLinkStaminaShare*>(first.get());
    auto* b = dynamic_cast<AbilityLinkStaminaShare*>(second.get());
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ((std::tuple{25, 0, 3, 0}), (std::tuple{a->amount, a->flag, a->activationKind, a->linkMarkerPattern}));
    EXPECT_EQ((std::tuple{a->amount, a->flag, a->activationKind, a->linkMarkerPattern}),
              (std::tuple{b->amount, b->flag, b->activationKind, b->linkMarkerPattern}));
    // A series-2 name with a series-4 record is looked up in series 4 only.
    EXPECT_EQ(nullptr, CardAbilityFactory::Create(Record("S2-1"), "S2-1", owner));
    EXPECT_NE(nullptr, CardAbilityFactory::Create(Record("S2-2"), "S2-2", owner));
    // A series-4 entry without a recipe key (a class the catalogue registers) gives nothing.
    EXPECT_EQ(nullptr, CardAbilityFactory::CreateForSeries(4, "Subsystem Eight", nullptr, owner));
}

} // namespace
} // namespace Vantor::Velk
