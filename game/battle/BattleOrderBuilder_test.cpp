#include "game/battle/BattleOrderBuilder.h"

#include "game/battle/BattleField.h"
#include "game/battle/ItemBox.h"
#include "game/battle/ability/AbilityTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

uint32_t OrderBuilderTestNextRandom(uint32_t state) {
    const uint32_t x = state * 1664525u + 1013904223u;
    return (x << 16) | (x >> 16);
}

class BattleOrderBuilderTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        TestSupport::AbilityBattleFixture::SetUp();
        field = manager->GetField();
        ASSERT_NE(nullptr, field);
        BattleRandomState::Set(0x2468u);
    }
    void TearDown() override {
        BattleRandomState::Reset();
        TestSupport::AbilityBattleFixture::TearDown();
    }

    // An able unit of team 0: present, standing in zone 1 of the attack zone, full stamina.
    BattleUnit* Unit(int32_t slot, int32_t type, int32_t card = 1) {
        BattleUnit* unit = AddUnit(0, slot, card, true);
        unit->chara.battleType = type;
        unit->chara.cardIndex = card;
        unit->chara.rangedMove = 1;
        unit->zone = 1;
        unit->stamina.stamina = 100;
        return unit;
    }

    BattleField* field = nullptr;
};

struct OrderBuilderTestEntry {
    std::vector<int32_t> slots;
    int32_t kind = OrderKind::kOrdinary;
    int32_t targeted = 0;
    int32_t rangedOnly = 1;
};

