#pragma once
// Argument records of the game server API's request builders (WebApiClient::Send...): the mission post
// record of "mission/post", and the user search and mission search records that the server API tasks
// fill and store. Fields in the order the tasks define them.

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Network::Http {

// The argument of "mission/post".
struct MissionPostParams {
    std::string missionCode;
    std::string missionData; // the mission's JSON
    std::string comment;
    std::string strengthId;
    int32_t rewardCategoryId = -1; // -1 when new
    int32_t languageId = -1;       // -1 when new
    std::string missionName;
    int32_t isLimited = 0;
    std::vector<std::string> characterId;
    std::string userName;
    std::string avatarIcon;
};

// The argument of "user/get/list".
struct UserSearchParams {
    std::string userName;
    std::vector<std::string> userId;
    std::vector<std::string> friendId;
    int32_t page = -1;
};

// The argument of "mission/get/list". -1 leaves an optional number or flag unset.
struct MissionSearchParams {
    int32_t isMine = 0;
    std::vector<std::string> missionCode;
    std::vector<std::string> creatorId;
    std::vector<std::string> friendId;
    std::string strengthId;
    int32_t rewardCategoryId = -1;
    int32_t languageId = -1;
    int32_t withinDays = -1;
    std::string missionName;
    std::vector<std::string> characterId;
    int32_t isLimited = -1;
    int32_t isFirstPlay = -1;
    int32_t page = -1;
};

} // namespace Vantor::Network::Http
