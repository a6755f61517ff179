#include "platform/http/Http.h"

#include "platform/http/HttpHarness.h"
#include "platform/os/Environment.h"
#include "platform/os/Text.h"
#include "platform/os/Thread.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Platform::Http {

namespace {

using HttpClock = std::chrono::steady_clock;

// Platform default time-outs (ms).
constexpr uint32_t kHttpDefaultConnectMs = 60000;
constexpr uint32_t kHttpDefaultSendMs = 30000;
constexpr uint32_t kHttpDefaultReceiveMs = 30000;
// Received bytes kept before the transfer is paused until the caller reads.
constexpr size_t kHttpPauseThreshold = 1u << 20;
// Redirects followed at most.
constexpr long kHttpMaxRedirects = 10;
// How often the worker looks at its time-outs while waiting (ms).
constexpr int kHttpPollMs = 20;
// How long the worker stays without open requests before it ends (ms).
constexpr int kHttpIdleMs = 2000;

thread_local uint32_t t_httpLastError = 0;

void SetHttpError(uint32_t error) {
    t_httpLastError = error;
}

std::string HttpToUtf8(const char16_t* text) {
    if (text == nullptr) {
        return std::string();
    }
    return Os::Utf16ToUtf8(std::u16string_view(text));
}

} // namespace

enum class HandleKind { Session, Connection, Request };

struct Handle {
    HandleKind kind = HandleKind::Session;
    uint64_t serial = 0;

    // Session.
    std::string userAgent;
    uint32_t accessType = 0;
    std::string proxy;
    std::string proxyBypass;
    uint32_t sessionIndex = 0;

    // Connection and request: the parent, kept alive by the child.
    std::shared_ptr<Handle> parent;
    std::string host;
    uint16_t port = 0;

    // Request.
    std::string verb;
    std::string objectName;
    bool secure = false;
    StatusCallback callback = nullptr;
    uint32_t mask = 0;
    uintptr_t context = 0;
    std::string requestHeaders;
    std::string body;
    size_t bodySent = 0;
    bool sent = false;
    bool closed = false;
    uint32_t injectedError = 0;

    // Progress, written by the transfer callbacks and the worker (layer lock).
    bool uploaded = false;
    bool headersComplete = false;
    bool bodyDone = false;
    bool paused = false;
    bool active = false; // in the transfer engine
    uint32_t error = 0;
    bool errorReported = false;
    uint32_t statusCode = 0;
    uint32_t blockStatus = 0;
    bool blockHasLocation = false;
    bool followRedirects = true;
    int redirectsPending = 0;
    std::string received;
    size_t receivedOffset = 0;
    HttpClock::time_point lastActivity;

    // Operations asked for and not yet answered.
    bool sendPending = false;
    bool receivePending = false;
    bool queryPending = false;
    bool readPending = false;
    uint8_t* readBuffer = nullptr;
    uint32_t readSize = 0;

    // Notification in progress.
    int inCallback = 0;
    std::thread::id callbackThread;

    // Transfer engine objects (worker thread only).
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string url;

    size_t Buffered() const { return received.size() - receivedOffset; }
};

namespace {

struct HttpFault {
    bool armed = false;
    uint32_t error = 0;
};

struct PendingNotification {
    std::shared_ptr<Handle> request;
    uint32_t status = 0;
    uint32_t value = 0;
    AsyncResult result;
};

enum class HttpJobKind { Start, Remove };

struct HttpJob {
    HttpJobKind kind = HttpJobKind::Start;
    std::shared_ptr<Handle> request;
};

class HttpLayer {
public:
    static HttpLayer& Get() {
        static HttpLayer* layer = new HttpLayer();
        return *layer;
    }

    std::mutex mutex;
    std::condition_variable callbackDone;
    std::map<Handle*, std::shared_ptr<Handle>> handles;
    uint64_t nextSerial = 1;

    // Settings and harness state (layer lock).
    bool attached = false;
    std::string trustedRoots;
    uint32_t connectMs = 0;
    uint32_t sendMs = 0;
    uint32_t receiveMs = 0;
    std::optional<ProxyConfig> userProxy;
    std::map<Harness::Call, HttpFault> faults;
    uint32_t failNextRequest = 0;
    std::vector<Harness::SessionRecord> sessions;
    std::vector<Harness::RequestRecord> requests;
    std::vector<Harness::NotificationRecord> notifications;
    std::vector<std::string> refused;
    uint32_t layerThreadId = 0;

    // Worker.
    std::vector<HttpJob> jobs;
    std::vector<std::shared_ptr<Handle>> active;
    std::thread worker;
    bool workerRunning = false;
    bool stopWhenIdle = false;
    CURLM* multi = nullptr;

    bool TakeFault(Harness::Call call) {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = faults.find(call);
        if (it == faults.end() || !it->second.armed) {
            return false;
        }
        SetHttpError(it->second.error);
        faults.erase(it);
        return true;
    }

