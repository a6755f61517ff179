#pragma once
// The records of the online game-server replies: players, teams, cup groups, the weekly result and
// the cup, limited battle, team battle and ranking schedules. A reply reader constructs one, reads it
// from a JSON value, copies the fields out and destroys it. The three list records (user, team, cup
// group) also read a JSON array by position, in field order; the others read object members only. A
// missing member reads 0 or empty (not the Clear value); values are kept as read. Main thread only.

#include <cstdint>
#include <string>

#include "game/menu/missionedit/JsonSerializable.h"

namespace Vantor::Velk {

// One player, an element of the list "OnlineUserList".
class OnlineUserData : public JsonSerializable {
public:
    OnlineUserData() { OnlineUserData::Clear(); }
    ~OnlineUserData() override = default;
    void Clear() override;
    void ReadJson(const rapidjson::Value& value) override;

    virtual void SetUserId(const std::string& value) { m_userId = value; }
    virtual const std::string& GetUserId() const { return m_userId; }
    virtual void SetNsaId(const std::string& value) { m_nsaId = value; }
    virtual const std::string& GetNsaId() const { return m_nsaId; }
    virtual void SetUserName(const std::string& value) { m_userName = value; }
    virtual const std::string& GetUserName() const { return m_userName; }
    virtual void SetAvatarLevel(int32_t value) { m_avatarLevel = value; }
    virtual int32_t GetAvatarLevel() const { return m_avatarLevel; }
    virtual void SetAvatarIcon(const std::string& value) { m_avatarIcon = value; }
    virtual const std::string& GetAvatarIcon() const { return m_avatarIcon; }
    virtual void SetHeroGrade(int32_t value) { m_heroGrade = value; }
    virtual int32_t GetHeroGrade() const { return m_heroGrade; }
    virtual void SetBattleRank(int32_t value) { m_battleRank = value; }
    virtual int32_t GetBattleRank() const { return m_battleRank; }
    virtual void SetBattleCount(int32_t value) { m_battleCount = value; }
    virtual int32_t GetBattleCount() const { return m_battleCount; }
    virtual void SetWinCount(int32_t value) { m_winCount = value; }
    virtual int32_t GetWinCount() const { return m_winCount; }
    virtual void SetCardCount(int32_t value) { m_cardCount = value; }
    virtual int32_t GetCardCount() const { return m_cardCount; }
    virtual void SetFavCardId(int32_t value) { m_favCardId = value; }
    virtual int32_t GetFavCardId() const { return m_favCardId; }
    virtual void SetMessage(const std::string& value) { m_message = value; }
    virtual const std::string& GetMessage() const { return m_message; }
    virtual void SetDegreeId(int32_t value) { m_degreeId = value; }
    virtual int32_t GetDegreeId() const { return m_degreeId; }
    virtual void SetTeamId(const std::string& value) { m_teamId = value; }
    virtual const std::string& GetTeamId() const { return m_teamId; }
    virtual void SetGroupId(const std::string& value) { m_groupId = value; }
    virtual const std::string& GetGroupId() const { return m_groupId; }
    virtual void SetRank(int32_t value) { m_rank = value; }
    virtual int32_t GetRank() const { return m_rank; }
    virtual void SetBattleExp(int32_t value) { m_battleExp = value; }
    virtual int32_t GetBattleExp() const { return m_battleExp; }

private:
    std::string m_userId;
    std::string m_nsaId;
    std::string m_userName;
    int32_t m_avatarLevel;
    std::string m_avatarIcon;
    int32_t m_heroGrade;
    int32_t m_battleRank;
    int32_t m_battleCount;
    int32_t m_winCount;
    int32_t m_cardCount;
    int32_t m_favCardId;
    std::string m_message;
    int32_t m_degreeId;
    std::string m_teamId;
    std::string m_groupId;
    int32_t m_rank;
    int32_t m_battleExp;
};

// One team, an element of the list "TeamList".
class OnlineTeamData : public JsonSerializable {
public:
    OnlineTeamData() { OnlineTeamData::Clear(); }
    ~OnlineTeamData() override = default;
    void Clear() override;
    void ReadJson(const rapidjson::Value& value) override;

