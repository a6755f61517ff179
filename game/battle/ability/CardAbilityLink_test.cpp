#include "game/battle/ability/CardAbility.h"

#include "game/battle/AbilityLinkEffect.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/CameraWork.h"
#include "game/battle/UnitCameraWork.h"
#include "game/battle/ability/AbilityTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::ScriptedAbility;

class CardAbilityLinkTest : public TestSupport::AbilityBattleFixture {
protected:
    BattleUnit* Place(int32_t team, int32_t slot, bool attackZone, float sx, float sy) {
        BattleUnit* unit = AddUnit(team, slot, 1, attackZone);
        unit->screenX = sx;
        unit->screenY = sy;
        return unit;
    }
};

TEST_F(CardAbilityLinkTest, SupportLinksChooseTheAllyOfTheColumnWithTheGreatestScreenY) {
    BattleUnit* near = Place(0, 0, true, 0.30f, 0.40f);
    BattleUnit* far = Place(0, 1, true, 0.35f, 0.60f);
    Place(0, 2, true, 0.42f, 0.90f); // 0.11 away in x: never chosen
    BattleUnit* tie = Place(0, 5, true, 0.32f, 0.60f);
    BattleUnit* supporter = Place(0, 3, false, 0.31f, 0.10f);
    ScriptedAbility* link = AddAbility(supporter, 0, 3, -1);
    link->linkPriority = 1; // the primary link ability of the unit
    ScriptedAbility* follower = AddAbility(supporter, 1, 3, -1);
    link->ChooseSupportLink();
    EXPECT_EQ(far, link->linkTarget); // greater y; the tie in a later slot loses
    EXPECT_EQ(1, services.CountSound(20));
    ASSERT_NE(nullptr, link->linkEffect);
    EXPECT_TRUE(link->linkEffect->UsesSupportSet());
    EXPECT_EQ(1, link->linkEffect->GetVariant());
    EXPECT_EQ(nullptr, follower->linkEffect);
    link->ChooseSupportLink(); // the same target: no sound
    EXPECT_EQ(1, services.CountSound(20));
    follower->ChooseSupportLink(); // not the primary: takes the primary's target, no sound
    EXPECT_EQ(far, follower->linkTarget);
    EXPECT_EQ(1, services.CountSound(20));
    link->UpdateLink();
    EXPECT_EQ(link, far->chara.linkedAbility);
    EXPECT_EQ(nullptr, near->chara.linkedAbility);
    EXPECT_EQ(nullptr, tie->chara.linkedAbility);
    // The markers over the target.
    EXPECT_NE(0u, link->linkMarker);
    EXPECT_NE(0u, link->linkMarkerBack);
    EXPECT_EQ(24, services.anims[0].file);
    EXPECT_EQ(80, services.anims[0].scene);
    EXPECT_EQ(81, services.anims[1].scene);
    EXPECT_TRUE(link->linkEffect->IsShown());

    // A second supporter in the same column cannot take the marked ally.
    BattleUnit* second = Place(0, 4, false, 0.30f, 0.05f);
    ScriptedAbility* other = AddAbility(second, 0, 3, -1);
    other->ChooseSupportLink();
    EXPECT_EQ(tie, other->linkTarget);
    other->UpdateLink();
    EXPECT_EQ(other, tie->chara.linkedAbility);
    EXPECT_EQ(link, far->chara.linkedAbility);

    // A failed choice (the supporter moved into the attack zone) drops link and effects.
    supporter->zone = 1;
    link->ChooseSupportLink();
    EXPECT_EQ(nullptr, link->linkTarget);
    EXPECT_EQ(nullptr, link->linkEffect);
    EXPECT_EQ(0u, link->linkMarker);
    link->UpdateLink(); // no effect: team 0 clears its marks
    EXPECT_EQ(nullptr, far->chara.linkedAbility);
}

TEST_F(CardAbilityLinkTest, TeamOneLinksComeFromTheBattleCoreOnce) {
    BattleUnit* ally = Place(1, 0, true, 0.5f, 0.5f);
    BattleUnit* support = Place(1, 4, false, 0.5f, 0.1f);
    ally->chara.position[0] = 3.0f;
    ScriptedAbility* link = AddAbility(support, 0, 3, -1);
    link->ChooseSupportLink();
    EXPECT_EQ(nullptr, link->linkTarget); // the battle core has not chosen yet
    EXPECT_TRUE(LinkTeamOneSupportUnit(*support));
    EXPECT_EQ(ally, link->linkTarget);
    EXPECT_EQ(link, ally->chara.linkedAbility);
    EXPECT_EQ(90, support->lineUpFrames);
    EXPECT_FLOAT_EQ(3.0f, support->lineUpX);
    EXPECT_FALSE(LinkTeamOneSupportUnit(*support)); // once
    link->ChooseSupportLink();
    EXPECT_EQ(ally, link->linkTarget);
    ASSERT_NE(nullptr, link->linkEffect);
    EXPECT_TRUE(link->linkEffect->IsWorldPlaced());
    link->UpdateLink();
    EXPECT_TRUE(link->linkEffect->IsEndWorld());
    EXPECT_EQ(0u, link->linkMarker); // no markers for team 1
}

class CardAbilityAimTest : public CardAbilityLinkTest {
protected:
    void SetUp() override {
        CardAbilityLinkTest::SetUp();
        manager->Begin(); // the camera directors
        state = &manager->GetState();
        state->hpPlates[0].hp = state->hpPlates[1].hp = 1000;
        aimer = Place(0, 0, true, 0.5f, 0.0f); // field point (0, D0)
        aimer->chara.rotation[1] = 180.0f;     // facing the enemy line straight on
        aim = AddAbility(aimer, 0, 4, -1);
        manager->GetTeam(0)->GetEnergyPlate()->targetStocks = 10;
    }
    BattleUnit* aimer = nullptr;
    ScriptedAbility* aim = nullptr;
};

