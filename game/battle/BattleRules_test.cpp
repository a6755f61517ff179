#include "game/battle/BattleRules.h"

#include "game/battle/BattleField.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/UnitHudHelper.h"
#include "game/battle/ability/AbilityTestSupport.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/data/GameDataManager.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Vantor::Velk {
namespace {

TEST(NumberToDigitsTest, Cells) {
    struct Case {
        int32_t value;
        std::array<int32_t, 5> cells;
    };
    const Case cases[] = {
        {105, {-1, -1, 1, 0, 5}},  {0, {-1, -1, -1, -1, 0}}, {123456, {9, 9, 9, 9, 9}},
        {100000, {9, 9, 9, 9, 9}}, {99999, {9, 9, 9, 9, 9}}, {10002, {1, 0, 0, 0, 2}},
        {-7, {-1, -1, -1, -1, 0}},
    };
    for (const Case& c : cases) {
        std::array<int32_t, 5> out{};
        NumberToDigits(c.value, out.data());
        EXPECT_EQ(out, c.cells) << c.value;
    }
}

TEST(IsMissionCharacterTest, NamesFormsAvatarAndPlateStyle) {
    MissionTextFields text;
    text.names = {"Aki", ""};
    text.forms = {-1, -1};
    MissionCharacterView aki;
    aki.name = "Aki";
    aki.forms = {2, 3};
    MissionCheckContext context;
    context.heroAvatarMarker = "Hero";
    EXPECT_TRUE(IsMissionCharacter(text, aki, 0, false, context));
    EXPECT_FALSE(IsMissionCharacter(text, aki, 1, false, context)) << "an empty name matches nothing";
    EXPECT_TRUE(IsMissionCharacter(text, aki, -1, false, context));
    text.forms[0] = 3;
    EXPECT_FALSE(IsMissionCharacter(text, aki, 0, false, context));
    EXPECT_TRUE(IsMissionCharacter(text, aki, 0, true, context)) << "the second form is 3";
    text.forms[0] = -1;
    aki.plateStyle = true;
    EXPECT_FALSE(IsMissionCharacter(text, aki, 0, false, context)) << "any form of a plate-style card is refused";
    text.names[1] = "Hero";
    MissionCharacterView avatar;
    avatar.name = "Avatar";
    avatar.heroAvatar = true;
    EXPECT_TRUE(IsMissionCharacter(text, avatar, 1, false, context));
    // A created mission compares character ids, and the marker with the avatar flag.
    context.playMode = 2;
    context.createdCharacterIds = {77, -1};
    aki.characterIds = {77, 78};
    EXPECT_TRUE(IsMissionCharacter(text, aki, 0, false, context));
    EXPECT_FALSE(IsMissionCharacter(text, aki, 0, true, context));
    EXPECT_TRUE(IsMissionCharacter(text, avatar, 1, false, context));
    avatar.heroAvatar = false;
    EXPECT_FALSE(IsMissionCharacter(text, avatar, 1, false, context));
}

class BattleRulesTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        AbilityBattleFixture::SetUp();
        BattleRandomState::Reset();
        field = manager->GetField();
        ASSERT_NE(field, nullptr);
    }
    void TearDown() override {
        BattleRandomState::Reset();
        AbilityBattleFixture::TearDown();
    }
    // Team 0 acts; its order holds entries whose timing-24 marks are given; the current entry is the
    // one at orderIndex.
    void SetOrder(const std::vector<int32_t>& marks, int32_t index) {
        field->orders[0].acting = 1;
        field->orders[1].acting = 0;
        field->orders[0].attackOrder.clear();
        for (int32_t mark : marks) {
            OrderEntry entry;
            entry.slots = {0};
            entry.timing24 = mark;
            field->orders[0].attackOrder.push_back(entry);
        }
        field->orders[0].orderIndex = index;
        field->orders[0].current = field->orders[0].attackOrder[static_cast<size_t>(index)];
    }
    BattleField* field = nullptr;
};

