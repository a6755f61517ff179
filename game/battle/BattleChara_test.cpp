#include "game/battle/BattleChara.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleSessionTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace Vantor::Velk {
namespace {

using L = StatLayer;

// A battle session with a live context, so that the character reaches the battle state.
using BattleCharaSession = TestSupport::SimpleBattleSession;

TEST(BattleCharaStatsTest, StartValues) {
    BattleChara chara;
    for (L layer : {L::Battle, L::Round, L::Attack}) {
        EXPECT_EQ(chara.GetInt(0, layer), 0);
        EXPECT_EQ(chara.GetFloat(4, layer), 1.0f);
        EXPECT_EQ(chara.GetLayer(layer).flags, 0u);
    }
    EXPECT_EQ(chara.GetInt(24, L::Round), -1);
}

TEST(BattleCharaStatsTest, AChannelALayerLacksChangesNothing) {
    BattleChara chara;
    const BattleChara untouched;
    chara.MulFloat(9, 2.0f, L::Round);   // channel 9 is battle only
    chara.AddInt(2, 50, L::Attack);      // no attack guard
    chara.MulFloat(2, 2.0f, L::Attack);
    chara.SetInt(2, 10, L::Attack);
    chara.SetFlag(35, true, L::Battle);  // flag 35 is round only
    chara.AddInt(10, 5, L::Round);       // channel 10 is battle only
    chara.AddInt(22, 5, L::Round);       // set only
    chara.SetInt(1, 5, L::Battle);       // add only
    chara.AddInt(30, 1, L::Battle);      // beyond the integer channels
    chara.MulFloat(19, 3.0f, L::Battle); // round only
    for (L layer : {L::Battle, L::Round, L::Attack}) {
        EXPECT_EQ(chara.GetLayer(layer).ints, untouched.GetLayer(layer).ints);
        EXPECT_EQ(chara.GetLayer(layer).floats, untouched.GetLayer(layer).floats);
        EXPECT_EQ(chara.GetLayer(layer).flags, 0u);
    }
    chara.SetInt(22, 5, L::Round);
    chara.MulFloat(19, 3.0f, L::Round);
    chara.SetFlag(35, true, L::Round);
    EXPECT_EQ(chara.GetInt(22, L::Round), 5);
    EXPECT_EQ(chara.GetFloat(19, L::Round), 3.0f);
    EXPECT_TRUE(chara.GetFlag(35, L::Round));
    chara.SetFlag(35, false, L::Round);
    EXPECT_FALSE(chara.GetFlag(35, L::Round));
}

TEST(BattleCharaStatsTest, PowerMultiplyAndSetFollowTheirLayers) {
    BattleChara chara;
    chara.cardPower = 800;
    chara.AddInt(0, 200, L::Round);
    chara.MulFloat(0, 1.5f, L::Battle);
    EXPECT_EQ(chara.GetInt(0, L::Battle), 400);
    EXPECT_EQ(chara.GetInt(0, L::Round), 300);
    EXPECT_EQ(ComputeUnitPower(chara), 1500);
    chara.MulFloat(0, 2.0f, L::Attack); // + 1500 in the attack layer
    EXPECT_EQ(ComputeUnitPower(chara), 3000);
    chara.SetInt(0, 500, L::Battle); // clears round and attack
    EXPECT_EQ(chara.GetInt(0, L::Round), 0);
    EXPECT_EQ(chara.GetInt(0, L::Attack), 0);
    EXPECT_EQ(ComputeUnitPower(chara), 500);
    chara.SetInt(0, 650, L::Round);
    EXPECT_EQ(chara.GetInt(0, L::Round), 150);
    chara.SetInt(0, -1, L::Attack);
    EXPECT_EQ(ComputeUnitPower(chara), 0); // negative reads 0
    chara.hasLevelRecord = true;
    chara.levelPowerBonus = 30;
    EXPECT_EQ(ComputeUnitPower(chara), 30); // the bonus comes after the clamp
    chara.levelRecordDisabled = true;
    EXPECT_EQ(ComputeUnitPower(chara), 0);
}

TEST(BattleCharaStatsTest, GuardFactorCostAndClamps) {
    BattleChara chara;
    EXPECT_FLOAT_EQ(chara.GetGuardFactor(), 1.0f);
    chara.cardGuard = 5000;
    EXPECT_FLOAT_EQ(chara.GetGuardFactor(), 0.55f);
    chara.SetFlag(31, true, L::Attack); // no such flag in the attack layer
    EXPECT_FLOAT_EQ(chara.GetGuardFactor(), 0.55f);
    chara.SetFlag(31, true, L::Round);
    EXPECT_EQ(chara.GetGuardFactor(), 1.0f);
    chara.SetFlag(31, false, L::Round);
    chara.AddInt(2, 1000, L::Round);
    chara.MulFloat(2, 0.5f, L::Battle); // 6000 -> 3000: battle -2500, round 500
    EXPECT_EQ(chara.GetGuardSum(), 3000);
    chara.SetInt(2, 100, L::Battle);
    EXPECT_EQ(chara.GetInt(2, L::Round), 0);
    EXPECT_EQ(chara.GetGuardSum(), 100);

    chara.cardSpecialMoveCost = 5;
    chara.avatarSpecialMoveCost = 2;
    chara.AddInt(15, 3, L::Battle);
    EXPECT_EQ(chara.GetSpecialMoveCost(), 4);

    chara.MulFloat(4, 0.5f, L::Round);
    chara.MulFloat(8, 2.0f, L::Attack);
    chara.ClampChannel4();
    chara.ClampChannel8();
    EXPECT_EQ(chara.GetFloat(4, L::Round), 1.0f);
    EXPECT_EQ(chara.GetFloat(8, L::Attack), 1.0f);
}

TEST(BattleCharaStatsTest, SumsAndProductsSaturate) {
    BattleChara chara;
    chara.cardPower = std::numeric_limits<int32_t>::max();
    chara.AddInt(0, std::numeric_limits<int32_t>::max(), L::Battle);
    chara.AddInt(0, std::numeric_limits<int32_t>::max(), L::Battle);
    EXPECT_EQ(chara.GetInt(0, L::Battle), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ComputeUnitPower(chara), std::numeric_limits<int32_t>::max());
    chara.MulFloat(0, 1e30f, L::Round);
    EXPECT_EQ(chara.GetInt(0, L::Round), std::numeric_limits<int32_t>::max());
    chara.AddInt(0, -5, L::Attack);
    chara.MulFloat(0, -1e30f, L::Attack);
    EXPECT_EQ(chara.GetInt(0, L::Attack), std::numeric_limits<int32_t>::min());
}

TEST(BattleCharaStatsTest, ResetsClearTheirLayerOnly) {
    BattleChara chara;
    chara.AddInt(0, 5, L::Battle);
    chara.AddInt(0, 6, L::Round);
    chara.AddInt(0, 7, L::Attack);
    chara.SetInt(24, 3, L::Round);
    chara.MulFloat(12, 2.0f, L::Round);
    chara.SetFlag(42, true, L::Attack);
    chara.powerSwing = 40;
    chara.ResetAttackLayer();
    EXPECT_EQ(chara.GetInt(0, L::Attack), 0);
    EXPECT_FALSE(chara.GetFlag(42, L::Attack));
    EXPECT_EQ(chara.GetInt(0, L::Round), 6);
    chara.ResetRoundLayer();
    EXPECT_EQ(chara.GetInt(0, L::Round), 0);
    EXPECT_EQ(chara.GetInt(24, L::Round), -1);
    EXPECT_EQ(chara.GetFloat(12, L::Round), 1.0f);
    EXPECT_EQ(chara.powerSwing, 0);
    EXPECT_EQ(chara.GetInt(0, L::Battle), 5);
}

TEST(BattleCharaStatsTest, OutsideChannelsReachTheBattleState) {
    BattleCharaSession session;
    session.BeginBattle();
    BattleManager* manager = GetBattleManager();
    ASSERT_NE(manager, nullptr);
    BattleChara* chara = &manager->GetTeam(0)->AddUnit(2, 10)->chara;
    BattleState& state = manager->GetState();
    chara->AddInt(13, 4, L::Battle);
    chara->AddInt(7, 9, L::Round); // attack layer only
    chara->AddInt(7, 2, L::Attack);
    EXPECT_EQ(state.pendingStaminaExtras[0], 4);
    EXPECT_EQ(state.pendingStaminaExtras[1], 2);

    HpPlate& opposing = state.hpPlates[1];
    opposing.armedAmount = 10;
    opposing.armedExtra = 5;
    chara->MulFloat(16, 2.0f, L::Battle);
    chara->AddInt(11, 20, L::Round); // 20 x 2 + 10 + 5
    EXPECT_EQ(opposing.armedAmount, 55);
    chara->AddInt(11, -100, L::Battle); // would go to 0 or below: unchanged
    EXPECT_EQ(opposing.armedAmount, 55);
    chara->MulFloat(11, 0.5f, L::Attack); // (55 + 5) x 0.5
    EXPECT_EQ(opposing.armedAmount, 30);
    chara->SetInt(11, 0, L::Battle);
    EXPECT_EQ(opposing.armedAmount, 30);
    chara->SetInt(11, 7, L::Battle);
    EXPECT_EQ(opposing.armedAmount, 7);
    EXPECT_EQ(state.hpPlates[0].armedAmount, 0);
    session.EndBattle();
    // Without a battle the outside channels go nowhere.
    BattleChara loose;
    loose.AddInt(13, 4, L::Battle);
    loose.AddInt(11, 4, L::Battle);
}

TEST(BattleCharaStatsTest, NegativeTargetingOfASideZeroSecretCardNotifiesTheHeroLab) {
    std::vector<const BattleChara*> notices;
    BattleChara::SetHeroLaboNotice([&](const BattleChara& chara) { notices.push_back(&chara); });
    BattleChara chara;
    chara.rarity = "SEC";
    chara.AddInt(20, 5, L::Battle);
    chara.AddInt(20, -5, L::Attack);
    BattleChara other;
    other.rarity = "SEC";
    other.side = 1;
    other.AddInt(20, -5, L::Battle);
    BattleChara common;
    common.rarity = "R";
    common.AddInt(20, -5, L::Battle);
    EXPECT_EQ(notices, (std::vector<const BattleChara*>{&chara}));
    EXPECT_EQ(chara.GetInt(20, L::Attack), -5);
    BattleChara::SetHeroLaboNotice(nullptr);
}

} // namespace
} // namespace Vantor::Velk
