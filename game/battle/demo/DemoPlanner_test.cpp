#include "game/battle/BattleField.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleState.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/ClashManager.h"
#include "game/battle/ability/AbilityTestSupport.h"
#include "game/battle/demo/DemoSequencer.h"
#include "game/battle/demo/DemoTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {
namespace {

using TestSupport::SeedBefore;

// A battle where team 0 attacks, with loaded (in-memory) demo tables whose cases all name a demo.
class DemoPlannerTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        TestSupport::AbilityBattleFixture::SetUp();
        field = manager->GetField();
        field->orders[0].acting = 1;
        for (auto& table : sequencer.tables.lists) {
            for (auto& list : table) {
                list = {"resource/form/scene/demo.xml"};
            }
        }
        sequencer.tables.loaded = 1;
        sequencer.ratioRows[0] = {{1, 1, 10}};
        sequencer.ratioTables = {};
    }
    void TearDown() override {
        BattleRandomState::Reset();
        ClashManager::GetInstance().DeletePrompt();
        TestSupport::AbilityBattleFixture::TearDown();
    }
    BattleUnit* Unit(int32_t team, int32_t slot) {
        BattleUnit* unit = AddUnit(team, slot);
        unit->stamina.stamina = 100;
        unit->chara.cardPower = 1000;
        field->orders[static_cast<size_t>(team)].zoneSlots.push_back(slot);
        return unit;
    }
    // Team 0's entry of the slots attacks team 1's candidates (targets the defending entry).
    void Attack(std::vector<int32_t> attackers, std::vector<int32_t> targets) {
        field->orders[0].current.slots = std::move(attackers);
        field->orders[0].current.rangedOnly = 0;
        field->orders[0].orderIndex = 0;
        field->orders[1].targetSlots = targets;
        OrderEntry group;
        group.slots = targets;
        field->orders[1].typeGroups = {group};
        field->orders[1].current = group;
    }
    static std::vector<void*> Bound(const DemoActor& actor, int32_t row) {
        std::vector<void*> subjects;
        for (void* subject : actor.bindings->Get(row, 0)->GetValues().subjects) {
            if (subject != nullptr) {
                subjects.push_back(subject);
            }
        }
        return subjects;
    }

    BattleField* field = nullptr;
    DemoSequencer sequencer;
};

TEST_F(DemoPlannerTest, FiveAttackersOnOneTargetGetAMainAndAFollowUpCut) {
    std::vector<BattleUnit*> attackers;
    for (int32_t slot = 0; slot < 5; ++slot) {
        attackers.push_back(Unit(0, slot));
        attackers.back()->chara.unitValues = {20, 0, 0};
    }
    BattleUnit* target = Unit(1, 4);
    Attack({0, 1, 2, 3, 4}, {4});
    sequencer.flags = DemoFlag::Ready;
    sequencer.RequestAttack();
    EXPECT_EQ(0u, sequencer.flags & DemoFlag::Ready);
    ASSERT_EQ(1u, sequencer.requests.size());
    const DemoRequest& request = sequencer.requests.front();
    ASSERT_EQ(2u, request.cuts.size());
    ASSERT_EQ(1u, request.cuts[0].actors.size());
    const DemoActor& main = request.cuts[0].actors[0];
    EXPECT_EQ(1, main.visible);
    EXPECT_EQ(0, main.kind);
    EXPECT_EQ((std::vector<void*>{attackers[0]}), Bound(main, 0));
    EXPECT_EQ((std::vector<void*>{target}), Bound(main, 1));
    ASSERT_EQ(1u, request.cuts[1].actors.size());
    const DemoActor& support = request.cuts[1].actors[0];
    EXPECT_EQ(1, support.kind);
    EXPECT_EQ(0, support.visible);
    EXPECT_EQ((std::vector<void*>{attackers[1], attackers[2], attackers[3], attackers[4]}), Bound(support, 0));
    EXPECT_EQ(target, manager->GetState().currentTarget);
    EXPECT_EQ(1u, manager->GetState().targetHistory.size());
    EXPECT_EQ(1, request.cuts[0].team0Attacks);
    EXPECT_NE(nullptr, request.damageFigure);
    EXPECT_GT(request.cuts[0].hpDamage, 0); // figures computed
}

TEST_F(DemoPlannerTest, ABossAttackerIsOneActorWithoutFollowUp) {
    BattleUnit* boss = Unit(0, 0);
    boss->chara.specialKind = 12;
    Unit(0, 1);
    Unit(1, 0);
    Unit(1, 1);
    Attack({0, 1}, {0, 1});
    sequencer.RequestAttack();
    ASSERT_EQ(1u, sequencer.requests.size());
    const DemoRequest& request = sequencer.requests.front();
    ASSERT_EQ(1u, request.cuts.size());
    ASSERT_EQ(1u, request.cuts[0].actors.size());
    EXPECT_EQ(4, request.cuts[0].actors[0].placement);
    EXPECT_EQ(1u, Bound(request.cuts[0].actors[0], 0).size());
    EXPECT_EQ(1u, Bound(request.cuts[0].actors[0], 1).size());
}