    virtual void SetTeamId(const std::string& value) { m_teamId = value; }
    virtual const std::string& GetTeamId() const { return m_teamId; }
    virtual void SetTeamName(const std::string& value) { m_teamName = value; }
    virtual const std::string& GetTeamName() const { return m_teamName; }
    virtual void SetMemberCount(int32_t value) { m_memberCount = value; }
    virtual int32_t GetMemberCount() const { return m_memberCount; }
    virtual void SetReaderUserId(const std::string& value) { m_readerUserId = value; }
    virtual const std::string& GetReaderUserId() const { return m_readerUserId; }
    virtual void SetReaderUserName(const std::string& value) { m_readerUserName = value; }
    virtual const std::string& GetReaderUserName() const { return m_readerUserName; }
    virtual void SetReaderAvatarIcon(const std::string& value) { m_readerAvatarIcon = value; }
    virtual const std::string& GetReaderAvatarIcon() const { return m_readerAvatarIcon; }
    virtual void SetTeamRate(int32_t value) { m_teamRate = value; }
    virtual int32_t GetTeamRate() const { return m_teamRate; }
    virtual void SetTeamRank(int32_t value) { m_teamRank = value; }
    virtual int32_t GetTeamRank() const { return m_teamRank; }

private:
    std::string m_teamId;
    std::string m_teamName;
    int32_t m_memberCount;
    std::string m_readerUserId;
    std::string m_readerUserName;
    std::string m_readerAvatarIcon;
    int32_t m_teamRate;
    int32_t m_teamRank;
};

// One group of a cup, an element of the list "CupGroupList".
class OnlineCupGroupData : public JsonSerializable {
public:
    OnlineCupGroupData() { OnlineCupGroupData::Clear(); }
    ~OnlineCupGroupData() override = default;
    void Clear() override;
    void ReadJson(const rapidjson::Value& value) override;

    virtual void SetGroupId(const std::string& value) { m_groupId = value; }
    virtual const std::string& GetGroupId() const { return m_groupId; }
    virtual void SetWinRate(const std::string& value) { m_winRate = value; }
    virtual const std::string& GetWinRate() const { return m_winRate; }
    virtual void SetRank(int32_t value) { m_rank = value; }
    virtual int32_t GetRank() const { return m_rank; }

private:
    std::string m_groupId;
    std::string m_winRate;
    int32_t m_rank;
};

// The object "WeekResult".
class OnlineWeekResultData : public JsonSerializable {
public:
    OnlineWeekResultData() { OnlineWeekResultData::Clear(); }
    ~OnlineWeekResultData() override = default;
    void Clear() override;
    void ReadJson(const rapidjson::Value& value) override;

    virtual void SetAggregatedAt(int32_t value) { m_aggregatedAt = value; }
    virtual int32_t GetAggregatedAt() const { return m_aggregatedAt; }
    virtual void SetTeamRank(int32_t value) { m_teamRank = value; }
    virtual int32_t GetTeamRank() const { return m_teamRank; }
    virtual void SetCupRank(int32_t value) { m_cupRank = value; }
    virtual int32_t GetCupRank() const { return m_cupRank; }
    virtual void SetWinCount(int32_t value) { m_winCount = value; }
    virtual int32_t GetWinCount() const { return m_winCount; }
    virtual void SetBattleCount(int32_t value) { m_battleCount = value; }
    virtual int32_t GetBattleCount() const { return m_battleCount; }
    virtual void SetRewardTableId(const std::string& value) { m_rewardTableId = value; }
    virtual const std::string& GetRewardTableId() const { return m_rewardTableId; }
    virtual void SetNextRewardTableId(const std::string& value) { m_nextRewardTableId = value; }
    virtual const std::string& GetNextRewardTableId() const { return m_nextRewardTableId; }

private:
    int32_t m_aggregatedAt;
    int32_t m_teamRank;
    int32_t m_cupRank;
    int32_t m_winCount;
    int32_t m_battleCount;
    std::string m_rewardTableId;
    std::string m_nextRewardTableId;
};

// The object "CupInfo".
class OnlineCupInfoData : public JsonSerializable {
public:
    OnlineCupInfoData() { OnlineCupInfoData::Clear(); }
    ~OnlineCupInfoData() override = default;
    void Clear() override;
    void ReadJson(const rapidjson::Value& value) override;

    virtual void SetThemeId(const std::string& value) { m_themeId = value; }
    virtual const std::string& GetThemeId() const { return m_themeId; }
    virtual void SetBattleSystemId(const std::string& value) { m_battleSystemId = value; }
    virtual const std::string& GetBattleSystemId() const { return m_battleSystemId; }
    virtual void SetPrepFrom(int32_t value) { m_prepFrom = value; }
    virtual int32_t GetPrepFrom() const { return m_prepFrom; }
    virtual void SetFrom(int32_t value) { m_from = value; }
    virtual int32_t GetFrom() const { return m_from; }
    virtual void SetTo(int32_t value) { m_to = value; }
    virtual int32_t GetTo() const { return m_to; }

private:
    std::string m_themeId;
    std::string m_battleSystemId;
    int32_t m_prepFrom;
    int32_t m_from;
    int32_t m_to;
};

// The object "LimitedBattleInfo".
class OnlineLimitedBattleInfoData : public JsonSerializable {
public:
    OnlineLimitedBattleInfoData() { OnlineLimitedBattleInfoData::Clear(); }
    ~OnlineLimitedBattleInfoData() override = default;
    void Clear() override;
    void ReadJson(const rapidjson::Value& value) override;

