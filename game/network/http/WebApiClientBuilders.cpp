// The request builders of WebApiClient: one per endpoint that the game sends. Every value is text:
// numbers in decimal, optional numbers empty for -1, flags "true"/"false", optional flags empty for -1,
// lists joined with ",", characters as one byte.

#include "game/network/http/WebApiClient.h"

#include "platform/steam/Apps.h"

#include <string>
#include <vector>

namespace Vantor::Network::Http {

namespace {

std::string BuilderNumber(int32_t value) {
    return std::to_string(value);
}

std::string BuilderOptionalNumber(int32_t value) {
    return value == -1 ? std::string() : std::to_string(value);
}

std::string BuilderFlag(int32_t value) {
    return value != 0 ? "true" : "false";
}

std::string BuilderOptionalFlag(int32_t value) {
    if (value == -1) {
        return std::string();
    }
    return value == 0 ? "false" : "true";
}

// Each element after a "," unless the text is still empty.
std::string BuilderList(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty()) {
            text += ',';
        }
        text += item;
    }
    return text;
}

std::string BuilderCharacter(int32_t value) {
    return std::string(1, static_cast<char>(value & 0xFF));
}

} // namespace

WebApi::ParamMap WebApiClient::CommonParams(bool withSaveDataId) const {
    WebApi::ParamMap params;
    params["steam_id"] = WebApi::GetPlatformUserId();
    if (withSaveDataId) {
        params["save_data_id"] = WebApi::GetSaveDataId();
    }
    return params;
}

bool WebApiClient::AnswerAtOnce(const Callback& callback) const {
    if (std::shared_ptr<WebApiResponseCallback> locked = callback.lock()) {
        if (*locked) {
            (*locked)(true, 200, std::vector<uint8_t>());
        }
    }
    return true;
}

bool WebApiClient::SendGetGameServerUrl(Callback callback) {
    if (!WebApi::GetGameServerBase().empty()) {
        return AnswerAtOnce(callback);
    }
    WebApi::ParamMap params = CommonParams(false);
    char branch[kBetaNameBufferSize] = {};
    params["branch"] = Platform::Steam::GetCurrentBetaName(branch, static_cast<int32_t>(sizeof(branch)))
                           ? std::string(branch)
                           : std::string("production");
    return SendRequest(WebApi::Endpoint::kGetGameServerUrl, params, std::move(callback));
}

bool WebApiClient::SendUserRegister(const std::string& userName, const std::string& avatarIcon, Callback callback) {
    if (!WebApi::GetSaveDataId().empty()) {
        return AnswerAtOnce(callback);
    }
    WebApi::ParamMap params = CommonParams(false);
    params["user_name"] = userName;
    params["avatar_icon"] = avatarIcon;
    return SendRequest(WebApi::Endpoint::kUserRegister, params, std::move(callback));
}

bool WebApiClient::SendGetSaveDataId(Callback callback) {
    return SendRequest(WebApi::Endpoint::kGetSaveDataId, CommonParams(false), std::move(callback));
}

bool WebApiClient::SendGetUserList(const UserSearchParams& search, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["user_name"] = search.userName;
    params["page"] = BuilderOptionalNumber(search.page);
    params["user_id"] = BuilderList(search.userId);
    params["friend_id"] = BuilderList(search.friendId);
    return SendRequest(9, params, std::move(callback));
}

bool WebApiClient::SendGetUserMe(const std::string& userName, const std::string& avatarIcon, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["user_name"] = userName;
    params["avatar_icon"] = avatarIcon;
    return SendRequest(10, params, std::move(callback));
}

bool WebApiClient::SendMissionPost(const MissionPostParams& post, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["mission_code"] = post.missionCode;
    params["mission_data"] = post.missionData;
    params["comment"] = post.comment;
    params["strength_id"] = post.strengthId;
    params["reward_category_id"] = BuilderNumber(post.rewardCategoryId);
    params["language_id"] = BuilderNumber(post.languageId);
    params["mission_name"] = post.missionName;
    params["is_limited"] = BuilderFlag(post.isLimited);
    params["user_name"] = post.userName;
    params["avatar_icon"] = post.avatarIcon;
    params["character_id"] = BuilderList(post.characterId);
    return SendRequest(11, params, std::move(callback));
}

bool WebApiClient::SendGetMissionList(const MissionSearchParams& search, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["is_mine"] = BuilderFlag(search.isMine);
    params["strength_id"] = search.strengthId;
    params["reward_category_id"] = BuilderOptionalNumber(search.rewardCategoryId);
    params["language_id"] = BuilderOptionalNumber(search.languageId);
    params["within_days"] = BuilderOptionalNumber(search.withinDays);
    params["mission_name"] = search.missionName;
    params["is_limited"] = BuilderOptionalFlag(search.isLimited);
    params["is_first_play"] = BuilderOptionalFlag(search.isFirstPlay);
    params["page"] = BuilderOptionalNumber(search.page);
    params["mission_code"] = BuilderList(search.missionCode);
    params["creator_id"] = BuilderList(search.creatorId);
    params["character_id"] = BuilderList(search.characterId);
    params["friend_id"] = BuilderList(search.friendId);
    return SendRequest(12, params, std::move(callback));
}

