#include "game/menu/widgets/AccessIndicator.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {
TEST(AccessIndicatorTest, Placeholder) {
    AccessIndicator indicator;
    EXPECT_EQ(AccessIndicator::GetInstance(), &indicator);
}
} // namespace
} // namespace Vantor::Velk::Menu
