#include "game/battle/SpecialMoveMark.h"

#include "game/battle/BattleUnit.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(SpecialMoveMarkTest, ScenesByState) {
    EXPECT_EQ(14, SpecialMoveMark::SceneOf(0));
    EXPECT_EQ(12, SpecialMoveMark::SceneOf(1));
    EXPECT_EQ(16, SpecialMoveMark::SceneOf(2));
    EXPECT_EQ(15, SpecialMoveMark::SceneOf(3));
    EXPECT_EQ(14, SpecialMoveMark::SceneOf(4));
}

TEST(SpecialMoveMarkTest, AUnitWithoutItsSpecialMoveShowsStateZeroUnlessLocked) {
    BattleUnit unit;
    ASSERT_EQ(0, unit.CanUseSpecial(1));
    SpecialMoveMark mark(&unit);
    mark.SetDisplayMode(2);
    EXPECT_NE(0u, mark.flags & SpecialMoveMark::kShown);
    mark.markState = 2;
    mark.Update();
    EXPECT_EQ(0, mark.markState);
    mark.markState = 2;
    mark.locked = 1;
    mark.Update();
    EXPECT_EQ(2, mark.markState);
    // Setting a state needs the special move as well.
    mark.locked = 0;
    mark.markState = 0;
    mark.SetState(1);
    EXPECT_EQ(0, mark.markState);
    mark.SetDisplayMode(0);
    EXPECT_EQ(0u, mark.flags & SpecialMoveMark::kShown);
}

} // namespace
} // namespace Vantor::Velk