    Handle* Register(std::shared_ptr<Handle> handle) {
        handle->serial = nextSerial++;
        Handle* raw = handle.get();
        handles[raw] = std::move(handle);
        return raw;
    }

    std::shared_ptr<Handle> Find(Handle* handle, HandleKind kind) {
        auto it = handles.find(handle);
        if (it == handles.end() || it->second->kind != kind) {
            return nullptr;
        }
        return it->second;
    }

    uint32_t ConnectTimeout() const { return connectMs != 0 ? connectMs : kHttpDefaultConnectMs; }
    uint32_t SendTimeout() const { return sendMs != 0 ? sendMs : kHttpDefaultSendMs; }
    uint32_t ReceiveTimeout() const { return receiveMs != 0 ? receiveMs : kHttpDefaultReceiveMs; }

    void Post(HttpJob job) {
        // Layer lock held by the caller.
        jobs.push_back(std::move(job));
        if (!workerRunning) {
            if (worker.joinable()) {
                worker.join();
            }
            workerRunning = true;
            worker = std::thread([this] { Run(); });
        } else if (multi != nullptr) {
            curl_multi_wakeup(multi);
        }
    }

    void Run();
    void StartTransfer(const std::shared_ptr<Handle>& request);
    void EndTransfer(const std::shared_ptr<Handle>& request);
    void CollectNotifications(std::vector<PendingNotification>* out);
    void Dispatch(PendingNotification& notification);
};

uint32_t HttpErrorOfCurl(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return kErrorTimeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return kErrorNameNotResolved;
    case CURLE_COULDNT_CONNECT:
        return kErrorCannotConnect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return kErrorSecureFailure;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
        return kErrorRedirectFailed;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        return kErrorInvalidServerResponse;
    case CURLE_OUT_OF_MEMORY:
        return kErrorNotEnoughMemory;
    default:
        return kErrorConnectionError;
    }
}

// Whether a host may be reached while the harness is attached: "localhost" or an IPv4 literal in
// 127.0.0.0/8.
bool HttpIsLoopbackHost(const std::string& host) {
    if (host == "localhost") {
        return true;
    }
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) {
        return false;
    }
    return (ntohl(address.s_addr) >> 24) == 127;
}

// The host part of a proxy text ("http://host:port", "host:port" or "host").
std::string HttpProxyHost(const std::string& proxy) {
    std::string rest = proxy;
    const size_t scheme = rest.find("://");
    if (scheme != std::string::npos) {
        rest = rest.substr(scheme + 3);
    }
    if (!rest.empty() && rest[0] == '[') {
        const size_t close = rest.find(']');
        return close == std::string::npos ? rest : rest.substr(1, close - 1);
    }
    return rest.substr(0, rest.find_first_of(":/"));
}

void HttpRefuse(HttpLayer& layer, const std::string& address) {
    layer.refused.push_back(address);
    const std::string line = "http: refused to reach " + address + " while the test harness is attached";
    Os::WriteErrorLine(line.c_str());
}

size_t HttpOnHeader(char* data, size_t size, size_t count, void* user) {
    Handle* request = static_cast<Handle*>(user);
    HttpLayer& layer = HttpLayer::Get();
    const size_t length = size * count;
    std::string line(data, length);
    std::lock_guard<std::mutex> lock(layer.mutex);
    request->lastActivity = HttpClock::now();
    request->uploaded = true;
    if (line.rfind("HTTP/", 0) == 0) {
        const size_t space = line.find(' ');
        request->blockStatus = space == std::string::npos ? 0 : static_cast<uint32_t>(std::atoi(line.c_str() + space + 1));
        request->blockHasLocation = false;
    } else if (line.size() > 9 && strncasecmp(line.c_str(), "location:", 9) == 0) {
        request->blockHasLocation = true;
    } else if (line == "\r\n" || line == "\n") {
        const uint32_t status = request->blockStatus;
        const bool redirect = request->followRedirects && request->blockHasLocation &&
                              (status == 301 || status == 302 || status == 303 || status == 307 || status == 308);
        if (status >= 100 && status < 200) {
            // An interim response: the final one follows.
        } else if (redirect) {
            ++request->redirectsPending;
        } else {
            request->statusCode = status;
            request->headersComplete = true;
        }
    }
    return length;
}

