#include "game/battle/demo/DemoDamage.h"

#include "game/battle/BattleField.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/HpPlate.h"
#include "game/battle/ability/AbilityTestSupport.h"
#include "game/battle/demo/DemoSequencer.h"
#include "game/battle/demo/DemoTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {
namespace {

using TestSupport::SeedBefore;

class DemoDamageTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        TestSupport::AbilityBattleFixture::SetUp();
        field = manager->GetField();
        ASSERT_NE(nullptr, field);
        field->orders[0].acting = 1; // team 0 attacks
        field->orders[1].acting = 0;
    }
    void TearDown() override {
        BattleRandomState::Reset();
        TestSupport::AbilityBattleFixture::TearDown();
    }

    // A unit of the power and guard, full stamina, standing in its team's zone list.
    BattleUnit* Unit(int32_t team, int32_t slot, int32_t power, int32_t guard) {
        BattleUnit* unit = AddUnit(team, slot);
        unit->chara.cardPower = power;
        unit->chara.cardGuard = guard;
        unit->stamina.stamina = 100;
        field->orders[static_cast<size_t>(team)].zoneSlots.push_back(slot);
        return unit;
    }

    BattleField* field = nullptr;
    DemoSequencer sequencer;
};

TEST(DemoDamageCurveTest, PowerCurveGuardFactorAndRandomFactor) {
    EXPECT_NEAR(35.4f, PowerCurve(0.0f), 1e-4f);
    EXPECT_NEAR(132.71f, PowerCurve(10000.0f), 0.01f);
    float previous = PowerCurve(0.0f);
    for (float power = 500.0f; power <= 20000.0f; power += 500.0f) {
        EXPECT_GT(PowerCurve(power), previous) << power;
        previous = PowerCurve(power);
    }
    EXPECT_FLOAT_EQ(0.9f, DamageRandomFactor(0u));
    EXPECT_FLOAT_EQ(1.0f, DamageRandomFactor(0xAB800000u));
    EXPECT_LT(DamageRandomFactor(0xFFFFFFu), 1.1f);
    EXPECT_GT(DamageRandomFactor(0xFFFFFFu), 1.0999f);

    BattleChara chara;
    const std::vector<std::pair<int32_t, float>> guards = {{0, 1.0f}, {5000, 0.55f}, {10000, 0.325f}, {-300, 1.0f}};
    for (const auto& [guard, factor] : guards) {
        chara.cardGuard = guard;
        EXPECT_NEAR(factor, chara.GetGuardFactor(), 1e-6f) << guard;
    }
}

TEST_F(DemoDamageTest, OwnAttackOnOneTarget) {
    BattleUnit* attacker = Unit(0, 0, 10000, 0);
    attacker->chara.specialMoveValues = {20, 0, 0};
    BattleUnit* target = Unit(1, 0, 100, 0);
    sequencer.defenderOrder.slots = {0};
    for (const auto& [guard, damage] : std::vector<std::pair<int32_t, int32_t>>{{0, 2654}, {5000, 1459}}) {
        target->chara.cardGuard = guard;
        BattleRandomState::Set(SeedBefore(0x00800000u));
        EXPECT_EQ(damage, ComputeAttackDamage(sequencer, *attacker)) << guard;
        EXPECT_EQ(0x00800000u, BattleRandomState::Get()); // one draw
    }
    // The flat term: truncate(ch10 x ch16) is added after the random factor.
    target->chara.cardGuard = 0;
    attacker->chara.AddInt(10, 101, StatLayer::Battle);
    attacker->chara.MulFloat(16, 0.5f, StatLayer::Battle);
    BattleRandomState::Set(SeedBefore(0x00800000u));
    EXPECT_EQ(2654 + 50, ComputeAttackDamage(sequencer, *attacker));

    // No targets: 0 and no draw.
    sequencer.defenderOrder.slots.clear();
    const uint32_t before = BattleRandomState::Get();
    EXPECT_EQ(0, ComputeAttackDamage(sequencer, *attacker));
    EXPECT_EQ(before, BattleRandomState::Get());
}