    virtual void SetThemeId(const std::string& value) { m_themeId = value; }
    virtual const std::string& GetThemeId() const { return m_themeId; }
    virtual void SetBattleSystemId(const std::string& value) { m_battleSystemId = value; }
    virtual const std::string& GetBattleSystemId() const { return m_battleSystemId; }
    virtual void SetFrom(int32_t value) { m_from = value; }
    virtual int32_t GetFrom() const { return m_from; }
    virtual void SetTo(int32_t value) { m_to = value; }
    virtual int32_t GetTo() const { return m_to; }

private:
    std::string m_themeId;
    std::string m_battleSystemId;
    int32_t m_from;
    int32_t m_to;
};

// The object "TeamBattleInfo".
class OnlineTeamBattleInfoData : public JsonSerializable {
public:
    OnlineTeamBattleInfoData() { OnlineTeamBattleInfoData::Clear(); }
    ~OnlineTeamBattleInfoData() override = default;
    void Clear() override;
    void ReadJson(const rapidjson::Value& value) override;

    virtual void SetBattleSystemId(const std::string& value) { m_battleSystemId = value; }
    virtual const std::string& GetBattleSystemId() const { return m_battleSystemId; }
    virtual void SetPrepFrom(int32_t value) { m_prepFrom = value; }
    virtual int32_t GetPrepFrom() const { return m_prepFrom; }
    virtual void SetFrom(int32_t value) { m_from = value; }
    virtual int32_t GetFrom() const { return m_from; }
    virtual void SetTo(int32_t value) { m_to = value; }
    virtual int32_t GetTo() const { return m_to; }

private:
    std::string m_battleSystemId;
    int32_t m_prepFrom;
    int32_t m_from;
    int32_t m_to;
};

// The object "OnlineRankingInfo".
class OnlineRankingInfoData : public JsonSerializable {
public:
    OnlineRankingInfoData() { OnlineRankingInfoData::Clear(); }
    ~OnlineRankingInfoData() override = default;
    void Clear() override;
    void ReadJson(const rapidjson::Value& value) override;

    virtual void SetFrom(int32_t value) { m_from = value; }
    virtual int32_t GetFrom() const { return m_from; }
    virtual void SetTo(int32_t value) { m_to = value; }
    virtual int32_t GetTo() const { return m_to; }
    virtual void SetMyRank(int32_t value) { m_myRank = value; }
    virtual int32_t GetMyRank() const { return m_myRank; }
    virtual void SetThisTimeFrom(int32_t value) { m_thisTimeFrom = value; }
    virtual int32_t GetThisTimeFrom() const { return m_thisTimeFrom; }
    virtual void SetThisTimeTo(int32_t value) { m_thisTimeTo = value; }
    virtual int32_t GetThisTimeTo() const { return m_thisTimeTo; }
    virtual void SetLastTimeFrom(int32_t value) { m_lastTimeFrom = value; }
    virtual int32_t GetLastTimeFrom() const { return m_lastTimeFrom; }
    virtual void SetLastTimeTo(int32_t value) { m_lastTimeTo = value; }
    virtual int32_t GetLastTimeTo() const { return m_lastTimeTo; }
    virtual void SetLastTimeRoundFrom(int32_t value) { m_lastTimeRoundFrom = value; }
    virtual int32_t GetLastTimeRoundFrom() const { return m_lastTimeRoundFrom; }
    virtual void SetLastTimeRoundTo(int32_t value) { m_lastTimeRoundTo = value; }
    virtual int32_t GetLastTimeRoundTo() const { return m_lastTimeRoundTo; }

private:
    int32_t m_from;
    int32_t m_to;
    int32_t m_myRank;
    int32_t m_thisTimeFrom;
    int32_t m_thisTimeTo;
    int32_t m_lastTimeFrom;
    int32_t m_lastTimeTo;
    int32_t m_lastTimeRoundFrom;
    int32_t m_lastTimeRoundTo;
};

} // namespace Vantor::Velk
