#include "game/resource/ItemIconTextures.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(ItemIconTextures, IconsUnusedForTheIdleFramesAreReleased) {
    ItemIconTextures icons;
    icons.Use(5);
    for (uint32_t frame = 1; frame < ItemIconTextures::kIdleFramesBeforeRelease; ++frame) {
        icons.Update();
    }
    EXPECT_TRUE(icons.Holds(5));
    icons.Use(5);
    icons.Update();
    EXPECT_TRUE(icons.Holds(5));
    for (uint32_t frame = 0; frame < ItemIconTextures::kIdleFramesBeforeRelease; ++frame) {
        icons.Update();
    }
    EXPECT_FALSE(icons.Holds(5));
}

} // namespace
} // namespace Vantor::Velk