size_t HttpOnWrite(char* data, size_t size, size_t count, void* user) {
    Handle* request = static_cast<Handle*>(user);
    HttpLayer& layer = HttpLayer::Get();
    const size_t length = size * count;
    std::lock_guard<std::mutex> lock(layer.mutex);
    request->lastActivity = HttpClock::now();
    if (request->Buffered() >= kHttpPauseThreshold) {
        request->paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (request->receivedOffset > 0 && request->receivedOffset == request->received.size()) {
        request->received.clear();
        request->receivedOffset = 0;
    }
    request->received.append(data, length);
    request->headersComplete = true;
    return length;
}

size_t HttpOnRead(char* buffer, size_t size, size_t count, void* user) {
    Handle* request = static_cast<Handle*>(user);
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    request->lastActivity = HttpClock::now();
    const size_t left = request->body.size() - request->bodySent;
    const size_t take = std::min(left, size * count);
    std::memcpy(buffer, request->body.data() + request->bodySent, take);
    request->bodySent += take;
    if (request->bodySent == request->body.size()) {
        request->uploaded = true;
    }
    return take;
}

curl_socket_t HttpOnOpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address) {
    HttpLayer& layer = HttpLayer::Get();
    {
        std::lock_guard<std::mutex> lock(layer.mutex);
        if (layer.attached) {
            bool loopback = false;
            char text[INET6_ADDRSTRLEN] = "?";
            if (address->family == AF_INET) {
                const auto* in = reinterpret_cast<const sockaddr_in*>(&address->addr);
                loopback = (ntohl(in->sin_addr.s_addr) >> 24) == 127;
                inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text));
            } else if (address->family == AF_INET6) {
                const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&address->addr);
                inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof(text));
            }
            if (!loopback) {
                HttpRefuse(layer, text);
                return CURL_SOCKET_BAD;
            }
        }
    }
    return socket(address->family, address->socktype, address->protocol);
}

void HttpLayer::StartTransfer(const std::shared_ptr<Handle>& request) {
    std::string roots;
    std::string proxy;
    std::string bypass;
    uint32_t injected = 0;
    bool refuse = false;
    long connectTimeout = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (request->closed) {
            return;
        }
        request->lastActivity = HttpClock::now();
        injected = request->injectedError;
        const Handle& session = *request->parent->parent;
        if (session.accessType == kAccessNamedProxy) {
            proxy = session.proxy;
            bypass = session.proxyBypass;
        }
        if (attached) {
            if (!HttpIsLoopbackHost(request->host)) {
                HttpRefuse(*this, request->host);
                refuse = true;
            } else if (!proxy.empty() && !HttpIsLoopbackHost(HttpProxyHost(proxy))) {
                HttpRefuse(*this, HttpProxyHost(proxy));
                refuse = true;
            }
        }
        roots = trustedRoots;
        connectTimeout = static_cast<long>(ConnectTimeout());
        if (injected != 0 || refuse) {
            request->error = injected != 0 ? injected : kErrorCannotConnect;
            return;
        }
    }
    if (roots.empty()) {
        roots = Os::GetEnvironmentVariable("VANTOR_HTTP_CA_FILE").value_or("");
    }

    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        std::lock_guard<std::mutex> lock(mutex);
        request->error = kErrorInternal;
        return;
    }
    Handle* raw = request.get();
    // The URL: the connection's host (bracketed when it is an IPv6 literal) and the object name.
    std::string host = request->host;
    if (host.find(':') != std::string::npos) {
        host = "[" + host + "]";
    }
    std::string object = request->objectName.empty() ? "/" : request->objectName;
    if (object[0] != '/') {
        object = "/" + object;
    }
    request->url = (request->secure ? "https://" : "http://") + host + ":" + std::to_string(request->port) + object;
    curl_easy_setopt(easy, CURLOPT_URL, request->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, request->secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kHttpMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!roots.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, roots.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
    if (!bypass.empty()) {
        std::string list = bypass;
        std::replace(list.begin(), list.end(), ';', ',');
        curl_easy_setopt(easy, CURLOPT_NOPROXY, list.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeout);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, request->parent->parent->userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, HttpOnOpenSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, raw);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, HttpOnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, raw);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, HttpOnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, raw);

    curl_slist* list = nullptr;
    size_t start = 0;
    const std::string& headers = request->requestHeaders;
    while (start < headers.size()) {
        size_t end = headers.find("\r\n", start);
        if (end == std::string::npos) {
            end = headers.size();
        }
        if (end > start) {
            list = curl_slist_append(list, headers.substr(start, end - start).c_str());
        }
        start = end + 2;
    }
    list = curl_slist_append(list, "Expect:");
    list = curl_slist_append(list, "Accept:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    if (request->verb == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->body.size()));
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, HttpOnRead);
        curl_easy_setopt(easy, CURLOPT_READDATA, raw);
    } else if (request->verb == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request->verb.c_str());
    }

    {
        std::lock_guard<std::mutex> lock(mutex);
        request->easy = easy;
        request->headerList = list;
        request->active = true;
        if (request->body.empty() && request->verb != "POST") {
            request->uploaded = false;
        }
    }
    curl_multi_add_handle(multi, easy);
    active.push_back(request);
}

