#include "platform/http/Http.h"

#include "platform/http/HttpHarness.h"
#include "platform/os/TempFolder.h"
#include "platform/os/Thread.h"
#include "tools/fakeserver/FakeGameServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Platform::Http {
namespace {

using Velk::Tools::FakeGameServer;
using Velk::Tools::FakeServerReply;

// A client of the layer that walks one request through its steps from the notifications and keeps
// what came back.
struct HttpTestClient {
    std::mutex mutex;
    std::vector<uint32_t> statuses;
    std::string body;
    uint32_t status = 0;
    uint32_t error = 0;
    std::atomic<bool> done{false};
    Handle* request = nullptr;
    std::vector<char> buffer;
    uint32_t callerThread = 0;
    bool reentered = false;

    static void OnStatus(Handle* handle, uintptr_t context, uint32_t code, void* info, uint32_t length) {
        auto* self = reinterpret_cast<HttpTestClient*>(context);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->statuses.push_back(code);
        switch (code) {
        case kStatusSendRequestComplete:
            ReceiveResponse(handle);
            break;
        case kStatusHeadersAvailable:
            QueryStatusCode(handle, &self->status);
            QueryDataAvailable(handle);
            break;
        case kStatusDataAvailable: {
            const uint32_t available = *static_cast<uint32_t*>(info);
            if (available == 0) {
                self->done = true;
                break;
            }
            self->buffer.assign(available, 0);
            ReadData(handle, self->buffer.data(), available);
            break;
        }
        case kStatusReadComplete:
            self->body.append(static_cast<const char*>(info), length);
            QueryDataAvailable(handle);
            break;
        case kStatusRequestError:
            self->error = static_cast<AsyncResult*>(info)->error;
            self->done = true;
            break;
        default:
            break;
        }
    }

    bool WaitDone() {
        for (int i = 0; i < 1000 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done;
    }
};

class HttpLayerTest : public ::testing::Test {
protected:
    // Opens session, connection and request for the URL and sends body with the test client.
    bool Send(const std::u16string& url, const std::string& body, HttpTestClient* client) {
        char16_t host[1024];
        char16_t path[1024];
        UrlComponents parts;
        parts.hostName = host;
        parts.hostNameLength = 1024;
        parts.urlPath = path;
        parts.urlPathLength = 1024;
        if (!CrackUrl(url.c_str(), 0, &parts)) {
            return false;
        }
        m_session = OpenSession(u"KVRN", kAccessDefaultProxy, nullptr, nullptr, kFlagAsync);
        m_connection = Connect(m_session, host, parts.port);
        client->request = OpenRequest(m_connection, u"POST", path, nullptr, nullptr, nullptr,
                                      parts.scheme == kSchemeHttps ? kFlagSecure : 0);
        if (client->request == nullptr) {
            return false;
        }
        SetStatusCallback(client->request, &HttpTestClient::OnStatus, kAllCompletions);
        const std::u16string headers = u"Content-Type: application/x-www-form-urlencoded";
        return SendRequest(client->request, headers.c_str(), static_cast<uint32_t>(headers.size()), body.data(),
                           static_cast<uint32_t>(body.size()), static_cast<uint32_t>(body.size()),
                           reinterpret_cast<uintptr_t>(client));
    }

    void CloseAll(HttpTestClient* client) {
        CloseHandle(client->request);
        CloseHandle(m_connection);
        CloseHandle(m_session);
    }

