#include "game/battle/demo/DemoSequencer.h"

#include "game/battle/BattleManager.h"
#include "game/battle/ClashManager.h"
#include "game/battle/ClashState.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/UnitPlate.h"
#include "game/battle/ability/AbilityTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace Vantor::Velk {
namespace {

class DemoSequencerQueueTest : public TestSupport::AbilityBattleFixture {
protected:
    // A unit whose plate's row mark is the record of that team and slot.
    void MarkedUnit(int32_t team, int32_t slot) {
        BattleUnit* unit = AddUnit(team, slot);
        unit->unitPlate = std::make_shared<UnitPlate>();
        LayoutAnim& record = marks[static_cast<size_t>(team * 9 + slot)];
        record = LayoutAnim{};
        unit->unitPlate->rowAnimA = LayoutAnim::ToHandle(&record);
    }
    bool MarkHidden(int32_t team, int32_t slot) const {
        return (marks[static_cast<size_t>(team * 9 + slot)].flags & LayoutAnimFlag::Hidden) != 0;
    }
    void ShowMarks() {
        for (LayoutAnim& record : marks) {
            record.flags &= ~LayoutAnimFlag::Hidden;
        }
    }
    // A request of one cut of one actor with a form, one insert, a figure and the rush mark.
    static DemoRequest Request(int32_t hasRush, int32_t insertStamina) {
        DemoRequest request;
        request.cuts.emplace_back();
        request.cuts.front().actors.emplace_back();
        request.cuts.front().actors.front().forms[0] = std::make_unique<FormPlayer>();
        request.inserts.emplace_back();
        request.inserts.front().attackerNumber = 7;
        request.inserts.front().damage = 345;
        request.damageFigure = std::make_unique<DamageFigure>();
        request.hasRushScene = hasRush;
        request.insertStaminaDamage = insertStamina;
        request.shownDamage = 99;
        request.insertIndex = 1;
        return request;
    }

    std::array<LayoutAnim, 18> marks{};
    DemoSequencer sequencer;
};

TEST_F(DemoSequencerQueueTest, FlushAndDropFrontOnAnEmptyQueue) {
    MarkedUnit(0, 0);
    MarkedUnit(1, 7);
    MarkedUnit(1, 8);
    sequencer.flags = DemoFlag::Ready | DemoFlag::Finished | DemoFlag::SkipRequested;
    sequencer.DropFront();
    EXPECT_EQ(DemoFlag::Ready, sequencer.flags);
    EXPECT_TRUE(MarkHidden(0, 0));
    EXPECT_TRUE(MarkHidden(1, 7));
    EXPECT_FALSE(MarkHidden(1, 8)); // the ninth slot keeps its mark

    ShowMarks();
    sequencer.flags = DemoFlag::Ready | DemoFlag::FinishCutPlaying;
    sequencer.Flush();
    EXPECT_EQ(0u, sequencer.flags);
    EXPECT_TRUE(MarkHidden(0, 0));
    EXPECT_FALSE(MarkHidden(1, 8));
}

TEST_F(DemoSequencerQueueTest, DropFrontTakesTheRushSceneOfItsRequestOnly) {
    sequencer.requests.push_back(Request(1, 0));
    sequencer.requests.push_back(Request(0, 0));
    sequencer.requests.push_back(Request(0, 0));
    sequencer.rushScenes.resize(2);
    sequencer.rushScenes[1].rushDamage = 222;
    sequencer.rushIndex = 1;
    sequencer.pursuitObjects[0] = std::make_shared<int>(1);
    sequencer.flags = DemoFlag::PursuitLaunched | DemoFlag::PursuitDeclined | DemoFlag::InsertMode;

    sequencer.DropFront();
    ASSERT_EQ(2u, sequencer.requests.size());
    ASSERT_EQ(1u, sequencer.rushScenes.size());
    EXPECT_EQ(222, sequencer.rushScenes.front().rushDamage);
    EXPECT_EQ(0, sequencer.rushIndex);
    EXPECT_EQ(nullptr, sequencer.pursuitObjects[0]);
    EXPECT_EQ(0u, sequencer.flags);

    sequencer.rushIndex = 3;
    sequencer.DropFront(); // hasRushScene 0: the rush scenes stay
    EXPECT_EQ(1u, sequencer.requests.size());
    EXPECT_EQ(1u, sequencer.rushScenes.size());
    EXPECT_EQ(3, sequencer.rushIndex);

    sequencer.flags = DemoFlag::Ready;
    sequencer.Flush();
    EXPECT_TRUE(sequencer.requests.empty());
    EXPECT_TRUE(sequencer.rushScenes.empty());
    EXPECT_EQ(0, sequencer.rushIndex);
    EXPECT_EQ(0u, sequencer.flags);
}

TEST_F(DemoSequencerQueueTest, ClearRequestKeepsTheInsertStaminaDamage) {
    DemoRequest request = Request(0, 41);
    sequencer.flags = DemoFlag::RushRunning | DemoFlag::Ready;
    sequencer.ClearRequest(request);
    EXPECT_TRUE(request.cuts.empty());
    EXPECT_TRUE(request.inserts.empty());
    EXPECT_EQ(nullptr, request.damageFigure);
    EXPECT_EQ(0, request.insertIndex);
    EXPECT_EQ(0, request.shownDamage);
    EXPECT_EQ(41, request.insertStaminaDamage);
    EXPECT_EQ(DemoFlag::Ready, sequencer.flags);
}

TEST_F(DemoSequencerQueueTest, FlowAccessorsOnTheFrontRequest) {
    EXPECT_EQ(-1, sequencer.GetInsertDamage(7));
    sequencer.SetInsertDamage(7, 10); // nothing to set
    sequencer.SetFigureMode(1);
    EXPECT_TRUE(sequencer.requests.empty());

    sequencer.requests.push_back(Request(0, 0));
    EXPECT_EQ(345, sequencer.GetInsertDamage(7));
    EXPECT_EQ(-1, sequencer.GetInsertDamage(8));
    sequencer.SetInsertDamage(7, 500);
    EXPECT_EQ(500, sequencer.GetInsertDamage(7));
    sequencer.SetFigureMode(1);
    EXPECT_EQ(2, sequencer.requests.front().figureMark);
    sequencer.SetFigureMode(0);
    EXPECT_EQ(1, sequencer.requests.front().figureMark);

    manager->GetField()->orders[0].acting = 1;
    EXPECT_EQ(900, sequencer.ShowDamageTotal(600, 200, 100));
    EXPECT_EQ(900, sequencer.requests.front().damageFigure->value);
    EXPECT_EQ(1, sequencer.requests.front().damageFigure->side);
    EXPECT_EQ(0, sequencer.requests.front().damageFigure->finished);
    EXPECT_EQ(600, manager->GetTeam(1)->GetHpPlate()->armedAmount);
}

} // namespace
} // namespace Vantor::Velk