void HttpLayer::EndTransfer(const std::shared_ptr<Handle>& request) {
    CURL* easy = nullptr;
    curl_slist* list = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        easy = request->easy;
        list = request->headerList;
        request->easy = nullptr;
        request->headerList = nullptr;
        request->active = false;
    }
    if (easy != nullptr) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    curl_slist_free_all(list);
    active.erase(std::remove(active.begin(), active.end(), request), active.end());
}

// Under the layer lock: the notifications that the requests' states allow now.
void HttpLayer::CollectNotifications(std::vector<PendingNotification>* out) {
    const HttpClock::time_point now = HttpClock::now();
    for (auto& entry : handles) {
        const std::shared_ptr<Handle>& request = entry.second;
        if (request->kind != HandleKind::Request || !request->sent || request->closed) {
            continue;
        }
        // Time-outs while the layer waits on the server.
        if (request->error == 0 && request->active && !request->paused && !request->bodyDone) {
            const uint32_t limit = request->uploaded ? ReceiveTimeout() : SendTimeout() + ConnectTimeout();
            if (now - request->lastActivity > std::chrono::milliseconds(limit)) {
                request->error = kErrorTimeout;
            }
        }
        while (request->redirectsPending > 0) {
            --request->redirectsPending;
            out->push_back({request, kStatusRedirect, 0, {}});
        }
        if (request->sendPending && (request->uploaded || request->headersComplete || request->bodyDone)) {
            request->sendPending = false;
            out->push_back({request, kStatusSendRequestComplete, 0, {}});
        } else if (request->receivePending && request->headersComplete) {
            request->receivePending = false;
            out->push_back({request, kStatusHeadersAvailable, 0, {}});
        } else if (request->queryPending && (request->Buffered() > 0 || request->bodyDone)) {
            request->queryPending = false;
            out->push_back({request, kStatusDataAvailable, static_cast<uint32_t>(request->Buffered()), {}});
        } else if (request->readPending && (request->Buffered() > 0 || request->bodyDone)) {
            request->readPending = false;
            const size_t take = std::min<size_t>(request->Buffered(), request->readSize);
            std::memcpy(request->readBuffer, request->received.data() + request->receivedOffset, take);
            request->receivedOffset += take;
            out->push_back({request, kStatusReadComplete, static_cast<uint32_t>(take), {}});
        } else if (request->error != 0 && !request->errorReported &&
                   (request->sendPending || request->receivePending || request->queryPending || request->readPending)) {
            uintptr_t api = kApiSendRequest;
            if (request->receivePending) {
                api = kApiReceiveResponse;
            } else if (request->queryPending) {
                api = kApiQueryDataAvailable;
            } else if (request->readPending) {
                api = kApiReadData;
            }
            request->sendPending = request->receivePending = request->queryPending = request->readPending = false;
            request->errorReported = true;
            out->push_back({request, kStatusRequestError, request->error, {api, request->error}});
        }
    }
}

void HttpLayer::Dispatch(PendingNotification& notification) {
    const std::shared_ptr<Handle>& request = notification.request;
    StatusCallback callback = nullptr;
    uintptr_t context = 0;
    void* info = nullptr;
    uint32_t infoLength = 0;
    uint32_t value = notification.value;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (request->closed || request->callback == nullptr || (request->mask & notification.status) == 0) {
            return;
        }
        callback = request->callback;
        context = request->context;
        switch (notification.status) {
        case kStatusDataAvailable:
            info = &value;
            infoLength = sizeof(value);
            break;
        case kStatusReadComplete:
            info = request->readBuffer;
            infoLength = notification.value;
            break;
        case kStatusRequestError:
            info = &notification.result;
            infoLength = sizeof(notification.result);
            break;
        default:
            break;
        }
        ++request->inCallback;
        request->callbackThread = std::this_thread::get_id();
        notifications.push_back({request->serial, notification.status, notification.value, Os::GetCurrentThreadId()});
    }
    callback(request.get(), context, notification.status, info, infoLength);
    {
        std::lock_guard<std::mutex> lock(mutex);
        --request->inCallback;
    }
    callbackDone.notify_all();
}