TEST_F(CardAbilityAimTest, ASteadyAimKeepsItsTargetAndBackwardsDropsIt) {
    BattleUnit* support = Place(1, 0, false, 0.5f, 0.5f);
    BattleUnit* enemy = Place(1, 3, true, 0.5f, 0.5f);
    BattleUnit* wide = Place(1, 4, true, 0.5f, 0.5f);
    support->chara.position[0] = 0.1f;
    enemy->chara.position[0] = 0.6f;
    wide->chara.position[0] = 0.2f;
    BeginUnitAim(*aimer);
    UpdateUnitAim(*aimer);
    EXPECT_EQ(enemy, aim->linkTarget); // the attack zone first, in slot order
    EXPECT_EQ(1, services.CountSound(96));
    BattleCamera* camera = GetBattleDirector(0);
    ASSERT_NE(nullptr, camera);
    EXPECT_EQ(240, camera->eyeBlendFrames);
    CameraWork* work = camera->GetWork();
    ASSERT_NE(nullptr, dynamic_cast<UnitCameraWork*>(work));
    ASSERT_NE(nullptr, aim->linkEffect);
    EXPECT_TRUE(aim->linkEffect->IsShown());
    EXPECT_FLOAT_EQ(10.2f, aim->linkEffect->GetHighEnd()[1]);

    camera->eyeBlendFrames = 0;
    UpdateUnitAim(*aimer);
    EXPECT_EQ(enemy, aim->linkTarget);
    EXPECT_EQ(1, services.CountSound(96));
    EXPECT_EQ(work, camera->GetWork());
    EXPECT_EQ(0, camera->eyeBlendFrames);

    aimer->chara.rotation[1] = 0.0f; // backwards
    UpdateUnitAim(*aimer);
    UpdateUnitAim(*aimer);
    EXPECT_EQ(nullptr, aim->linkTarget);
    EXPECT_EQ(1, services.CountSound(97));
    EXPECT_FALSE(aim->linkEffect->IsShown());
    EndUnitAim(*aimer);
    EXPECT_EQ(nullptr, aim->linkEffect);
}

TEST_F(CardAbilityAimTest, WithoutAttackZoneEnemiesTheAimTakesASupportUnitWithinTolerance) {
    BattleUnit* tooFar = Place(1, 0, false, 0.5f, 0.5f);
    BattleUnit* reach = Place(1, 1, false, 0.5f, 0.5f);
    BattleUnit* beaten = Place(1, 2, true, 0.5f, 0.5f);
    tooFar->chara.position[0] = 0.7f;   // within 0.65 of 0? no
    reach->chara.position[0] = -0.75f;  // below 0: tolerance 0.78
    beaten->chara.specialKind = 16;     // not present
    UpdateUnitAim(*aimer);
    EXPECT_EQ(reach, aim->linkTarget);
    // A team-1 aimer keeps the target the battle core gave it.
    BattleUnit* enemyAimer = Place(1, 5, true, 0.5f, 0.5f);
    ScriptedAbility* enemyAim = AddAbility(enemyAimer, 0, 14, -1);
    enemyAim->linkTarget = aimer;
    enemyAim->UpdateTargeting();
    EXPECT_EQ(aimer, enemyAim->linkTarget);
    EXPECT_TRUE(enemyAim->linkEffect->IsWorldPlaced());
}

TEST_F(CardAbilityLinkTest, EveryAbilityStepsTheOwnersPoseStateOncePerFrame) {
    BattleUnit* unit = Place(0, 0, true, 0.5f, 0.5f);
    ScriptedAbility* first = AddAbility(unit, 0, 0, -1);
    ScriptedAbility* second = AddAbility(unit, 1, 0, -1);
    unit->chara.poseState = 0;
    first->UpdateLink();
    EXPECT_EQ(1, unit->chara.poseState);
    second->UpdateLink(); // the motion has not finished: it waits in state 1
    EXPECT_EQ(1, unit->chara.poseState);
    unit->chara.poseState = 2;
    first->UpdateLink();
    EXPECT_EQ(3, unit->chara.poseState);
    second->UpdateLink();
    EXPECT_EQ(3, unit->chara.poseState);

    // The link effect's phases step faster while the line shows.
    first->linkEffect = std::make_unique<AbilityLinkEffect>(0, 0, 0.0f, 0.0f, 0.0f, first, 0);
    first->UpdateLink();
    EXPECT_FLOAT_EQ(0.003f, first->linkEffect->GetPhases()[0]);
    first->linkEffect->Show();
    first->UpdateLink();
    EXPECT_FLOAT_EQ(0.010f, first->linkEffect->GetPhases()[0]);
    EXPECT_FLOAT_EQ(0.021f, first->linkEffect->GetPhases()[1]);
    EXPECT_EQ(2, first->linkEffect->GetFrame());
}

TEST_F(CardAbilityLinkTest, RefreshSupportLinksReachesOnlyTheAskedTeamsAndNotWhileSuppressed) {
    BattleUnit* ally = Place(0, 0, true, 0.5f, 0.5f);
    ScriptedAbility* link = AddAbility(Place(0, 3, false, 0.5f, 0.1f), 0, 3, -1);
    RefreshSupportLinks(1);
    EXPECT_EQ(nullptr, link->linkTarget);
    GetAbilitySuppression().all = true;
    RefreshSupportLinks(2);
    EXPECT_EQ(nullptr, link->linkTarget);
    GetAbilitySuppression().all = false;
    RefreshSupportLinks(2);
    EXPECT_EQ(ally, link->linkTarget);
}

} // namespace
} // namespace Vantor::Velk
