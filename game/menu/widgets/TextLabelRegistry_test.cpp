#include "game/menu/widgets/TextLabelRegistry.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {
TEST(TextLabelRegistryTest, Placeholder) {
    TextLabelRegistry labels;
    EXPECT_TRUE(labels.IsEmpty());
}
} // namespace
} // namespace Vantor::Velk::Menu
