#include "game/battle/ability_cinematics/AbilityScene.h"

#include "game/battle/BattleField.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/ability/AbilityTestSupport.h"
#include "game/battle/chara/BattleCharaModel.h"
#include "game/battle/demo/DemoDamage.h"
#include "game/battle/demo/DemoPlayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {
namespace {

class RecordingSlotTable final : public AbilitySlotTable {
public:
    RecordingSlotTable() { SetAbilitySlotTable(this); }
    ~RecordingSlotTable() override { SetAbilitySlotTable(nullptr); }
    void AssignSlot(int32_t column, int32_t row) override { assigned.push_back({column, row}); }
    void LoadSlot(int32_t column) override { loads.push_back(column); }
    bool AreAllSlotsLoaded() override { return loaded; }
    void ReleaseSlot(int32_t column) override { released.push_back(column); }
    std::vector<std::pair<int32_t, int32_t>> assigned;
    std::vector<int32_t> loads;
    std::vector<int32_t> released;
    bool loaded = false;
};

class TestAbilityScene final : public AbilityScene {
public:
    TestAbilityScene() : AbilityScene("TestAbilityScene") {}
    void Update() override {}
};

TEST(AbilitySceneSlotsTest, RequestLoadAndRelease) {
    RecordingSlotTable table;
    DemoPlayer player;
    player.lastAbilitySlot = 40;
    {
        TestAbilityScene scene;
        scene.RequestSlot(38, 7);
        scene.RequestSlot(44, 8);
        scene.RequestSlot(12, 9);
        EXPECT_EQ(table.assigned, (std::vector<std::pair<int32_t, int32_t>>{{38, 7}, {44, 8}, {12, 9}}));
        EXPECT_EQ(table.loads, (std::vector<int32_t>{38, 44, 12}));
        EXPECT_FALSE(scene.AreSlotsLoaded());
        table.loaded = true;
        EXPECT_TRUE(scene.AreSlotsLoaded());
        EXPECT_EQ(player.abilitySlotOverride, 44) << "the last special column requested";
        table.loaded = false;
        EXPECT_TRUE(scene.AreSlotsLoaded()) << "stays loaded";
        scene.ReleaseSlots();
        EXPECT_TRUE(scene.GetRequestedColumns().empty());
    }
    // 38 alone; 44 (shared) releases the shared ones except 40; 12 alone.
    std::vector<int32_t> expected = {38, 36, 37, 39, 42, 43, 44, 45, 47, 48, 49, 50, 52, 12};
    EXPECT_EQ(table.released, expected);
    EXPECT_EQ(player.abilitySlotOverride, 40);
    table.released.clear();
    player.lastAbilitySlot = 3;
    ReleaseAbilitySlot(-1);
    EXPECT_EQ(table.released.size(), 13u);
    EXPECT_EQ(player.abilitySlotOverride, -1);
}

TEST(AbilitySceneDamageTest, CurveWithoutUnits) {
    TestAbilityScene scene;
    EXPECT_NEAR(scene.ComputeAbilityDamage(0.0f, 1.0f, nullptr, 1.0f), 35.4f, 0.01f);
    EXPECT_NEAR(scene.ComputeAbilityDamage(0.0f, 2.0f, nullptr, 0.5f), 35.4f, 0.01f);
    float previous = 0.0f;
    for (float a : {0.0f, 1.0f, 10.0f, 100.0f}) {
        const float damage = scene.ComputeAbilityDamage(a, 1.0f, nullptr, 1.0f);
        EXPECT_GE(damage, previous);
        previous = damage;
    }
}

TEST(AbilitySceneDemoCharactersTest, ListedFromBothSidesAndReadyOnlyWhenAllLoaded) {
    DemoPlayer player;
    BattleCharaModel a;
    BattleCharaModel b;
    player.SetActor(3, nullptr, &a);
    player.SetDefenderActor(0, nullptr, &b);
    TestAbilityScene scene;
    scene.LoadDemoActorMotions();
    EXPECT_EQ(scene.GetDemoCharacters(), (std::vector<BattleCharaModel*>{&a, &b}));
    EXPECT_EQ(a.loadState, 1);
    EXPECT_FALSE(scene.AreDemoCharactersReady()) << "a model without a description never loads";
    a.loadState = BattleCharaModel::kLoadReady;
    b.loadState = BattleCharaModel::kLoadReady;
    EXPECT_TRUE(scene.AreDemoCharactersReady());
    EXPECT_EQ(a.motionIndex, 0);
    EXPECT_EQ(b.motionIndex, 1);
    scene.ClearDemoCharacters();
    EXPECT_TRUE(scene.GetDemoCharacters().empty());
}

class AbilitySceneBattleTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        AbilityBattleFixture::SetUp();
        BattleRandomState::Reset();
        field = manager->GetField();
    }
    void TearDown() override {
        BattleRandomState::Reset();
        AbilityBattleFixture::TearDown();
    }
    BattleField* field = nullptr;
    DemoPlayer player;
    TestAbilityScene scene;
};

