#include "game/menu/missionplay/MissionPlayScenes.h"

#include "game/spine/event/MenuFlow.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

TEST(MissionPlayScenesTest, ResultSceneRaisesTheResultMarkWhenStarted) {
    MenuFlow::MissionResultMark = 0;
    MenuSceneMissionPlayResult result;
    EXPECT_EQ(MenuFlow::MissionResultMark, 0);
    result.Start();
    EXPECT_EQ(MenuFlow::MissionResultMark, 1);
    EXPECT_TRUE(result.IsStarted());
    MenuFlow::MissionResultMark = 0;
}

TEST(MissionPlayScenesTest, ListStartsWithTheRecordDefaults) {
    MenuSceneMissionPlayMissionList list;
    EXPECT_EQ(list.listOption, 1);
    EXPECT_EQ(list.listState.values[21], -1);
    EXPECT_EQ(list.IsReady(), 1);
    list.Update();
    list.Update();
    EXPECT_EQ(list.GetFrame(), 2);

    MenuSceneMissionPlaySearch search;
    EXPECT_EQ(search.handOver, MissionPlayHandOver{});
}

} // namespace
} // namespace Vantor::Velk::Menu