bool WebApiClient::SendGetMissionListPickup(Callback callback) {
    return SendRequest(13, CommonParams(true), std::move(callback));
}

bool WebApiClient::SendGetMissionListLatest(Callback callback) {
    return SendRequest(14, CommonParams(true), std::move(callback));
}

namespace {

void BuilderAddResults(WebApi::ParamMap& params, const int32_t& isClear, const int32_t& isUltraClear,
                       const int32_t& isLegendClear, const int32_t& score, const int32_t& isMyFirstPlay) {
    params["is_clear"] = BuilderFlag(isClear);
    params["is_ultra_clear"] = BuilderFlag(isUltraClear);
    params["is_legend_clear"] = BuilderFlag(isLegendClear);
    params["score"] = BuilderNumber(score);
    params["is_my_first_play"] = BuilderFlag(isMyFirstPlay);
}

} // namespace

bool WebApiClient::SendMissionResult(const std::string& missionCode, const int32_t& isClear,
                                     const int32_t& isUltraClear, const int32_t& isLegendClear, const int32_t& score,
                                     const int32_t& isMyFirstPlay, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["mission_code"] = missionCode;
    BuilderAddResults(params, isClear, isUltraClear, isLegendClear, score, isMyFirstPlay);
    return SendRequest(15, params, std::move(callback));
}

bool WebApiClient::SendMissionVote(const std::string& missionCode, const int32_t& isGood, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["mission_code"] = missionCode;
    params["is_good"] = BuilderFlag(isGood);
    return SendRequest(16, params, std::move(callback));
}

bool WebApiClient::SendMissionPublish(const std::string& missionCode, const int32_t& isPublish, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["mission_code"] = missionCode;
    params["is_publish"] = BuilderFlag(isPublish);
    return SendRequest(17, params, std::move(callback));
}

bool WebApiClient::SendGetCommentList(const std::string& missionCode, const int32_t& page, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["mission_code"] = missionCode;
    params["page"] = BuilderOptionalNumber(page);
    return SendRequest(18, params, std::move(callback));
}

bool WebApiClient::SendCommentPost(const std::string& missionCode, const std::string& comment, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["mission_code"] = missionCode;
    params["comment"] = comment;
    return SendRequest(19, params, std::move(callback));
}

namespace {

WebApi::ParamMap BuilderRanking(WebApi::ParamMap params, const int32_t& period, const int32_t* page) {
    params["period"] = BuilderOptionalNumber(period);
    if (page != nullptr) {
        params["page"] = BuilderOptionalNumber(*page);
    }
    return params;
}

} // namespace

bool WebApiClient::SendGetMissionRanking(const int32_t& period, const int32_t& page, Callback callback) {
    return SendRequest(20, BuilderRanking(CommonParams(true), period, &page), std::move(callback));
}

bool WebApiClient::SendGetMyMissionRanking(const int32_t& period, Callback callback) {
    return SendRequest(21, BuilderRanking(CommonParams(true), period, nullptr), std::move(callback));
}

bool WebApiClient::SendGetPlayerRanking(const int32_t& period, const int32_t& page, Callback callback) {
    return SendRequest(22, BuilderRanking(CommonParams(true), period, &page), std::move(callback));
}

bool WebApiClient::SendGetCreatorRanking(const int32_t& period, const int32_t& page, Callback callback) {
    return SendRequest(23, BuilderRanking(CommonParams(true), period, &page), std::move(callback));
}

bool WebApiClient::SendGetOfficialMissionList(Callback callback) {
    return SendRequest(24, CommonParams(true), std::move(callback));
}

bool WebApiClient::SendOfficialMissionResult(const std::string& officialMissionId, const int32_t& isClear,
                                             const int32_t& isUltraClear, const int32_t& isLegendClear,
                                             const int32_t& score, const int32_t& isMyFirstPlay, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["official_mission_id"] = officialMissionId;
    BuilderAddResults(params, isClear, isUltraClear, isLegendClear, score, isMyFirstPlay);
    return SendRequest(25, params, std::move(callback));
}

bool WebApiClient::SendOfficialMissionVote(const std::string& officialMissionId, const int32_t& isGood,
                                           Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["official_mission_id"] = officialMissionId;
    params["is_good"] = BuilderFlag(isGood);
    return SendRequest(26, params, std::move(callback));
}

bool WebApiClient::SendGetOfficialCommentList(const std::string& officialMissionId, const int32_t& page,
                                              Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["official_mission_id"] = officialMissionId;
    params["page"] = BuilderOptionalNumber(page);
    return SendRequest(27, params, std::move(callback));
}

bool WebApiClient::SendOfficialCommentPost(const std::string& officialMissionId, const std::string& comment,
                                           Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["official_mission_id"] = officialMissionId;
    params["comment"] = comment;
    return SendRequest(28, params, std::move(callback));
}