TEST_F(DemoPlannerTest, MainTargetRulesFallBackToTheRandomPick) {
    BattleUnit* leader = Unit(0, 0);
    std::vector<BattleUnit*> candidates = {Unit(1, 0), Unit(1, 1), Unit(1, 2)};
    Attack({0}, {0, 1, 2});
    sequencer.attackerOrder.slots = {0};
    // Rule 1 with every candidate at power 0: random pick, candidate (draw mod 3).
    leader->chara.SetInt(29, 1, StatLayer::Round);
    ASSERT_EQ(1, leader->chara.GetInt(29, StatLayer::Round));
    for (BattleUnit* unit : candidates) {
        unit->chara.cardPower = 0;
    }
    BattleRandomState::Set(SeedBefore(7));
    EXPECT_EQ(candidates[1], sequencer.ChooseMainTarget());
    // Rule 1 with power: the highest, ties keep the earlier; no draw.
    candidates[1]->chara.cardPower = 500;
    candidates[2]->chara.cardPower = 500;
    const uint32_t before = BattleRandomState::Get();
    EXPECT_EQ(candidates[1], sequencer.ChooseMainTarget());
    EXPECT_EQ(before, BattleRandomState::Get());
    // Rule 10 with two attackers acts as rule 0; alone it picks the first exhausted candidate.
    leader->chara.SetInt(29, 10, StatLayer::Round);
    candidates[2]->stamina.stamina = 0;
    EXPECT_EQ(candidates[2], sequencer.ChooseMainTarget());
    sequencer.attackerOrder.slots = {0, 0};
    BattleRandomState::Set(SeedBefore(3));
    EXPECT_EQ(candidates[0], sequencer.ChooseMainTarget());
    // A designated target among the candidates replaces the pick; one outside them is ignored.
    leader->target = candidates[1];
    EXPECT_EQ(candidates[1], sequencer.ChooseMainTarget());
    candidates[1]->notTargetable = 1;
    BattleRandomState::Set(SeedBefore(3));
    EXPECT_EQ(candidates[2], sequencer.ChooseMainTarget()); // 3 mod 2 among the two left
    // No candidate: no pick and no draw.
    field->orders[1].targetSlots.clear();
    const uint32_t seed = BattleRandomState::Get();
    EXPECT_EQ(nullptr, sequencer.ChooseMainTarget());
    EXPECT_EQ(seed, BattleRandomState::Get());
}

TEST_F(DemoPlannerTest, OnlyAFullChargeBuildsARushScene) {
    BattleUnit* attacker = Unit(0, 0);
    Unit(1, 0);
    Attack({0}, {0});
    attacker->chargeLevel = 1;
    sequencer.RequestAttack();
    EXPECT_EQ(0, sequencer.requests.back().hasRushScene);
    EXPECT_TRUE(sequencer.rushScenes.empty());
    attacker->chargeLevel = 2;
    sequencer.RequestAttack();
    EXPECT_EQ(1, sequencer.requests.back().hasRushScene);
    EXPECT_EQ(1u, sequencer.rushScenes.size());
    EXPECT_EQ(sequencer.requests.back().cuts.front().hpDamage, sequencer.rushScenes.front().rushDamage);
}

TEST_F(DemoPlannerTest, LoadedOnlyWithTablesFormsAndAClashPrompt) {
    Unit(0, 0);
    Unit(1, 0);
    Attack({0}, {0});
    sequencer.RequestAttack();
    ClashManager::GetInstance().DeletePrompt();
    sequencer.CheckLoaded();
    EXPECT_EQ(0u, sequencer.flags & DemoFlag::Ready); // no clash prompt
    ClashManager::GetInstance().CreatePrompt();
    sequencer.tables.loaded = 0;
    sequencer.CheckLoaded();
    EXPECT_EQ(0u, sequencer.flags & DemoFlag::Ready); // the tables still load
    sequencer.tables.loaded = 1;
    sequencer.CheckLoaded();
    EXPECT_NE(0u, sequencer.flags & DemoFlag::Ready);
    // No acting order: nothing is planned, Ready is cleared all the same.
    field->orders[0].orderIndex = -1;
    sequencer.RequestAttack();
    EXPECT_EQ(1u, sequencer.requests.size());
    EXPECT_EQ(0u, sequencer.flags & DemoFlag::Ready);
}

} // namespace
} // namespace Vantor::Velk
