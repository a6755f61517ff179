#include "game/battle/UnitFormation.h"

#include "game/battle/ability/AbilityTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Vantor::Velk {
namespace {

constexpr float kUnitFormationTestTolerance = 1e-4f;

class UnitFormationTest : public TestSupport::AbilityBattleFixture {
protected:
    BattleUnit* Unit(int32_t team, int32_t slot, int32_t state = 0) {
        BattleUnit* unit = AddUnit(team, slot);
        unit->chara.specialKind = state;
        return unit;
    }
    // The position the character was given (its offset taken back out).
    static std::array<float, 3> At(const BattleUnit* unit) {
        return {unit->chara.position[0] - unit->chara.positionOffset[0],
                unit->chara.position[1] - unit->chara.positionOffset[1],
                unit->chara.position[2] - unit->chara.positionOffset[2]};
    }
    static void ExpectAt(const BattleUnit* unit, float x, float y, float z) {
        const std::array<float, 3> at = At(unit);
        EXPECT_NEAR(x, at[0], kUnitFormationTestTolerance) << "slot " << unit->slotIndex;
        EXPECT_NEAR(y, at[1], kUnitFormationTestTolerance) << "slot " << unit->slotIndex;
        EXPECT_NEAR(z, at[2], kUnitFormationTestTolerance) << "slot " << unit->slotIndex;
    }
};

TEST_F(UnitFormationTest, ThreeUnitsStandOneInFrontAndTwoBehindMirroredOnSideOne) {
    std::array<BattleUnit*, 3> own = {Unit(0, 0), Unit(0, 2), Unit(0, 5)};
    std::array<BattleUnit*, 3> other = {Unit(1, 1), Unit(1, 3), Unit(1, 4)};
    own[0]->chara.flags |= BattleChara::kInactive;
    manager->LayOutUnits(true);

    ExpectAt(own[0], 0.0f, 0.1f, -1.8775f);
    ExpectAt(own[1], 0.96f, 0.1f, -5.2525f);
    ExpectAt(own[2], -0.96f, 0.1f, -5.2525f);
    ExpectAt(other[0], 0.0f, 0.1f, 1.8775f);
    ExpectAt(other[1], -0.96f, 0.1f, 5.2525f);
    ExpectAt(other[2], 0.96f, 0.1f, 5.2525f);
    for (BattleUnit* unit : own) {
        EXPECT_NEAR(180.0f, unit->chara.rotation[1], 1e-3f);
    }
    for (BattleUnit* unit : other) {
        EXPECT_NEAR(0.0f, unit->chara.rotation[1], 1e-3f);
    }
    EXPECT_EQ(0u, own[0]->chara.flags & BattleChara::kInactive);
    // The places' factors are kept by side 0 only.
    EXPECT_FLOAT_EQ(0.58f, own[1]->ownX);
    EXPECT_FLOAT_EQ(0.63f, own[1]->ownY);
    EXPECT_FLOAT_EQ(0.0f, other[1]->ownX);
}

TEST_F(UnitFormationTest, CountParityAndSpecialStatesChooseThePlaces) {
    struct Case {
        std::vector<int32_t> states; // one unit per slot
        std::vector<std::array<float, 2>> expected; // x, z per slot; kStay x: not moved
    };
    const float kStay = 99.0f;
    const Case cases[] = {
        // Two units: both in front.
        {{0, 0}, {{0.96f, -1.8775f}, {-0.96f, -1.8775f}}},
        // States 3 and 4 keep their place and do not count: the two others stand in front.
        {{3, 0, 4, 0}, {{kStay, 0}, {0.96f, -1.8775f}, {kStay, 0}, {-0.96f, -1.8775f}}},
        // A state-12 unit counts for parity (odd), but is not moved and uses no place.
        {{0, 12, 0}, {{0.0f, -1.8775f}, {kStay, 0}, {0.96f, -5.2525f}}},
        // A unit that takes no part (gone) neither counts nor moves.
        {{0, 16, 0}, {{0.96f, -1.8775f}, {kStay, 0}, {-0.96f, -1.8775f}}},
    };
    for (const Case& c : cases) {
        manager->GetTeam(0)->units = {};
        std::vector<BattleUnit*> units;
        for (size_t slot = 0; slot < c.states.size(); ++slot) {
            BattleUnit* unit = Unit(0, static_cast<int32_t>(slot), c.states[slot]);
            unit->chara.position = {kStay, kStay, kStay, 1.0f};
            units.push_back(unit);
        }
        manager->LayOutUnits(false);
        for (size_t slot = 0; slot < units.size(); ++slot) {
            SCOPED_TRACE(testing::Message() << "case of " << c.states.size() << " slot " << slot);
            if (c.expected[slot][0] == kStay) {
                EXPECT_EQ(kStay, units[slot]->chara.position[0]);
            } else {
                ExpectAt(units[slot], c.expected[slot][0], 0.1f, c.expected[slot][1]);
            }
        }
    }
}

TEST_F(UnitFormationTest, NineCountedUnitsShareTheLastOddPlace) {
    std::vector<BattleUnit*> units;
    for (int32_t slot = 0; slot < 9; ++slot) {
        units.push_back(Unit(0, slot));
    }
    manager->LayOutUnits(true);
    const std::array<float, 4> last = UnitFormation::PositionOf(0, 0.1f, 0.63f);
    for (int32_t slot = 6; slot < 9; ++slot) {
        ExpectAt(units[static_cast<size_t>(slot)], last[0], 0.1f, last[2]);
        EXPECT_FLOAT_EQ(0.1f, units[static_cast<size_t>(slot)]->ownX);
    }
}

TEST_F(UnitFormationTest, RowsStandAtTheirDepthFactorsAndKeepTheFourthComponent) {
    BattleUnit* front = Unit(0, 0);
    BattleUnit* backA = Unit(0, 1);
    BattleUnit* backB = Unit(0, 4);
    BattleUnit* giant = Unit(0, 6, 3);
    BattleUnit* otherFront = Unit(1, 2);
    front->forward = 1;
    otherFront->forward = 1;
    giant->forward = 1;
    giant->chara.position = {5.0f, 5.0f, 5.0f, 1.0f};
    front->chara.position[3] = 3.0f;
    manager->LayOutUnitsInRows();

    const float frontZ = -1.0f + (-6.75f) * 0.38f;
    const float backZ = -1.0f + (-6.75f) * 0.88f;
    ExpectAt(front, 0.0f, 0.1f, frontZ);                      // 1 of 1: l 0.5
    ExpectAt(backA, (1.0f / 3.0f - 0.5f) * 12.0f, 0.1f, backZ); // 1 of 2
    ExpectAt(backB, (2.0f / 3.0f - 0.5f) * 12.0f, 0.1f, backZ); // 2 of 2
    ExpectAt(otherFront, 0.0f, 0.1f, -frontZ);
    EXPECT_EQ(5.0f, giant->chara.position[0]); // only states 0-2 are placed
    EXPECT_FLOAT_EQ(3.0f + front->chara.positionOffset[3], front->chara.position[3]);
    EXPECT_NEAR(0.0f, otherFront->chara.rotation[1], 1e-3f);
}

TEST_F(UnitFormationTest, SaveAndRestoreMoveUnitsBack) {
    BattleUnit* own = Unit(0, 3);
    BattleUnit* other = Unit(1, 0);
    BattleUnit* absent = Unit(1, 5);
    absent->actionState = 0;

    // Without a save the units go to (0, 0, 0).
    own->chara.position = {4.0f, 4.0f, 4.0f, 1.0f};
    RestoreUnitPositions(*state);
    ExpectAt(own, 0.0f, 0.0f, 0.0f);

    manager->LayOutUnits(false);
    const std::array<float, 3> ownPlace = At(own);
    const std::array<float, 3> otherPlace = At(other);
    SaveUnitPositions(*state);
    own->chara.position = {7.0f, 7.0f, 7.0f, 1.0f};
    other->chara.position = {7.0f, 7.0f, 7.0f, 1.0f};
    absent->chara.position = {7.0f, 7.0f, 7.0f, 1.0f};
    RestoreTeamUnitPositions(*state, 1);
    EXPECT_EQ(7.0f, own->chara.position[0]);
    EXPECT_EQ(7.0f, absent->chara.position[0]);
    ExpectAt(other, otherPlace[0], otherPlace[1], otherPlace[2]);
    RestoreUnitPositions(*state);
    ExpectAt(own, ownPlace[0], ownPlace[1], ownPlace[2]);

    // The grounded save keeps height 0.
    SaveUnitPositionsGrounded(*state);
    EXPECT_EQ(0.0f, state->savedPositions[0][3][1]);
    EXPECT_EQ(1.0f, state->savedPositions[1][5][3]); // an absent unit's entry keeps its value
    RestoreTeamUnitPositions(*state, 2);              // logged, nothing moves
}

} // namespace
} // namespace Vantor::Velk