    Harness::ScopedAttach m_attach;
    Platform::Os::TestSupport::TempFolder m_folder{"velk-http"};
    Handle* m_session = nullptr;
    Handle* m_connection = nullptr;
};

TEST_F(HttpLayerTest, CrackUrlSplitsHttpAndHttpsUrls) {
    struct Case {
        std::u16string url;
        bool ok;
        uint32_t scheme;
        std::u16string host;
        uint16_t port;
        std::u16string path;
    };
    const Case cases[] = {
        {u"https://example.test/", true, kSchemeHttps, u"example.test", 443, u"/"},
        {u"http://127.0.0.1:8080/a/b?x=1#frag", true, kSchemeHttp, u"127.0.0.1", 8080, u"/a/b?x=1"},
        {u"HTTPS://h:1", true, kSchemeHttps, u"h", 1, u""},
        {u"https://[::1]:99/p", true, kSchemeHttps, u"::1", 99, u"/p"},
        {u"ftp://h/", false, 0, u"", 0, u""},
        {u"https://h:0/", false, 0, u"", 0, u""},
        {u"https://h:70000/", false, 0, u"", 0, u""},
        {u"https://user@h/", false, 0, u"", 0, u""},
        {u"https:///path", false, 0, u"", 0, u""},
        {u"no scheme", false, 0, u"", 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url.begin(), c.url.end()));
        char16_t host[64];
        char16_t path[64];
        UrlComponents parts;
        parts.hostName = host;
        parts.hostNameLength = 64;
        parts.urlPath = path;
        parts.urlPathLength = 64;
        ASSERT_EQ(CrackUrl(c.url.c_str(), 0, &parts), c.ok);
        if (c.ok) {
            EXPECT_EQ(parts.scheme, c.scheme);
            EXPECT_EQ(std::u16string(host, parts.hostNameLength), c.host);
            EXPECT_EQ(parts.port, c.port);
            EXPECT_EQ(std::u16string(path, parts.urlPathLength), c.path);
        }
    }
    char16_t tiny[4];
    char16_t path[64];
    UrlComponents parts;
    parts.hostName = tiny;
    parts.hostNameLength = 4;
    parts.urlPath = path;
    parts.urlPathLength = 64;
    EXPECT_FALSE(CrackUrl(u"https://longhost/", 0, &parts));
    EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);
}

TEST_F(HttpLayerTest, PostOverTlsRunsEveryStepOnTheLayerThread) {
    FakeGameServer server(FakeGameServer::Security::Tls, m_folder.Path());
    Harness::SetTrustedRootsFile(server.TrustedRootsFile());
    HttpTestClient client;
    const std::string url = server.BaseUrl() + "test";
    ASSERT_TRUE(Send(std::u16string(url.begin(), url.end()), "param={}", &client));
    ASSERT_TRUE(client.WaitDone());
    EXPECT_EQ(client.error, 0u);
    EXPECT_EQ(client.status, 200u);
    EXPECT_EQ(client.body.substr(0, 1), "{");
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].body, "param={}");
    EXPECT_EQ(server.Requests()[0].headers.at("user-agent"), "KVRN");
    EXPECT_EQ(server.Requests()[0].headers.at("content-type"), "application/x-www-form-urlencoded");

    const uint32_t caller = Platform::Os::GetCurrentThreadId();
    const std::vector<Harness::NotificationRecord> log = Harness::Notifications();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0].status, kStatusSendRequestComplete);
    EXPECT_EQ(log[1].status, kStatusHeadersAvailable);
    for (const Harness::NotificationRecord& record : log) {
        EXPECT_NE(record.threadId, caller);
        EXPECT_EQ(record.threadId, Harness::LayerThreadId());
    }
    const std::vector<Harness::RequestRecord> requests = Harness::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].secure);
    EXPECT_EQ(requests[0].verb, u"POST");
    EXPECT_EQ(requests[0].objectName, u"/test");
    CloseAll(&client);
    EXPECT_EQ(Harness::OpenHandleCount(), 0u);
}

TEST_F(HttpLayerTest, AddressOutsideLoopbackIsRefusedBeforeAnySocket) {
    HttpTestClient client;
    ASSERT_TRUE(Send(u"http://192.0.2.1:9/test", "x", &client));
    ASSERT_TRUE(client.WaitDone());
    EXPECT_EQ(client.error, kErrorCannotConnect);
    ASSERT_EQ(Harness::RefusedAddresses().size(), 1u);
    EXPECT_EQ(Harness::RefusedAddresses()[0], "192.0.2.1");
    CloseAll(&client);
}

