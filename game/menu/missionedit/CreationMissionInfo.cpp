#include "game/menu/missionedit/CreationMissionInfo.h"

#include <rapidjson/document.h>

namespace Vantor::Velk {

CreationMissionInfo::CreationMissionInfo() {
    CreationMissionInfo::Clear();
    m_extraValue = -1;
}

void CreationMissionInfo::Clear() {
    CreationMissionData::Clear();
    m_goodCount = 0;
    m_badCount = 0;
    m_userId.clear();
    m_userName.clear();
    m_playUserCount = 0;
    m_playCount = 0;
    m_clearCount = 0;
    m_ultraClearCount = 0;
    m_legendClearCount = 0;
    m_highScore = 0;
    m_satisfactionLevel = 0.0f;
    m_publishedAt = 0;
    m_rank = 0;
}

void CreationMissionInfo::ReadJson(const rapidjson::Value& value) {
    SetMissionCode(GetString(value, "mission_code", 0));
    SetMissionName(GetString(value, "mission_name", 2));
    SetGoodCount(GetInt(value, "good_count", 3));
    SetBadCount(GetInt(value, "bad_count", 4));
    SetUserId(GetString(value, "user_id", 5));
    SetUserName(GetString(value, "user_name", 6));
    SetFlag3(GetBool(value, "is_published", 7) ? 1 : 0);
    SetPlayUserCount(GetInt(value, "play_user_count", 8));
    SetPlayCount(GetInt(value, "play_count", 9));
    SetClearCount(GetInt(value, "clear_count", 10));
    SetUltraClearCount(GetInt(value, "ultra_clear_count", 11));
    SetLegendClearCount(GetInt(value, "legend_clear_count", 12));
    SetHighScore(GetInt(value, "high_score", 13));
    SetSatisfactionLevel(GetFloat(value, "satisfaction_level", 14));
    SetPublishedAt(GetInt(value, "published_at", 15));
    SetRank(GetInt(value, "rank", 16));
}

} // namespace Vantor::Velk
