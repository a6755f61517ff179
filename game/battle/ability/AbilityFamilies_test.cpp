#include "game/battle/ability/AbilityFamilies.h"

#include "game/battle/ability/AbilityTestSupport.h"
#include "game/data/GameDataManager.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::ScriptedAbility;

class FamiliesTestLink : public CardAbilityLinkAttack {
public:
    using CardAbilityLinkAttack::CardAbilityLinkAttack;
    int32_t OnLinkedEffect() override {
        linkTarget->chara.AddInt(0, 50, StatLayer::Round);
        return lastCode;
    }
};

class FamiliesTestSupport : public CardAbilitySupportSet {
public:
    using CardAbilitySupportSet::CardAbilitySupportSet;
    int32_t OnExecute() override { return GetValue(); }
};

class AbilityFamiliesTest : public TestSupport::AbilityBattleFixture {};

TEST_F(AbilityFamiliesTest, TimingTestsFollowTheSidesTheZonesAndTheComrades) {
    BattleUnit* owner = AddUnit(0, 0);
    ScriptedAbility ability(owner, nullptr, 0);
    state->field->orders[0].acting = 1; // team 0 acts
    EXPECT_EQ(1, AbilityFamily::TimingPlain(12, 12));
    EXPECT_EQ(0, AbilityFamily::TimingPlain(11, 12));
    EXPECT_EQ(1, AbilityFamily::TimingActing(ability, 20, 20));
    EXPECT_EQ(0, AbilityFamily::TimingDefending22(ability, 22));
    EXPECT_EQ(0, AbilityFamily::TimingComrade35(ability, 35)); // no comrades yet
    BattleUnit* mate = AddUnit(0, 1);
    BattleUnit* tired = AddUnit(0, 2);
    tired->stamina.stamina = 0;
    BattleUnit* giant = AddUnit(0, 3);
    giant->chara.specialKind = 3;
    EXPECT_EQ(1, AbilityFamily::TimingComrade35(ability, 35));
    EXPECT_EQ(0, AbilityFamily::TimingComrades36(ability, 36));
    AddUnit(0, 6);
    EXPECT_EQ(1, AbilityFamily::TimingComrades36(ability, 36));
    EXPECT_EQ(0, AbilityFamily::TimingSupport32(ability, 32)); // in the attack zone
    owner->zone = 0;
    EXPECT_EQ(1, AbilityFamily::TimingSupport32(ability, 32));

    state->field->orders[0].acting = 0; // team 0 defends
    EXPECT_EQ(0, AbilityFamily::TimingActing(ability, 20, 20));
    EXPECT_EQ(1, AbilityFamily::TimingDefending22(ability, 22));
    EXPECT_EQ(1, AbilityFamily::TimingLastStand(ability, 23));
    EXPECT_EQ(1, AbilityFamily::TimingLastStand(ability, 24));
    ability.usesLeft = 0;
    EXPECT_EQ(0, AbilityFamily::TimingLastStand(ability, 24));

    state->currentAttacker = owner;
    EXPECT_EQ(1, AbilityFamily::TimingAttacker29(ability, 29));
    state->currentAttacker = mate;
    EXPECT_EQ(0, AbilityFamily::TimingAttacker29(ability, 29));

    // The link test: 16 at two uses, 25 at one use while linked and in the current entry.
    int32_t parameter = -1;
    ability.usesLeft = 2;
    EXPECT_EQ(1, AbilityFamily::TimingLink16Or25(ability, 16, &parameter));
    EXPECT_EQ(0, parameter);
    ability.usesLeft = 1;
    ability.linkTarget = mate;
    state->field->orders[0].acting = 1;
    OrderEntry entry;
    entry.slots = {4, 0};
    state->field->orders[0].attackOrder = {entry};
    EXPECT_EQ(1, AbilityFamily::TimingLink16Or25(ability, 25, &parameter));
    EXPECT_EQ(1, parameter);
    state->field->orders[0].attackOrder[0].slots = {4};
    EXPECT_EQ(0, AbilityFamily::TimingLink16Or25(ability, 25, &parameter));
    state->field->orders[0].current.slots = {0};
    EXPECT_EQ(1, AbilityFamily::TimingActingOrder25(ability, 25));
}