TEST_F(DemoDamageTest, TheRateDoublesOnceForEitherCause) {
    BattleUnit* attacker = Unit(0, 0, 1000, 0);
    BattleUnit* target = Unit(1, 0, 1000, 5000);
    struct Case {
        int32_t stamina;
        bool emptyZone;
        float rate;
    };
    for (const Case& c : {Case{50, false, 0.55f}, Case{0, false, 1.1f}, Case{50, true, 1.1f}, Case{0, true, 1.1f}}) {
        target->stamina.stamina = c.stamina;
        field->orders[1].zoneSlots = c.emptyZone ? std::vector<int32_t>{} : std::vector<int32_t>{0};
        EXPECT_NEAR(c.rate, ComputeDamageRate(attacker, *target, 0, 0, nullptr, 0), 1e-6f)
            << c.stamina << " " << c.emptyZone;
    }
    field->orders[1].zoneSlots = {0};
    target->stamina.stamina = 50;
    // Flags: 42 ignores the guard, 32 ignores the damage-taken factor, 30 the damage-dealt factor.
    target->chara.MulFloat(8, 2.0f, StatLayer::Round);
    attacker->chara.MulFloat(4, 3.0f, StatLayer::Attack);
    EXPECT_NEAR(0.55f * 2.0f * 3.0f, ComputeDamageRate(attacker, *target, 0, 0, nullptr, 0), 1e-5f);
    attacker->chara.SetFlag(42, true, StatLayer::Attack);
    EXPECT_NEAR(6.0f, ComputeDamageRate(attacker, *target, 0, 0, nullptr, 0), 1e-5f);
    target->chara.SetFlag(32, true, StatLayer::Battle);
    attacker->chara.SetFlag(30, true, StatLayer::Round);
    EXPECT_NEAR(1.0f, ComputeDamageRate(attacker, *target, 0, 0, nullptr, 0), 1e-6f);
    const uint32_t before = BattleRandomState::Get();
    ComputeDamageRate(attacker, *target, 0, 0, nullptr, 1);
    EXPECT_NE(before, BattleRandomState::Get()); // withRandom draws once
}

TEST_F(DemoDamageTest, JointAttackFactorByLeader) {
    BattleUnit* leader = Unit(0, 0, 1000, 0);
    Unit(0, 1, 1000, 0);
    const std::vector<std::pair<int32_t, float>> types = {{0, 1.0f}, {1, 1.2f}, {2, 1.4f}, {3, 1.0f}};
    for (const auto& [type, factor] : types) {
        leader->chara.battleType = type;
        field->orders[0].current.slots = {0, 1};
        EXPECT_FLOAT_EQ(factor, GetComboDamageFactor()) << type;
        field->orders[0].current.slots = {0};
        EXPECT_FLOAT_EQ(1.0f, GetComboDamageFactor()) << type;
    }
}

