#include "game/data/CupGroupNameTable.h"
#include "game/data/OnlineDataRecords.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

namespace Vantor::Velk {
namespace {

rapidjson::Document OnlineDataRecordsTestParse(const char* text) {
    rapidjson::Document document;
    document.Parse(text);
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

TEST(OnlineDataRecords, ClearValuesAndMissingMembers) {
    OnlineUserData user;
    EXPECT_EQ(user.GetFavCardId(), 1);
    EXPECT_EQ(user.GetDegreeId(), -1);
    user.ReadJson(OnlineDataRecordsTestParse(R"({"user_id": "u1"})"));
    EXPECT_EQ(user.GetUserId(), "u1");
    EXPECT_EQ(user.GetFavCardId(), 0) << "a missing member reads 0, not the Clear value";
    EXPECT_EQ(user.GetDegreeId(), 0);
    user.Clear();
    EXPECT_EQ(user.GetFavCardId(), 1);
    EXPECT_EQ(user.GetUserId(), "");

    const OnlineRankingInfoData ranking;
    EXPECT_EQ(ranking.GetFrom(), 0);
    EXPECT_EQ(ranking.GetTo(), 0);
    for (int32_t value : {ranking.GetMyRank(), ranking.GetThisTimeFrom(), ranking.GetThisTimeTo(),
                          ranking.GetLastTimeFrom(), ranking.GetLastTimeTo(), ranking.GetLastTimeRoundFrom(),
                          ranking.GetLastTimeRoundTo()}) {
        EXPECT_EQ(value, -1);
    }
    const OnlineCupInfoData cup;
    EXPECT_EQ(cup.GetPrepFrom() | cup.GetFrom() | cup.GetTo(), 0);
    const OnlineLimitedBattleInfoData limited;
    EXPECT_EQ(limited.GetFrom(), -1);
    EXPECT_EQ(limited.GetTo(), -1);
    const OnlineTeamBattleInfoData team;
    EXPECT_EQ(team.GetPrepFrom(), -1);
    const OnlineWeekResultData week;
    EXPECT_EQ(week.GetAggregatedAt(), -1);
    EXPECT_EQ(week.GetTeamRank(), -1);
    EXPECT_EQ(week.GetCupRank(), -1);
    EXPECT_EQ(week.GetWinCount(), 0);
    EXPECT_EQ(week.GetBattleCount(), 0);
    const OnlineCupGroupData group;
    EXPECT_EQ(group.GetRank(), -1);
}

TEST(OnlineDataRecords, ValuesAreConvertedByFieldType) {
    OnlineUserData user;
    user.ReadJson(OnlineDataRecordsTestParse(
        R"({"team_id": 7, "battle_count": "12", "win_count": true, "group_id": null, "rank": "abc",
            "card_count": 4.7, "battle_exp": 3e9, "avatar_level": " -3x", "nsa_id": "n", "degree_id": 5})"));
    EXPECT_EQ(user.GetTeamId(), "7");
    EXPECT_EQ(user.GetBattleCount(), 12);
    EXPECT_EQ(user.GetWinCount(), 0);
    EXPECT_EQ(user.GetGroupId(), "");
    EXPECT_EQ(user.GetRank(), 0) << "a text without digits";
    EXPECT_EQ(user.GetCardCount(), 4) << "a fraction is cut";
    EXPECT_EQ(user.GetBattleExp(), 0) << "outside the int range";
    EXPECT_EQ(user.GetAvatarLevel(), -3);
    EXPECT_EQ(user.GetNsaId(), "n");
    EXPECT_EQ(user.GetDegreeId(), 5);

    OnlineTeamData team;
    team.ReadJson(OnlineDataRecordsTestParse(R"({"reader_user_id": "L", "team_rate": "99999999999"})"));
    EXPECT_EQ(team.GetReaderUserId(), "L");
    EXPECT_EQ(team.GetTeamRate(), 0) << "an over-range numeric string";
}

TEST(OnlineDataRecords, ListRecordsReadArraysByPosition) {
    OnlineUserData user;
    user.ReadJson(OnlineDataRecordsTestParse(
        R"(["u", "n", "name", 3, "icon", 4, 5, 6, 7, 8, 9, "msg", 10, "t", "g", 11, 12])"));
    EXPECT_EQ(user.GetUserId(), "u");
    EXPECT_EQ(user.GetNsaId(), "n");
    EXPECT_EQ(user.GetAvatarIcon(), "icon");
    EXPECT_EQ(user.GetFavCardId(), 9);
    EXPECT_EQ(user.GetMessage(), "msg");
    EXPECT_EQ(user.GetGroupId(), "g");
    EXPECT_EQ(user.GetBattleExp(), 12);

    OnlineTeamData team;
    team.ReadJson(OnlineDataRecordsTestParse(R"(["t", "name", 4, "r", "rn", "ri", 1500, 2])"));
    EXPECT_EQ(team.GetTeamName(), "name");
    EXPECT_EQ(team.GetReaderAvatarIcon(), "ri");
    EXPECT_EQ(team.GetTeamRank(), 2);

    OnlineCupGroupData group;
    group.ReadJson(OnlineDataRecordsTestParse(R"(["cup_group_1_2", "55.5", 3])"));
    EXPECT_EQ(group.GetGroupId(), "cup_group_1_2");
    EXPECT_EQ(group.GetWinRate(), "55.5");
    EXPECT_EQ(group.GetRank(), 3);
    group.ReadJson(OnlineDataRecordsTestParse(R"(["cup_group_1_2"])"));
    EXPECT_EQ(group.GetRank(), 0) << "past a short array";

    // Object-only records take nothing from an array, and no record takes anything from a scalar.
    OnlineCupInfoData cup;
    cup.ReadJson(OnlineDataRecordsTestParse(R"(["cup_theme_1", "cup_rule_1", 1, 2, 3])"));
    EXPECT_EQ(cup.GetThemeId(), "");
    EXPECT_EQ(cup.GetTo(), 0);
    cup.ReadJson(OnlineDataRecordsTestParse(R"({"theme_id": "cup_theme_3", "prep_from": 10, "to": 30})"));
    EXPECT_EQ(cup.GetThemeId(), "cup_theme_3");
    EXPECT_EQ(cup.GetPrepFrom(), 10);
    EXPECT_EQ(cup.GetTo(), 30);
    team.ReadJson(OnlineDataRecordsTestParse("\"text\""));
    EXPECT_EQ(team.GetTeamName(), "");
    EXPECT_EQ(team.GetTeamRank(), 0);
}

TEST(CupGroupNameTable, FillPositions) {
    const struct {
        int32_t row;
        const char* first;
        const char* last;
    } rows[] = {{0, "cup_group_1_1", "cup_group_1_5"}, {11, "cup_group_12_1", "cup_group_12_5"}};
    for (const auto& r : rows) {
        std::map<std::string, int32_t> positions;
        FillCupGroupPositions(r.row, positions);
        ASSERT_EQ(positions.size(), 5u) << r.row;
        EXPECT_EQ(positions.at(r.first), 0);
        EXPECT_EQ(positions.at(r.last), 4);
    }
    for (int32_t row : {-1, 12}) {
        std::map<std::string, int32_t> positions;
        FillCupGroupPositions(row, positions);
        EXPECT_TRUE(positions.empty()) << row;
    }
    std::map<std::string, int32_t> positions{{"cup_group_1_3", 9}};
    FillCupGroupPositions(0, positions);
    EXPECT_EQ(positions.at("cup_group_1_3"), 9);
    EXPECT_EQ(positions.at("cup_group_1_4"), 3);
}

} // namespace
} // namespace Vantor::Velk