namespace Vantor::Velk {
namespace {

// A front cut of three actors named as the key-name pass names them (bank 0, request 0, cut 0).
class DemoFlagResponseTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        TestSupport::AbilityBattleFixture::SetUp();
        DemoRequest request;
        request.cuts.emplace_back();
        for (int32_t actor = 0; actor < 3; ++actor) {
            DemoActor& added = request.cuts.front().actors.emplace_back();
            added.keyName = "key_name_0_0_0_" + std::to_string(actor);
        }
        request.cuts.front().actors.back().isLast = 1;
        sequencer.requests.push_back(std::move(request));
    }
    void TearDown() override {
        ClashManager::GetInstance().DeletePrompt();
        ClashState::GetInstance().Clear();
        TestSupport::AbilityBattleFixture::TearDown();
    }
    DemoCut& Cut() { return sequencer.requests.front().cuts.front(); }
    DemoSequencer sequencer;
};

TEST_F(DemoFlagResponseTest, NextDemoAdvancesUpToTheLastActor) {
    sequencer.flags = DemoFlag::InsertMode;
    sequencer.OnNextDemo();
    EXPECT_EQ(0, Cut().currentActor);
    sequencer.flags = 0;
    sequencer.OnNextDemo();
    sequencer.OnNextDemo();
    EXPECT_EQ(2, Cut().currentActor);
    sequencer.OnNextDemo(); // on the last actor: nothing
    EXPECT_EQ(2, Cut().currentActor);
}

TEST_F(DemoFlagResponseTest, PostCiChoosesTheSubFormByTheClashOutcome) {
    manager->GetField()->orders[0].acting = 1;
    struct Case {
        int32_t winner; // prompt winner: 0 none (outcome 0), 1 player 1 (2), 2 player 2 (3), -1 no prompt (4)
        int32_t lastSub;
    };
    for (const Case& c : {Case{1, 3}, Case{2, 5}, Case{0, 3}, Case{-1, 3}}) {
        ClashManager& clash = ClashManager::GetInstance();
        clash.DeletePrompt();
        if (c.winner >= 0) {
            clash.CreatePrompt();
            ClashState::GetInstance().winner = c.winner;
        }
        for (DemoActor& actor : Cut().actors) {
            actor.subIndex = 1;
        }
        sequencer.OnPostCi("key_name_0_0_0_2");
        sequencer.OnPostCi("key_name_0_0_0_0");
        EXPECT_EQ(5, Cut().actors[0].subIndex) << c.winner;
        EXPECT_EQ(1, Cut().actors[1].subIndex) << c.winner;
        EXPECT_EQ(c.lastSub, Cut().actors[2].subIndex) << c.winner;
    }
    ClashManager::GetInstance().CreatePrompt();
    ClashState::GetInstance().winner = 1;
    EXPECT_EQ(1, DemoSequencer::DidAttackerWinClash());
    manager->GetField()->orders[0].acting = 0;
    EXPECT_EQ(0, DemoSequencer::DidAttackerWinClash());
}

TEST_F(DemoFlagResponseTest, AnActorWithBankOneFormsAnswersToItsBankZeroName) {
    DemoActor& actor = Cut().actors[1];
    actor.keyName = "key_name_1_0_0_1";
    EXPECT_FALSE(actor.MatchesKeyName("key_name_0_0_0_1")); // no bank-1 forms: only its own name
    actor.forms[DemoActor::kSlotsPerBank] = std::make_unique<FormPlayer>();
    EXPECT_TRUE(actor.MatchesKeyName("key_name_0_0_0_1"));
    EXPECT_TRUE(actor.MatchesKeyName("key_name_1_0_0_1"));
    EXPECT_FALSE(actor.MatchesKeyName("key_name_0_0_0_2"));
    sequencer.OnPostCi("key_name_0_0_0_1");
    EXPECT_EQ(5, actor.subIndex);
}

} // namespace
} // namespace Vantor::Velk
