#pragma once
// Product face of the HTTP layer: asynchronous web requests with sessions, connections and request
// handles. A session names the user agent and the proxy; a connection names the host and port; a
// request is opened on a connection, sent, and its response received and read step by step.
//
// Asynchronous operation: ReceiveResponse, QueryDataAvailable and ReadData (and SendRequest) only start
// their step; its outcome comes as a notification to the status callback of the request, on the
// layer's own thread, never inside the call that asked for it. Each notification comes only after the
// call that asks for it. Connect only makes a handle: the connection is made by the send, so a refused
// connection, a time-out or a TLS failure arrives as a request error.
//
// Transport security: peer and host verification are always on. Trusted roots come from the PEM file
// named by VANTOR_HTTP_CA_FILE when it is set, else from the system store. Proxies come only from the
// session (none from the environment). No connection is reused across requests; a redirect from https
// to http is never followed (the request ends in a request error).
//
// While a test harness is attached (HttpHarness.h), only addresses in 127.0.0.0/8 may be reached (a
// proxy's included): any other address is refused, and logged, before a socket is opened.
//
// Every call sets the calling thread's last error (GetLastError) when it fails.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform::Http {

// An open session, connection or request. Opaque.
struct Handle;

// Access types of OpenSession.
constexpr uint32_t kAccessDefaultProxy = 0; // no proxy
constexpr uint32_t kAccessNamedProxy = 3;   // the proxy and bypass list given

// Session flag: the session's requests run asynchronously (the only mode of this layer).
constexpr uint32_t kFlagAsync = 0x10000000;
// Request flag: TLS.
constexpr uint32_t kFlagSecure = 0x00800000;

// URL schemes of CrackUrl.
constexpr uint32_t kSchemeHttp = 1;
constexpr uint32_t kSchemeHttps = 2;

// Notifications (status codes of the callback) and their mask bits.
constexpr uint32_t kStatusRedirect = 0x00004000;
constexpr uint32_t kStatusHeadersAvailable = 0x00020000;
constexpr uint32_t kStatusDataAvailable = 0x00040000;   // info: uint32_t bytes available
constexpr uint32_t kStatusReadComplete = 0x00080000;    // info: the read buffer, length = bytes read
constexpr uint32_t kStatusWriteComplete = 0x00100000;
constexpr uint32_t kStatusRequestError = 0x00200000;    // info: AsyncResult
constexpr uint32_t kStatusSendRequestComplete = 0x00400000;
constexpr uint32_t kStatusGetProxyComplete = 0x01000000;
// Every completion notification and redirects.
constexpr uint32_t kAllCompletions = 0x017E4000;

// Errors (GetLastError and the request error's code).
constexpr uint32_t kErrorInvalidHandle = 6;
constexpr uint32_t kErrorNotEnoughMemory = 8;
constexpr uint32_t kErrorInvalidParameter = 87;
constexpr uint32_t kErrorInsufficientBuffer = 122;
constexpr uint32_t kErrorTimeout = 12002;
constexpr uint32_t kErrorInternal = 12004;
constexpr uint32_t kErrorInvalidUrl = 12005;
constexpr uint32_t kErrorUnrecognizedScheme = 12006;
constexpr uint32_t kErrorNameNotResolved = 12007;
constexpr uint32_t kErrorOperationCancelled = 12017;
constexpr uint32_t kErrorIncorrectHandleState = 12019;
constexpr uint32_t kErrorCannotConnect = 12029;
constexpr uint32_t kErrorConnectionError = 12030;
constexpr uint32_t kErrorHeaderNotFound = 12150;
constexpr uint32_t kErrorInvalidServerResponse = 12152;
constexpr uint32_t kErrorRedirectFailed = 12156;
constexpr uint32_t kErrorSecureFailure = 12175;

// Which call a request error comes from.
constexpr uintptr_t kApiReceiveResponse = 1;
constexpr uintptr_t kApiQueryDataAvailable = 2;
constexpr uintptr_t kApiReadData = 3;
constexpr uintptr_t kApiWriteData = 4;
constexpr uintptr_t kApiSendRequest = 5;

// The info of a request error.
struct AsyncResult {
    uintptr_t apiCall = 0;
    uint32_t error = 0;
};

