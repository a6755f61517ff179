#include "game/battle/BattleUnit.h"

#include "game/battle/BattleCharaTestSupport.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleLayout.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/battle/BattleUnitTask.h"
#include "game/battle/CardAreaPresenter.h"
#include "game/battle/ability/AbilityServices.h"
#include "game/battle/ability/CardAbility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// Records the sounds and effects the unit asks for.
class BattleUnitTestServices : public AbilityServices {
public:
    BattleUnitTestServices() { SetAbilityServices(this); }
    ~BattleUnitTestServices() override { SetAbilityServices(nullptr); }
    int32_t PlaySound(int32_t /*slot*/, int32_t sheet, int32_t cue, int32_t /*mode*/) override {
        sounds.push_back(sheet * 1000 + cue);
        return 7;
    }
    void PlayEffect(int32_t effectId, const float* /*position*/) override { effects.push_back(effectId); }
    void PlayAbilityPose(BattleUnit& /*unit*/) override { ++poses; }

    std::vector<int32_t> sounds;
    std::vector<int32_t> effects;
    int32_t poses = 0;
};

// A task that writes its calls into a shared log.
class BattleUnitTestTask : public BattleUnitTask {
public:
    BattleUnitTestTask(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    ~BattleUnitTestTask() override { m_log->push_back(m_name + " deleted"); }
    void Start() override { m_log->push_back(m_name + " start"); }
    void Update() override {
        m_log->push_back(m_name + " update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void End() override { m_log->push_back(m_name + " end"); }

    std::function<void()> onUpdate;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

// A link ability: only its group and linked unit matter here.
class BattleUnitTestLink : public CardAbility {
public:
    explicit BattleUnitTestLink(BattleUnit* owner) : CardAbility(owner, nullptr, 0) {}
    int32_t OnExecute() override { return 0; }
};

class BattleUnitTest : public TestSupport::BattleCharaFixture {
protected:
    void SetUp() override {
        TestSupport::BattleCharaFixture::SetUp();
        session.BeginBattle();
        manager = GetBattleManager();
        ASSERT_NE(nullptr, manager);
        state = &manager->GetState();
        state->layout.zoneThresholds = {240.0f, 420.0f, 600.0f};
    }
    void TearDown() override {
        session.EndBattle();
        TestSupport::BattleCharaFixture::TearDown();
    }
    // A bare unit of team 0 (no character) reading the card panel table.
    BattleUnit* PanelUnit(int32_t slot) {
        BattleUnit* unit = manager->GetTeam(0)->AddUnit(slot, 1);
        unit->ownPosition = 0;
        return unit;
    }
    void LoadPending(BattleUnit& unit) {
        loader.Deliver();
        for (int32_t poll = 0; poll < 40 && !unit.IsCardChangeReady(); ++poll) {
        }
    }

    TestSupport::SimpleBattleSession session;
    BattleUnitTestServices services;
    BattleManager* manager = nullptr;
    BattleState* state = nullptr;
};

TEST_F(BattleUnitTest, ANewUnitStandsAtItsOwnPositionFacingBack) {
    BattleUnit unit;
    EXPECT_EQ(1, unit.actionState);
    EXPECT_EQ(BattleUnit::kFlagPanelContact, unit.flags);
    EXPECT_EQ(-1, unit.selection);
    EXPECT_EQ(1u, unit.ownPosition);
    EXPECT_EQ(180, unit.GetFacingAngle());
    EXPECT_FLOAT_EQ(1.0f, unit.followSpeed);
    EXPECT_EQ((std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}), unit.homePos);
}

TEST_F(BattleUnitTest, UpdateZoneFromTheLayoutIsInclusiveAtTheThresholds) {
    BattleUnit* unit = PanelUnit(2);
    CardPanelEntry& entry = state->layout.panel[2];
    entry.layoutY = 212.0f;
    const float y = 212.0f * 1.1320754f;
    struct Case {
        float t1;
        int32_t zone;
    };
    for (const Case& c : {Case{y, 3}, Case{std::nextafter(y, 0.0f), 2}}) {
        state->layout.zoneThresholds = {c.t1, y + 100.0f, y + 200.0f};
        unit->zone = 0;
        unit->UpdateZone(false);
        EXPECT_EQ(c.zone, unit->zone);
    }
    entry.layoutY = 636.0f; // y 720: past the last threshold
    unit->UpdateZone(false);
    EXPECT_EQ(0, unit->zone);
}

TEST_F(BattleUnitTest, AZoneRiseSetsTheFlagAndHoldsTheFormerZoneForTenFrames) {
    BattleUnit* unit = PanelUnit(0);
    CardPanelEntry& entry = state->layout.panel[0];
    entry.layoutY = 500.0f; // y 566: zone 1
    unit->UpdateZone(false);
    ASSERT_EQ(1, unit->zone);
    entry.layoutY = 100.0f; // y 113: zone 3
    unit->UpdateZone(false);
    EXPECT_EQ(3, unit->zone);
    EXPECT_EQ(1, unit->prevZone);
    EXPECT_NE(0u, unit->flags & BattleUnit::kFlagZoneRose);
    for (int32_t frame = 1; frame <= 10; ++frame) {
        unit->UpdateZone(false);
        EXPECT_EQ(0u, unit->flags & BattleUnit::kFlagZoneRose);
        EXPECT_EQ(frame < 10 ? 1 : -1, unit->prevZone) << frame;
    }
    // A fall keeps the former zone without the flag.
    entry.layoutY = 500.0f;
    unit->UpdateZone(false);
    EXPECT_EQ(1, unit->zone);
    EXPECT_EQ(3, unit->prevZone);
    EXPECT_EQ(0u, unit->flags & BattleUnit::kFlagZoneRose);
}

TEST_F(BattleUnitTest, UpdateZoneFromTheCharactersDepthAndItsSkips) {
    BattleUnit* unit = PanelUnit(1);
    struct Case {
        float depth;
        int32_t zone;
    };
    for (const Case& c : {Case{2.6875f, 3}, Case{2.7f, 2}, Case{4.375f, 2}, Case{6.0625f, 1}, Case{6.07f, 0}}) {
        unit->chara.depthValue = c.depth;
        unit->UpdateZone(true);
        EXPECT_EQ(c.zone, unit->zone) << c.depth;
    }
    unit->chara.depthValue = 1.0f;
    unit->chara.specialKind = 4; // places itself elsewhere
    unit->UpdateZone(true);
    EXPECT_EQ(0, unit->zone);
    unit->chara.specialKind = 0;
    unit->actionState = 0;
    unit->UpdateZone(true);
    EXPECT_EQ(0, unit->zone);
    unit->actionState = 1;
    unit->flags |= BattleUnit::kFlagFullStamina;
    unit->chara.battleType = 1;
    unit->UpdateZone(true);
    EXPECT_EQ(0, unit->zone);
    unit->chara.battleType = 3; // a special type still follows
    unit->UpdateZone(true);
    EXPECT_EQ(3, unit->zone);
}

TEST_F(BattleUnitTest, AdvanceOrderCountWithOneAttack) {
    BattleUnit unit;
    EXPECT_TRUE(unit.AdvanceOrderCount(false));
    EXPECT_EQ(1, unit.orderedCount);
    EXPECT_TRUE(unit.AdvanceOrderCount(false));
    EXPECT_EQ(1, unit.orderedCount);
    // Two extra attacks: three in all; steps count on top of the attacks made.
    BattleUnit twice;
    twice.chara.extraAttacks = {1, 1};
    EXPECT_FALSE(twice.AdvanceOrderCount(false));
    EXPECT_FALSE(twice.AdvanceOrderCount(true));
    EXPECT_EQ(1, twice.orderStep);
    EXPECT_FALSE(twice.AdvanceOrderCount(true));
    EXPECT_TRUE(twice.AdvanceOrderCount(true)); // 1 + 3 steps > 3
    EXPECT_FALSE(twice.AdvanceOrderCount(false));
    EXPECT_EQ(0, twice.orderStep);
    EXPECT_TRUE(twice.AdvanceOrderCount(false));
    EXPECT_EQ(3, twice.orderedCount);
}

TEST_F(BattleUnitTest, EffectsAreSkippedInActionStatesElevenToThirteen) {
    BattleUnit* unit = PanelUnit(0);
    unit->actionState = 12;
    EXPECT_EQ(1, unit->PlayBuffEffect(0));
    EXPECT_EQ(1, unit->PlayDebuffEffect(0));
    EXPECT_EQ(1, unit->PlayAbilityPose(0));
    EXPECT_TRUE(services.sounds.empty());
    EXPECT_TRUE(services.effects.empty());
    EXPECT_EQ(0, services.poses);
    unit->actionState = 13;
    EXPECT_EQ(2, unit->PlayBuffEffect(0));
    EXPECT_EQ(7, unit->PlayBuffEffect(1)); // forced
    unit->actionState = 2;
    EXPECT_EQ(7, unit->PlayDebuffEffect(0));
    EXPECT_EQ((std::vector<int32_t>{1057, 1058}), services.sounds);
    EXPECT_EQ((std::vector<int32_t>{21, 22}), services.effects);
}

TEST_F(BattleUnitTest, GeometryFromOwnPositionAnchorAndPanelTable) {
    BattleUnit* unit = PanelUnit(4);
    CardPanelEntry& entry = state->layout.panel[4];
    entry = {0.25f, 0.75f, 300.7f, 400.2f, 30, 200, 0, 0};
    EXPECT_FLOAT_EQ(0.25f, unit->GetScreenX(4));
    EXPECT_FLOAT_EQ(0.75f, unit->GetScreenY(4));
    EXPECT_EQ(300, unit->GetLayoutX(4));
    EXPECT_EQ(400, unit->GetLayoutY(4));
    EXPECT_EQ(210, unit->GetPanelAngle(4));
    EXPECT_EQ(20, unit->GetFacingAngle());
    EXPECT_EQ(0, unit->GetLayoutX(9)); // no tenth entry
    const float near[2] = {0.3f, 0.7f};
    EXPECT_TRUE(unit->IsNearPoint(near));
    const float far[2] = {0.33f, 0.7f};
    EXPECT_FALSE(unit->IsNearPoint(far));
    EXPECT_TRUE(unit->IsNearY(0.7f, 0.05f));
    EXPECT_FALSE(unit->IsNearY(0.7f, 0.04f));

    unit->flags |= BattleUnit::kFlagSummonSupport;
    unit->cardArea = std::make_unique<CardAreaPresenter>();
    unit->cardArea->anchorX = 640.0f;
    unit->cardArea->anchorY = 360.0f;
    EXPECT_FLOAT_EQ(0.5f, unit->GetScreenX(4));
    EXPECT_FLOAT_EQ(0.5f, unit->GetScreenY(4));
    EXPECT_EQ(555, unit->GetLayoutX(4));
    EXPECT_EQ(318, unit->GetLayoutY(4)); // 360 x 0.8833333 in single precision
    EXPECT_EQ(180, unit->GetPanelAngle(4));

    unit->ownPosition = 1;
    unit->ownX = 0.5f;
    unit->ownY = 0.25f;
    unit->ownAngle = 90;
    EXPECT_EQ(555, unit->GetLayoutX(4));
    EXPECT_EQ(159, unit->GetLayoutY(4));
    EXPECT_EQ(90, unit->GetFacingAngle());
}

TEST_F(BattleUnitTest, SetActionStateSwitchesTheCardAreaOnEntryOnly) {
    BattleUnit* unit = PanelUnit(3);
    unit->cardArea = std::make_unique<CardAreaPresenter>();
    unit->panelCursor = std::make_unique<UnitPanelCursor>();
    unit->flags |= BattleUnit::kFlagMirrored;
    unit->SetActionState(2);
    EXPECT_EQ(3, unit->cardArea->mode);
    EXPECT_EQ(0u, unit->flags & BattleUnit::kFlagMirrored);
    unit->framesInState = 40;
    unit->SetActionState(2); // not re-entered
    EXPECT_EQ(40, unit->framesInState);
    unit->SetActionState(3);
    EXPECT_EQ(0, unit->framesInState);
    EXPECT_EQ(1, unit->cardArea->mode);
    EXPECT_EQ(1, unit->panelCursor->shown);
    unit->SetActionState(4);
    EXPECT_EQ(2, unit->cardArea->mode);
    unit->SetActionState(11);
    EXPECT_EQ(1, unit->cardArea->mode);
    EXPECT_NE(0u, unit->flags & BattleUnit::kFlagMirrored);
    EXPECT_FALSE(unit->cardArea->IsElementOn(0));
    unit->SetActionState(0);
    EXPECT_EQ(0, unit->cardArea->mode);
    EXPECT_NE(0u, unit->chara.flags & BattleChara::kInactive);
    EXPECT_FALSE(unit->IsActive());
}

TEST_F(BattleUnitTest, CanUseSpecialByCharacterState) {
    BattleTeam& team = *manager->GetTeam(0);
    BattleUnit* unit = PanelUnit(0);
    BattleUnit* mate = PanelUnit(1);
    team.GetEnergyPlate()->targetStocks = 3;
    unit->chara.cardSpecialMoveCost = 3;
    unit->zone = 2;
    EXPECT_EQ(1, unit->CanUseSpecial(1));
    team.GetEnergyPlate()->targetStocks = 2;
    EXPECT_EQ(0, unit->CanUseSpecial(1)); // cannot afford
    team.GetEnergyPlate()->targetStocks = 3;
    unit->zone = 0;
    EXPECT_EQ(0, unit->CanUseSpecial(1));
    EXPECT_EQ(1, unit->CanUseSpecial(0));
    unit->chara.statusWords[1] = BattleChara::kStatusNoSpecial;
    EXPECT_EQ(0, unit->CanUseSpecial(0));
    unit->chara.statusWords[1] = BattleChara::kStatusForceSpecial;
    unit->stamina.stamina = 0;
    EXPECT_EQ(1, unit->CanUseSpecial(1)); // forced
    unit->chara.statusWords[1] = 0;
    EXPECT_EQ(0, unit->CanUseSpecial(0)); // no stamina
    unit->stamina.stamina = 100;
    team.specialLock = 1;
    EXPECT_EQ(0, unit->CanUseSpecial(0));
    team.specialLock = 0;
    // Giant kinds need a standing mate in a zone.
    unit->chara.specialKind = 12;
    mate->zone = 0;
    EXPECT_EQ(0, unit->CanUseSpecial(1));
    mate->zone = 1;
    EXPECT_EQ(1, unit->CanUseSpecial(1));
    unit->chara.specialKind = 4; // and kind 4 its own zone
    EXPECT_EQ(0, unit->CanUseSpecial(1));
    unit->zone = 3;
    EXPECT_EQ(1, unit->CanUseSpecial(1));
    // Link kinds need a linked link ability.
    unit->chara.specialKind = 5;
    EXPECT_EQ(0, unit->CanUseSpecial(1));
    auto link = std::make_unique<BattleUnitTestLink>(unit);
    link->abilityGroup = 32;
    link->linkTarget = mate;
    unit->chara.SetAbility(0, std::move(link));
    EXPECT_EQ(1, unit->CanUseSpecial(1));
}

TEST_F(BattleUnitTest, ACardChangeLoadsAPendingCharacterAndKeepsThePreviousCard) {
    BattleTeam& team = *manager->GetTeam(0);
    ASSERT_EQ(1, team.CreateUnit(0, 2, 1, 0, 2));
    BattleUnit& unit = *team.GetUnit(2);
    unit.ownPosition = 0;
    unit.PrepareCardChange(103, 0); // the card of id 103 is row 3
    EXPECT_EQ(3, unit.pendingCardIndex);
    ASSERT_NE(nullptr, unit.pendingChara);
    EXPECT_NE(0u, unit.pendingChara->flags & BattleChara::kInactive);
    EXPECT_FALSE(unit.IsCardChangeReady());
    LoadPending(unit);
    ASSERT_TRUE(unit.IsCardChangeReady());
    EXPECT_EQ(1, unit.pendingReady);
    unit.ApplyCardChange();
    EXPECT_EQ(nullptr, unit.pendingChara);
    EXPECT_EQ(1, unit.pendingCardIndex); // the former card, for a change back
    EXPECT_EQ(3, unit.cardIndex);
    EXPECT_EQ(0, unit.pendingReady);
    EXPECT_EQ(1u, unit.ownPosition & 1u);
    EXPECT_EQ(&unit, team.GetUnit(2));

    // An id without a card: nothing pending, ready at once; applying then changes nothing.
    unit.PrepareCardChange(4242, 0);
    EXPECT_EQ(-1, unit.pendingCardIndex);
    EXPECT_EQ(nullptr, unit.pendingChara);
    EXPECT_TRUE(unit.IsCardChangeReady());
    unit.ApplyCardChange();
    EXPECT_EQ(3, unit.cardIndex);
    EXPECT_EQ(-1, unit.pendingCardIndex);

    // The row form summons for its own place and leaves pendingCardIndex alone.
    unit.PrepareCardChangeRow(101, -1, -1);
    ASSERT_NE(nullptr, unit.pendingChara);
    EXPECT_EQ(-1, unit.pendingCardIndex);
    EXPECT_EQ(2, unit.pendingChara->unitNumber);
}

TEST_F(BattleUnitTest, SwapTasksStartsEndsAndUpdatesOutsideTheLock) {
    BattleUnit unit;
    std::vector<std::string> log;
    unit.SwapTasks(); // nothing to run
    EXPECT_TRUE(log.empty());
    unit.SetPendingTask(std::make_unique<BattleUnitTestTask>("a", &log));
    unit.SwapTasks();
    EXPECT_EQ((std::vector<std::string>{"a start", "a update"}), log);
    EXPECT_EQ(RecursiveLock::kNoOwner, unit.taskLock.Owner());

    // A task that hands over from its own update: the lock is free again by then.
    log.clear();
    auto b = std::make_unique<BattleUnitTestTask>("b", &log);
    b->onUpdate = [&unit, &log] {
        EXPECT_FALSE(unit.taskLock.IsHeldByCurrentThread());
        unit.SetPendingTask(std::make_unique<BattleUnitTestTask>("c", &log));
    };
    unit.SetPendingTask(std::move(b));
    unit.SwapTasks();
    unit.SwapTasks();
    EXPECT_EQ((std::vector<std::string>{"a end", "a deleted", "b start", "b update", "b end", "b deleted", "c start",
                                        "c update"}),
              log);

    // Asked to end: the pending task goes too.
    log.clear();
    unit.SetPendingTask(std::make_unique<BattleUnitTestTask>("d", &log));
    unit.taskEnd = 1;
    unit.SwapTasks();
    EXPECT_EQ((std::vector<std::string>{"d deleted", "c end", "c deleted"}), log);
    EXPECT_EQ(nullptr, unit.currentTask);
    EXPECT_EQ(0, unit.taskEnd);
}

TEST_F(BattleUnitTest, FillStaminaMarksAFullStaminaSupporter) {
    BattleUnit unit;
    unit.stamina.stamina = 10;
    unit.FillStamina();
    EXPECT_EQ(100, unit.stamina.stamina);
    EXPECT_EQ(100, unit.stamina.shownStamina);
    EXPECT_EQ(100, unit.stamina.restoreStamina);
    EXPECT_NE(0u, unit.flags & BattleUnit::kFlagFullStamina);
}

} // namespace
} // namespace Vantor::Velk
