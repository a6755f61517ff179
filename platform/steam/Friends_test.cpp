#include "platform/steam/Friends.h"

#include "platform/steam/Steam.h"
#include "platform/steam/SteamHarness.h"

#include <gtest/gtest.h>

namespace Platform::Steam {
namespace {

TEST(Friends, NoneByDefaultAndUnavailableBeforeInit) {
    Harness::Reset();
    EXPECT_EQ(GetFriends(), nullptr);
    ASSERT_TRUE(Init());
    ASSERT_NE(GetFriends(), nullptr);
    EXPECT_EQ(GetFriends()->GetFriendCount(kFriendFlagImmediate), 0);
    EXPECT_EQ(GetFriends()->GetFriendByIndex(0, kFriendFlagImmediate), 0u);
    EXPECT_EQ(GetFriends()->GetPersonaName(), "");
    Shutdown();
}

TEST(Friends, ListsImmediateFriendsInOrderWithNamesAndPresence) {
    Harness::Reset();
    ClientConfig config = Harness::DefaultClient().Config();
    config.personaName = "Rin";
    const SteamId a = MakeIndividualSteamId(20);
    const SteamId b = MakeIndividualSteamId(21);
    const SteamId blocked = MakeIndividualSteamId(22);
    config.friends = {{a, "Alpha", kFriendFlagImmediate, {{"play_mode", "online_play"}}},
                      {blocked, "Gamma", 1, {}},
                      {b, "Beta", kFriendFlagImmediate, {}}};
    Harness::DefaultClient().Configure(config);
    ASSERT_TRUE(Init());
    Friends* friends = GetFriends();
    EXPECT_EQ(friends->GetPersonaName(), "Rin");
    EXPECT_EQ(friends->GetFriendCount(kFriendFlagImmediate), 2);
    EXPECT_EQ(friends->GetFriendByIndex(0, kFriendFlagImmediate), a);
    EXPECT_EQ(friends->GetFriendByIndex(1, kFriendFlagImmediate), b);
    EXPECT_EQ(friends->GetFriendByIndex(2, kFriendFlagImmediate), 0u);
    EXPECT_EQ(friends->GetFriendByIndex(-1, kFriendFlagImmediate), 0u);
    EXPECT_EQ(friends->GetFriendPersonaName(b), "Beta");
    EXPECT_EQ(friends->GetFriendPersonaName(MakeIndividualSteamId(99)), "");
    EXPECT_EQ(friends->GetFriendRichPresence(a, "play_mode"), "online_play");
    EXPECT_EQ(friends->GetFriendRichPresence(b, "play_mode"), "");

    EXPECT_TRUE(friends->SetRichPresence("play_mode", "online_play"));
    EXPECT_FALSE(friends->SetRichPresence("", "x"));
    EXPECT_EQ(friends->GetOwnRichPresence().at("play_mode"), "online_play");
    EXPECT_TRUE(friends->SetRichPresence("play_mode", ""));
    EXPECT_TRUE(friends->GetOwnRichPresence().empty());
    Shutdown();
}

} // namespace
} // namespace Platform::Steam