TEST_F(BattleRulesTest, Timing24FiresWithOneOverTheMarkedEntriesAhead) {
    BattleUnit* unit = AddUnit(0, 0);
    AddAbility(unit, 0, 1, Timing::kExtraOrder);
    // Three marked entries ahead: the draw modulo 3 decides.
    for (int32_t attempt = 0; attempt < 6; ++attempt) {
        SetOrder({1, 1, 1}, 0);
        const uint32_t before = BattleRandomState::Get();
        BattleRandomState::Set(before);
        const uint32_t draw = NextBattleRandom();
        BattleRandomState::Set(before);
        EXPECT_EQ(manager->TryTiming24Ability(), draw % 3 == 0) << attempt;
        EXPECT_NE(BattleRandomState::Get(), before) << "one draw";
        if (draw % 3 == 0) {
            EXPECT_EQ(field->orders[0].current.timing24, 2);
        } else {
            EXPECT_EQ(field->orders[0].current.timing24, 1);
        }
    }
    // The last marked entry fires with certainty (the modulo of 1 is 0).
    SetOrder({1, 1, 1}, 2);
    EXPECT_TRUE(manager->TryTiming24Ability());
    EXPECT_EQ(field->orders[0].current.timing24, 2);
    // An unmarked current entry draws nothing.
    SetOrder({0, 1}, 0);
    const uint32_t before = BattleRandomState::Get();
    EXPECT_FALSE(manager->TryTiming24Ability());
    EXPECT_EQ(BattleRandomState::Get(), before);
}

TEST_F(BattleRulesTest, Timing24WithoutAFiringAbilityKeepsTheEntry) {
    AddUnit(0, 0);
    SetOrder({1}, 0);
    EXPECT_FALSE(manager->TryTiming24Ability());
    EXPECT_EQ(field->orders[0].current.timing24, 1);
}

TEST_F(BattleRulesTest, HalfHealthFiresAtFiftyPercentOncePerBattle) {
    BattleUnit* defender = AddUnit(1, 0);
    AddAbility(defender, 0, 1, Timing::kHalfHealth);
    SetOrder({0}, 0);
    field->orders[0].current.timing23 = 1;
    state->hpPlates[1].maxHp = 10000;
    state->hpPlates[1].hp = 5001;
    EXPECT_FALSE(manager->TryHalfHealthAbility()) << "50.01 %";
    state->hpPlates[1].hp = 5000;
    EXPECT_TRUE(manager->TryHalfHealthAbility());
    EXPECT_EQ(field->orders[0].current.timing23, 0);
    field->orders[0].current.timing23 = 1;
    state->hpPlates[1].hp = 100;
    EXPECT_FALSE(manager->TryHalfHealthAbility()) << "once per side per battle";
}

TEST_F(BattleRulesTest, KnockingOutTheCurrentTargetMovesIt) {
    BattleUnit* a = AddUnit(1, 0);
    BattleUnit* b = AddUnit(1, 1);
    BattleUnit* c = AddUnit(1, 2);
    b->chara.specialKind = 3;
    state->currentTarget = a;
    manager->SetUnitCharacterState(a, 3);
    EXPECT_EQ(state->currentTarget, c) << "the next unit still fighting";
    EXPECT_EQ(a->knockedDown, 1);
    c->chara.specialKind = 4;
    c->hudHelperA = std::make_unique<UnitHudHelper>(c, 0);
    manager->SetUnitCharacterState(c, 16);
    EXPECT_EQ(state->currentTarget, c) << "none left: the target stays";
    EXPECT_EQ(c->removed, 1);
    EXPECT_EQ(c->actionState, 0);
    ASSERT_TRUE(c->hudHelperA);
    EXPECT_EQ(c->hudHelperA->flags & 0x2u, 0x2u);
    EXPECT_EQ(c->hudHelperA->effectFlags[18] & 0x8u, 0x8u);
}

TEST_F(BattleRulesTest, StateChangeLiftsAnExhaustedUnitAndDropsTheZoneRule) {
    BattleUnit* unit = AddUnit(0, 0);
    unit->stamina.stamina = 0;
    unit->tint = BattleUnit::kExhaustedTint;
    TeamZoneRule rule;
    rule.entries = {unit};
    unit->team->zoneRule = &rule;
    manager->SetUnitCharacterState(unit, 1);
    EXPECT_EQ(unit->stamina.stamina, 1);
    EXPECT_EQ(unit->tint, 0u);
    EXPECT_EQ(unit->team->zoneRule, nullptr);
    EXPECT_EQ(rule.releaseEffect, 1);
}