void HttpLayer::Run() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        layerThreadId = Os::GetCurrentThreadId();
    }
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURLM* engine = curl_multi_init();
    {
        std::lock_guard<std::mutex> lock(mutex);
        multi = engine;
    }
    bool idle = false;
    HttpClock::time_point idleSince;
    for (;;) {
        std::vector<HttpJob> work;
        {
            std::lock_guard<std::mutex> lock(mutex);
            work.swap(jobs);
        }
        for (HttpJob& job : work) {
            if (job.kind == HttpJobKind::Start) {
                StartTransfer(job.request);
            } else {
                EndTransfer(job.request);
            }
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            for (const std::shared_ptr<Handle>& request : active) {
                if (request->easy != message->easy_handle) {
                    continue;
                }
                std::lock_guard<std::mutex> lock(mutex);
                if (message->data.result == CURLE_OK) {
                    request->uploaded = true;
                    request->headersComplete = true;
                    request->bodyDone = true;
                } else if (request->error == 0) {
                    request->error = HttpErrorOfCurl(message->data.result);
                }
                break;
            }
        }

        // Notifications, until none is due; a callback may make the next one due at once.
        for (;;) {
            std::vector<PendingNotification> due;
            {
                std::lock_guard<std::mutex> lock(mutex);
                CollectNotifications(&due);
            }
            if (due.empty()) {
                break;
            }
            for (PendingNotification& notification : due) {
                Dispatch(notification);
            }
        }

        // Transfers that failed by time-out leave the engine; paused ones resume once read.
        std::vector<std::shared_ptr<Handle>> resume;
        std::vector<std::shared_ptr<Handle>> stop;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (const std::shared_ptr<Handle>& request : active) {
                if (request->error != 0 && request->active) {
                    stop.push_back(request);
                } else if (request->paused && request->Buffered() < kHttpPauseThreshold) {
                    request->paused = false;
                    resume.push_back(request);
                }
            }
        }
        for (const std::shared_ptr<Handle>& request : stop) {
            CURL* easy = request->easy;
            curl_multi_remove_handle(multi, easy);
            std::lock_guard<std::mutex> lock(mutex);
            request->active = false;
        }
        for (const std::shared_ptr<Handle>& request : resume) {
            curl_easy_pause(request->easy, CURLPAUSE_CONT);
        }

        {
            std::lock_guard<std::mutex> lock(mutex);
            bool busy = !jobs.empty();
            for (const auto& entry : handles) {
                if (entry.second->kind == HandleKind::Request && entry.second->sent) {
                    busy = true;
                    break;
                }
            }
            if (busy || !active.empty()) {
                idle = false;
            } else if (!idle) {
                idle = true;
                idleSince = HttpClock::now();
            }
            // The worker ends once nothing has been open for a while (at once when asked to stop).
            if (idle && (stopWhenIdle || HttpClock::now() - idleSince >= std::chrono::milliseconds(kHttpIdleMs))) {
                multi = nullptr;
                workerRunning = false;
                break;
            }
        }
        curl_multi_poll(multi, nullptr, 0, kHttpPollMs, nullptr);
    }
    curl_multi_cleanup(engine);
}

} // namespace

bool GetUserProxyConfig(ProxyConfig* config) {
    HttpLayer& layer = HttpLayer::Get();
    if (layer.TakeFault(Harness::Call::GetUserProxyConfig)) {
        return false;
    }
    if (config == nullptr) {
        SetHttpError(kErrorInvalidParameter);
        return false;
    }
    std::lock_guard<std::mutex> lock(layer.mutex);
    *config = layer.userProxy.value_or(ProxyConfig{});
    return true;
}

Handle* OpenSession(const char16_t* userAgent, uint32_t accessType, const char16_t* proxyName,
                    const char16_t* proxyBypass, uint32_t flags) {
    HttpLayer& layer = HttpLayer::Get();
    if (layer.TakeFault(Harness::Call::OpenSession)) {
        return nullptr;
    }
    if ((accessType != kAccessDefaultProxy && accessType != kAccessNamedProxy) ||
        (accessType == kAccessNamedProxy && (proxyName == nullptr || proxyName[0] == 0))) {
        SetHttpError(kErrorInvalidParameter);
        return nullptr;
    }
    auto session = std::make_shared<Handle>();
    session->kind = HandleKind::Session;
    session->userAgent = HttpToUtf8(userAgent);
    session->accessType = accessType;
    if (accessType == kAccessNamedProxy) {
        session->proxy = HttpToUtf8(proxyName);
        session->proxyBypass = HttpToUtf8(proxyBypass);
    }
    std::lock_guard<std::mutex> lock(layer.mutex);
    session->sessionIndex = static_cast<uint32_t>(layer.sessions.size());
    layer.sessions.push_back({userAgent != nullptr ? std::u16string(userAgent) : std::u16string(), accessType,
                              accessType == kAccessNamedProxy && proxyName ? std::u16string(proxyName) : std::u16string(),
                              accessType == kAccessNamedProxy && proxyBypass ? std::u16string(proxyBypass)
                                                                             : std::u16string(),
                              flags});
    return layer.Register(std::move(session));
}

