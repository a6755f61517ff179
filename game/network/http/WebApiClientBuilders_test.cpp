#include "game/network/http/WebApiClient.h"

#include "game/network/http/ServerTestSupport.h"
#include "platform/steam/Apps.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

namespace Vantor::Network::Http {
namespace {

using Testing::ServerTestEnvironment;
using Testing::ServerTestReply;
using BuilderParams = std::map<std::string, std::string>;

class WebApiClientBuildersTest : public ::testing::Test {
protected:
    // Runs a builder and returns the parameters the server decoded (without the common members, which
    // are checked here).
    BuilderParams Sent(const std::function<bool(WebApiClient&, WebApiClient::Callback)>& builder,
                       const std::string& endpoint, bool withSaveDataId = true) {
        std::optional<ServerTestReply> reply;
        auto callback = m_env.MakeCallback(&reply);
        const size_t before = m_env.server.RequestCount();
        EXPECT_TRUE(builder(*m_env.client, callback));
        EXPECT_TRUE(m_env.PumpUntil([&] { return reply.has_value(); }));
        EXPECT_EQ(m_env.server.RequestCount(), before + 1);
        if (m_env.server.RequestCount() != before + 1) {
            return {};
        }
        const auto request = m_env.server.Requests().back();
        EXPECT_EQ(request.endpoint, endpoint);
        EXPECT_TRUE(request.paramReadable);
        BuilderParams params = request.params;
        EXPECT_EQ(params["steam_id"], "0110000100abcdef");
        EXPECT_EQ(params["revision"], "7254");
        EXPECT_EQ(params["os"], "windows");
        EXPECT_EQ(params.count("save_data_id"), withSaveDataId ? 1u : 0u);
        if (withSaveDataId) {
            EXPECT_EQ(params["save_data_id"], WebApi::GetSaveDataId());
        }
        for (const char* common : {"steam_id", "revision", "os", "save_data_id"}) {
            params.erase(common);
        }
        return params;
    }

    void SetUp() override { Velk::SaveNetworkData::GetInstance()->SetSaveDataId(""); }
    void TearDown() override { Platform::Steam::Harness::SetCurrentBetaName(""); }

