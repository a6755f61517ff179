#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/ability/AbilityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Vantor::Velk {
namespace {

class UnitOrderTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        AbilityBattleFixture::SetUp();
        first = AddUnit(0, 1);
        second = AddUnit(0, 4);
        third = AddUnit(0, 7, 1, false);
        AddUnit(1, 0); // the other side's unit never counts
    }
    void TearDown() override {
        BattleRandomState::Reset();
        AbilityBattleFixture::TearDown();
    }
    BattleUnit* first = nullptr;
    BattleUnit* second = nullptr;
    BattleUnit* third = nullptr;
};

TEST_F(UnitOrderTest, PermutationsEnumerateEveryOrder) {
    struct Case {
        int64_t number;
        std::vector<int32_t> order; // 0 first, 1 second, 2 third
    };
    const Case cases[] = {
        {0, {0, 1, 2}}, {1, {1, 0, 2}}, {6, {0, 1, 2}}, {5, {2, 1, 0}}, {-1, {2, 1, 0}}, {-5, {1, 0, 2}},
    };
    BattleUnit* units[] = {first, second, third};
    for (const Case& c : cases) {
        std::vector<BattleUnit*> out{third};
        PickUnitsInPermutation(first, &out, c.number);
        std::vector<BattleUnit*> expected;
        for (int32_t index : c.order) {
            expected.push_back(units[index]);
        }
        EXPECT_EQ(expected, out) << c.number;
    }
    std::vector<std::vector<BattleUnit*>> seen;
    for (int64_t number = 0; number < 6; ++number) {
        std::vector<BattleUnit*> out;
        PickUnitsInPermutation(second, &out, number);
        EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), out));
        seen.push_back(out);
    }
}

TEST_F(UnitOrderTest, RandomOrderStepsTheSharedSeedOncePerPick) {
    BattleRandomState::Set(BattleRandomState::kInitial);
    std::vector<BattleUnit*> out;
    PickUnitsInRandomOrder(first, &out, 0);
    EXPECT_EQ((std::vector<BattleUnit*>{third, second, first}), out);
    uint32_t state = BattleRandomState::kInitial;
    for (int32_t step = 0; step < 3; ++step) {
        state = RandomGenerator::Step(state);
    }
    EXPECT_EQ(state, BattleRandomState::Get());
    // Attackers only: the resting unit is left out.
    PickUnitsInRandomOrder(first, &out, 1);
    EXPECT_EQ(2u, out.size());
    EXPECT_EQ(out.end(), std::find(out.begin(), out.end(), third));
    // No eligible unit: an empty list and no step.
    first->chara.specialKind = 3;
    second->chara.specialKind = 3;
    third->chara.specialKind = 3;
    const uint32_t before = BattleRandomState::Get();
    PickUnitsInRandomOrder(first, &out, 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(before, BattleRandomState::Get());
}

} // namespace
} // namespace Vantor::Velk
