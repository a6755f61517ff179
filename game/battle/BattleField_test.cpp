#include "game/battle/BattleField.h"

#include "game/battle/BattleOrderBuilder.h"
#include "game/battle/BattleTeamSet.h"
#include "game/battle/ability/AbilityTestSupport.h"
#include "game/data/GameDataManager.h"
#include "game/network/NetworkManager.h"
#include "game/network/peer/PeerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Vantor::Velk {
namespace {

// The shared generator's step, written out: state x 1664525 + 1013904223, rotated by 16 bits.
uint32_t BattleFieldTestNextRandom(uint32_t state) {
    const uint32_t x = state * 1664525u + 1013904223u;
    return (x << 16) | (x >> 16);
}

class BattleFieldTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        TestSupport::AbilityBattleFixture::SetUp();
        field = manager->GetField();
        ASSERT_NE(nullptr, field);
        BattleRandomState::Set(0x1234u);
    }
    void TearDown() override {
        Network::NetworkManager::SetInstance(nullptr);
        BattleRandomState::Reset();
        TestSupport::AbilityBattleFixture::TearDown();
    }

    // A fighting unit with full stamina, of a battle type, in a zone (0: outside every zone).
    BattleUnit* Unit(int32_t team, int32_t slot, int32_t type = 0, int32_t zone = 1) {
        BattleUnit* unit = AddUnit(team, slot, 1, zone != 0);
        unit->chara.battleType = type;
        unit->zone = zone;
        unit->stamina.stamina = 100;
        return unit;
    }
    static OrderEntry Entry(std::vector<int32_t> slots) {
        OrderEntry entry;
        entry.slots = std::move(slots);
        return entry;
    }
    void GiveEntries(int32_t team, int32_t count) {
        field->orders[static_cast<size_t>(team)].attackOrder.assign(static_cast<size_t>(count), Entry({0}));
        field->orders[static_cast<size_t>(team)].orderIndex = 0;
    }

    BattleField* field = nullptr;
};

TEST_F(BattleFieldTest, GetTeamAnswersTheHeldTeamsAndAnEmptyPointerElsewhere) {
    EXPECT_EQ(manager->GetState().teamSet->GetTeam(0), manager->GetTeam(0));
    EXPECT_EQ(manager->GetState().teamSet->GetTeam(1), manager->GetTeam(1));
    EXPECT_EQ(nullptr, manager->GetTeam(2));
    EXPECT_EQ(nullptr, manager->GetTeam(-1));
    EXPECT_EQ(nullptr, field->GetTeam(7));
    // The field is created once: a second CreateField keeps the teams.
    manager->CreateField(nullptr, nullptr);
    EXPECT_EQ(field, manager->GetField());
    EXPECT_NE(nullptr, manager->GetTeam(0));
}

TEST_F(BattleFieldTest, EqualPowerWithoutPeerLetsTeamZeroActWithTheTieBonus) {
    struct Case {
        int32_t entries0;
        int32_t entries1;
        int32_t acting;
        int32_t bonus0;
        int32_t bonus1;
        int32_t tie;
    };
    const Case cases[] = {
        {2, 2, 0, 100, 0, 0}, // team 0 is tried first
        {0, 2, 1, 0, 100, 0}, // team 0 without entries hands the tie-break over
        {0, 0, -1, 0, 0, 1},  // nobody gets the bonus: the comparison stays tied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries0 << " " << c.entries1);
        manager->GetTeam(0)->tieBonus = 0;
        manager->GetTeam(1)->tieBonus = 0;
        field->orders[0].acting = 0;
        field->orders[1].acting = 0;
        field->comparisonTie = 0;
        GiveEntries(0, c.entries0);
        GiveEntries(1, c.entries1);
        const uint32_t before = BattleRandomState::Get();
        field->DecideActingTeam();
        EXPECT_EQ(before, BattleRandomState::Get()); // no draw without a peer
        EXPECT_EQ(c.bonus0, manager->GetTeam(0)->tieBonus);
        EXPECT_EQ(c.bonus1, manager->GetTeam(1)->tieBonus);
        EXPECT_EQ(c.tie, field->comparisonTie);
        if (c.acting >= 0) {
            EXPECT_EQ(c.acting, field->GetActingTeam());
            EXPECT_EQ(c.acting, field->comparisonWinner);
            EXPECT_EQ(c.acting == 0 ? 1 : 0, field->orders[0].acting);
            EXPECT_EQ(c.acting == 1 ? 1 : 0, field->orders[1].acting);
        } else {
            EXPECT_EQ(0, field->orders[0].acting);
            EXPECT_EQ(0, field->orders[1].acting);
        }
    }
}

