#include "game/menu/widgets/AccessIndicator.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

TEST(AccessIndicator, StaysShownForTheMinimumUnlessHiddenAtOnce) {
    EXPECT_EQ(AccessIndicator::GetInstance(), nullptr);
    AccessIndicator indicator;
    EXPECT_EQ(AccessIndicator::GetInstance(), &indicator);
    indicator.Show(1);
    EXPECT_EQ(indicator.GetKind(), 1);
    for (int frame = 0; frame < 10; ++frame) {
        indicator.Update();
    }
    indicator.Hide(false);
    EXPECT_TRUE(indicator.IsShown());
    for (int frame = 10; frame < 89; ++frame) {
        indicator.Update();
        EXPECT_TRUE(indicator.IsShown()) << frame;
    }
    indicator.Update();
    EXPECT_FALSE(indicator.IsShown()) << "hidden once 90 frames have passed";

    indicator.Show(2);
    indicator.Hide(true);
    EXPECT_EQ(indicator.GetKind(), AccessIndicator::kNoKind);

    // A show restarts the minimum and cancels a waiting hide.
    indicator.Show(1);
    for (int frame = 0; frame < 80; ++frame) {
        indicator.Update();
    }
    indicator.Hide(false);
    indicator.Show(2);
    for (int frame = 0; frame < 89; ++frame) {
        indicator.Update();
    }
    EXPECT_EQ(indicator.GetKind(), 2);
    indicator.Hide(false);
    indicator.Update();
    EXPECT_FALSE(indicator.IsShown());
}

} // namespace
} // namespace Vantor::Velk::Menu
