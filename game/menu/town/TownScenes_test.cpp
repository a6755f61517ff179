#include "game/menu/town/TownScenes.h"

#include "game/spine/event/MenuFlow.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vantor::Velk::Menu {
namespace {

TEST(TownScenesTest, TownReadsItsEntryAndPublishesItsPlace) {
    MenuFlow::TownEntry = 3;
    MenuSceneHeroTown town;
    EXPECT_EQ(town.GetEntry(), 3);
    town.ShowPlace(6);
    EXPECT_EQ(MenuFlow::TownPlace, 6);
    EXPECT_EQ(town.destinationId, -1);
    MenuFlow::TownEntry = 0;
    MenuFlow::TownPlace = 0;
}

TEST(TownScenesTest, CachesAreEmptiedOrKeptForReuse) {
    HeroTownData& data = HeroTownData::Get();
    data.models["a"] = std::make_unique<HeroTownData::CachedObject>();
    data.models["a"]->useCount = 3;
    data.textures["b"] = std::make_unique<HeroTownData::CachedObject>();
    data.RetainCaches();
    ASSERT_EQ(data.models.size(), 1u);
    EXPECT_EQ(data.models["a"]->useCount, 0);
    data.ReleaseCaches();
    EXPECT_TRUE(data.models.empty());
    EXPECT_TRUE(data.textures.empty());
}

TEST(TownScenesTest, SmallHeroScreensCountTheirFrames) {
    MenuSceneFriend friends;
    friends.Update(0);
    EXPECT_EQ(friends.GetFrame(), 1);
    MenuSceneHeroLaboMission lab;
    EXPECT_NE(lab.GetDisplay(), nullptr);
    MenuSceneHeroRoboData robo(2);
    EXPECT_EQ(robo.GetKind(), 2);
    EXPECT_EQ(robo.IsFinished(), 0);
}

} // namespace
} // namespace Vantor::Velk::Menu
