#include "game/network/http/HttpTransport.h"

#include "game/network/http/ServerTestSupport.h"
#include "platform/http/Http.h"
#include "platform/os/Thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Vantor::Network::Http {
namespace {

using Platform::Http::Harness::Call;
using Testing::ServerTestEnvironment;
using ::Velk::Tools::FakeGameServer;
using ::Velk::Tools::FakeServerReply;

// Starts the transport on endpoint 2 and waits for its completion.
bool TransportRun(HttpTransport& transport, int32_t index = WebApi::Endpoint::kTest) {
    transport.Start(index, {});
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!transport.IsComplete()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(HttpTransportTest, EachFailedStepEndsWithItsCodeAndTimeoutsWith408) {
    struct Case {
        Call call;
        int32_t code;
        uint32_t statusAfter; // status once the headers were read (0 before)
    };
    const Case cases[] = {
        {Call::OpenSession, 1, 0},      {Call::CrackUrl, 2, 0},         {Call::Connect, 3, 0},
        {Call::OpenRequest, 4, 0},      {Call::SendRequest, 5, 0},      {Call::SetStatusCallback, 6, 0},
        {Call::ReceiveResponse, 7, 0},  {Call::QueryStatusCode, 7, 0},  {Call::QueryDataAvailable, 8, 200},
        {Call::ReadData, 9, 200},
    };
    ServerTestEnvironment env;
    for (const Case& test : cases) {
        for (uint32_t error : {Platform::Http::kErrorInternal, Platform::Http::kErrorTimeout}) {
            SCOPED_TRACE(testing::Message() << "code " << test.code << " error " << error);
            Platform::Http::Harness::FailNextCall(test.call, error);
            HttpTransport transport(*env.client);
            ASSERT_TRUE(TransportRun(transport));
            EXPECT_EQ(transport.GetErrorCode(), test.code);
            EXPECT_EQ(transport.GetHttpStatus(), error == Platform::Http::kErrorTimeout ? 408u : test.statusAfter);
            EXPECT_TRUE(transport.GetResponseBytes().empty());
            EXPECT_FALSE(transport.IsRunning());
            EXPECT_EQ(Platform::Http::Harness::OpenHandleCount(), 0u);
        }
    }
    // A request error carries its own code.
    Platform::Http::Harness::FailNextRequest(Platform::Http::kErrorTimeout);
    HttpTransport transport(*env.client);
    ASSERT_TRUE(TransportRun(transport));
    EXPECT_EQ(transport.GetErrorCode(), 5);
    EXPECT_EQ(transport.GetHttpStatus(), 408u);
}

TEST(HttpTransportTest, RepliesAndFailuresFromTheServer) {
    ServerTestEnvironment env;
    struct Case {
        const char* name;
        FakeServerReply reply;
        uint32_t receiveTimeoutMs;
        int32_t code;
        uint32_t status;
        std::string body;
    };
    FakeServerReply notFound;
    notFound.status = 404;
    notFound.rawBody = "no such page";
    FakeServerReply empty;
    empty.rawBody = "";
    FakeServerReply late;
    late.delayBeforeHeadersMs = 500;
    late.rawBody = "{}";
    FakeServerReply lateBody;
    lateBody.delayMidBodyMs = 500;
    lateBody.rawBody = std::string(64, 'x');
    FakeServerReply cut;
    cut.closeMidBody = true;
    cut.rawBody = std::string(64, 'y');
    FakeServerReply closed;
    closed.closeBeforeStatus = true;
    FakeServerReply serverTimeout;
    serverTimeout.status = 408;
    serverTimeout.rawBody = "slow";
    FakeServerReply big;
    big.rawBody = std::string(WebApi::kMaxReplyBytes + 1, 'z');
    FakeServerReply body;
    body.rawBody = "{\"result\":\"true\"}";
    const Case cases[] = {
        {"404 with a body", notFound, ServerTestEnvironment::kPatientLimitMs, 0, 404, ""},
        {"200 with an empty body", empty, ServerTestEnvironment::kPatientLimitMs, 0, 200, ""},
        {"200 with a body", body, ServerTestEnvironment::kPatientLimitMs, 0, 200, "{\"result\":\"true\"}"},
        {"delay before the headers", late, 150, 5, 408, ""},
        {"delay in the body", lateBody, 150, 5, 408, std::string(32, 'x')},
        {"close in the body", cut, ServerTestEnvironment::kPatientLimitMs, 5, 200, std::string(32, 'y')},
        {"close before the status", closed, ServerTestEnvironment::kPatientLimitMs, 5, 0, ""},
        {"the server's own 408", serverTimeout, ServerTestEnvironment::kPatientLimitMs, 0, 408, ""},
        {"a reply over the limit", big, ServerTestEnvironment::kPatientLimitMs, 9, 200, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Platform::Http::Harness::SetTimeouts(ServerTestEnvironment::kPatientLimitMs, ServerTestEnvironment::kPatientLimitMs,
                                             test.receiveTimeoutMs);
        env.server.Script(test.reply);
        HttpTransport transport(*env.client);
        ASSERT_TRUE(TransportRun(transport));
        EXPECT_EQ(transport.GetErrorCode(), test.code);
        EXPECT_EQ(transport.GetHttpStatus(), test.status);
        const std::string received(transport.GetResponseBytes().begin(), transport.GetResponseBytes().end());
        EXPECT_EQ(received.size(), test.body.size());
        EXPECT_TRUE(received == test.body);
        EXPECT_EQ(Platform::Http::Harness::OpenHandleCount(), 0u);
    }
}

TEST(HttpTransportTest, SecureFlagFollowsTheScheme) {
    for (FakeGameServer::Security security : {FakeGameServer::Security::Plain, FakeGameServer::Security::Tls}) {
        ServerTestEnvironment env(security);
        HttpTransport transport(*env.client);
        ASSERT_TRUE(TransportRun(transport));
        EXPECT_EQ(transport.GetErrorCode(), 0);
        const auto requests = Platform::Http::Harness::Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].secure, security == FakeGameServer::Security::Tls);
        EXPECT_EQ(requests[0].verb, u"POST");
        EXPECT_EQ(requests[0].objectName, u"/test");
        EXPECT_EQ(requests[0].headers, u"Content-Type: application/x-www-form-urlencoded");
        const auto sessions = Platform::Http::Harness::Sessions();
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_EQ(sessions[0].userAgent, u"KVRN");
        EXPECT_EQ(sessions[0].accessType, Platform::Http::kAccessDefaultProxy);
        EXPECT_EQ(sessions[0].flags, Platform::Http::kFlagAsync);
    }
}

TEST(HttpTransportTest, UserProxyOpensTheSessionWithItsNames) {
    ServerTestEnvironment env;
    Platform::Http::ProxyConfig proxy;
    proxy.proxy = u"127.0.0.1:1";
    proxy.proxyBypass = u"<local>";
    Platform::Http::Harness::SetUserProxy(proxy);
    HttpTransport transport(*env.client);
    ASSERT_TRUE(TransportRun(transport));
    const auto sessions = Platform::Http::Harness::Sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].accessType, Platform::Http::kAccessNamedProxy);
    EXPECT_EQ(sessions[0].proxyName, u"127.0.0.1:1");
    EXPECT_EQ(sessions[0].proxyBypass, u"<local>");
    EXPECT_EQ(transport.GetErrorCode(), 5); // nothing listens on the proxy's port
}