// Brings the manager up over the connection on the host's (side 0) or the guest's (side 1) machine.
void BringUpOnSide(Network::NetworkManager& network, Network::Testing::ScriptedConnection& connection, int32_t side) {
    network.Reset();
    connection.lobbyHost = side == 0;
    Network::Testing::BringUp(network, connection);
    ASSERT_EQ(network.IsGuest(), side == 1);
}

TEST_F(BattleFieldTest, PeerTieBreakTakesItsBitFromTheSharedRandomInvertedBySessionSide) {
    auto connection = std::make_shared<Network::Testing::ScriptedConnection>();
    Network::NetworkManager network(connection);
    GetBattleContext()->peerBattle = 1;
    GiveEntries(0, 1);
    GiveEntries(1, 1);
    for (uint32_t seed : {0x1234u, 0x9999u, 0x87654321u, 7u}) {
        for (int32_t side : {0, 1}) {
            SCOPED_TRACE(testing::Message() << seed << " side " << side);
            BringUpOnSide(network, *connection, side);
            manager->GetTeam(0)->tieBonus = 0;
            manager->GetTeam(1)->tieBonus = 0;
            BattleRandomState::Set(seed);
            const uint32_t drawn = BattleFieldTestNextRandom(seed);
            const int32_t expected = static_cast<int32_t>(drawn & 1u) ^ side;
            field->DecideActingTeam();
            EXPECT_EQ(drawn, BattleRandomState::Get());
            EXPECT_EQ(expected, field->GetActingTeam());
            EXPECT_EQ(100, manager->GetTeam(expected)->tieBonus);
            EXPECT_EQ(0, manager->GetTeam(1 - expected)->tieBonus);
        }
    }
}

TEST_F(BattleFieldTest, HigherPowerActsAndAFinishedTeamHandsOver) {
    GiveEntries(0, 1);
    GiveEntries(1, 1);
    ASSERT_NE(nullptr, manager->GetTeam(1)->GetEnergyPlate());
    manager->GetTeam(1)->GetEnergyPlate()->countedPoints = 500;
    field->DecideActingTeam();
    EXPECT_EQ(1, field->GetActingTeam());
    EXPECT_EQ(1, field->comparisonWinner);
    EXPECT_EQ(0, manager->GetTeam(0)->tieBonus + manager->GetTeam(1)->tieBonus);

    // Team 1 finished: team 0 acts whatever the powers.
    field->orders[1].orderIndex = -1;
    field->DecideActingTeam();
    EXPECT_EQ(0, field->GetActingTeam());
    // Both finished: nothing changes.
    field->orders[0].orderIndex = -1;
    field->DecideActingTeam();
    EXPECT_EQ(0, field->GetActingTeam());
    EXPECT_TRUE(field->AreOrdersFinished());
}