TEST_F(BattleOrderBuilderTest, BuildsTheRoundOrderCaseByCase) {
    using Setup = std::function<void()>;
    struct Case {
        std::string name;
        Setup setup;
        std::vector<OrderBuilderTestEntry> expected;
    };
    const std::vector<Case> cases = {
        {"extra attacks give back-to-back single entries",
         [this] {
             Unit(0, 0)->chara.extraAttacks = {1, 0};
             Unit(1, 2);
         },
         {{{0}}, {{0}}, {{1}}}},
        {"three able units of one type form one group and no singles",
         [this] {
             Unit(0, 1);
             Unit(3, 1);
             Unit(5, 1);
         },
         {{{0, 3, 5}}}},
        {"a unit with a second attack follows its group alone",
         [this] {
             Unit(0, 1);
             Unit(1, 1)->chara.extraAttacks = {0, 1};
         },
         {{{0, 1}}, {{1}}}},
        {"a lone unit of a type gets no group",
         [this] {
             Unit(0, 2);
             Unit(1, 0);
             Unit(2, 0);
         },
         {{{1, 2}}, {{0}}}},
        {"group blockers leave single entries ordered by type, then slot",
         [this] {
             Unit(0, 1);
             Unit(1, 0);
             Unit(2, 1);
             manager->GetTeam(0)->groupBlockRound = 1;
         },
         {{{1}}, {{0}}, {{2}}}},
        {"units excluded from groups attack alone",
         [this] {
             Unit(0, 0);
             Unit(1, 0)->chara.statusWords[1] = OrderRules::kNoGroupAttack;
         },
         {{{0}}, {{1}}}},
        {"special-attack units come before the others",
         [this] {
             Unit(0, 0)->chara.statusWords[0] = BattleChara::kStatusNoSpecial;
             Unit(1, 2);
         },
         {{{1}}, {{0}}}},
        {"units with an assigned target lead, grouped by target",
         [this] {
             BattleUnit* first = AddUnit(1, 0);
             BattleUnit* second = AddUnit(1, 1);
             Unit(0, 0);
             Unit(1, 1)->target = second;
             Unit(2, 2)->target = first;
             Unit(3, 2)->target = second;
         },
         {{{1}, 0, 1}, {{3}, 0, 1}, {{2}, 0, 1}, {{0}}}},
        {"a blocked assigned target turns to the first unit the other team offers",
         [this] {
             BattleUnit* hidden = AddUnit(1, 0);
             BattleUnit* offered = AddUnit(1, 4);
             hidden->notTargetable = 1;
             field->orders[1].targetSlots = {0, 4};
             Unit(2, 0)->target = hidden;
             Unit(3, 1)->target = offered;
         },
         {{{2}, 0, 1}, {{3}, 0, 1}}},
        {"states 3 and 4 form one giant group, the state-3 unit first",
         [this] {
             Unit(0, 0);
             BattleUnit* walker = Unit(2, 0);
             walker->chara.specialKind = 4;
             BattleUnit* giant = Unit(6, 0);
             giant->chara.specialKind = 3;
             giant->zone = 0;
             BattleUnit* resting = Unit(7, 0);
             resting->chara.specialKind = 4;
             resting->zone = 0; // state 4 outside the zones stays out
         },
         {{{0}}, {{6, 2}, OrderKind::kGiantGroup}}},
        {"a giant with a second attack gets a second giant group",
         [this] {
             Unit(0, 0);
             BattleUnit* giant = Unit(4, 0);
             giant->chara.specialKind = 3;
             giant->chara.extraAttacks = {1, 0};
             giant->chara.statusWords[0] = OrderRules::kNoGroupAttack; // only the second pass takes it
         },
         {{{0}}, {{4}, OrderKind::kGiantGroup}}},
        {"states 12 and 13 form one group after the giants",
         [this] {
             Unit(0, 0);
             Unit(3, 1)->chara.specialKind = 13;
             Unit(5, 1)->chara.specialKind = 12;
         },
         {{{0}}, {{3, 5}, OrderKind::kSpecialStateGroup}}},
        {"all units blocked: no group of special states",
         [this] {
             Unit(0, 0)->stamina.stamina = 0;
             Unit(1, 0)->chara.statusWords[2] = OrderRules::kUnableToAct;
             Unit(3, 1)->chara.specialKind = 3;
             Unit(5, 1)->chara.specialKind = 12;
         },
         {}},
        {"a linked type-3 unit joins every entry of its partner's card",
         [this] {
             BattleUnit* partner = Unit(0, 0, 3);
             Unit(1, 0, 2);
             Unit(2, 2, 3);
             BattleUnit* linked = Unit(6, 3, 4);
             linked->chara.specialKind = 5;
             AddAbility(linked, 1, 0, -1)->abilityGroup = 7;
             TestSupport::ScriptedAbility* link = AddAbility(linked, 4, 0, -1);
             link->abilityGroup = 32;
             link->linkTarget = partner;
         },
         {{{0, 1, 6}}, {{2, 6}}}},
        {"one member without a blast move clears rangedOnly",
         [this] {
             Unit(0, 0);
             Unit(1, 0)->chara.rangedMove = 0;
             Unit(2, 1);
         },
         {{{0, 1}, 0, 0, 0}, {{2}}}},
        {"units outside the zones or exhausted do not attack",
         [this] {
             Unit(0, 0)->zone = 0;
             Unit(1, 0)->stamina.stamina = 0;
             Unit(2, 0)->actionState = 0;
             Unit(3, 0);
         },
         {{{3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->GetTeam(0)->units = {};
        manager->GetTeam(1)->units = {};
        manager->GetTeam(0)->groupBlockRound = 0;
        field->orders[1].targetSlots.clear();
        c.setup();
        field->BuildOrder(0, true);
        const TeamOrder& order = field->orders[0];
        ASSERT_EQ(c.expected.size(), order.attackOrder.size());
        for (size_t at = 0; at < c.expected.size(); ++at) {
            SCOPED_TRACE(at);
            EXPECT_EQ(c.expected[at].slots, order.attackOrder[at].slots);
            EXPECT_EQ(c.expected[at].kind, order.attackOrder[at].kind);
            EXPECT_EQ(c.expected[at].targeted, order.attackOrder[at].targeted);
            EXPECT_EQ(c.expected[at].rangedOnly, order.attackOrder[at].rangedOnly);
            EXPECT_EQ(0, order.attackOrder[at].randomMark);
        }
        EXPECT_EQ(0, order.orderIndex);
        EXPECT_EQ(c.expected.empty() ? std::vector<int32_t>{} : c.expected[0].slots, order.current.slots);
    }
}

TEST_F(BattleOrderBuilderTest, RandomMarkUsesTheOtherSidesItemAndSkipsTrailingGroups) {
    ItemBox box;
    Unit(0, 0);
    Unit(1, 2);
    BattleUnit* giant = Unit(4, 0);
    giant->chara.specialKind = 3;
    giant->zone = 0;

    // Team 0 reads the box's second side item: the first does not enable the mark.
    box.sideItems[0].type = 2;
    field->BuildOrder(0, true);
    for (const OrderEntry& entry : field->orders[0].attackOrder) {
        EXPECT_EQ(0, entry.randomMark);
    }

    box.sideItems[1].type = 2;
    for (uint32_t seed : {1u, 2u, 3u, 0xdeadbeefu}) {
        SCOPED_TRACE(seed);
        BattleRandomState::Set(seed);
        field->BuildOrder(0, true);
        const std::vector<OrderEntry>& entries = field->orders[0].attackOrder;
        ASSERT_EQ(3u, entries.size()); // {0}, {1}, giant group
        const uint32_t drawn = OrderBuilderTestNextRandom(seed);
        EXPECT_EQ(drawn, BattleRandomState::Get());
        for (size_t at = 0; at < entries.size(); ++at) {
            EXPECT_EQ(at == drawn % 2 ? 1 : 0, entries[at].randomMark) << at;
        }
    }
}

TEST_F(BattleOrderBuilderTest, TimingMarksFollowTheAbilitiesOfTheActingTeam) {
    ItemBox box;
    box.sideItems[1].type = 2;
    BattleUnit* a = Unit(0, 0);
    Unit(1, 2);
    BattleUnit* giant = Unit(4, 0);
    giant->chara.specialKind = 3;
    giant->zone = 0;
    field->orders[0].acting = 1;

    TestSupport::ScriptedAbility* extra = AddAbility(a, 2, 0, 24);
    field->BuildOrder(0, false);
    const std::vector<OrderEntry>& entries = field->orders[0].attackOrder;
    ASSERT_EQ(3u, entries.size());
    int32_t marked = 0;
    for (const OrderEntry& entry : entries) {
        const bool eligible = entry.randomMark == 0 && entry.kind == OrderKind::kOrdinary;
        EXPECT_EQ(eligible ? 1 : 0, entry.timing24);
        EXPECT_EQ(0, entry.timing23);
        marked += entry.randomMark;
    }
    EXPECT_EQ(1, marked);
    EXPECT_EQ(1, extra->onTimingCalls);

    // Code 23 instead: only the other flag.
    extra->timing = 23;
    field->BuildOrder(0, false);
    EXPECT_EQ(0, field->orders[0].attackOrder[0].timing24 + field->orders[0].attackOrder[1].timing24);
    EXPECT_EQ(1, field->orders[0].attackOrder[0].timing23 + field->orders[0].attackOrder[1].timing23);
    EXPECT_EQ(0, field->orders[0].attackOrder[2].timing23);

    // Team 1 acting: team 0's order is not marked.
    field->orders[0].acting = 0;
    field->orders[1].acting = 1;
    field->BuildOrder(0, false);
    for (const OrderEntry& entry : field->orders[0].attackOrder) {
        EXPECT_EQ(0, entry.timing23);
    }
}

TEST_F(BattleOrderBuilderTest, RebuildingGivesTheSameOrderAndKeepsOrClearsActing) {
    Unit(0, 0)->chara.extraAttacks = {1, 1};
    Unit(1, 0);
    Unit(2, 1);
    field->orders[0].acting = 1;
    field->BuildOrder(0, false);
    const std::vector<OrderEntry> first = field->orders[0].attackOrder;
    EXPECT_EQ(1, field->orders[0].acting);
    field->orders[0].orderIndex = 2;
    field->BuildOrder(0, true);
    EXPECT_EQ(0, field->orders[0].acting);
    EXPECT_EQ(0, field->orders[0].orderIndex);
    ASSERT_EQ(first.size(), field->orders[0].attackOrder.size());
    for (size_t at = 0; at < first.size(); ++at) {
        EXPECT_EQ(first[at].slots, field->orders[0].attackOrder[at].slots);
    }
    // {0, 1} group, then unit 0's two remaining attacks, then the lone type-1 unit.
    EXPECT_EQ(4u, first.size());
    EXPECT_EQ(std::vector<int32_t>({0, 1}), first[0].slots);
}

} // namespace
} // namespace Vantor::Velk