bool CrackUrl(const char16_t* url, uint32_t length, UrlComponents* components) {
    HttpLayer& layer = HttpLayer::Get();
    if (layer.TakeFault(Harness::Call::CrackUrl)) {
        return false;
    }
    if (url == nullptr || components == nullptr) {
        SetHttpError(kErrorInvalidParameter);
        return false;
    }
    std::u16string text = length == 0 ? std::u16string(url) : std::u16string(url, length);
    const size_t colon = text.find(u"://");
    if (colon == std::u16string::npos) {
        SetHttpError(kErrorUnrecognizedScheme);
        return false;
    }
    std::u16string scheme = text.substr(0, colon);
    for (char16_t& c : scheme) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    uint32_t schemeId = 0;
    uint16_t port = 0;
    if (scheme == u"http") {
        schemeId = kSchemeHttp;
        port = 80;
    } else if (scheme == u"https") {
        schemeId = kSchemeHttps;
        port = 443;
    } else {
        SetHttpError(kErrorUnrecognizedScheme);
        return false;
    }
    const size_t authorityStart = colon + 3;
    size_t authorityEnd = text.find_first_of(u"/?#", authorityStart);
    if (authorityEnd == std::u16string::npos) {
        authorityEnd = text.size();
    }
    const std::u16string authority = text.substr(authorityStart, authorityEnd - authorityStart);
    std::u16string host;
    std::u16string portText;
    if (authority.find(u'@') != std::u16string::npos) {
        SetHttpError(kErrorInvalidUrl);
        return false;
    }
    if (!authority.empty() && authority[0] == u'[') {
        const size_t close = authority.find(u']');
        if (close == std::u16string::npos) {
            SetHttpError(kErrorInvalidUrl);
            return false;
        }
        host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != u':') {
                SetHttpError(kErrorInvalidUrl);
                return false;
            }
            portText = authority.substr(close + 2);
        }
    } else {
        const size_t portColon = authority.find(u':');
        host = authority.substr(0, portColon);
        if (portColon != std::u16string::npos) {
            portText = authority.substr(portColon + 1);
        }
    }
    if (host.empty()) {
        SetHttpError(kErrorInvalidUrl);
        return false;
    }
    for (char16_t c : host) {
        if (c <= u' ' || c == u'\\' || c == 0x7F) {
            SetHttpError(kErrorInvalidUrl);
            return false;
        }
    }
    if (!portText.empty() || authority.find(u':', host.size()) != std::u16string::npos) {
        uint32_t value = 0;
        if (portText.empty() || portText.size() > 5) {
            SetHttpError(kErrorInvalidUrl);
            return false;
        }
        for (char16_t c : portText) {
            if (c < u'0' || c > u'9') {
                SetHttpError(kErrorInvalidUrl);
                return false;
            }
            value = value * 10 + static_cast<uint32_t>(c - u'0');
        }
        if (value == 0 || value > 65535) {
            SetHttpError(kErrorInvalidUrl);
            return false;
        }
        port = static_cast<uint16_t>(value);
    }
    std::u16string path = text.substr(authorityEnd);
    const size_t fragment = path.find(u'#');
    if (fragment != std::u16string::npos) {
        path.resize(fragment);
    }
    if (host.size() + 1 > components->hostNameLength || path.size() + 1 > components->urlPathLength ||
        components->hostName == nullptr || components->urlPath == nullptr) {
        SetHttpError(kErrorInsufficientBuffer);
        return false;
    }
    std::copy(host.begin(), host.end(), components->hostName);
    components->hostName[host.size()] = 0;
    components->hostNameLength = static_cast<uint32_t>(host.size());
    std::copy(path.begin(), path.end(), components->urlPath);
    components->urlPath[path.size()] = 0;
    components->urlPathLength = static_cast<uint32_t>(path.size());
    components->scheme = schemeId;
    components->port = port;
    return true;
}

Handle* Connect(Handle* session, const char16_t* hostName, uint16_t port) {
    HttpLayer& layer = HttpLayer::Get();
    if (layer.TakeFault(Harness::Call::Connect)) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(layer.mutex);
    std::shared_ptr<Handle> parent = layer.Find(session, HandleKind::Session);
    if (parent == nullptr) {
        SetHttpError(kErrorInvalidHandle);
        return nullptr;
    }
    if (hostName == nullptr || hostName[0] == 0) {
        SetHttpError(kErrorInvalidUrl);
        return nullptr;
    }
    auto connection = std::make_shared<Handle>();
    connection->kind = HandleKind::Connection;
    connection->parent = std::move(parent);
    connection->host = HttpToUtf8(hostName);
    connection->port = port != 0 ? port : 80;
    return layer.Register(std::move(connection));
}

Handle* OpenRequest(Handle* connection, const char16_t* verb, const char16_t* objectName, const char16_t* version,
                    const char16_t* referrer, const char16_t* const* acceptTypes, uint32_t flags) {
    HttpLayer& layer = HttpLayer::Get();
    if (layer.TakeFault(Harness::Call::OpenRequest)) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(layer.mutex);
    std::shared_ptr<Handle> parent = layer.Find(connection, HandleKind::Connection);
    if (parent == nullptr) {
        SetHttpError(kErrorInvalidHandle);
        return nullptr;
    }
    if (version != nullptr || referrer != nullptr || acceptTypes != nullptr) {
        SetHttpError(kErrorInvalidParameter);
        return nullptr;
    }
    auto request = std::make_shared<Handle>();
    request->kind = HandleKind::Request;
    request->host = parent->host;
    request->port = parent->port;
    request->parent = std::move(parent);
    request->verb = verb != nullptr ? HttpToUtf8(verb) : "GET";
    request->objectName = objectName != nullptr && objectName[0] != 0 ? HttpToUtf8(objectName) : "/";
    request->secure = (flags & kFlagSecure) != 0;
    for (char c : request->objectName) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            SetHttpError(kErrorInvalidUrl);
            return nullptr;
        }
    }
    return layer.Register(std::move(request));
}