TEST_F(BattleFieldTest, TeamBattlesCompareTheSideTotalsAndOnlineTiesFollowTheSessionSide) {
    GameDataManager data;
    TeamBattleSystem& system = TeamBattleSystem::GetInstance();
    system.SetLocalSubTeam(1);
    GiveEntries(0, 1);
    GiveEntries(1, 1);
    manager->GetTeam(1)->GetEnergyPlate()->countedPoints = 200;

    // Story team battle: the other sub-teams' powers count for side 0.
    data.SetPlayMode(3);
    system.SetSubTeamPower(0, 0, 150);
    system.SetSubTeamPower(0, 2, 100);
    field->DecideActingTeam();
    EXPECT_EQ(0, field->GetActingTeam());
    EXPECT_EQ(200, system.GetSideTotalPower(1));
    EXPECT_EQ(250, system.GetSideTotalPower(0));

    // Online team battle with equal totals: the session side decides and gets the bonus.
    auto connection = std::make_shared<Network::Testing::ScriptedConnection>();
    Network::NetworkManager network(connection);
    BringUpOnSide(network, *connection, 1);
    data.SetPlayMode(4);
    data.SetSubMode(3);
    system.SetSubTeamPower(0, 0, 100);
    field->DecideActingTeam();
    EXPECT_EQ(1, field->GetActingTeam());
    EXPECT_EQ(100, manager->GetTeam(1)->tieBonus);
    EXPECT_EQ(0, manager->GetTeam(0)->tieBonus);

    for (int32_t subTeam = 0; subTeam < 3; ++subTeam) {
        system.SetSubTeamPower(0, subTeam, 0);
        system.SetSubTeamPower(1, subTeam, 0);
    }
    system.SetLocalSubTeam(0);
}

TEST_F(BattleFieldTest, OneAdvanceRunsThroughEveryExhaustedEntryAndKeepsThemEmpty) {
    BattleUnit* fit = Unit(0, 0);
    BattleUnit* tired = Unit(0, 1);
    BattleUnit* stunned = Unit(0, 2);
    tired->stamina.stamina = 0;
    stunned->chara.statusWords[2] = OrderRules::kUnableToAct;
    field->orders[0].acting = 1;
    TeamOrder& order = field->orders[0];
    order.attackOrder = {Entry({0}), Entry({1, 2}), Entry({2}), Entry({1, 0})};
    order.current = order.attackOrder[0];
    field->orders[1].current = Entry({4});

    // Entries 1 and 2 are skipped; entry 3 keeps only its fit unit.
    field->AdvanceOrder(0);
    EXPECT_EQ(3, order.orderIndex);
    EXPECT_EQ(std::vector<int32_t>({0}), order.current.slots);
    EXPECT_TRUE(order.attackOrder[1].slots.empty());
    EXPECT_TRUE(order.attackOrder[2].slots.empty());
    EXPECT_EQ(4u, order.attackOrder.size());
    EXPECT_EQ(fit, field->GetOrderedUnit(0));

    // Past the end: finished, both current entries reset.
    field->AdvanceOrder(0);
    EXPECT_EQ(-1, order.orderIndex);
    EXPECT_TRUE(order.current.slots.empty());
    EXPECT_TRUE(field->orders[1].current.slots.empty());
    field->AdvanceOrder(0);
    EXPECT_EQ(-1, order.orderIndex);

    // Only exhausted entries after the current one: one call ends the round for the team.
    order.attackOrder = {Entry({0}), Entry({1}), Entry({2})};
    order.orderIndex = 0;
    field->AdvanceOrder(0);
    EXPECT_EQ(-1, order.orderIndex);

    // forceEnd finishes at once.
    order.attackOrder = {Entry({0}), Entry({0})};
    order.orderIndex = 0;
    field->AdvanceOrder(1);
    EXPECT_EQ(-1, order.orderIndex);
}

