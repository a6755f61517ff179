#include "game/battle/BattleUnit.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleLayout.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/UnitHudHelper.h"
#include "game/battle/ability/AbilityTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

class BattleUnitPresentationTest : public TestSupport::AbilityBattleFixture {};

TEST_F(BattleUnitPresentationTest, MoveMotionChoice) {
    BattleUnit* unit = AddUnit(0, 0);
    struct Case {
        int32_t direction;
        int32_t stamina;
        int32_t zone;
        int32_t actionState;
        int32_t motion;
    };
    const Case cases[] = {
        {9, 0, 1, 2, 7}, {3, 0, 1, 2, 3}, {0, 50, 1, 2, 0}, {0, 50, 0, 2, 5}, {0, 50, 0, 10, 5}, {0, 50, 0, 7, 0},
    };
    for (const Case& c : cases) {
        unit->stamina.stamina = c.stamina;
        unit->zone = c.zone;
        unit->actionState = c.actionState;
        EXPECT_EQ(unit->GetMoveMotion(c.direction), c.motion) << c.direction << "/" << c.stamina;
    }
    unit->flags |= BattleUnit::kFlagStance;
    EXPECT_EQ(unit->GetMoveMotion(2), -1);
}

TEST_F(BattleUnitPresentationTest, PlateSlidesDownBeyondTheThirdThresholdAndBack) {
    BattleUnit* unit = AddUnit(0, 0);
    state->layout.zoneThresholds = {200.0f, 400.0f, 500.0f};
    unit->ownPosition = 1;
    unit->ownY = 0.95f; // beyond the third threshold
    float x = 0.0f;
    float y = 0.0f;
    const int32_t layoutY = unit->GetLayoutY(0);
    ASSERT_GT(static_cast<float>(layoutY) * 1.1320754f, 500.0f);
    for (int32_t frame = 1; frame <= 16; ++frame) {
        EXPECT_EQ(unit->ComputePlatePosition(&x, &y), 1);
        EXPECT_FLOAT_EQ(unit->plateSlide, std::max(-12.0f * static_cast<float>(frame), -180.0f));
    }
    EXPECT_FLOAT_EQ(y, static_cast<float>(layoutY) - 180.0f);
    unit->ownY = 0.1f;
    unit->ComputePlatePosition(&x, &y);
    EXPECT_FLOAT_EQ(unit->plateSlide, -168.0f);
    unit->flags |= BattleUnit::kFlagStance;
    EXPECT_EQ(unit->ComputePlatePosition(&x, &y), 0);
    EXPECT_FLOAT_EQ(unit->plateSlide, -168.0f);
}

TEST_F(BattleUnitPresentationTest, SummonSupportOnceAndTheLinkWithoutAnEligibleTeammate) {
    BattleUnit* unit = AddUnit(1, 0);
    BattleUnit* mate = AddUnit(1, 1);
    mate->chara.battleType = 3; // not eligible
    unit->BeginSummonSupport(4, 50, 30, 2);
    EXPECT_NE(unit->flags & BattleUnit::kFlagSummonSupport, 0u);
    EXPECT_EQ(unit->actionState, 11);
    EXPECT_EQ(unit->chara.cardPower, 50);
    unit->chara.cardPower = 7;
    unit->BeginSummonSupport(4, 60, 30, 2);
    EXPECT_EQ(unit->chara.cardPower, 7) << "the second call does nothing";
    unit->link = std::make_unique<UnitLink>();
    unit->EndSummonSupport();
    EXPECT_EQ(unit->flags & BattleUnit::kFlagSummonSupport, 0u);
    EXPECT_NE(unit->link, nullptr) << "no eligible teammate keeps the link";
    EXPECT_EQ(unit->lastEvent, BattleUnit::kEventSupportEnded);
    mate->chara.battleType = 1;
    unit->Retire();
    EXPECT_EQ(unit->link, nullptr);
    EXPECT_NE(mate->link, nullptr);
    EXPECT_EQ(unit->actionState, 0);
    EXPECT_EQ(unit->lastEvent, BattleUnit::kEventRetired);
}

TEST_F(BattleUnitPresentationTest, RemoteEntryMoveFromARecordedPoint) {
    BattleUnit* unit = AddUnit(1, 2);
    unit->moveBlock = std::make_unique<UnitMoveBlock>(unit);
    unit->zone = 2;
    session.remoteOpponent = true;
    session.recordedPoints[{1, 2}] = {0.25f, 0.5f};
    unit->SetupEntryMove();
    const float g = std::clamp((0.5f - 0.08f) * 1.19f, 0.0f, 1.0f);
    const float w = 12.0f - (12.0f - 12.0f) * g;
    EXPECT_FLOAT_EQ(unit->moveBlock->target[0], -(w * 0.25f - w * 0.5f));
    EXPECT_FLOAT_EQ(unit->moveBlock->target[1], 6.90625f - 2.0f * 1.6875f);
    EXPECT_EQ(unit->moveBlock->frames, 90);
    // Without a point for the round the unit takes its formation place.
    state->round = 2;
    unit->SetupEntryMove();
    EXPECT_EQ(unit->moveBlock->frames, 90);
    EXPECT_NE(unit->moveBlock->target[1], 6.90625f - 2.0f * 1.6875f);
    // Units in character state 3 stop after the reset.
    unit->chara.specialKind = 3;
    unit->SetupEntryMove();
    EXPECT_EQ(unit->moveBlock->frames, 0);
}

} // namespace
} // namespace Vantor::Velk

namespace Vantor::Velk {
namespace {

TEST_F(BattleUnitPresentationTest, PhasesRunOnlyForPeerFlagZeroOrOne) {
    BattleUnit* unit = AddUnit(0, 0);
    unit->actionState = 2;
    unit->zone = 1;
    unit->flags |= BattleUnit::kFlagSettled; // the zone stays as set
    unit->effectCtrl.reset();
    GetBattleContext()->peerBattle = 2;
    unit->UpdateFromPanel();
    unit->UpdateDisplayPhase();
    EXPECT_EQ(unit->effectCtrl, nullptr);
    EXPECT_EQ(unit->effectHighlight, 0);
    GetBattleContext()->peerBattle = 0;
    unit->UpdateFromPanel();
    EXPECT_EQ(unit->effectHighlight, 1) << "in a zone";
    unit->UpdateDisplayPhase();
    EXPECT_NE(unit->effectCtrl, nullptr);
    unit->actionState = 8;
    unit->UpdateEffectLevel();
    EXPECT_EQ(unit->effectHighlight, 0);
}

} // namespace
} // namespace Vantor::Velk
