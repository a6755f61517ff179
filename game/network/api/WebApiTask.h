#pragma once
// The base of every game server API task: one server call made by a menu. The task posts its endpoint
// through the web client, receives the answer through its response callback (the client holds only a
// weak reference, so a task destroyed in flight is never called), recovers by itself from the answers
// that ask for a new request id (-3) or save data id (-2) and repeats once after -4, then calls the
// owner's completion callback once with (ok, HTTP status). Main thread only.
//
// Error codes from the envelope's "error" text: 0 none, -1 "ERR_SERVER" (and any other text, or none),
// -2 "RETRY_GET_SAVE_DATA_ID", -3 "REQUEST_ID_IS_INVALID", -4 "NSA_ID_AUTHENTICATION_ERROR",
// -5 "NOW_IN_MAINTENANCE", -6 "APP_REVISION_ERROR", -7 "INTERNAL_ERROR", -8 "INTERNAL_TIMEOUT".
//
// Recoveries (-2 or -3, then the request again) are bounded: at most kMaxRecoveries per request
// operation; the next -2 or -3 completes with failure and keeps its code. An exception out of a
// derived OnSuccess completes the task with failure (-1) and is logged.
//
// Request pattern of a concrete task's request operation (see Request): Reset, SetCallback, post
// with the task's response callback, Complete(0, 0) at once when the client refuses, then store the
// parameters so that Resend can post the same request again.

#include "game/network/http/WebApiClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Network {

class WebApiTask {
public:
    using CompletionCallback = std::function<void(int32_t ok, int32_t status)>;
    using ResponseCallback = Http::WebApiResponseCallback;

    static constexpr int32_t kNoError = 0;
    static constexpr int32_t kErrorServer = -1;
    static constexpr int32_t kErrorRetryGetSaveDataId = -2;
    static constexpr int32_t kErrorRequestIdInvalid = -3;
    static constexpr int32_t kErrorAuthentication = -4;
    static constexpr int32_t kErrorMaintenance = -5;
    static constexpr int32_t kErrorAppRevision = -6;
    static constexpr int32_t kErrorInternal = -7;
    static constexpr int32_t kErrorTimeout = -8;
    static constexpr int32_t kMaxRecoveries = 3;
    static constexpr int32_t kAccessIndicatorKind = 3;

    WebApiTask();
    // Drops the response callback first, then the completion callback.
    virtual ~WebApiTask();
    WebApiTask(const WebApiTask&) = delete;
    WebApiTask& operator=(const WebApiTask&) = delete;

    virtual int32_t GetServerTime() const { return m_serverTime; }
    virtual int32_t GetErrorCode() const { return m_errorCode; }
    virtual int32_t IsDone() const { return m_done; }
    virtual void SetCallback(CompletionCallback callback);
    // Resend.
    virtual void Retry();
    // Only when done: clears the retry flag, the done flag, the error code and the recovery count, and
    // shows the access indicator (kind 3).
    virtual void Reset();
    // Done; hides the access indicator (not at once); then the completion callback.
    virtual void Complete(int32_t ok, int32_t status);
    // Reads "server_time" (a JSON integer within int32) of the answer.
    virtual void OnSuccess();
    // Posts the request again; nothing in the base.
    virtual void Resend();
    // The failure path.
    virtual void OnError(int32_t ok, int32_t status);

    // What the response callback runs.
    void OnResponse(bool ok, unsigned status, const std::vector<uint8_t>& body);
    // The weak reference to give the client.
    std::weak_ptr<ResponseCallback> GetResponseCallback() const { return m_responseCallback; }

    // The code of an "error" text (-1 for an unknown text).
    static int32_t ErrorCodeOf(const std::string& text);

protected:
    // The request pattern: Reset, SetCallback(callback), post through post with the response callback,
    // Complete(0, 0) when it is refused (or there is no client). The caller stores its parameters after.
    void Request(CompletionCallback callback, const std::function<bool(Http::WebApiClient&,
                                                                       Http::WebApiClient::Callback)>& post);

    int32_t m_errorCode = kNoError;
    int32_t m_retry = 0;
    int32_t m_done = 1;
    int32_t m_serverTime = 0;
    int32_t m_recoveries = 0;
    std::shared_ptr<ResponseCallback> m_responseCallback;
    CompletionCallback m_completion;

private:
    // Posts a recovery request (endpoint 6 or 8); Complete(0, 0) when refused.
    void Recover(int32_t code, int32_t ok, int32_t status);
};

} // namespace Vantor::Network
