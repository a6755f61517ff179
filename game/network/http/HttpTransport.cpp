#include "game/network/http/HttpTransport.h"

#include "engine/core/Log.h"
#include "game/network/http/WebApiClient.h"
#include "platform/http/Http.h"
#include "platform/os/Text.h"

#include <thread>

namespace Vantor::Network::Http {

namespace HttpApi = Platform::Http;

namespace {

constexpr uint32_t kTransportUrlBufferLength = 1024;
constexpr size_t kTransportResponseReserve = 1024;

} // namespace

HttpTransport::HttpTransport(const WebApiClient& client) : m_client(client) {
    m_response.reserve(kTransportResponseReserve);
}

HttpTransport::~HttpTransport() {
    // A notification on the layer's thread may be closing the request right now: whoever takes the
    // request handle closes it; the other side waits until that close has finished.
    HttpApi::Handle* request = m_request.exchange(nullptr);
    if (request != nullptr) {
        HttpApi::SetStatusCallback(request, nullptr, 0);
        HttpApi::CloseHandle(request);
    } else if (m_started) {
        while (!m_complete.load(std::memory_order_acquire)) {
            std::this_thread::yield();
        }
    }
    Close();
    HttpApi::EndIdleWorker();
}

bool HttpTransport::IsRunning() const {
    return m_session.load() != nullptr && m_connection.load() != nullptr;
}

void HttpTransport::Start(int32_t index, const WebApi::ParamMap& params) {
    if (IsRunning()) {
        return;
    }
    m_complete.store(false, std::memory_order_relaxed);
    m_started = true;
    m_errorCode = kRunning;
    m_httpStatus = 0;
    m_response.clear();

    HttpApi::ProxyConfig proxy;
    const bool haveProxy = HttpApi::GetUserProxyConfig(&proxy) && !proxy.proxy.empty();
    HttpApi::Handle* session =
        haveProxy ? HttpApi::OpenSession(kUserAgent, HttpApi::kAccessNamedProxy, proxy.proxy.c_str(),
                                       proxy.proxyBypass.empty() ? nullptr : proxy.proxyBypass.c_str(), HttpApi::kFlagAsync)
                  : HttpApi::OpenSession(kUserAgent, HttpApi::kAccessDefaultProxy, nullptr, nullptr, HttpApi::kFlagAsync);
    if (session == nullptr) {
        Fail(kErrorSession, HttpApi::GetLastError());
        return;
    }
    m_session.store(session);

    const std::u16string url = WebApi::MakeUrl(index);
    if (url.empty()) {
        if (!WebApi::IsValidEndpoint(index)) {
            LogPrint("Network", "request to endpoint %d refused: no such endpoint", index);
        } else {
            LogPrint("Network", "request to endpoint %d refused: no game server configured (VANTOR_API_HOST)", index);
        }
        Fail(kErrorUrl, 0);
        return;
    }
    char16_t host[kTransportUrlBufferLength];
    char16_t path[kTransportUrlBufferLength];
    HttpApi::UrlComponents parts;
    parts.hostName = host;
    parts.hostNameLength = kTransportUrlBufferLength;
    parts.urlPath = path;
    parts.urlPathLength = kTransportUrlBufferLength;
    if (!HttpApi::CrackUrl(url.c_str(), static_cast<uint32_t>(url.size()), &parts)) {
        Fail(kErrorUrl, HttpApi::GetLastError());
        return;
    }
    HttpApi::Handle* connection = HttpApi::Connect(session, host, parts.port);
    if (connection == nullptr) {
        Fail(kErrorConnect, HttpApi::GetLastError());
        return;
    }
    m_connection.store(connection);

    WebApiRequest request = m_client.BuildRequest(index, std::u16string(path, parts.urlPathLength), params);
    m_body = std::move(request.body);
    HttpApi::Handle* handle =
        HttpApi::OpenRequest(connection, u"POST", request.objectName.c_str(), nullptr, nullptr, nullptr,
                           parts.scheme == HttpApi::kSchemeHttps ? HttpApi::kFlagSecure : 0);
    if (handle == nullptr) {
        Fail(kErrorOpenRequest, HttpApi::GetLastError());
        return;
    }
    m_request.store(handle);
    if (HttpApi::SetStatusCallback(handle, &HttpTransport::OnStatus, HttpApi::kAllCompletions) ==
        HttpApi::kInvalidStatusCallback) {
        Fail(kErrorCallback, HttpApi::GetLastError());
        return;
    }
    const uint32_t bodyLength = static_cast<uint32_t>(m_body.size());
    if (!HttpApi::SendRequest(handle, request.headers.c_str(), static_cast<uint32_t>(request.headers.size()),
                            m_body.data(), bodyLength, bodyLength, reinterpret_cast<uintptr_t>(this))) {
        Fail(kErrorSend, HttpApi::GetLastError());
    }
}

void HttpTransport::Close() {
    HttpApi::Handle* request = m_request.exchange(nullptr);
    if (request != nullptr) {
        HttpApi::SetStatusCallback(request, nullptr, 0);
        HttpApi::CloseHandle(request);
    }
    if (HttpApi::Handle* connection = m_connection.exchange(nullptr)) {
        HttpApi::CloseHandle(connection);
    }
    if (HttpApi::Handle* session = m_session.exchange(nullptr)) {
        HttpApi::CloseHandle(session);
    }
    m_body.clear();
    m_readBuffer.reset();
    m_complete.store(true, std::memory_order_release);
}

void HttpTransport::Fail(int32_t code, uint32_t error) {
    if (error == HttpApi::kErrorTimeout) {
        m_httpStatus = kTimeoutStatus;
    }
    m_errorCode = code;
    Close();
}

void HttpTransport::OnStatus(HttpApi::Handle* handle, uintptr_t context, uint32_t status, void* info,
                             uint32_t infoLength) {
    if (context == 0) {
        return;
    }
    reinterpret_cast<HttpTransport*>(context)->HandleStatus(handle, status, info, infoLength);
}

void HttpTransport::HandleStatus(HttpApi::Handle* request, uint32_t status, void* info, uint32_t infoLength) {
    switch (status) {
    case HttpApi::kStatusSendRequestComplete:
        if (!HttpApi::ReceiveResponse(request)) {
            Fail(kErrorReceive, HttpApi::GetLastError());
        }
        break;
    case HttpApi::kStatusHeadersAvailable: {
        uint32_t code = 0;
        if (!HttpApi::QueryStatusCode(request, &code)) {
            Fail(kErrorReceive, HttpApi::GetLastError());
            break;
        }
        m_httpStatus = code;
        if (code != 200) {
            m_errorCode = kFinished;
            Close();
        } else if (!HttpApi::QueryDataAvailable(request)) {
            Fail(kErrorQueryData, HttpApi::GetLastError());
        }
        break;
    }
    case HttpApi::kStatusDataAvailable: {
        const uint32_t available = info != nullptr ? *static_cast<const uint32_t*>(info) : 0;
        if (available == 0) {
            m_errorCode = kFinished;
            Close();
            break;
        }
        if (available > WebApi::kMaxReplyBytes || m_response.size() > WebApi::kMaxReplyBytes - available) {
            LogPrint("Network", "reply refused: longer than %zu bytes", WebApi::kMaxReplyBytes);
            m_response.clear();
            m_response.shrink_to_fit();
            Fail(kErrorRead, 0);
            break;
        }
        m_readBuffer = std::make_unique<uint8_t[]>(static_cast<size_t>(available) + 1);
        if (!HttpApi::ReadData(request, m_readBuffer.get(), available)) {
            const uint32_t error = HttpApi::GetLastError();
            m_readBuffer.reset();
            Fail(kErrorRead, error);
        }
        break;
    }
    case HttpApi::kStatusReadComplete:
        if (m_readBuffer != nullptr && infoLength > 0) {
            m_response.insert(m_response.end(), m_readBuffer.get(), m_readBuffer.get() + infoLength);
            m_readBuffer.reset();
            if (!HttpApi::QueryDataAvailable(request)) {
                Fail(kErrorQueryData, HttpApi::GetLastError());
            }
        }
        break;
    case HttpApi::kStatusRequestError: {
        const auto* result = static_cast<const HttpApi::AsyncResult*>(info);
        Fail(kErrorSend, result != nullptr ? result->error : 0);
        break;
    }
    default:
        break;
    }
}

} // namespace Vantor::Network::Http