TEST_F(AbilityFamiliesTest, ConditionsByRoundModeAndPlacement) {
    BattleUnit* owner = AddUnit(0, 0);
    ScriptedAbility ability(owner, nullptr, 0);
    state->round = 2;
    EXPECT_EQ(1, AbilityFamily::ConditionFromRound(ability, 3));
    EXPECT_EQ(6, AbilityFamily::ConditionFromRound(ability, 2));
    EXPECT_EQ(6, AbilityFamily::ConditionAfterRound1(ability));
    EXPECT_EQ(1, AbilityFamily::ConditionOnlyRound(ability, 3));
    EXPECT_EQ(6, AbilityFamily::ConditionOnlyRound(ability, 2));
    state->modeValue = 3;
    EXPECT_EQ(1, AbilityFamily::ConditionMode3(ability));
    state->modeValue = 0;
    EXPECT_EQ(6, AbilityFamily::ConditionMode3(ability));
    EXPECT_EQ(2, AbilityFamily::ConditionSupportOnly(ability, 2)); // stands in the attack zone
    owner->zone = 0;
    EXPECT_EQ(6, AbilityFamily::ConditionSupportOnly(ability, 2));
    EXPECT_EQ(1, AbilityFamily::ConditionSupportOnly(ability, 3));
    EXPECT_EQ(6, AbilityFamily::ConditionAloneAttacking(ability));
    AddUnit(0, 4, 1, true);
    EXPECT_EQ(2, AbilityFamily::ConditionAloneAttacking(ability));
    EXPECT_EQ(6, AbilityFamily::ConditionAloneSupporting(ability, 1));
    AddUnit(0, 5, 1, false);
    EXPECT_EQ(2, AbilityFamily::ConditionAloneSupporting(ability, 1));
    EXPECT_EQ(6, AbilityFamily::ConditionAloneSupporting(ability, 0));
    owner->zone = 1;
    manager->GetTeam(0)->GetEnergyPlate()->targetStocks = 0;
    EXPECT_EQ(6, AbilityFamily::ConditionSpecialReady(ability)); // a cost of 0
    owner->chara.statusWords[0] = BattleChara::kStatusNoSpecial;
    EXPECT_EQ(1, AbilityFamily::ConditionSpecialReady(ability));

    // Without a battle state.
    ScriptedAbility stateless(nullptr, nullptr, 0);
    session.EndBattle();
    stateless.battleManager = nullptr;
    EXPECT_EQ(1, AbilityFamily::CurrentRound(stateless));
    EXPECT_EQ(6, AbilityFamily::ConditionFromRound(stateless, 1));
    EXPECT_EQ(1, AbilityFamily::ConditionFromRound(stateless, 2));
    EXPECT_EQ(1, AbilityFamily::ConditionAfterRound1(stateless));
    EXPECT_EQ(1, AbilityFamily::ConditionOnlyRound(stateless, 3));
    EXPECT_EQ(1, AbilityFamily::ConditionOnlyRound(stateless, 5));
    EXPECT_EQ(6, AbilityFamily::ConditionOnlyRound(stateless, 1));
}

TEST_F(AbilityFamiliesTest, PresentationsReachTheirUnitsAndSkipAbsentOnes) {
    BattleUnit* owner = AddUnit(0, 0);
    AddUnit(0, 1);
    AddUnit(0, 2)->actionState = 0;
    AddUnit(0, 3)->chara.specialKind = 18;
    AddUnit(1, 0);
    AddUnit(1, 1);
    AddUnit(1, 2);
    ScriptedAbility ability(owner, nullptr, 0);
    const auto count = [&](int32_t id) {
        int32_t n = 0;
        for (const auto& effect : services.effects) {
            n += effect.id == id ? 1 : 0;
        }
        services.effects.clear();
        const int32_t poses = static_cast<int32_t>(services.poses.size());
        services.poses.clear();
        return n * 10 + poses;
    };
    AbilityFamily::PresentOwner(ability);
    EXPECT_EQ(11, count(21));
    AbilityFamily::PresentOwnTeam(ability);
    EXPECT_EQ(20, count(21));
    AbilityFamily::PresentOwnTeamPose(ability);
    EXPECT_EQ(21, count(21));
    AbilityFamily::PresentEnemyTeam(ability);
    EXPECT_EQ(30, count(22));
    AbilityFamily::PresentEnemyTeamPose(ability);
    EXPECT_EQ(31, count(22));
    AbilityFamily::PresentTeamOrOwner(ability, 1);
    EXPECT_EQ(22, count(21));
    AbilityFamily::PresentTeamOrOwner(ability, 0);
    EXPECT_EQ(11, count(21));
    AbilityFamily::PresentOwnerAndTeam(ability, 0);
    EXPECT_EQ(11, count(21));
    AbilityFamily::PresentOwnerAndTeam(ability, 1);
    EXPECT_EQ(21, count(21));
    ScriptedAbility link(owner, nullptr, 3);
    AbilityFamily::PresentOwner(link);
    EXPECT_EQ(0, count(21));
}