TEST_F(HttpLayerTest, ProxyOutsideLoopbackIsRefused) {
    FakeGameServer server(FakeGameServer::Security::Plain, m_folder.Path());
    Handle* session = OpenSession(u"KVRN", kAccessNamedProxy, u"192.0.2.7:8080", u"<local>", kFlagAsync);
    Handle* connection = Connect(session, u"127.0.0.1", server.Port());
    HttpTestClient client;
    client.request = OpenRequest(connection, u"POST", u"/test", nullptr, nullptr, nullptr, 0);
    SetStatusCallback(client.request, &HttpTestClient::OnStatus, kAllCompletions);
    ASSERT_TRUE(SendRequest(client.request, nullptr, 0, "", 0, 0, reinterpret_cast<uintptr_t>(&client)));
    ASSERT_TRUE(client.WaitDone());
    EXPECT_EQ(client.error, kErrorCannotConnect);
    EXPECT_EQ(server.RequestCount(), 0u);
    ASSERT_EQ(Harness::RefusedAddresses().size(), 1u);
    EXPECT_EQ(Harness::RefusedAddresses()[0], "192.0.2.7");
    ASSERT_EQ(Harness::Sessions().size(), 1u);
    EXPECT_EQ(Harness::Sessions()[0].proxyName, u"192.0.2.7:8080");
    CloseHandle(client.request);
    CloseHandle(connection);
    CloseHandle(session);
}

TEST_F(HttpLayerTest, CloseWaitsForARunningNotificationAndNoneFollows) {
    FakeGameServer server(FakeGameServer::Security::Plain, m_folder.Path());
    struct Slow {
        static void OnStatus(Handle*, uintptr_t context, uint32_t code, void*, uint32_t) {
            auto* state = reinterpret_cast<std::atomic<int>*>(context);
            state->fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            state->fetch_add(100);
        }
    };
    std::atomic<int> state{0};
    Handle* session = OpenSession(u"KVRN", kAccessDefaultProxy, nullptr, nullptr, kFlagAsync);
    Handle* connection = Connect(session, u"127.0.0.1", server.Port());
    Handle* request = OpenRequest(connection, u"POST", u"/test", nullptr, nullptr, nullptr, 0);
    SetStatusCallback(request, &Slow::OnStatus, kAllCompletions);
    ASSERT_TRUE(SendRequest(request, nullptr, 0, "a", 1, 1, reinterpret_cast<uintptr_t>(&state)));
    while (state.load() == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(CloseHandle(request));
    EXPECT_EQ(state.load(), 101); // the running notification ended before the close returned
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(state.load(), 101);
    EXPECT_FALSE(CloseHandle(request));
    EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
    CloseHandle(connection);
    CloseHandle(session);
    EXPECT_EQ(Harness::OpenHandleCount(), 0u);
}

TEST_F(HttpLayerTest, InjectedFaultsFailTheirCallWithTheError) {
    Harness::FailNextCall(Harness::Call::OpenSession, kErrorTimeout);
    EXPECT_EQ(OpenSession(u"KVRN", kAccessDefaultProxy, nullptr, nullptr, kFlagAsync), nullptr);
    EXPECT_EQ(GetLastError(), kErrorTimeout);
    Handle* session = OpenSession(u"KVRN", kAccessDefaultProxy, nullptr, nullptr, kFlagAsync);
    ASSERT_NE(session, nullptr);
    Handle* connection = Connect(session, u"127.0.0.1", 1);
    Handle* request = OpenRequest(connection, u"POST", u"/x", nullptr, nullptr, nullptr, 0);
    Harness::FailNextCall(Harness::Call::SetStatusCallback, kErrorInternal);
    EXPECT_EQ(SetStatusCallback(request, &HttpTestClient::OnStatus, kAllCompletions), kInvalidStatusCallback);
    EXPECT_EQ(Harness::OpenHandleCount(), 3u);
    CloseHandle(request);
    CloseHandle(connection);
    CloseHandle(session);
}

} // namespace
} // namespace Platform::Http