// The status callback: runs on the layer's thread. info points to the notification's data (see the
// status codes), valid during the call only.
using StatusCallback = void (*)(Handle* handle, uintptr_t context, uint32_t status, void* info,
                                uint32_t infoLength);
// What SetStatusCallback returns when it cannot install the callback.
const StatusCallback kInvalidStatusCallback = reinterpret_cast<StatusCallback>(static_cast<intptr_t>(-1));

// The current user's proxy settings.
struct ProxyConfig {
    bool autoDetect = false;
    std::u16string autoConfigUrl;
    std::u16string proxy;       // empty: no proxy named
    std::u16string proxyBypass; // ';'-separated host names
};

// The user's proxy settings (none on this platform unless the harness sets them).
bool GetUserProxyConfig(ProxyConfig* config);

// Opens a session. accessType kAccessNamedProxy takes proxyName ("host:port", optionally with an
// "http://" prefix) and proxyBypass; kAccessDefaultProxy ignores them. Null on failure.
Handle* OpenSession(const char16_t* userAgent, uint32_t accessType, const char16_t* proxyName,
                    const char16_t* proxyBypass, uint32_t flags);

// The parts of a URL. The caller gives the buffers and their capacities in characters (the length
// fields); on success each length is set to the characters written (without the terminator).
struct UrlComponents {
    uint32_t scheme = 0; // kSchemeHttp or kSchemeHttps
    char16_t* hostName = nullptr;
    uint32_t hostNameLength = 0;
    uint16_t port = 0; // the scheme's default when the URL names none
    char16_t* urlPath = nullptr; // path and query, "/" when the URL has none
    uint32_t urlPathLength = 0;
};

// Splits an http or https URL (length 0: up to the terminator). False on a malformed URL
// (kErrorInvalidUrl), another scheme (kErrorUnrecognizedScheme) or a buffer too small
// (kErrorInsufficientBuffer).
bool CrackUrl(const char16_t* url, uint32_t length, UrlComponents* components);

// Makes a connection handle on a session; nothing is sent until a request is.
Handle* Connect(Handle* session, const char16_t* hostName, uint16_t port);

// Opens a request on a connection. verb null: "GET". version, referrer and acceptTypes must be null.
Handle* OpenRequest(Handle* connection, const char16_t* verb, const char16_t* objectName, const char16_t* version,
                    const char16_t* referrer, const char16_t* const* acceptTypes, uint32_t flags);

// Installs the status callback of a request for the notifications in mask; returns the previous
// callback (null when none) or kInvalidStatusCallback when it cannot be installed. callback null
// removes it.
StatusCallback SetStatusCallback(Handle* request, StatusCallback callback, uint32_t mask);

// Starts sending the request: headers (CR LF separated lines, headersLength characters, or up to the
// terminator when it is uint32 max), the body of bodyLength bytes (copied), totalLength (must equal
// bodyLength) and the context given back to the callback. Notification: send complete, or a request
// error.
bool SendRequest(Handle* request, const char16_t* headers, uint32_t headersLength, const void* body,
                 uint32_t bodyLength, uint32_t totalLength, uintptr_t context);

// Asks for the response headers. Notification: headers available, or a request error.
bool ReceiveResponse(Handle* request);

// The response's status code; false before the headers are available (kErrorHeaderNotFound).
bool QueryStatusCode(Handle* request, uint32_t* status);

// Asks how many body bytes can be read. Notification: data available (0 at the end of the body), or a
// request error.
bool QueryDataAvailable(Handle* request);

// Starts reading up to size bytes into buffer, which must stay valid until the notification. Notification:
// read complete (0 at the end of the body), or a request error.
bool ReadData(Handle* request, void* buffer, uint32_t size);

// Closes a handle. Closing a request returns only when no notification for it runs (unless the call
// comes from inside its own notification) and none follows.
bool CloseHandle(Handle* handle);

// The last error of a failed call on the calling thread.
uint32_t GetLastError();

// The layer keeps its thread for a while after the last request closed, so that the next request
// starts at once. Ends that thread now when no request is open (waits for it); call when the program
// stops making requests.
void EndIdleWorker();

} // namespace Platform::Http