TEST_F(AbilitySceneBattleTest, PickRandomUnitDrawsOnceAndFallsBackOnAnEmptyList) {
    AddUnit(1, 2);
    AddUnit(1, 4);
    AddUnit(1, 6);
    field->orders[1].targetSlots = {2, 4, 6};
    const uint32_t start = BattleRandomState::Get();
    const uint32_t draw = NextBattleRandom();
    BattleRandomState::Set(start);
    BattleUnit* picked = scene.PickRandomUnit(1);
    const int32_t slots[] = {2, 4, 6};
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->slotIndex, slots[draw % 3]);
    EXPECT_EQ(state->currentTarget, picked);
    EXPECT_EQ(scene.targetUnit, picked);
    field->orders[1].targetSlots.clear();
    const uint32_t before = BattleRandomState::Get();
    picked = scene.PickRandomUnit(1);
    EXPECT_NE(BattleRandomState::Get(), before) << "one draw, also for an empty list";
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->slotIndex, 2) << "the first non-empty slot";
}

TEST_F(AbilitySceneBattleTest, StaminaDamage) {
    BattleUnit* unit = AddUnit(1, 0);
    auto ability = std::make_unique<TestSupport::ScriptedAbility>(AddUnit(0, 0), nullptr, 1);
    ability->staminaDamage = 30;
    unit->stamina.stamina = -20;
    scene.ApplyStaminaDamage(ability.get(), unit);
    EXPECT_EQ(unit->stamina.stamina, 80);
    unit->stamina.stamina = 0;
    unit->tint = BattleUnit::kExhaustedTint;
    scene.targetUnit = unit;
    scene.ApplyStaminaDamage(ability.get(), nullptr);
    EXPECT_EQ(unit->stamina.stamina, 100);
    EXPECT_EQ(unit->tint, 0u);
    scene.ApplyStaminaDamage(ability.get(), nullptr);
    EXPECT_LT(unit->stamina.stamina, 100);
    scene.targetUnit = nullptr;
    scene.ApplyStaminaDamage(ability.get(), nullptr); // no unit: nothing
}

TEST_F(AbilitySceneBattleTest, StaminaDamageToEnemiesSkipsRemovedUnitsAndNegativeValues) {
    BattleUnit* owner = AddUnit(0, 0);
    BattleUnit* a = AddUnit(1, 0);
    BattleUnit* gone = AddUnit(1, 1);
    gone->chara.specialKind = 16;
    TestSupport::ScriptedAbility ability(owner, nullptr, 1);
    ability.staminaDamage = 40;
    ApplyStaminaDamageToEnemies(ability);
    EXPECT_LT(a->stamina.stamina, 100);
    EXPECT_EQ(gone->stamina.stamina, 100);
    const int32_t after = a->stamina.stamina;
    ability.staminaDamage = -10;
    ApplyStaminaDamageToEnemies(ability);
    EXPECT_EQ(a->stamina.stamina, after);
    EXPECT_EQ(owner->stamina.stamina, 100) << "the owner's team is untouched";
}