    ServerTestEnvironment m_env;
};

TEST_F(WebApiClientBuildersTest, EncodingsOfTheBuilders) {
    Velk::SaveNetworkData::GetInstance()->SetSaveDataId("SAVE-7");
    using C = WebApiClient::Callback;
    struct Case {
        const char* endpoint;
        std::function<bool(WebApiClient&, C)> call;
        BuilderParams expected;
    };
    UserSearchParams users;
    users.userName = "who";
    MissionPostParams newPost;
    newPost.missionCode = "M1";
    newPost.missionData = "{\"x\":1}";
    MissionSearchParams search;
    search.isLimited = 1;
    search.isFirstPlay = -1;
    search.missionCode = {"a", "", "b"};
    search.creatorId = {"", "b"};
    MissionSearchParams searchFalse;
    searchFalse.isFirstPlay = 0;
    searchFalse.withinDays = 7;
    const Case cases[] = {
        {"user/get/list", [&](WebApiClient& c, C cb) { return c.SendGetUserList(users, cb); },
         {{"user_name", "who"}, {"page", ""}, {"user_id", ""}, {"friend_id", ""}}},
        {"user/get/me", [](WebApiClient& c, C cb) { return c.SendGetUserMe("me", "icon", cb); },
         {{"user_name", "me"}, {"avatar_icon", "icon"}}},
        {"mission/post", [&](WebApiClient& c, C cb) { return c.SendMissionPost(newPost, cb); },
         {{"mission_code", "M1"}, {"mission_data", "{\"x\":1}"}, {"comment", ""}, {"strength_id", ""},
          {"reward_category_id", "-1"}, {"language_id", "-1"}, {"mission_name", ""}, {"is_limited", "false"},
          {"user_name", ""}, {"avatar_icon", ""}, {"character_id", ""}}},
        {"mission/get/list", [&](WebApiClient& c, C cb) { return c.SendGetMissionList(search, cb); },
         {{"is_mine", "false"}, {"strength_id", ""}, {"reward_category_id", ""}, {"language_id", ""},
          {"within_days", ""}, {"mission_name", ""}, {"is_limited", "true"}, {"is_first_play", ""}, {"page", ""},
          {"mission_code", "a,,b"}, {"creator_id", "b"}, {"character_id", ""}, {"friend_id", ""}}},
        {"mission/get/list", [&](WebApiClient& c, C cb) { return c.SendGetMissionList(searchFalse, cb); },
         {{"is_mine", "false"}, {"strength_id", ""}, {"reward_category_id", ""}, {"language_id", ""},
          {"within_days", "7"}, {"mission_name", ""}, {"is_limited", ""}, {"is_first_play", "false"}, {"page", ""},
          {"mission_code", ""}, {"creator_id", ""}, {"character_id", ""}, {"friend_id", ""}}},
        {"mission/get/list/pickup", [](WebApiClient& c, C cb) { return c.SendGetMissionListPickup(cb); }, {}},
        {"mission/post/result",
         [](WebApiClient& c, C cb) { return c.SendMissionResult("M2", 1, 0, 5, -3, 0, cb); },
         {{"mission_code", "M2"}, {"is_clear", "true"}, {"is_ultra_clear", "false"}, {"is_legend_clear", "true"},
          {"score", "-3"}, {"is_my_first_play", "false"}}},
        {"mission/post/vote", [](WebApiClient& c, C cb) { return c.SendMissionVote("M3", 2, cb); },
         {{"mission_code", "M3"}, {"is_good", "true"}}},
        {"comment/get/list", [](WebApiClient& c, C cb) { return c.SendGetCommentList("M4", 3, cb); },
         {{"mission_code", "M4"}, {"page", "3"}}},
        {"ranking/get/mission", [](WebApiClient& c, C cb) { return c.SendGetMissionRanking(-1, 2, cb); },
         {{"period", ""}, {"page", "2"}}},
        {"ranking/get/my_mission", [](WebApiClient& c, C cb) { return c.SendGetMyMissionRanking(4, cb); },
         {{"period", "4"}}},
        {"official_mission/post/result",
         [](WebApiClient& c, C cb) { return c.SendOfficialMissionResult("O1", 0, 1, 0, 99, 1, cb); },
         {{"official_mission_id", "O1"}, {"is_clear", "false"}, {"is_ultra_clear", "true"},
          {"is_legend_clear", "false"}, {"score", "99"}, {"is_my_first_play", "true"}}},
        {"online/user/me", [](WebApiClient& c, C cb) { return c.SendOnlineUserMe("n", "i", 5, -1, 12, cb); },
         {{"user_name", "n"}, {"avatar_icon", "i"}, {"avatar_level", "5"}, {"card_count", ""}, {"degree_id", "12"}}},
        {"online/battle/single/result",
         [](WebApiClient& c, C cb) { return c.SendOnlineSingleResult("win", 1, 2, 3, -1, 2, cb); },
         {{"result", "win"}, {"avatar_level", "1"}, {"battle_exp", "2"}, {"battle_rank", "3"}, {"hero_grade", ""},
          {"is_cup_battle", "false"}}},
        {"online/battle/single/result",
         [](WebApiClient& c, C cb) { return c.SendOnlineSingleResult("lose", -1, -1, -1, 4, 1, cb); },
         {{"result", "lose"}, {"avatar_level", ""}, {"battle_exp", ""}, {"battle_rank", ""}, {"hero_grade", "4"},
          {"is_cup_battle", "true"}}},
        {"online/battle/team/waiting_room/create",
         [](WebApiClient& c, C cb) { return c.SendOnlineWaitingRoomCreate("T1", 65, cb); },
         {{"team_id", "T1"}, {"room_id", "A"}}},
        {"online/battle/team/waiting_room",
         [](WebApiClient& c, C cb) { return c.SendOnlineWaitingRoom("W", "T", 0x142, cb); },
         {{"waiting_room_id", "W"}, {"team_id", "T"}, {"room_id", "B"}}},
        {"online/battle/team/result", [](WebApiClient& c, C cb) { return c.SendOnlineTeamResult("T", -1, cb); },
         {{"team_id", "T"}, {"team_rate", "0"}}},
        {"online/battle/team/result", [](WebApiClient& c, C cb) { return c.SendOnlineTeamResult("T", -2, cb); },
         {{"team_id", "T"}, {"team_rate", "-2"}}},
        {"online/ranking/s_plus", [](WebApiClient& c, C cb) { return c.SendOnlineSPlusRanking("-1", cb); },
         {{"period", "-1"}}},
        {"online/cup/join", [](WebApiClient& c, C cb) { return c.SendOnlineCupJoin("G9", cb); }, {{"group_id", "G9"}}},
        {"online/team/break", [](WebApiClient& c, C cb) { return c.SendOnlineTeamBreak(cb); }, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.endpoint);
        EXPECT_EQ(Sent(test.call, test.endpoint), test.expected);
    }
}

TEST_F(WebApiClientBuildersTest, GameServerUrlSendsTheBranchAndThenAnswersAtOnce) {
    BuilderParams params = Sent([](WebApiClient& c, WebApiClient::Callback cb) { return c.SendGetGameServerUrl(cb); },
                                "url/get/game/server", false);
    EXPECT_EQ(params, (BuilderParams{{"branch", "production"}}));
    // The reply named a game server: the next call answers at once without a request.
    ASSERT_FALSE(WebApi::GetGameServerBase().empty());
    std::optional<ServerTestReply> reply;
    auto callback = m_env.MakeCallback(&reply);
    EXPECT_TRUE(m_env.client->SendGetGameServerUrl(callback));
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->ok);
    EXPECT_EQ(reply->status, 200u);
    EXPECT_TRUE(reply->body.empty());
    EXPECT_FALSE(m_env.client->IsBusy());
    EXPECT_EQ(m_env.server.RequestCount(), 1u);

