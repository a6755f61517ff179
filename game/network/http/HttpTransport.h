#pragma once
// The HTTP transport of the web client: carries one POST of the game server API and collects the
// reply through the HTTP layer's asynchronous steps. The client starts it on the main thread and polls
// IsComplete every frame; the layer's notifications run on the layer's thread and end every request in
// Close, which publishes the completion last (release), after the error code, the HTTP status and the
// reply bytes are final. Read them only after IsComplete (acquire) has answered true.
//
// Error codes: -1 running, 0 finished (a whole body after status 200, or another status without a
// body), 1 session, 2 URL, 3 connection, 4 request open, 5 send or request error, 6 status callback,
// 7 response or status code, 8 data query, 9 read (or a reply over WebApi::kMaxReplyBytes). A step
// that fails with the layer's time-out error records HTTP status 408.

#include "game/network/http/WebApi.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Http {
struct Handle;
}

namespace Vantor::Network::Http {

class WebApiClient;

class HttpTransport {
public:
    static constexpr int32_t kRunning = -1;
    static constexpr int32_t kFinished = 0;
    static constexpr int32_t kErrorSession = 1;
    static constexpr int32_t kErrorUrl = 2;
    static constexpr int32_t kErrorConnect = 3;
    static constexpr int32_t kErrorOpenRequest = 4;
    static constexpr int32_t kErrorSend = 5;
    static constexpr int32_t kErrorCallback = 6;
    static constexpr int32_t kErrorReceive = 7;
    static constexpr int32_t kErrorQueryData = 8;
    static constexpr int32_t kErrorRead = 9;
    static constexpr uint32_t kTimeoutStatus = 408;
    static constexpr const char16_t* kUserAgent = u"KVRN";
    static constexpr const char* kHeader = "Content-Type: application/x-www-form-urlencoded";

    // client builds the requests (used, must outlive the transport).
    explicit HttpTransport(const WebApiClient& client);
    // Closes first; waits for a notification that is closing the request on the layer's thread.
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Starts a request; does nothing while one is running.
    void Start(int32_t index, const WebApi::ParamMap& params);
    // Ends the request and releases everything it holds; then marks the request complete.
    void Close();

    // Session and connection both open.
    bool IsRunning() const;
    bool IsComplete() const { return m_complete.load(std::memory_order_acquire); }
    int32_t GetErrorCode() const { return m_errorCode; }
    uint32_t GetHttpStatus() const { return m_httpStatus; }
    const std::vector<uint8_t>& GetResponseBytes() const { return m_response; }

    // The layer's status callback; the context is the transport.
    static void OnStatus(Platform::Http::Handle* handle, uintptr_t context, uint32_t status, void* info,
                         uint32_t infoLength);

private:
    void HandleStatus(Platform::Http::Handle* request, uint32_t status, void* info, uint32_t infoLength);
    // Records the code (and 408 for the time-out error of the failed step) and closes.
    void Fail(int32_t code, uint32_t error);

    const WebApiClient& m_client;
    std::atomic<Platform::Http::Handle*> m_session{nullptr};
    std::atomic<Platform::Http::Handle*> m_connection{nullptr};
    std::atomic<Platform::Http::Handle*> m_request{nullptr};
    int32_t m_errorCode = kRunning;
    uint32_t m_httpStatus = 0;
    std::vector<uint8_t> m_response;
    std::string m_body;
    std::unique_ptr<uint8_t[]> m_readBuffer;
    std::atomic<bool> m_complete{false};
    bool m_started = false;
};

} // namespace Vantor::Network::Http