TEST_F(AbilitySceneBattleTest, DemoActorsFromTeamLiftExhaustedUnits) {
    BattleUnit* a = AddUnit(0, 1);
    BattleUnit* b = AddUnit(0, 3);
    BattleUnit* down = AddUnit(0, 5);
    down->chara.specialKind = 3;
    b->stamina.SetStamina(0);
    b->tint = BattleUnit::kExhaustedTint;
    player.SetActor(7, &down->chara, nullptr);
    SetDemoActorsFromTeam(0);
    EXPECT_EQ(player.attackerTeam, 0);
    EXPECT_EQ(player.GetActor(0), &a->chara);
    EXPECT_EQ(player.GetActor(1), &b->chara);
    for (int32_t i = 2; i < DemoPlayer::kActorCount; ++i) {
        EXPECT_EQ(player.GetActor(i), nullptr) << i;
    }
    EXPECT_EQ(b->stamina.stamina, 1);
    EXPECT_EQ(b->stamina.shownStamina, 1);
    EXPECT_EQ(b->tint, 0u);
}

TEST_F(AbilitySceneBattleTest, DemoActorsForAbilityTypes) {
    BattleUnit* acting = AddUnit(0, 0);
    BattleUnit* target = AddUnit(1, 4);
    BattleUnit* mate = AddUnit(1, 1);
    BattleUnit* down = AddUnit(1, 2);
    down->chara.specialKind = 3;
    scene.actingUnit = acting;
    scene.targetUnit = target;
    scene.SetDemoActorsForAbility(1);
    EXPECT_EQ(player.GetActor(0), &acting->chara);
    EXPECT_EQ(player.GetDefenderActor(0), &target->chara);
    EXPECT_EQ(player.GetDefenderActor(1), &mate->chara);
    EXPECT_EQ(player.GetDefenderActor(2), nullptr);
    scene.SetDemoActorsForAbility(2);
    EXPECT_EQ(player.GetActor(0), &target->chara);
    EXPECT_EQ(player.GetDefenderActor(0), &acting->chara);
    EXPECT_EQ(player.GetDefenderActor(1), nullptr);
    scene.SetDemoActorsForAbility(5);
    EXPECT_EQ(player.GetActor(0), nullptr);
    scene.targetUnit = nullptr;
    scene.SetDemoActorsForAbility(0); // the missing target is skipped
    EXPECT_EQ(player.GetActor(0), &acting->chara);
    EXPECT_EQ(player.GetDefenderActor(0), nullptr);
}

TEST_F(AbilitySceneBattleTest, LinkEffectsOnAndOffOverKindThreeAbilities) {
    BattleUnit* unit = AddUnit(0, 0);
    TestSupport::ScriptedAbility* link = AddAbility(unit, 0, CardAbility::kLinkActivationKind, -1);
    TestSupport::ScriptedAbility* other = AddAbility(unit, 1, 1, -1);
    SetLinkEffectsVisible(-1, false);
    EXPECT_EQ(link->effectInstanceFlags[0], 0x8u);
    EXPECT_EQ(link->effectInstanceFlags[1], 0x8u);
    EXPECT_EQ(other->effectInstanceFlags[0], 0u);
    SetLinkEffectsVisible(1, true); // the other side: nothing here
    EXPECT_EQ(link->effectInstanceFlags[0], 0x8u);
    SetLinkEffectsVisible(0, true);
    EXPECT_EQ(link->effectInstanceFlags[0], 0u);
    EXPECT_EQ(link->effectInstanceFlags[1], 0u);
}

} // namespace
} // namespace Vantor::Velk