TEST_F(BattleFieldTest, TargetListFallsBackToAllZoneUnitsBeforeTheReserve) {
    struct Case {
        std::vector<int32_t> zones;         // per slot 0-3
        std::vector<int32_t> notTargetable; // per slot
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{1, 2, 0, 3}, {0, 1, 0, 0}, {0, 3}},    // targetable zone units
        {{1, 2, 0, 3}, {1, 1, 0, 1}, {0, 1, 3}}, // every zone unit hidden: all zone units, not the reserve
        {{0, 0, 0}, {1, 0, 0}, {1, 2}},          // no zone unit: targetable reserve units
        {{0, 0}, {1, 1}, {0, 1}},                // every reserve unit hidden: all of them
    };
    for (const Case& c : cases) {
        manager->GetTeam(1)->units = {};
        for (size_t slot = 0; slot < c.zones.size(); ++slot) {
            Unit(1, static_cast<int32_t>(slot), 0, c.zones[slot])->notTargetable = c.notTargetable[slot];
        }
        const int32_t bytes = field->BuildTargetList(1);
        EXPECT_EQ(c.expected, field->orders[1].targetSlots);
        EXPECT_EQ(static_cast<int32_t>(c.expected.size()) * 4, bytes);
        EXPECT_EQ(static_cast<int32_t>(c.expected.size()), field->GetTargetCount(1));
    }
    // Units that cannot fight (absent, or in a special state) are in neither zone list.
    manager->GetTeam(1)->units = {};
    Unit(1, 0)->actionState = 0;
    Unit(1, 1)->chara.specialKind = 3;
    Unit(1, 2, 0, 0);
    field->BuildTargetList(1);
    EXPECT_TRUE(field->orders[1].zoneSlots.empty());
    EXPECT_EQ(std::vector<int32_t>({2}), field->orders[1].reserveSlots);
}

TEST_F(BattleFieldTest, TypeGroupsAndGroupEntriesFollowTheTargetList) {
    Unit(1, 0, 2);
    Unit(1, 1, 0);
    Unit(1, 2, 2);
    Unit(1, 3, 1)->notTargetable = 1;
    field->BuildTargetList(1);
    field->BuildTypeGroups(1);
    ASSERT_EQ(2u, field->orders[1].typeGroups.size());
    EXPECT_EQ(std::vector<int32_t>({1}), field->orders[1].typeGroups[0].slots);
    EXPECT_EQ(std::vector<int32_t>({0, 2}), field->orders[1].typeGroups[1].slots);

    // A negative index reads at orderIndex, not at groupIndex.
    OrderEntry out;
    field->orders[1].groupIndex = 0;
    field->orders[1].orderIndex = 1;
    ASSERT_TRUE(field->GetGroupEntry(1, -1, &out));
    EXPECT_EQ(std::vector<int32_t>({0, 2}), out.slots);
    field->orders[1].orderIndex = -1;
    EXPECT_FALSE(field->GetGroupEntry(1, -1, &out));
    EXPECT_FALSE(field->GetGroupEntry(1, 2, &out));
    EXPECT_FALSE(field->GetGroupEntry(2, 0, &out));
}

TEST_F(BattleFieldTest, DefenderEntryOfAnExhaustedTargetKeepsOnlyTheTarget) {
    field->orders[0].acting = 1;
    BattleUnit* target = Unit(1, 1, 0);
    BattleUnit* tired = Unit(1, 2, 0);
    Unit(1, 4, 0);
    BattleUnit* hidden = Unit(1, 5, 0);
    tired->stamina.stamina = 0;
    field->orders[1].typeGroups = {Entry({7}), Entry({1, 2, 4, 5})};
    state->currentTarget = target;

    hidden->notTargetable = 1;
    field->BeginAttack(1);
    EXPECT_EQ(1, field->orders[1].groupIndex);
    EXPECT_EQ(std::vector<int32_t>({1, 4}), field->orders[1].current.slots);
    EXPECT_EQ(target, field->GetDefendingUnit(0));
    EXPECT_EQ(2, field->GetDefenderOrderCount());

    target->stamina.stamina = 0;
    field->BeginAttack(1);
    EXPECT_EQ(std::vector<int32_t>({1}), field->orders[1].current.slots);

    // The attack start is recorded at the acting team's position.
    field->orders[0].orderIndex = 2;
    field->BeginAttack(0);
    int32_t attacker = -1;
    int32_t defender = -1;
    field->GetStartedIndexes(&attacker, &defender);
    EXPECT_EQ(2, attacker);
    EXPECT_EQ(1, defender);
    field->orders[0].orderIndex = 3;
    field->GetStartedIndexes(&attacker, &defender);
    EXPECT_EQ(0, attacker);
}