TEST_F(DemoDamageTest, PlannedDamageDrawsInOrderAndRepeatsFromTheSameSeed) {
    BattleUnit* a = Unit(0, 0, 8000, 0);
    BattleUnit* b = Unit(0, 3, 6000, 0);
    Unit(1, 0, 5000, 3000);
    Unit(1, 2, 5000, 0);
    a->chara.unitValues = {30, 12, 4};
    b->chara.unitValues = {25, 7, 7}; // equal bounds: no joint stamina draw
    b->chara.specialMoveValues = {40, 9, 9};
    a->chara.AddInt(21, 10, StatLayer::Round); // power swing range
    a->chara.AddInt(3, 200, StatLayer::Battle);
    field->orders[0].current.slots = {0, 3};
    sequencer.attackerOrder.slots = {0, 3};
    sequencer.defenderOrder.slots = {0, 2};
    HpPlate& defending = *manager->GetTeam(1)->GetHpPlate();
    defending.SetHitPoints(50000, 50000);

    const auto plan = [&](uint32_t seed) {
        sequencer.Flush();
        BattleRandomState::Set(seed);
        for (int32_t i = 0; i < 2; ++i) {
            DemoRequest request;
            request.cuts.emplace_back();
            DemoInsert insert;
            insert.attacker = b;
            request.inserts.push_back(std::move(insert));
            sequencer.requests.push_back(std::move(request));
        }
        sequencer.ComputePlannedDamage();
        std::vector<int32_t> figures;
        for (const DemoRequest& request : sequencer.requests) {
            figures.push_back(request.cuts.front().hpDamage);
            figures.push_back(request.cuts.front().bonusDamage);
            figures.push_back(request.cuts.front().staminaDamage);
            figures.push_back(request.inserts.front().damage);
            figures.push_back(request.inserts.front().staminaDamage);
        }
        figures.push_back(a->chara.powerSwing);
        return figures;
    };

    // The draws of one request: a's swing, a's stamina roll, the damage draw, then per insert the
    // attack draw and its stamina draw (also with equal bounds).
    // Every request is recomputed: the swing left on the unit is the second request's (draw 6).
    BattleRandomState::Set(0x1234u);
    std::vector<uint32_t> draws;
    for (int32_t i = 0; i < 10; ++i) {
        draws.push_back(NextBattleRandom());
    }
    const uint32_t afterTwo = BattleRandomState::Get();
    const uint32_t roll = draws[1];
    const uint32_t joint = draws[2];
    const std::vector<int32_t> first = plan(0x1234u);
    EXPECT_EQ(afterTwo, BattleRandomState::Get());
    EXPECT_EQ(static_cast<int32_t>(draws[5] % 21u) - 10, first.back());
    EXPECT_EQ(200, first[1]);
    EXPECT_EQ(static_cast<int32_t>(4 + roll % 9u) + 7, first[2]);
    EXPECT_EQ(9, first[4]);
    const float curveA = PowerCurve(8000.0f) * 30.0f;
    const float curveB = PowerCurve(6000.0f) * 25.0f;
    const float rates = (0.9f * std::pow(2.0f, -3000.0f * 0.0002f) + 0.1f + 1.0f) / 2.0f;
    const float expected = (curveA * rates + curveB * rates) * GetComboDamageFactor() * DamageRandomFactor(joint);
    EXPECT_NEAR(expected, static_cast<float>(first[0]), 2.0f);

    EXPECT_EQ(first, plan(0x1234u));
    EXPECT_NE(first, plan(0x9876u));
    EXPECT_EQ(sequencer.requests.front().cuts.front().hpDamage, defending.armedAmount);
    EXPECT_EQ(200, defending.armedExtra);
    EXPECT_FLOAT_EQ(20.0f, defending.percentLimit);
}

TEST_F(DemoDamageTest, InsertBoundsWithLowAboveHighTakeHighAndStillDraw) {
    BattleUnit* attacker = Unit(0, 0, 1000, 0);
    Unit(1, 0, 1000, 0);
    attacker->chara.specialMoveValues = {10, 3, 8};
    attacker->chara.MulFloat(14, 2.0f, StatLayer::Battle);
    sequencer.defenderOrder.slots = {0};
    DemoRequest request;
    request.cuts.emplace_back();
    DemoInsert insert;
    insert.attacker = attacker;
    request.inserts.push_back(std::move(insert));
    sequencer.requests.push_back(std::move(request));
    BattleRandomState::Set(0x55u);
    sequencer.ComputePlannedDamage();
    EXPECT_EQ(6, sequencer.requests.front().inserts.front().staminaDamage);
    BattleRandomState::Set(0x55u);
    for (int32_t i = 0; i < 3; ++i) {
        NextBattleRandom(); // joint damage (no swing, no roll), insert damage, insert stamina
    }
    const uint32_t expected = BattleRandomState::Get();
    BattleRandomState::Set(0x55u);
    sequencer.ComputePlannedDamage();
    EXPECT_EQ(expected, BattleRandomState::Get());
}

} // namespace
} // namespace Vantor::Velk