bool WebApiClient::SendOnlineUserMe(const std::string& userName, const std::string& avatarIcon,
                                    const int32_t& avatarLevel, const int32_t& cardCount, const int32_t& titleId,
                                    Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["user_name"] = userName;
    params["avatar_icon"] = avatarIcon;
    params["avatar_level"] = BuilderOptionalNumber(avatarLevel);
    params["card_count"] = BuilderOptionalNumber(cardCount);
    params["degree_id"] = BuilderOptionalNumber(titleId);
    return SendRequest(29, params, std::move(callback));
}

bool WebApiClient::SendOnlineFavCard(const int32_t& favCardId, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["fav_card_id"] = BuilderOptionalNumber(favCardId);
    return SendRequest(30, params, std::move(callback));
}

bool WebApiClient::SendOnlineMessage(const std::string& message, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["message"] = message;
    return SendRequest(31, params, std::move(callback));
}

bool WebApiClient::SendOnlineMenu(const std::string& menuType, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["menu_type"] = menuType;
    return SendRequest(32, params, std::move(callback));
}

bool WebApiClient::SendOnlineDisconnectPenalty(Callback callback) {
    return SendRequest(33, CommonParams(true), std::move(callback));
}

bool WebApiClient::SendOnlineWeekResult(Callback callback) {
    return SendRequest(34, CommonParams(true), std::move(callback));
}

bool WebApiClient::SendOnlineSingleStart(Callback callback) {
    return SendRequest(35, CommonParams(true), std::move(callback));
}

bool WebApiClient::SendOnlineSingleResult(const std::string& result, const int32_t& avatarLevel,
                                          const int32_t& battleExp, const int32_t& battleRank,
                                          const int32_t& heroGrade, const int32_t& isCupBattle, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["result"] = result;
    params["avatar_level"] = BuilderOptionalNumber(avatarLevel);
    params["battle_exp"] = BuilderOptionalNumber(battleExp);
    params["battle_rank"] = BuilderOptionalNumber(battleRank);
    params["hero_grade"] = BuilderOptionalNumber(heroGrade);
    params["is_cup_battle"] = isCupBattle == 1 ? "true" : "false";
    return SendRequest(36, params, std::move(callback));
}

bool WebApiClient::SendOnlineTeamCreate(const std::string& teamName, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["team_name"] = teamName;
    return SendRequest(37, params, std::move(callback));
}

bool WebApiClient::SendOnlineTeamList(const std::string& teamId, const std::string& friendId, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["team_id"] = teamId;
    params["friend_id"] = friendId;
    return SendRequest(38, params, std::move(callback));
}

bool WebApiClient::SendOnlineTeamJoin(const std::string& teamId, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["team_id"] = teamId;
    return SendRequest(39, params, std::move(callback));
}

bool WebApiClient::SendOnlineWaitingRoomCreate(const std::string& teamId, const int32_t& roomId, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["team_id"] = teamId;
    params["room_id"] = BuilderCharacter(roomId);
    return SendRequest(40, params, std::move(callback));
}

bool WebApiClient::SendOnlineWaitingRoom(const std::string& waitingRoomId, const std::string& teamId,
                                         const int32_t& roomId, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["waiting_room_id"] = waitingRoomId;
    params["team_id"] = teamId;
    params["room_id"] = BuilderCharacter(roomId);
    return SendRequest(41, params, std::move(callback));
}

bool WebApiClient::SendOnlineTeamStart(const std::string& waitingRoomId, const std::string& teamId,
                                       Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["waiting_room_id"] = waitingRoomId;
    params["team_id"] = teamId;
    return SendRequest(42, params, std::move(callback));
}

bool WebApiClient::SendOnlineTeamResult(const std::string& teamId, const int32_t& teamRate, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["team_id"] = teamId;
    params["team_rate"] = teamRate == -1 ? std::string("0") : BuilderNumber(teamRate);
    return SendRequest(43, params, std::move(callback));
}

bool WebApiClient::SendOnlineTeamUserResult(const std::string& result, const int32_t& avatarLevel,
                                            const int32_t& heroGrade, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["result"] = result;
    params["avatar_level"] = BuilderOptionalNumber(avatarLevel);
    params["hero_grade"] = BuilderOptionalNumber(heroGrade);
    return SendRequest(44, params, std::move(callback));
}

bool WebApiClient::SendOnlineSPlusRanking(const std::string& period, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["period"] = period;
    return SendRequest(45, params, std::move(callback));
}

bool WebApiClient::SendOnlineTeamRanking(const std::string& period, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["period"] = period;
    return SendRequest(46, params, std::move(callback));
}

bool WebApiClient::SendOnlineCupRanking(Callback callback) {
    return SendRequest(47, CommonParams(true), std::move(callback));
}

bool WebApiClient::SendOnlineCupJoin(const std::string& groupId, Callback callback) {
    WebApi::ParamMap params = CommonParams(true);
    params["group_id"] = groupId;
    return SendRequest(49, params, std::move(callback));
}

bool WebApiClient::SendOnlineTeamBreak(Callback callback) {
    return SendRequest(50, CommonParams(true), std::move(callback));
}

} // namespace Vantor::Network::Http