TEST(HttpTransportTest, StartWhileRunningChangesNothing) {
    ServerTestEnvironment env;
    FakeServerReply slow;
    slow.delayBeforeHeadersMs = 100;
    slow.rawBody = "first";
    env.server.Script(slow);
    HttpTransport transport(*env.client);
    transport.Start(WebApi::Endpoint::kTest, {});
    ASSERT_TRUE(transport.IsRunning());
    transport.Start(9, {{"user_name", "second"}});
    while (!transport.IsComplete()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(std::string(transport.GetResponseBytes().begin(), transport.GetResponseBytes().end()), "first");
    EXPECT_EQ(Platform::Http::Harness::Requests().size(), 1u);
    EXPECT_EQ(env.server.RequestCount(), 1u);
}

TEST(HttpTransportTest, UntrustedOrMisaddressedCertificatesNeverReachTheServer) {
    for (FakeGameServer::Security security :
         {FakeGameServer::Security::UntrustedCertificate, FakeGameServer::Security::OtherAddressCertificate}) {
        ServerTestEnvironment env(security);
        HttpTransport transport(*env.client);
        ASSERT_TRUE(TransportRun(transport));
        EXPECT_EQ(transport.GetErrorCode(), 5);
        EXPECT_EQ(transport.GetHttpStatus(), 0u);
        EXPECT_EQ(env.server.RequestCount(), 0u);
        EXPECT_EQ(Platform::Http::Harness::OpenHandleCount(), 0u);
    }
}

TEST(HttpTransportTest, RefusedAndForbiddenAddressesFailAsRequestErrors) {
    ServerTestEnvironment env;
    struct Case {
        std::u16string base;
        size_t refused;
    };
    const Case cases[] = {{u"https://127.0.0.1:1/", 0}, {u"https://192.0.2.1/", 1}};
    for (const Case& test : cases) {
        WebApi::SetGameServerBase(test.base);
        HttpTransport transport(*env.client);
        ASSERT_TRUE(TransportRun(transport));
        EXPECT_EQ(transport.GetErrorCode(), 5);
        EXPECT_EQ(transport.GetHttpStatus(), 0u);
        EXPECT_EQ(Platform::Http::Harness::RefusedAddresses().size(), test.refused);
        EXPECT_EQ(Platform::Http::Harness::OpenHandleCount(), 0u);
    }
}

TEST(HttpTransportTest, NoServerOrNoEndpointFailsAtOnceWithCode2) {
    ServerTestEnvironment env;
    HttpTransport transport(*env.client);
    transport.Start(52, {});
    EXPECT_TRUE(transport.IsComplete());
    EXPECT_EQ(transport.GetErrorCode(), 2);
    WebApi::SetDefaultApiHost("");
    transport.Start(WebApi::Endpoint::kTest, {});
    EXPECT_TRUE(transport.IsComplete());
    EXPECT_EQ(transport.GetErrorCode(), 2);
    EXPECT_EQ(Platform::Http::Harness::Requests().size(), 0u);
    EXPECT_EQ(Platform::Http::Harness::OpenHandleCount(), 0u);
}

TEST(HttpTransportTest, NotificationsRunOnTheLayerThread) {
    ServerTestEnvironment env;
    HttpTransport transport(*env.client);
    ASSERT_TRUE(TransportRun(transport));
    const uint32_t self = Platform::Os::GetCurrentThreadId();
    const auto log = Platform::Http::Harness::Notifications();
    ASSERT_GE(log.size(), 3u);
    for (const auto& record : log) {
        EXPECT_NE(record.threadId, self);
    }
}

TEST(HttpTransportTest, DestroyedWhileRunningClosesEverything) {
    ServerTestEnvironment env;
    for (int delay : {0, 1, 5, 20}) {
        FakeServerReply reply;
        reply.delayBeforeHeadersMs = delay;
        reply.rawBody = std::string(100000, 'a');
        env.server.Script(reply);
        {
            HttpTransport transport(*env.client);
            transport.Start(WebApi::Endpoint::kTest, {});
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        }
        EXPECT_EQ(Platform::Http::Harness::OpenHandleCount(), 0u);
    }
}

} // namespace
} // namespace Vantor::Network::Http
