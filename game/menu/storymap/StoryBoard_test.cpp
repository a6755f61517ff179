#include "game/menu/storymap/StoryBoard.h"

#include "game/menu/storymap/SceneModelCache.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(TownDestinationToMenuIndex, MapsEveryDestination) {
    struct Case {
        int32_t destination;
        int32_t menuIndex;
        int32_t townEntry;
        bool toTitle;
        bool resetDeck;
    };
    const Case cases[] = {{-1, 61, -1, false, false}, {0, 61, -1, false, false}, {1, 8, -1, false, true},
                          {2, 46, -1, false, false},  {3, 33, -1, false, false}, {4, 60, 2, false, false},
                          {5, 60, 3, false, false},   {6, 74, -1, false, false}, {7, 32, -1, true, false},
                          {8, 67, -1, false, false},  {9, 62, -1, false, false}, {10, 61, -1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        const TownDestination out = TownDestinationToMenuIndex(c.destination);
        EXPECT_EQ(out.menuIndex, c.menuIndex);
        EXPECT_EQ(out.townEntry, c.townEntry);
        EXPECT_EQ(out.toTitle, c.toTitle);
        EXPECT_EQ(out.resetDeck, c.resetDeck);
    }
}

TEST(StoryManagerInstance, TheStoryObjectsAreReachableOnlyWhileHeld) {
    EXPECT_EQ(StoryManager::GetInstance(), nullptr);
    EXPECT_EQ(StoryProgress::GetInstance(), nullptr);
    EXPECT_EQ(StoryDataTables::GetInstance(), nullptr);
    EXPECT_EQ(SceneModelCache::GetInstance(), nullptr);
    EXPECT_TRUE(StoryManager::AreScenariosCleared({})) << "an empty list holds";
    EXPECT_FALSE(StoryManager::AreScenariosCleared({3})) << "no progress: nothing cleared";
    {
        StoryManager story;
        StoryDataTables tables;
        SceneModelCache models;
        EXPECT_EQ(StoryManager::GetInstance(), &story);
        EXPECT_EQ(StoryProgress::GetInstance(), &story.progress);
        EXPECT_EQ(StoryDataTables::GetInstance(), &tables);
        EXPECT_EQ(SceneModelCache::GetInstance(), &models);

        struct Case {
            std::vector<int32_t> ids;
            bool cleared;
        };
        story.progress.scenarioStates = {{3, 1}, {4, 2}, {5, 1}};
        const Case cases[] = {{{3}, true}, {{3, 5}, true}, {{3, 4}, false}, {{6}, false}, {{}, true}};
        for (const Case& c : cases) {
            EXPECT_EQ(StoryManager::AreScenariosCleared(c.ids) == 1, c.cleared) << c.ids.size();
        }
    }
    EXPECT_EQ(StoryManager::GetInstance(), nullptr);
    EXPECT_EQ(StoryProgress::GetInstance(), nullptr);
    EXPECT_EQ(StoryDataTables::GetInstance(), nullptr);
    EXPECT_EQ(SceneModelCache::GetInstance(), nullptr);
}

} // namespace
} // namespace Vantor::Velk