TEST_F(BattleFieldTest, BadPositionsAndTeamsAnswerNothing) {
    field->orders[0].acting = 1;
    Unit(0, 0);
    field->orders[0].current = Entry({0, 9});
    EXPECT_NE(nullptr, field->GetOrderedUnit(0));
    EXPECT_EQ(nullptr, field->GetOrderedUnit(1)); // slot 9 is no unit
    EXPECT_EQ(nullptr, field->GetOrderedUnit(2)); // past the list: logged, no unit
    EXPECT_EQ(nullptr, field->GetOrderedUnit(-1));
    EXPECT_EQ(nullptr, field->GetDefendingUnit(0));
    EXPECT_EQ(nullptr, field->GetTargetUnit(0));
    EXPECT_EQ(nullptr, field->GetZoneUnit(0, 5));
    EXPECT_EQ(nullptr, field->GetTargetUnit(0, 2));

    OrderEntry out;
    field->orders[0].attackOrder = {Entry({0})};
    field->orders[0].orderIndex = -1;
    EXPECT_FALSE(field->GetOrderEntry(0, -1, &out));
    field->orders[0].orderIndex = 3;
    EXPECT_FALSE(field->GetOrderEntry(0, -1, &out));
    EXPECT_TRUE(field->GetOrderEntry(0, 0, &out));
    EXPECT_FALSE(field->GetOrderEntry(2, 0, &out));
    EXPECT_EQ(0, field->GetOrderLength(3));
    EXPECT_EQ(0, field->GetTargetCount(-2));
    EXPECT_FALSE(field->IsUnitInOrder(2, nullptr));

    // No type groups: the defending entry stays reset.
    field->orders[1].current = Entry({3});
    field->BeginAttack(1);
    EXPECT_TRUE(field->orders[1].current.slots.empty());

    // An empty target list changes nothing.
    field->orders[1].targetSlots = {4};
    std::vector<BattleUnit*> none;
    field->SetTargetList(&none);
    EXPECT_EQ(std::vector<int32_t>({4}), field->orders[1].targetSlots);
}

TEST_F(BattleFieldTest, SetTargetListTakesTheUnitsInOrderAndEmptiesTheList) {
    BattleUnit* a = Unit(1, 3);
    BattleUnit* b = Unit(1, 1);
    std::vector<BattleUnit*> units = {a, b};
    field->SetTargetList(&units);
    EXPECT_TRUE(units.empty());
    EXPECT_EQ(std::vector<int32_t>({3, 1}), field->orders[1].targetSlots);
    EXPECT_EQ(std::vector<int32_t>({1, 3}), field->orders[1].zoneSlots);
    EXPECT_EQ(a, field->GetTargetUnit(0, 1));
    field->orders[0].acting = 1; // team 1 defends: the default team
    EXPECT_EQ(b, field->GetTargetUnit(1));
}

TEST_F(BattleFieldTest, LinkAnswerIsPendingForGiantAttackersAgainstAnOpenLink) {
    field->orders[0].acting = 1;
    Unit(0, 0)->chara.specialKind = 3;
    BattleUnit* defender = Unit(1, 2);
    field->orders[0].current = Entry({0});
    field->orders[1].current = Entry({2});
    EXPECT_FALSE(field->IsLinkAnswerPending());
    defender->link = std::make_unique<UnitLink>();
    EXPECT_TRUE(field->IsLinkAnswerPending());
    defender->link->done = 1;
    EXPECT_FALSE(field->IsLinkAnswerPending());
    defender->link->done = 0;
    manager->GetTeam(0)->GetUnit(0)->chara.specialKind = 0;
    EXPECT_FALSE(field->IsLinkAnswerPending());
}

} // namespace
} // namespace Vantor::Velk