TEST_F(AbilityFamiliesTest, RoundResetsAndThePairedSets) {
    BattleUnit* owner = AddUnit(0, 0);
    BattleUnit* target = AddUnit(0, 1);
    ScriptedAbility ability(owner, nullptr, 0);
    AbilityFamily::ResetUseIt(ability);
    EXPECT_EQ(0, ability.usesLeft);
    ability.usesLeft = 2;
    AbilityFamily::ResetUseIt(ability);
    EXPECT_EQ(2, ability.usesLeft);
    AbilityFamily::ResetTwoStage(ability);
    EXPECT_EQ(2, ability.usesLeft);
    ability.usesLeft = 3;
    AbilityFamily::ResetTwoStage(ability);
    EXPECT_EQ(0, ability.usesLeft);

    FamiliesTestLink link(owner, nullptr);
    EXPECT_EQ(14, link.activationKind);
    EXPECT_EQ(2, link.usesLeft);
    EXPECT_EQ(1, link.IsTiming(16));
    EXPECT_EQ(0, link.IsTiming(28)); // not linked
    link.linkTarget = target;
    state->field->orders[0].acting = 1;
    state->field->orders[0].current.slots = {0};
    state->field->orders[0].orderIndex = -1;
    state->field->orders[1].orderIndex = -1; // the round's orders are over: nobody has the turn
    EXPECT_EQ(0, state->timer.GetTurnSide());
    EXPECT_EQ(0, link.IsTiming(28));
    state->field->orders[0].orderIndex = 0;
    EXPECT_EQ(2, state->timer.GetTurnSide());
    EXPECT_EQ(1, link.IsTiming(28));
    EXPECT_EQ(0, link.IsTiming(29)); // the hit-count path never fires
    EXPECT_EQ(29, link.lastCode);
    link.IsTiming(28);
    EXPECT_EQ(28, link.Execute());
    EXPECT_EQ(50, target->chara.GetInt(0, StatLayer::Round));
    EXPECT_EQ(1, link.usesLeft);
    link.Reset(); // the last use does not outlast the round
    EXPECT_EQ(0, link.usesLeft);

    FamiliesTestSupport support(owner, nullptr, 0, 2, 40);
    support.counter = 3;
    support.plateText = "shown";
    support.Reset();
    EXPECT_EQ(0, support.counter);
    EXPECT_TRUE(support.plateText.empty());
    EXPECT_EQ(40, support.GetValue());
    owner->zone = 0;
    state->round = 2;
    EXPECT_EQ(6, support.CheckCondition());
    EXPECT_EQ(1, support.IsTiming(32));
}


