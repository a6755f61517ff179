#pragma once
// The game's single door to the game server: sends one request at a time over the HTTP transport,
// polls it once per frame (Update), reads the reply envelope, keeps the session values the server hands
// out (session key, IV, request id, the game-server base and the player's save data id) and calls the
// requester back with (ok, HTTP status, reply body). The requester owns its callback; the client keeps
// a weak reference, so a requester that is gone is never called. One instance, made by the network
// layer: the constructor registers it, the destructor clears it. Main thread only.
//
// What the requester receives:
//   envelope read, "result" "true"      true,  200, reply bytes, document = the reply
//   envelope read, other "result"       false, 200, reply bytes, document = the reply
//   200 with an unreadable body          false, 200, reply bytes, document = {"error":"INTERNAL_ERROR"}
//   another status                       false, status, empty,    document = {"error":"INTERNAL_ERROR"}
//   failure before any status            false, 0,   empty,       document = {"error":"INTERNAL_ERROR"}
//   time-out (status 408)                false, 408, empty,       document = {"error":"INTERNAL_TIMEOUT"}
//
// Checks on what a reply hands out: a "key" or "iv" decoding to fewer than 16 bytes is ignored; a
// "GameServer"."url" that is not valid UTF-8 beginning "https://" is ignored; a "save_data_id" over 63
// characters (or with a NUL) is ignored and the reply counts as not ok. Each is logged without its
// value. Session values are never logged and are wiped when the client goes.

#include "game/network/http/WebApi.h"
#include "game/network/http/WebApiParams.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
struct StepState;
}

namespace Vantor::Network::Http {

class HttpTransport;

// The completion callback of a server request: (ok, HTTP status, reply body).
using WebApiResponseCallback = std::function<void(bool ok, unsigned status, const std::vector<uint8_t>& body)>;

// What the transport sends for one request.
struct WebApiRequest {
    std::u16string objectName;
    std::u16string headers;
    std::string body;
};

class WebApiClient {
public:
    static constexpr int32_t kStepIdle = 0;
    static constexpr int32_t kStepInFlight = 1;
    // Save blocks written after a new save data id.
    static constexpr uint32_t kSaveDataIdSaveMask = 1025;
    static constexpr const char* kRevision = "7254";
    static constexpr const char* kOs = "windows";
    static constexpr const char* kInternalError = "INTERNAL_ERROR";
    static constexpr const char* kInternalTimeout = "INTERNAL_TIMEOUT";
    static constexpr size_t kBetaNameBufferSize = 128;

    WebApiClient();
    ~WebApiClient();
    WebApiClient(const WebApiClient&) = delete;
    WebApiClient& operator=(const WebApiClient&) = delete;

    // The instance, or null.
    static WebApiClient* GetInstance();

    // False while a request is in flight (nothing changes). Otherwise starts the request and returns
    // true; a request that fails at once reports through the callback on the next Update.
    bool SendRequest(int32_t index, const WebApi::ParamMap& params, std::weak_ptr<WebApiResponseCallback> callback);
    // SendRequest with no parameters.
    bool Post(int32_t index, std::weak_ptr<WebApiResponseCallback> callback);
    // Once per frame: completes the request in flight when the transport has finished.
    void Update();
    // The last reply document (or the client's own error envelope); an empty object at first.
    const rapidjson::Document& GetResponse() const;
    // A request is in flight.
    bool IsBusy() const;
    // A session key and IV are held (requests are enciphered).
    bool HasSessionCipher() const;

    // The request of an endpoint: object name (the URL path), the header and the body.
    WebApiRequest BuildRequest(int32_t index, const std::u16string& urlPath, const WebApi::ParamMap& params) const;
    // Sets "revision" and "os".
    void AddClientInfo(WebApi::ParamMap& params) const;
    // Sets "request_id" when one is stored.
    void AddRequestId(WebApi::ParamMap& form) const;
    // The enciphered JSON text of the parameters (clear until a key and an IV are held).
    std::string EncryptParam(const WebApi::ParamMap& params) const;

    using Callback = std::weak_ptr<WebApiResponseCallback>;

