#pragma once
// Harness face of the HTTP layer, for tests: while attached, only loopback addresses may be reached;
// trusted roots, time-outs and the user proxy are set here; faults are injected at any call or as a
// request error; sessions, requests and notifications are recorded. Attach, Detach and Reset must not
// run while a request is open.

#include "platform/http/Http.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Http::Harness {

// The calls a fault can be injected into.
enum class Call {
    GetUserProxyConfig,
    OpenSession,
    CrackUrl,
    Connect,
    OpenRequest,
    SetStatusCallback,
    SendRequest,
    ReceiveResponse,
    QueryStatusCode,
    QueryDataAvailable,
    ReadData,
};

struct SessionRecord {
    std::u16string userAgent;
    uint32_t accessType = 0;
    std::u16string proxyName;
    std::u16string proxyBypass;
    uint32_t flags = 0;
};

struct RequestRecord {
    std::u16string host;
    uint16_t port = 0;
    std::u16string verb;
    std::u16string objectName;
    bool secure = false;
    std::u16string headers;
    std::string body;
    uint32_t sessionIndex = 0; // index into Sessions()
};

struct NotificationRecord {
    uint64_t request = 0; // serial number of the request handle (1 for the first request opened)
    uint32_t status = 0;
    uint32_t value = 0;   // bytes for data available and read complete, the error for a request error
    uint32_t threadId = 0; // Platform::Os::GetCurrentThreadId of the thread that ran the callback
};

// Attaches the harness: resets everything below and turns the loopback rule on.
void Attach();
// Turns the loopback rule off and resets the settings.
void Detach();
bool IsAttached();

// Forgets records and faults and restores the default settings (trusted roots from the environment,
// the platform's time-outs, no user proxy).
void Reset();

// The PEM file of trusted roots (empty: back to the environment's or the system store).
void SetTrustedRootsFile(const std::string& path);
// Time-outs in milliseconds: resolving, connecting, sending and waiting for each part of the
// response. 0 for one of them keeps the platform's default (connect 60 s, send 30 s, receive 30 s).
void SetTimeouts(uint32_t connectMs, uint32_t sendMs, uint32_t receiveMs);
// What GetUserProxyConfig answers.
void SetUserProxy(const ProxyConfig& config);

// The next call of that kind fails with the error (set as the thread's last error; SetStatusCallback
// returns kInvalidStatusCallback).
void FailNextCall(Call call, uint32_t error);
// The next request sent ends in a request error with that code instead of connecting.
void FailNextRequest(uint32_t error);

std::vector<SessionRecord> Sessions();
std::vector<RequestRecord> Requests();
std::vector<NotificationRecord> Notifications();
// Addresses the loopback rule refused, as text.
std::vector<std::string> RefusedAddresses();
// The id of the layer's thread (0 before the first request).
uint32_t LayerThreadId();
// Handles opened and not yet closed.
size_t OpenHandleCount();

// Attaches for the life of the object and detaches afterwards.
class ScopedAttach {
public:
    ScopedAttach() { Attach(); }
    ~ScopedAttach() { Detach(); }
    ScopedAttach(const ScopedAttach&) = delete;
    ScopedAttach& operator=(const ScopedAttach&) = delete;
};

} // namespace Platform::Http::Harness
