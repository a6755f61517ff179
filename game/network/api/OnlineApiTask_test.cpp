#include "game/network/api/OnlineApiTask.h"

#include "game/network/http/WebApi.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Network {
namespace {

std::string OnlineApiTaskTestPath(int32_t kind) {
    const std::u16string& path = Http::WebApi::EndpointTable().at(static_cast<size_t>(OnlineEndpointOf(kind)));
    return std::string(path.begin(), path.end());
}

TEST(OnlineApiTask, EveryKindNamesItsEndpoint) {
    const struct {
        int32_t kind;
        const char* path;
    } kinds[] = {
        {OnlineRequestKind::kUserMe, "online/user/me"},
        {OnlineRequestKind::kUserFavCard, "online/user/fav/card"},
        {OnlineRequestKind::kUserMessage, "online/user/message"},
        {OnlineRequestKind::kMenu, "online/menu"},
        {OnlineRequestKind::kDisconnectPenalty, "online/disconnect_penalty"},
        {OnlineRequestKind::kWeekResult, "online/week_result"},
        {OnlineRequestKind::kSingleBattleStart, "online/battle/single/start"},
        {OnlineRequestKind::kSingleBattleResult, "online/battle/single/result"},
        {OnlineRequestKind::kTeamCreate, "online/team/create"},
        {OnlineRequestKind::kTeamList, "online/team/list"},
        {OnlineRequestKind::kTeamJoin, "online/team/join"},
        {OnlineRequestKind::kWaitingRoomCreate, "online/battle/team/waiting_room/create"},
        {OnlineRequestKind::kWaitingRoom, "online/battle/team/waiting_room"},
        {OnlineRequestKind::kTeamBattleStart, "online/battle/team/start"},
        {OnlineRequestKind::kTeamBattleResult, "online/battle/team/result"},
        {OnlineRequestKind::kTeamBattleUserResult, "online/battle/team/user/result"},
        {OnlineRequestKind::kSPlusRanking, "online/ranking/s_plus"},
        {OnlineRequestKind::kTeamRanking, "online/ranking/team"},
        {OnlineRequestKind::kCupRanking, "online/ranking/cup"},
        {OnlineRequestKind::kCup, "online/cup"},
        {OnlineRequestKind::kCupJoin, "online/cup/join"},
        {OnlineRequestKind::kTeamBreak, "online/team/break"},
    };
    ASSERT_EQ(std::size(kinds), static_cast<size_t>(OnlineRequestKind::kCount));
    for (size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(kinds[i].kind, static_cast<int32_t>(i));
        EXPECT_EQ(OnlineApiTaskTestPath(kinds[i].kind), kinds[i].path) << kinds[i].kind;
    }
}

class OnlineApiTaskTestCupRanking : public OnlineApiTask {
public:
    int32_t GetRequestKind() const override { return OnlineRequestKind::kCupRanking; }
};

TEST(OnlineApiTask, TheKindIsReadThroughTheBase) {
    const OnlineApiTaskTestCupRanking task;
    const OnlineApiTask& base = task;
    EXPECT_EQ(base.GetRequestKind(), 18);
    EXPECT_EQ(base.IsDone(), 1);
}

} // namespace
} // namespace Vantor::Network