    // Request builders, by endpoint. Each returns SendRequest's result, or true when it answered at once.
    bool SendGetGameServerUrl(Callback callback);                                                    // 5
    bool SendUserRegister(const std::string& userName, const std::string& avatarIcon, Callback callback); // 7
    bool SendGetSaveDataId(Callback callback);                                                       // 8
    bool SendGetUserList(const UserSearchParams& search, Callback callback);                         // 9
    bool SendGetUserMe(const std::string& userName, const std::string& avatarIcon, Callback callback);    // 10
    bool SendMissionPost(const MissionPostParams& post, Callback callback);                          // 11
    bool SendGetMissionList(const MissionSearchParams& search, Callback callback);                   // 12
    bool SendGetMissionListPickup(Callback callback);                                                // 13
    bool SendGetMissionListLatest(Callback callback);                                                // 14
    bool SendMissionResult(const std::string& missionCode, const int32_t& isClear, const int32_t& isUltraClear,
                           const int32_t& isLegendClear, const int32_t& score, const int32_t& isMyFirstPlay,
                           Callback callback); // 15
    bool SendMissionVote(const std::string& missionCode, const int32_t& isGood, Callback callback);       // 16
    bool SendMissionPublish(const std::string& missionCode, const int32_t& isPublish, Callback callback); // 17
    bool SendGetCommentList(const std::string& missionCode, const int32_t& page, Callback callback);      // 18
    bool SendCommentPost(const std::string& missionCode, const std::string& comment, Callback callback);  // 19
    bool SendGetMissionRanking(const int32_t& period, const int32_t& page, Callback callback);            // 20
    bool SendGetMyMissionRanking(const int32_t& period, Callback callback);                               // 21
    bool SendGetPlayerRanking(const int32_t& period, const int32_t& page, Callback callback);             // 22
    bool SendGetCreatorRanking(const int32_t& period, const int32_t& page, Callback callback);            // 23
    bool SendGetOfficialMissionList(Callback callback);                                                   // 24
    bool SendOfficialMissionResult(const std::string& officialMissionId, const int32_t& isClear,
                                   const int32_t& isUltraClear, const int32_t& isLegendClear, const int32_t& score,
                                   const int32_t& isMyFirstPlay, Callback callback); // 25
    bool SendOfficialMissionVote(const std::string& officialMissionId, const int32_t& isGood, Callback callback); // 26
    bool SendGetOfficialCommentList(const std::string& officialMissionId, const int32_t& page,
                                    Callback callback); // 27
    bool SendOfficialCommentPost(const std::string& officialMissionId, const std::string& comment,
                                 Callback callback); // 28
    bool SendOnlineUserMe(const std::string& userName, const std::string& avatarIcon, const int32_t& avatarLevel,
                          const int32_t& cardCount, const int32_t& titleId, Callback callback); // 29
    bool SendOnlineFavCard(const int32_t& favCardId, Callback callback);                       // 30
    bool SendOnlineMessage(const std::string& message, Callback callback);                     // 31
    bool SendOnlineMenu(const std::string& menuType, Callback callback);                       // 32
    bool SendOnlineDisconnectPenalty(Callback callback);                                       // 33
    bool SendOnlineWeekResult(Callback callback);                                              // 34
    bool SendOnlineSingleStart(Callback callback);                                             // 35
    bool SendOnlineSingleResult(const std::string& result, const int32_t& avatarLevel, const int32_t& battleExp,
                                const int32_t& battleRank, const int32_t& heroGrade, const int32_t& isCupBattle,
                                Callback callback); // 36
    bool SendOnlineTeamCreate(const std::string& teamName, Callback callback);                                // 37
    bool SendOnlineTeamList(const std::string& teamId, const std::string& friendId, Callback callback);       // 38
    bool SendOnlineTeamJoin(const std::string& teamId, Callback callback);                                    // 39
    bool SendOnlineWaitingRoomCreate(const std::string& teamId, const int32_t& roomId, Callback callback);    // 40
    bool SendOnlineWaitingRoom(const std::string& waitingRoomId, const std::string& teamId, const int32_t& roomId,
                               Callback callback); // 41
    bool SendOnlineTeamStart(const std::string& waitingRoomId, const std::string& teamId, Callback callback); // 42
    bool SendOnlineTeamResult(const std::string& teamId, const int32_t& teamRate, Callback callback);         // 43
    bool SendOnlineTeamUserResult(const std::string& result, const int32_t& avatarLevel, const int32_t& heroGrade,
                                  Callback callback); // 44
    bool SendOnlineSPlusRanking(const std::string& period, Callback callback); // 45
    bool SendOnlineTeamRanking(const std::string& period, Callback callback);  // 46
    bool SendOnlineCupRanking(Callback callback);                              // 47
    bool SendOnlineCupJoin(const std::string& groupId, Callback callback);     // 49
    bool SendOnlineTeamBreak(Callback callback);                               // 50

private:
    // Reads the transport's reply into the response document; the envelope's ok.
    bool ParseResponse();
    // Replaces the response document by {"error": text}.
    void SetErrorDocument(const char* text);
    // The common members of a builder: "steam_id", and "save_data_id" unless withoutSaveDataId.
    WebApi::ParamMap CommonParams(bool withSaveDataId) const;
    // Calls the callback at once with (true, 200, empty); true.
    bool AnswerAtOnce(const Callback& callback) const;
    void WipeSession();

    std::shared_ptr<StepState> m_step;
    std::unique_ptr<HttpTransport> m_transport;
    Callback m_callback;
    std::unique_ptr<rapidjson::Document> m_response;
    std::string m_sessionKey;
    std::string m_sessionIv;
    std::string m_requestId;
};

} // namespace Vantor::Network::Http
