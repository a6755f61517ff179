#include "game/battle/ability/CardAbilityPartner.h"

#include "game/battle/ability/AbilityTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

class CardAbilityPartnerTest : public TestSupport::AbilityBattleFixture {};

TEST_F(CardAbilityPartnerTest, ThePartnerPairDependsOnTheOwnersCharacter) {
    BattleUnit* aki = AddUnit(0, 0, 1);
    CardAbilityPartner own(aki, nullptr, "Aki", 3, "Bo", -1);
    EXPECT_STREQ("Bo", own.partnerName);
    EXPECT_EQ(-1, own.partnerVariant);
    CardAbilityPartner implied(aki, nullptr, nullptr, 7, "Cy", 4);
    EXPECT_STREQ("Cy", implied.partnerName);
    EXPECT_EQ(4, implied.partnerVariant);
    CardAbilityPartner other(aki, nullptr, "Bo", 2, "Aki", 3);
    EXPECT_STREQ("Bo", other.partnerName);
    EXPECT_EQ(2, other.partnerVariant);
    EXPECT_EQ(CardAbilityPartner::kDefaultRelatedCard, own.relatedCardId); // no related card
    EXPECT_EQ(6, own.activationKind);
    EXPECT_EQ(7, own.stageCode);
    EXPECT_EQ(2, own.firstRound);

    CardAbilityPartner ownerless(nullptr, nullptr, "Aki", 3, "Bo", -1);
    EXPECT_EQ(nullptr, ownerless.partnerName);
    EXPECT_EQ(-1, ownerless.partnerVariant);
    EXPECT_EQ(-1, ownerless.relatedCardId);
}

TEST_F(CardAbilityPartnerTest, IsPartnerChecksStageStaminaBodyVariantAndName) {
    BattleUnit* bo = AddUnit(0, 0, 2);
    BattleUnit* aki3 = AddUnit(0, 1, 1);
    BattleUnit* aki5 = AddUnit(0, 2, 3);
    CardAbilityPartner any(bo, nullptr, "Bo", 0, "Aki", -1);
    CardAbilityPartner five(bo, nullptr, "Bo", 0, "Aki", 5);
    EXPECT_EQ(1, any.IsPartner(aki3));
    EXPECT_EQ(1, any.IsPartner(aki5));
    EXPECT_EQ(0, five.IsPartner(aki3));
    EXPECT_EQ(1, five.IsPartner(aki5));
    EXPECT_EQ(0, any.IsPartner(bo));
    aki3->chara.specialKind = 17;
    EXPECT_EQ(1, any.IsPartner(aki3));
    aki3->chara.specialKind = 3;
    EXPECT_EQ(0, any.IsPartner(aki3));
    aki3->chara.specialKind = 0;
    aki3->stamina.stamina = 0;
    EXPECT_EQ(0, any.IsPartner(aki3));
    any.partnerStageReady = 0;
    EXPECT_EQ(0, any.IsPartner(aki5));
}

TEST_F(CardAbilityPartnerTest, TheTwoStagesFireAtSevenThenTenAndNeverRunOut) {
    BattleUnit* bo = AddUnit(0, 0, 2);
    AddUnit(0, 3, 1);
    CardAbilityPartner partner(bo, Record("ＡＢ"), "Bo", 0, "Aki", -1);
    state->round = 1;
    EXPECT_EQ(0, partner.IsTiming(7)); // the round gate opens at round 2
    state->round = 2;
    manager->GetTeam(0)->hasTeamEffect = 1;
    EXPECT_EQ(0, partner.IsTiming(7));
    manager->GetTeam(0)->hasTeamEffect = 0;
    EXPECT_EQ(0, partner.IsTiming(10));
    EXPECT_EQ(1, partner.IsTiming(7));
    EXPECT_EQ(0, partner.Execute());
    EXPECT_EQ(1, partner.usesLeft);
    EXPECT_EQ(0, partner.partnerStageReady);
    EXPECT_EQ(1, partner.secondStagePending);
    EXPECT_EQ(0, partner.IsTiming(7));

    // No circled-number record of the name exists: the second stage fires anyway.
    EXPECT_EQ(1, partner.IsTiming(10));
    EXPECT_EQ(nullptr, partner.variantRecord);
    EXPECT_EQ(10, partner.stageCode);
    bo->stamina.stamina = 80;
    partner.Execute();
    EXPECT_EQ(100, bo->stamina.stamina);
    EXPECT_EQ(0u, bo->tint);
    EXPECT_FLOAT_EQ(2.0f, bo->chara.GetFloat(18, StatLayer::Round));
    for (int32_t run = 0; run < 3; ++run) {
        partner.Execute();
    }
    EXPECT_EQ(1, partner.usesLeft);

    partner.firstRound = 0; // odd rounds only
    partner.partnerStageReady = 1;
    state->round = 4;
    EXPECT_EQ(0, partner.IsTiming(7));
    state->round = 5;
    EXPECT_EQ(1, partner.IsTiming(7));
}

TEST_F(CardAbilityPartnerTest, TheSecondStageTakesTheCircledOneTextButNotItsCaption) {
    BattleUnit* bo = AddUnit(0, 0, 2);
    CardAbilityPartner partner(bo, Record("ＣＤ"), "Bo", 0, "Aki", -1);
    partner.secondStagePending = 1;
    partner.fullStaminaRefill = 1;
    EXPECT_EQ(1, partner.IsTiming(10));
    EXPECT_EQ(Record("ＣＤ①"), partner.variantRecord);
    EXPECT_EQ(1, partner.useVariantText);
    EXPECT_EQ(0, partner.useVariantName);
    bo->stamina.stamina = -20;
    partner.Execute();
    EXPECT_EQ(80, bo->stamina.stamina);
    partner.fullStaminaRefill = 0;
    bo->stamina.stamina = -200;
    partner.Execute();
    EXPECT_EQ(-150, bo->stamina.stamina);
    EXPECT_EQ(CardAbility::kExhaustedTint, bo->tint);
    partner.PlayStageVoice();
    EXPECT_EQ(7, services.sounds.back().sheet);
    EXPECT_EQ(31, services.sounds.back().slot);
    EXPECT_EQ(1, services.sounds.back().cue);
    // The activation effects are skipped during the first stage only.
    partner.stageCode = 7;
    partner.PlayActivationEffects();
    EXPECT_TRUE(services.poses.empty());
    partner.stageCode = 10;
    partner.PlayActivationEffects();
    EXPECT_EQ(1u, services.poses.size());
}

} // namespace
} // namespace Vantor::Velk
