#include "game/data/SaveFolder.h"

#include "engine/core/SystemHelpers.h"
#include "game/data/FriendList.h"
#include "game/data/SaveDataManager.h"

#include "platform/os/TempFolder.h"
#include "platform/steam/Steam.h"
#include "platform/steam/SteamHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Vantor::Velk {
namespace {

TEST(SaveFolder, KeepsAndCreatesTheFolder) {
    Platform::Os::TestSupport::TempFolder temp;
    SaveFolder::Set("");
    EXPECT_TRUE(SaveFolder::Get().empty());
    const std::string folder = temp / "a/b/123";
    SaveFolder::Set(folder);
    EXPECT_EQ(SaveFolder::Get(), Utf8ToWide(folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    std::filesystem::create_directory(std::filesystem::path(folder) / "inside");
    SaveFolder::Set(folder); // exists already: nothing changes on disk
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(folder) / "inside"));
    SaveFolder::Set("");
}

TEST(SaveFolder, WordListTextsComeFromTheKeySettings) {
    EXPECT_EQ(ListFileKeyText(), "Pz8rTq2nWx5vLk9bGh3mYc7dRs4jNf6a");
    EXPECT_EQ(ListFileIvText(), "Kc5vHn8wQe2rTy6uMb9zXa3sLd7gPf4h");
}

TEST(FriendList, CollectsImmediateFriendsAndFiltersOnlinePlay) {
    Platform::Steam::Harness::Reset();
    std::vector<FriendEntry> list;
    FriendList::Collect(&list, 0);
    EXPECT_TRUE(list.empty()) << "platform not started";
    EXPECT_EQ(GetPlatformUserName(), "");

    Platform::Steam::ClientConfig config = Platform::Steam::Harness::DefaultClient().Config();
    config.personaName = "Player One";
    config.friends = {{101, "Ann", Platform::Steam::kFriendFlagImmediate, {{"play_mode", "online_play"}}},
                      {102, "Ben", Platform::Steam::kFriendFlagImmediate, {}},
                      {103, "Cat", Platform::Steam::kFriendFlagImmediate, {{"play_mode", "story"}}}};
    Platform::Steam::Harness::DefaultClient().Configure(config);
    ASSERT_TRUE(Platform::Steam::Init());
    EXPECT_EQ(GetPlatformUserName(), "Player One");
    FriendList::Collect(&list, 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].userId, 102u);
    EXPECT_EQ(list[1].personaName, "Ben");
    list.clear();
    FriendList::Collect(&list, FriendList::kModeOnlinePlay);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].personaName, "Ann");
    Platform::Steam::Shutdown();
    Platform::Steam::Harness::Reset();
}

} // namespace
} // namespace Vantor::Velk
