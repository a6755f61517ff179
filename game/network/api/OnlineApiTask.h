#pragma once
// The base of the online game-server tasks: a web API task that names its request kind, which the
// online battle flow keeps while it reports a failed request. A kind is the task's endpoint index less
// kOnlineEndpointFirst, so the online endpoints count from 0. Main thread only.

#include "game/network/api/WebApiTask.h"

#include <cstdint>

namespace Vantor::Network {

// Endpoint index of request kind 0.
constexpr int32_t kOnlineEndpointFirst = 29;

namespace OnlineRequestKind {
constexpr int32_t kUserMe = 0;                  // "online/user/me"
constexpr int32_t kUserFavCard = 1;             // "online/user/fav/card"
constexpr int32_t kUserMessage = 2;             // "online/user/message"
constexpr int32_t kMenu = 3;                    // "online/menu"
constexpr int32_t kDisconnectPenalty = 4;       // "online/disconnect_penalty"
constexpr int32_t kWeekResult = 5;              // "online/week_result"
constexpr int32_t kSingleBattleStart = 6;       // "online/battle/single/start"
constexpr int32_t kSingleBattleResult = 7;      // "online/battle/single/result"
constexpr int32_t kTeamCreate = 8;              // "online/team/create"
constexpr int32_t kTeamList = 9;                // "online/team/list"
constexpr int32_t kTeamJoin = 10;               // "online/team/join"
constexpr int32_t kWaitingRoomCreate = 11;      // "online/battle/team/waiting_room/create"
constexpr int32_t kWaitingRoom = 12;            // "online/battle/team/waiting_room"
constexpr int32_t kTeamBattleStart = 13;        // "online/battle/team/start"
constexpr int32_t kTeamBattleResult = 14;       // "online/battle/team/result"
constexpr int32_t kTeamBattleUserResult = 15;   // "online/battle/team/user/result"
constexpr int32_t kSPlusRanking = 16;           // "online/ranking/s_plus"
constexpr int32_t kTeamRanking = 17;            // "online/ranking/team"
constexpr int32_t kCupRanking = 18;             // "online/ranking/cup"
constexpr int32_t kCup = 19;                    // "online/cup" (no task has this kind)
constexpr int32_t kCupJoin = 20;                // "online/cup/join"
constexpr int32_t kTeamBreak = 21;              // "online/team/break"
constexpr int32_t kCount = 22;
} // namespace OnlineRequestKind

// The endpoint index of a request kind.
constexpr int32_t OnlineEndpointOf(int32_t kind) {
    return kind + kOnlineEndpointFirst;
}

class OnlineApiTask : public WebApiTask {
public:
    // The constant request kind of the task's class.
    virtual int32_t GetRequestKind() const = 0;
};

} // namespace Vantor::Network
