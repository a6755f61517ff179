#include "game/data/OnlineDataRecords.h"

#include <rapidjson/document.h>

namespace Vantor::Velk {

namespace {

// What a record that reads object members only reads from an array: no member at all.
const rapidjson::Value& OnlineRecordObjectOnly(const rapidjson::Value& value) {
    static const rapidjson::Value kNoMembers;
    return value.IsObject() ? value : kNoMembers;
}

} // namespace

void OnlineUserData::Clear() {
    m_userId.clear();
    m_nsaId.clear();
    m_userName.clear();
    m_avatarLevel = 0;
    m_avatarIcon.clear();
    m_heroGrade = 0;
    m_battleRank = 0;
    m_battleCount = 0;
    m_winCount = 0;
    m_cardCount = 0;
    m_favCardId = 1;
    m_message.clear();
    m_degreeId = -1;
    m_teamId.clear();
    m_groupId.clear();
    m_rank = 0;
    m_battleExp = 0;
}

void OnlineUserData::ReadJson(const rapidjson::Value& value) {
    SetUserId(GetString(value, "user_id", 0));
    SetNsaId(GetString(value, "nsa_id", 1));
    SetUserName(GetString(value, "user_name", 2));
    SetAvatarLevel(GetInt(value, "avatar_level", 3));
    SetAvatarIcon(GetString(value, "avatar_icon", 4));
    SetHeroGrade(GetInt(value, "hero_grade", 5));
    SetBattleRank(GetInt(value, "battle_rank", 6));
    SetBattleCount(GetInt(value, "battle_count", 7));
    SetWinCount(GetInt(value, "win_count", 8));
    SetCardCount(GetInt(value, "card_count", 9));
    SetFavCardId(GetInt(value, "fav_card_id", 10));
    SetMessage(GetString(value, "message", 11));
    SetDegreeId(GetInt(value, "degree_id", 12));
    SetTeamId(GetString(value, "team_id", 13));
    SetGroupId(GetString(value, "group_id", 14));
    SetRank(GetInt(value, "rank", 15));
    SetBattleExp(GetInt(value, "battle_exp", 16));
}

void OnlineTeamData::Clear() {
    m_teamId.clear();
    m_teamName.clear();
    m_memberCount = 0;
    m_readerUserId.clear();
    m_readerUserName.clear();
    m_readerAvatarIcon.clear();
    m_teamRate = 0;
    m_teamRank = 0;
}

void OnlineTeamData::ReadJson(const rapidjson::Value& value) {
    SetTeamId(GetString(value, "team_id", 0));
    SetTeamName(GetString(value, "team_name", 1));
    SetMemberCount(GetInt(value, "member_count", 2));
    SetReaderUserId(GetString(value, "reader_user_id", 3));
    SetReaderUserName(GetString(value, "reader_user_name", 4));
    SetReaderAvatarIcon(GetString(value, "reader_avatar_icon", 5));
    SetTeamRate(GetInt(value, "team_rate", 6));
    SetTeamRank(GetInt(value, "team_rank", 7));
}

void OnlineCupGroupData::Clear() {
    m_groupId.clear();
    m_winRate.clear();
    m_rank = -1;
}

void OnlineCupGroupData::ReadJson(const rapidjson::Value& value) {
    SetGroupId(GetString(value, "group_id", 0));
    SetWinRate(GetString(value, "win_rate", 1));
    SetRank(GetInt(value, "rank", 2));
}

void OnlineWeekResultData::Clear() {
    m_aggregatedAt = -1;
    m_teamRank = -1;
    m_cupRank = -1;
    m_winCount = 0;
    m_battleCount = 0;
    m_rewardTableId.clear();
    m_nextRewardTableId.clear();
}

void OnlineWeekResultData::ReadJson(const rapidjson::Value& value) {
    const rapidjson::Value& object = OnlineRecordObjectOnly(value);
    SetAggregatedAt(GetInt(object, "aggregated_at", 0));
    SetTeamRank(GetInt(object, "team_rank", 1));
    SetCupRank(GetInt(object, "cup_rank", 2));
    SetWinCount(GetInt(object, "win_count", 3));
    SetBattleCount(GetInt(object, "battle_count", 4));
    SetRewardTableId(GetString(object, "reward_table_id", 5));
    SetNextRewardTableId(GetString(object, "next_reward_table_id", 6));
}

void OnlineCupInfoData::Clear() {
    m_themeId.clear();
    m_battleSystemId.clear();
    m_prepFrom = 0;
    m_from = 0;
    m_to = 0;
}

void OnlineCupInfoData::ReadJson(const rapidjson::Value& value) {
    const rapidjson::Value& object = OnlineRecordObjectOnly(value);
    SetThemeId(GetString(object, "theme_id", 0));
    SetBattleSystemId(GetString(object, "battle_system_id", 1));
    SetPrepFrom(GetInt(object, "prep_from", 2));
    SetFrom(GetInt(object, "from", 3));
    SetTo(GetInt(object, "to", 4));
}

void OnlineLimitedBattleInfoData::Clear() {
    m_themeId.clear();
    m_battleSystemId.clear();
    m_from = -1;
    m_to = -1;
}

void OnlineLimitedBattleInfoData::ReadJson(const rapidjson::Value& value) {
    const rapidjson::Value& object = OnlineRecordObjectOnly(value);
    SetThemeId(GetString(object, "theme_id", 0));
    SetBattleSystemId(GetString(object, "battle_system_id", 1));
    SetFrom(GetInt(object, "from", 2));
    SetTo(GetInt(object, "to", 3));
}

void OnlineTeamBattleInfoData::Clear() {
    m_battleSystemId.clear();
    m_prepFrom = -1;
    m_from = -1;
    m_to = -1;
}

void OnlineTeamBattleInfoData::ReadJson(const rapidjson::Value& value) {
    const rapidjson::Value& object = OnlineRecordObjectOnly(value);
    SetBattleSystemId(GetString(object, "battle_system_id", 0));
    SetPrepFrom(GetInt(object, "prep_from", 1));
    SetFrom(GetInt(object, "from", 2));
    SetTo(GetInt(object, "to", 3));
}

void OnlineRankingInfoData::Clear() {
    m_from = 0;
    m_to = 0;
    m_myRank = -1;
    m_thisTimeFrom = -1;
    m_thisTimeTo = -1;
    m_lastTimeFrom = -1;
    m_lastTimeTo = -1;
    m_lastTimeRoundFrom = -1;
    m_lastTimeRoundTo = -1;
}

void OnlineRankingInfoData::ReadJson(const rapidjson::Value& value) {
    const rapidjson::Value& object = OnlineRecordObjectOnly(value);
    SetFrom(GetInt(object, "from", 0));
    SetTo(GetInt(object, "to", 1));
    SetMyRank(GetInt(object, "my_rank", 2));
    SetThisTimeFrom(GetInt(object, "this_time_from", 3));
    SetThisTimeTo(GetInt(object, "this_time_to", 4));
    SetLastTimeFrom(GetInt(object, "last_time_from", 5));
    SetLastTimeTo(GetInt(object, "last_time_to", 6));
    SetLastTimeRoundFrom(GetInt(object, "last_time_round_from", 7));
    SetLastTimeRoundTo(GetInt(object, "last_time_round_to", 8));
}

} // namespace Vantor::Velk
