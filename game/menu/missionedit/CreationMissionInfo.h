#pragma once
// A mission shared by a player: its content together with what the game server knows about it (votes,
// the maker, play counters). Filled from the server's mission lists through ReadJson.

#include <cstdint>
#include <string>

#include "game/menu/missionedit/CreationMissionData.h"
#include "game/menu/missionedit/JsonSerializable.h"

namespace Vantor::Velk {

class CreationMissionInfo : public CreationMissionData, public JsonSerializable {
public:
    CreationMissionInfo();
    ~CreationMissionInfo() override = default;

    // Clears the content and every server value; extra_value keeps its value.
    void Clear() override;
    // Reads the record from an object (by member name) or an array (by position). The embedded
    // mission text is not read here: the content keeps what it holds.
    void ReadJson(const rapidjson::Value& value) override;

    int32_t GetGoodCount() const { return m_goodCount; }
    void SetGoodCount(int32_t value) { m_goodCount = value; }
    int32_t GetBadCount() const { return m_badCount; }
    void SetBadCount(int32_t value) { m_badCount = value; }
    const std::string& GetUserName() const { return m_userName; }
    void SetUserName(const std::string& value) { m_userName = value; }
    const std::string& GetUserId() const { return m_userId; }
    void SetUserId(const std::string& value) { m_userId = value; }
    int32_t GetPlayUserCount() const { return m_playUserCount; }
    void SetPlayUserCount(int32_t value) { m_playUserCount = value; }
    int32_t GetPlayCount() const { return m_playCount; }
    void SetPlayCount(int32_t value) { m_playCount = value; }
    int32_t GetClearCount() const { return m_clearCount; }
    void SetClearCount(int32_t value) { m_clearCount = value; }
    int32_t GetUltraClearCount() const { return m_ultraClearCount; }
    void SetUltraClearCount(int32_t value) { m_ultraClearCount = value; }
    int32_t GetLegendClearCount() const { return m_legendClearCount; }
    void SetLegendClearCount(int32_t value) { m_legendClearCount = value; }
    int32_t GetHighScore() const { return m_highScore; }
    void SetHighScore(int32_t value) { m_highScore = value; }
    float GetSatisfactionLevel() const { return m_satisfactionLevel; }
    void SetSatisfactionLevel(float value) { m_satisfactionLevel = value; }
    int32_t GetPublishedAt() const { return m_publishedAt; }
    void SetPublishedAt(int32_t value) { m_publishedAt = value; }
    int32_t GetRank() const { return m_rank; }
    void SetRank(int32_t value) { m_rank = value; }
    void SetExtraValue(int32_t value) { m_extraValue = value; }
    int32_t GetExtraValue() const { return m_extraValue; }

private:
    int32_t m_goodCount = 0;
    int32_t m_badCount = 0;
    std::string m_userId;
    std::string m_userName;
    int32_t m_playUserCount = 0;
    int32_t m_playCount = 0;
    int32_t m_clearCount = 0;
    int32_t m_ultraClearCount = 0;
    int32_t m_legendClearCount = 0;
    int32_t m_highScore = 0;
    float m_satisfactionLevel = 0.0f;
    int32_t m_publishedAt = 0;
    int32_t m_rank = 0;
    int32_t m_extraValue = -1;
};

} // namespace Vantor::Velk