StatusCallback SetStatusCallback(Handle* request, StatusCallback callback, uint32_t mask) {
    HttpLayer& layer = HttpLayer::Get();
    if (layer.TakeFault(Harness::Call::SetStatusCallback)) {
        return kInvalidStatusCallback;
    }
    std::lock_guard<std::mutex> lock(layer.mutex);
    std::shared_ptr<Handle> handle = layer.Find(request, HandleKind::Request);
    if (handle == nullptr) {
        SetHttpError(kErrorInvalidHandle);
        return kInvalidStatusCallback;
    }
    StatusCallback previous = handle->callback;
    handle->callback = callback;
    handle->mask = callback != nullptr ? mask : 0;
    return previous;
}

bool SendRequest(Handle* request, const char16_t* headers, uint32_t headersLength, const void* body,
                 uint32_t bodyLength, uint32_t totalLength, uintptr_t context) {
    HttpLayer& layer = HttpLayer::Get();
    if (layer.TakeFault(Harness::Call::SendRequest)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(layer.mutex);
    std::shared_ptr<Handle> handle = layer.Find(request, HandleKind::Request);
    if (handle == nullptr) {
        SetHttpError(kErrorInvalidHandle);
        return false;
    }
    if (handle->sent) {
        SetHttpError(kErrorIncorrectHandleState);
        return false;
    }
    if (totalLength != bodyLength || (body == nullptr && bodyLength != 0)) {
        SetHttpError(kErrorInvalidParameter);
        return false;
    }
    std::u16string headerText;
    if (headers != nullptr) {
        headerText = headersLength == 0xFFFFFFFFu ? std::u16string(headers) : std::u16string(headers, headersLength);
    }
    handle->requestHeaders = Os::Utf16ToUtf8(headerText);
    handle->body.assign(static_cast<const char*>(body), bodyLength);
    handle->context = context;
    handle->sent = true;
    handle->sendPending = true;
    handle->injectedError = layer.failNextRequest;
    layer.failNextRequest = 0;
    layer.requests.push_back({Os::Utf8ToUtf16(handle->host), handle->port, Os::Utf8ToUtf16(handle->verb),
                              Os::Utf8ToUtf16(handle->objectName), handle->secure, headerText, handle->body,
                              handle->parent->parent->sessionIndex});
    layer.Post({HttpJobKind::Start, handle});
    return true;
}

namespace {

// Checks a request handle for a step of the response: sent, not closed, no step running.
std::shared_ptr<Handle> HttpResponseStep(HttpLayer& layer, Handle* request) {
    std::shared_ptr<Handle> handle = layer.Find(request, HandleKind::Request);
    if (handle == nullptr) {
        SetHttpError(kErrorInvalidHandle);
        return nullptr;
    }
    if (!handle->sent || handle->sendPending || handle->receivePending || handle->queryPending ||
        handle->readPending) {
        SetHttpError(kErrorIncorrectHandleState);
        return nullptr;
    }
    return handle;
}

void HttpWake(HttpLayer& layer) {
    if (layer.multi != nullptr) {
        curl_multi_wakeup(layer.multi);
    }
}

} // namespace

bool ReceiveResponse(Handle* request) {
    HttpLayer& layer = HttpLayer::Get();
    if (layer.TakeFault(Harness::Call::ReceiveResponse)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(layer.mutex);
    std::shared_ptr<Handle> handle = HttpResponseStep(layer, request);
    if (handle == nullptr) {
        return false;
    }
    handle->receivePending = true;
    HttpWake(layer);
    return true;
}

bool QueryStatusCode(Handle* request, uint32_t* status) {
    HttpLayer& layer = HttpLayer::Get();
    if (layer.TakeFault(Harness::Call::QueryStatusCode)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(layer.mutex);
    std::shared_ptr<Handle> handle = layer.Find(request, HandleKind::Request);
    if (handle == nullptr) {
        SetHttpError(kErrorInvalidHandle);
        return false;
    }
    if (!handle->headersComplete || handle->statusCode == 0 || status == nullptr) {
        SetHttpError(kErrorHeaderNotFound);
        return false;
    }
    *status = handle->statusCode;
    return true;
}

bool QueryDataAvailable(Handle* request) {
    HttpLayer& layer = HttpLayer::Get();
    if (layer.TakeFault(Harness::Call::QueryDataAvailable)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(layer.mutex);
    std::shared_ptr<Handle> handle = HttpResponseStep(layer, request);
    if (handle == nullptr) {
        return false;
    }
    handle->queryPending = true;
    HttpWake(layer);
    return true;
}

bool ReadData(Handle* request, void* buffer, uint32_t size) {
    HttpLayer& layer = HttpLayer::Get();
    if (layer.TakeFault(Harness::Call::ReadData)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(layer.mutex);
    std::shared_ptr<Handle> handle = HttpResponseStep(layer, request);
    if (handle == nullptr) {
        return false;
    }
    if (buffer == nullptr && size != 0) {
        SetHttpError(kErrorInvalidParameter);
        return false;
    }
    handle->readPending = true;
    handle->readBuffer = static_cast<uint8_t*>(buffer);
    handle->readSize = size;
    HttpWake(layer);
    return true;
}

bool CloseHandle(Handle* handle) {
    HttpLayer& layer = HttpLayer::Get();
    std::unique_lock<std::mutex> lock(layer.mutex);
    auto it = layer.handles.find(handle);
    if (it == layer.handles.end()) {
        SetHttpError(kErrorInvalidHandle);
        return false;
    }
    std::shared_ptr<Handle> closing = it->second;
    layer.handles.erase(it);
    if (closing->kind != HandleKind::Request) {
        return true;
    }
    closing->closed = true;
    closing->readBuffer = nullptr;
    const std::thread::id self = std::this_thread::get_id();
    layer.callbackDone.wait(lock, [&] { return closing->inCallback == 0 || closing->callbackThread == self; });
    if (closing->sent) {
        layer.Post({HttpJobKind::Remove, closing});
    }
    return true;
}

uint32_t GetLastError() {
    return t_httpLastError;
}

void EndIdleWorker() {
    HttpLayer& layer = HttpLayer::Get();
    std::thread ended;
    {
        std::lock_guard<std::mutex> lock(layer.mutex);
        layer.stopWhenIdle = true;
        if (layer.multi != nullptr) {
            curl_multi_wakeup(layer.multi);
        }
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(layer.mutex);
            if (!layer.workerRunning) {
                ended = std::move(layer.worker);
                break;
            }
            bool open = false;
            for (const auto& entry : layer.handles) {
                open = open || (entry.second->kind == HandleKind::Request && entry.second->sent);
            }
            if (open) {
                break; // requests still open: the worker stays
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (ended.joinable()) {
        ended.join();
    }
    std::lock_guard<std::mutex> lock(layer.mutex);
    layer.stopWhenIdle = false;
}

namespace Harness {

namespace {

void HttpResetLocked(HttpLayer& layer) {
    layer.trustedRoots.clear();
    layer.connectMs = layer.sendMs = layer.receiveMs = 0;
    layer.userProxy.reset();
    layer.faults.clear();
    layer.failNextRequest = 0;
    layer.sessions.clear();
    layer.requests.clear();
    layer.notifications.clear();
    layer.refused.clear();
}

} // namespace

void Attach() {
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    HttpResetLocked(layer);
    layer.attached = true;
}

void Detach() {
    HttpLayer& layer = HttpLayer::Get();
    {
        std::lock_guard<std::mutex> lock(layer.mutex);
        HttpResetLocked(layer);
        layer.attached = false;
    }
    EndIdleWorker();
}

bool IsAttached() {
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    return layer.attached;
}

void Reset() {
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    HttpResetLocked(layer);
}

void SetTrustedRootsFile(const std::string& path) {
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    layer.trustedRoots = path;
}

void SetTimeouts(uint32_t connectMs, uint32_t sendMs, uint32_t receiveMs) {
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    layer.connectMs = connectMs;
    layer.sendMs = sendMs;
    layer.receiveMs = receiveMs;
}

void SetUserProxy(const ProxyConfig& config) {
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    layer.userProxy = config;
}

void FailNextCall(Call call, uint32_t error) {
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    layer.faults[call] = {true, error};
}

void FailNextRequest(uint32_t error) {
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    layer.failNextRequest = error;
}

std::vector<SessionRecord> Sessions() {
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    return layer.sessions;
}

std::vector<RequestRecord> Requests() {
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    return layer.requests;
}

std::vector<NotificationRecord> Notifications() {
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    return layer.notifications;
}

std::vector<std::string> RefusedAddresses() {
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    return layer.refused;
}

uint32_t LayerThreadId() {
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    return layer.layerThreadId;
}

size_t OpenHandleCount() {
    HttpLayer& layer = HttpLayer::Get();
    std::lock_guard<std::mutex> lock(layer.mutex);
    return layer.handles.size();
}

} // namespace Harness

} // namespace Platform::Http
