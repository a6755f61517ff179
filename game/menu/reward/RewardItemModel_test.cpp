#include "game/menu/reward/RewardItemModel.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(RewardItemModelTest, ResetClearsTheHeaderAndBothLists) {
    RewardItemModel model;
    model.header[0] = 1;
    model.header[15] = 2;
    model.items = {1, 2};
    model.cards = {3};
    model.Reset();
    for (uint8_t byte : model.header) {
        EXPECT_EQ(byte, 0);
    }
    EXPECT_TRUE(model.items.empty());
    EXPECT_TRUE(model.cards.empty());
}

} // namespace
} // namespace Vantor::Velk
