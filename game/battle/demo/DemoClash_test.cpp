#include "game/battle/BattleField.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleSceneAbilitySetInDemo.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/ClashDuel.h"
#include "game/battle/ClashManager.h"
#include "game/battle/ClashState.h"
#include "game/battle/HpPlate.h"
#include "game/battle/ability/AbilityTestSupport.h"
#include "game/battle/demo/DemoSequencer.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {
namespace {

// A front request of one cut of three cuts' worth, both teams with three units in slots 0-2 whose
// order entries are the request's (entry 0 of each team) and current entries.
class DemoClashTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        AbilityBattleFixture::SetUp();
        for (int32_t team = 0; team < 2; ++team) {
            for (int32_t slot = 0; slot < 3; ++slot) {
                units[team][slot] = AddUnit(team, slot);
            }
            OrderEntry entry;
            entry.slots = {0, 1, 2, 9};
            manager->GetField()->orders[static_cast<size_t>(team)].attackOrder.push_back(entry);
            manager->GetField()->orders[static_cast<size_t>(team)].current.slots = {0, 1, 2};
        }
        DemoRequest request;
        request.orderIndex = {0, 0};
        for (int32_t cut = 0; cut < 3; ++cut) {
            request.cuts.emplace_back().actors.emplace_back().isLast = 1;
        }
        sequencer.requests.push_back(std::move(request));
        ClashManager::GetInstance().CreatePrompt();
    }
    void TearDown() override {
        ClashManager::GetInstance().DeletePrompt();
        ClashState::GetInstance().Clear();
        AbilityBattleFixture::TearDown();
    }
    void SetActing(int32_t team) {
        manager->GetField()->orders[0].acting = team == 0 ? 1 : 0;
        manager->GetField()->orders[1].acting = team == 1 ? 1 : 0;
    }
    // A clash decided for the team, ready to resolve.
    void Decide(int32_t winnerTeam) {
        ClashState::GetInstance().winner = winnerTeam + 1;
        sequencer.flags |= DemoFlag::ClashPending | DemoFlag::Timing27Tried;
        sequencer.waitFrames = 0;
    }

    BattleUnit* units[2][3] = {};
    DemoSequencer sequencer;
};

TEST_F(DemoClashTest, ChargeLevelsRiseToTwoAndResetFromTwo) {
    units[0][0]->chargeLevel = 0;
    units[0][1]->chargeLevel = 1;
    units[0][2]->chargeLevel = 2;
    sequencer.AddChargeLevel(0, 1);
    EXPECT_EQ(1, units[0][0]->chargeLevel);
    EXPECT_EQ(2, units[0][1]->chargeLevel);
    EXPECT_EQ(2, units[0][2]->chargeLevel);
    units[0][0]->chargeLevel = 1;
    sequencer.AddChargeLevel(0, -1);
    EXPECT_EQ(1, units[0][0]->chargeLevel);
    EXPECT_EQ(0, units[0][1]->chargeLevel);
    EXPECT_EQ(0, units[0][2]->chargeLevel);
    units[1][1]->chargeLevel = 2;
    sequencer.UpdateChargeLevels();
    EXPECT_EQ((std::array<int32_t, 2>{1, 2}), sequencer.chargeLevel);
    const ClashDuel* duel = ClashManager::GetInstance().GetPrompt()->GetDuel();
    EXPECT_EQ(1, duel->levelA);
    EXPECT_EQ(2, duel->levelB);
}

TEST_F(DemoClashTest, TheStockRuleLowersTeamZerosCountByTheAttackers) {
    SetActing(1);
    manager->GetField()->stockMode = 1;
    BattleTeam::StockRecord& stock = manager->GetTeam(0)->stock;
    stock.enabled = 1;
    for (const auto& [before, after] : {std::pair{5, 2}, std::pair{2, 1}}) {
        stock.count = before;
        Decide(1);
        sequencer.flags |= DemoFlag::StockCheckPending;
        sequencer.ResolveClash();
        EXPECT_EQ(after, stock.count);
        EXPECT_EQ(after, stock.shownCount);
        EXPECT_EQ(60, sequencer.waitFrames);
        EXPECT_NE(0u, sequencer.flags & DemoFlag::ClashPending); // resolves after the wait
    }
}

TEST_F(DemoClashTest, AWonClashSplitsTheRestOfTheDamageOverTheCuts) {
    SetActing(0);
    sequencer.requests.front().cuts[0].hpDamage = 700;
    sequencer.requests.front().cuts[0].bonusDamage = 31;
    units[0][0]->chara.AddInt(25, 40, StatLayer::Battle);
    HpPlate* plate = manager->GetTeam(1)->GetHpPlate();
    plate->SetHitPoints(5000, 5000);
    Decide(0);
    sequencer.ResolveClash();
    const std::vector<DemoCut>& cuts = sequencer.requests.front().cuts;
    EXPECT_EQ(234, cuts[0].hpDamage);
    EXPECT_EQ(233, cuts[1].hpDamage);
    EXPECT_EQ(233, cuts[2].hpDamage);
    EXPECT_EQ(11, cuts[0].bonusDamage);
    EXPECT_EQ(10, cuts[2].bonusDamage);
    EXPECT_EQ(4960, plate->hp); // the clash's extra damage
    EXPECT_EQ(2, sequencer.clashOutcome);
    EXPECT_EQ(0u, sequencer.flags & DemoFlag::ClashPending);
    EXPECT_EQ(60, sequencer.skipPromptDelay);
}

TEST_F(DemoClashTest, ALostClashProtectsTheDefendingPlate) {
    SetActing(0);
    units[1][0]->chara.AddInt(26, 5, StatLayer::Battle);
    units[1][0]->chara.AddInt(26, 3, StatLayer::Round);
    HpPlate* plate = manager->GetTeam(1)->GetHpPlate();
    for (const auto& [perfect, reduction] : {std::pair{0, 28.0f}, std::pair{1, 38.0f}}) {
        Decide(1);
        ClashState::GetInstance().perfect[1] = perfect;
        sequencer.ResolveClash();
        EXPECT_FLOAT_EQ(reduction, plate->reductionPercent);
        EXPECT_EQ(1, plate->keepAliveRequest);
        EXPECT_EQ(4, sequencer.clashOutcome);
    }
}

TEST_F(DemoClashTest, TheAbilitySearchTriesTheActingTeamFirst) {
    TestSupport::ScriptedAbility* late = AddAbility(units[0][2], 9, CardAbility::kUntestedKind, 27);
    TestSupport::ScriptedAbility* other = AddAbility(units[1][0], 0, CardAbility::kUntestedKind, 27);
    TestSupport::ScriptedAbility* wrong = AddAbility(units[0][0], 0, CardAbility::kUntestedKind, 26);
    SetActing(0);
    EXPECT_EQ(1, sequencer.SearchDemoAbility(27));
    EXPECT_EQ(1, late->onTimingCalls);
    EXPECT_EQ(0, other->onTimingCalls);
    EXPECT_EQ(0, wrong->onTimingCalls);
    const auto* scene = dynamic_cast<const BattleSceneAbilitySetInDemo*>(manager->GetTopScene());
    ASSERT_NE(nullptr, scene);
    EXPECT_EQ(late, scene->ability);
    EXPECT_EQ(27, scene->timing);
    SetActing(1);
    EXPECT_EQ(1, sequencer.SearchDemoAbility(27));
    EXPECT_EQ(1, other->onTimingCalls);
    EXPECT_EQ(0, sequencer.SearchDemoAbility(30));
}

} // namespace
} // namespace Vantor::Velk