TEST_F(BattleRulesTest, ReviveChanceRules) {
    GameDataManager gameData;
    AddUnit(0, 0);
    AddUnit(1, 0);
    auto defending = [&](int32_t side) {
        field->orders[0].acting = side == 1 ? 1 : 0;
        field->orders[1].acting = side == 1 ? 0 : 1;
    };
    struct Case {
        const char* name;
        int32_t side;
        int32_t round;
        int32_t mark;
        bool expected;
    };
    // Offline without a mission (m = 0).
    const Case offline[] = {
        {"side 1 round 1", 1, 1, 0, true}, {"side 1 round 2", 1, 2, 0, false},
        {"side 0 round 2", 0, 2, 0, true}, {"side 0 round 3", 0, 3, 0, false},
    };
    for (const Case& c : offline) {
        defending(c.side);
        state->round = c.round;
        state->chanceMarks = {c.mark, c.mark};
        EXPECT_EQ(manager->IsReviveChanceAvailable(), c.expected) << c.name;
    }
    // Refusals.
    defending(1);
    state->round = 1;
    manager->GetTeam(1)->flagWord = 0x4;
    EXPECT_FALSE(manager->IsReviveChanceAvailable()) << "team flag 0x4";
    manager->GetTeam(1)->flagWord = 0;
    gameData.SetPlayMode(2);
    EXPECT_FALSE(manager->IsReviveChanceAvailable()) << "created mission";
    gameData.SetPlayMode(4);
    gameData.SetSubMode(3);
    EXPECT_FALSE(manager->IsReviveChanceAvailable()) << "play mode 4 sub-mode 3";
    gameData.SetPlayMode(0);
    GetBattleRootValues().playerModes[0] = GetBattleRootValues().playerModes[1] = 1;
    EXPECT_FALSE(manager->IsReviveChanceAvailable()) << "team battle";
    GetBattleRootValues() = BattleRootValues{};
    // Peer battles: the mark and (team 1 acts) against the comparison tie.
    GetBattleContext()->peerBattle = 1;
    defending(0); // team 1 acts
    state->chanceMarks = {1, 0};
    field->comparisonTie = 0;
    EXPECT_TRUE(manager->IsReviveChanceAvailable());
    field->comparisonTie = 1;
    EXPECT_FALSE(manager->IsReviveChanceAvailable());
    state->chanceMarks = {0, 0};
    field->comparisonTie = 0;
    EXPECT_FALSE(manager->IsReviveChanceAvailable()) << "no chance mark";
    GetBattleContext()->peerBattle = 2;
    state->chanceMarks = {1, 1};
    EXPECT_FALSE(manager->IsReviveChanceAvailable()) << "another peer value";
    GetBattleContext()->peerBattle = 0;
    // No able unit on the defending side.
    manager->GetTeam(0)->GetUnit(0)->chara.specialKind = 3;
    EXPECT_FALSE(manager->IsReviveChanceAvailable());
}

TEST_F(BattleRulesTest, DefeatAndFinishingRecordWithoutMissionStayEmpty) {
    EXPECT_FALSE(manager->IsAnyTeamDefeated());
    state->hpPlates[1].hp = 0;
    EXPECT_TRUE(manager->IsAnyTeamDefeated());
    BattleUnit* unit = AddUnit(1, 0);
    manager->RecordFinishingUnit(unit);
    EXPECT_EQ(state->finishing.mode, 0);
    EXPECT_TRUE(state->abilityVictims.empty()) << "no mission text";
    EXPECT_FALSE(manager->IsMissionConditionMet());
}

class BattleMissionTest : public BattleRulesTest {
protected:
    void AddRecords(::Velk::Tools::CardDatabaseWriter& writer) override {
        AbilityBattleFixture::AddRecords(writer);
        writer.AddMission(kMission, 0);
        writer.AddMissionText(kMission, 2, "Aki", "");
    }
    static constexpr int32_t kMission = 4100;
};

TEST_F(BattleMissionTest, TypeTwoWithOnlyNameAPassesOnAPresentTeamZeroUnit) {
    ASSERT_TRUE(CardDatabase::GetInstance()->SetMissionTextValue(kMission, 2));
    session.opponentId = kMission;
    state->hpPlates[1].hp = 0;
    BattleUnit* bo = AddUnit(0, 0, 2);
    EXPECT_FALSE(manager->IsMissionConditionMet());
    AddUnit(0, 1, 1); // Aki
    EXPECT_TRUE(manager->IsMissionConditionMet());
    (void)bo;
    state->hpPlates[1].hp = 5;
    EXPECT_FALSE(manager->IsMissionConditionMet()) << "team 1 still has hit points";
}

TEST_F(BattleMissionTest, TypeOneReadsTheFinishingRecord) {
    ASSERT_TRUE(CardDatabase::GetInstance()->SetMissionTextValue(kMission, 1));
    session.opponentId = kMission;
    state->hpPlates[1].hp = 0;
    BattleUnit* aki = AddUnit(1, 0, 1);
    BattleUnit* bo = AddUnit(1, 1, 2);
    manager->RecordFinishingUnits({bo});
    EXPECT_FALSE(manager->IsMissionConditionMet());
    manager->RecordFinishingUnits({bo, aki});
    EXPECT_EQ(state->abilityVictims.size(), 2u);
    EXPECT_TRUE(manager->IsMissionConditionMet());
}

} // namespace
} // namespace Vantor::Velk