TEST_F(AbilityFamiliesTest, TheTurnSideFollowsTheFieldsActingTeamSoTeamOneLinksInItsOwnTurn) {
    BattleUnit* owner = AddUnit(1, 0);
    BattleUnit* target = AddUnit(1, 1);
    FamiliesTestLink link(owner, nullptr);
    link.linkTarget = target;
    BattleField& field = *state->field;
    EXPECT_EQ(0, state->timer.GetTurnSide()); // no acting team yet

    field.orders[1].acting = 1;
    field.orders[1].current.slots = {0};
    EXPECT_EQ(3, state->timer.GetTurnSide());
    EXPECT_EQ(1, link.IsTiming(28));

    field.orders[1].acting = 0;
    field.orders[0].acting = 1;
    EXPECT_EQ(2, state->timer.GetTurnSide());
    EXPECT_EQ(0, link.IsTiming(28));
}
TEST_F(AbilityFamiliesTest, TeamHitPointsStaminaAndEnergy) {
    HpPlate& plate = state->hpPlates[0];
    plate.hp = 0;
    plate.maxHp = 1000;
    plate.healFactor = 0.5f;
    AbilityFamily::HealTeam(0, 300);
    EXPECT_EQ(300, plate.hp); // at 0 hit points: AddHp, no recovery factor
    AbilityFamily::HealTeam(0, 300);
    EXPECT_EQ(450, plate.hp);
    AbilityFamily::RaiseTeamHp(0, 200);
    EXPECT_EQ(1200, plate.maxHp);
    EXPECT_EQ(550, plate.hp);
    plate.hp = 1150;
    AbilityFamily::HealTeam(0, 400);
    EXPECT_EQ(1200, plate.hp);

    {
        GameDataManager data;
        data.SetPlayMode(4);
        data.SetSubMode(3);
        const int32_t resends = TeamBattleSystem::GetInstance().GetResendCount();
        plate.hp = 100;
        AbilityFamily::RaiseTeamHp(0, 200);
        EXPECT_EQ(1200, plate.maxHp);
        EXPECT_EQ(100, plate.hp);
        EXPECT_EQ(resends + 2, TeamBattleSystem::GetInstance().GetResendCount());
        AbilityFamily::HealTeam(1, 50);
        EXPECT_EQ(resends + 2, TeamBattleSystem::GetInstance().GetResendCount()); // side 0 only
    }

    UnitStamina stamina;
    stamina.stamina = 5;
    stamina.AddInt(10, 10, StatLayer::Round);
    EXPECT_EQ(1, stamina.stamina);
    stamina.AddInt(8, 500, StatLayer::Battle);
    EXPECT_EQ(100, stamina.stamina);
    stamina.immune = true;
    stamina.AddInt(10, 30, StatLayer::Round);
    EXPECT_EQ(100, stamina.stamina);
    stamina.AddInt(7, 5, StatLayer::Battle);
    stamina.AddInt(7, 3, StatLayer::Round);
    EXPECT_EQ(8, stamina.GetRecovery());
    stamina.MulFloat(3, 0.5f, StatLayer::Battle);
    stamina.MulFloat(3, 0.5f, StatLayer::Round); // only the battle layer
    EXPECT_FLOAT_EQ(0.5f, stamina.damageFactor);
    stamina.SetStateFlag(1, true, StatLayer::Round);
    EXPECT_TRUE(stamina.HasFlag(1));
    stamina.ResetRound();
    EXPECT_FALSE(stamina.HasFlag(1));
    EXPECT_EQ(5, stamina.GetRecovery());

    BattleTeam* team = manager->GetTeam(1).get();
    team->AddInt(8, 4, StatLayer::Battle);
    EXPECT_EQ(4, team->GetEnergyPlate()->targetStocks);
    team->AddInt(8, -6, StatLayer::Battle);
    EXPECT_EQ(0, team->GetEnergyPlate()->targetStocks);
    EXPECT_EQ(4, team->GetEnergyPlate()->lostStocks);
    team->GetEnergyPlate()->SetFlag(12, true, StatLayer::Battle);
    team->AddInt(8, 2, StatLayer::Battle);
    EXPECT_EQ(0, team->GetEnergyPlate()->targetStocks);
    team->GetEnergyPlate()->SetFlag(12, false, StatLayer::Battle);
    team->AddInt(8, 20, StatLayer::Battle);
    EXPECT_EQ(10, team->GetEnergyPlate()->targetStocks);
    team->GetEnergyPlate()->SetFlag(10, true, StatLayer::Round);
    team->AddInt(8, -3, StatLayer::Battle);
    EXPECT_EQ(10, team->GetEnergyPlate()->targetStocks);
}

TEST_F(AbilityFamiliesTest, CinematicPlateSteps) {
    ScriptedAbility ability(AddUnit(0, 0), nullptr, 0);
    AbilityFamily::ShowPlateWithMessage(ability);
    EXPECT_EQ(6, state->hudItems[1].state);
    EXPECT_EQ(1, state->effectPlate.GetShowCount());
    EXPECT_EQ(ability.plateText, state->effectPlate.GetText());
    state->hudItems[2].state = 4;
    state->hudItems[4].anim = services.CreateLayoutAnim(0, 0, 1, 1);
    ability.plateText = "text";
    AbilityFamily::ResetPlate(ability);
    EXPECT_TRUE(ability.plateText.empty());
    EXPECT_EQ(0, state->hudItems[1].state);
    EXPECT_EQ(0, state->hudItems[2].state);
    EXPECT_EQ(0u, state->hudItems[4].anim);
}

} // namespace
} // namespace Vantor::Velk