    WebApi::SetDefaultApiHost(m_env.server.HostAndPort());
    Platform::Steam::Harness::SetCurrentBetaName("beta-7");
    params = Sent([](WebApiClient& c, WebApiClient::Callback cb) { return c.SendGetGameServerUrl(cb); },
                  "url/get/game/server", false);
    EXPECT_EQ(params, (BuilderParams{{"branch", "beta-7"}}));
}

TEST_F(WebApiClientBuildersTest, UserRegisterAnswersAtOnceOnceASaveDataIdIsStored) {
    BuilderParams params =
        Sent([](WebApiClient& c, WebApiClient::Callback cb) { return c.SendUserRegister("Name", "Icon", cb); },
             "user/register", false);
    EXPECT_EQ(params, (BuilderParams{{"user_name", "Name"}, {"avatar_icon", "Icon"}}));
    EXPECT_EQ(WebApi::GetSaveDataId(), m_env.server.SaveDataId());
    const std::string document = m_env.client->GetResponse()["data"]["SaveDataId"]["save_data_id"].GetString();
    std::optional<ServerTestReply> reply;
    auto callback = m_env.MakeCallback(&reply);
    EXPECT_TRUE(m_env.client->SendUserRegister("Name", "Icon", callback));
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->ok);
    EXPECT_EQ(m_env.server.RequestCount(), 1u);
    // The response document is not touched.
    EXPECT_EQ(std::string(m_env.client->GetResponse()["data"]["SaveDataId"]["save_data_id"].GetString()), document);
    // Endpoint 8 carries no save data id either.
    params = Sent([](WebApiClient& c, WebApiClient::Callback cb) { return c.SendGetSaveDataId(cb); },
                  "user/get/save_data_id", false);
    EXPECT_TRUE(params.empty());
}

TEST_F(WebApiClientBuildersTest, BuildersReportTheBusyClient) {
    std::optional<ServerTestReply> first;
    auto callback = m_env.MakeCallback(&first);
    ASSERT_TRUE(m_env.client->Post(2, callback));
    EXPECT_FALSE(m_env.client->SendOnlineCupRanking(callback));
    EXPECT_FALSE(m_env.client->SendGetMissionListLatest(callback));
    ASSERT_TRUE(m_env.PumpUntil([&] { return first.has_value(); }));
    EXPECT_EQ(m_env.server.RequestCount(), 1u);
}

} // namespace
} // namespace Vantor::Network::Http
