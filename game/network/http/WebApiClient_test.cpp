#include "game/network/http/WebApiClient.h"

#include "engine/core/LogTestSupport.h"
#include "game/network/http/ServerTestSupport.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Vantor::Network::Http {
namespace {

using ::Velk::Tools::FakeGameServer;
using ::Velk::Tools::FakeServerReply;
using Testing::ServerTestEnvironment;
using Testing::ServerTestReply;

const std::string kClientTestKey = "KKKKKKKKKKKKKKKK";
const std::string kClientTestIv = "IIIIIIIIIIIIIIII";

std::string ClientTestDocument(const rapidjson::Document& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return buffer.GetString();
}

std::string ClientTestText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// An object nested depth levels deep: {"a":{"a":...{}...}}.
std::string ClientTestNestedObject(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "{\"a\":";
    }
    text += "{}";
    return text + std::string(static_cast<size_t>(depth), '}');
}

// Hands out a session key, IV and request id through endpoint 6.
void ClientTestIssueSession(ServerTestEnvironment& env, const std::string& requestId = "rid-1") {
    FakeServerReply issue;
    issue.issueKey = kClientTestKey;
    issue.issueIv = kClientTestIv;
    issue.issueRequestId = requestId;
    env.server.Script(issue);
    const auto reply = env.Round(WebApi::Endpoint::kRequestGetData);
    ASSERT_TRUE(reply && reply->ok);
    ASSERT_TRUE(env.client->HasSessionCipher());
}

TEST(WebApiClientTest, OutcomeTable) {
    ServerTestEnvironment env;
    struct Case {
        const char* name;
        FakeServerReply reply;
        int32_t index;
        bool ok;
        unsigned status;
        bool bodyKept;
        std::string document;
    };
    FakeServerReply success;
    FakeServerReply failure;
    failure.members = {{"result", "\"false\""}, {"error", "\"ERR_SERVER\""}};
    FakeServerReply unreadable;
    unreadable.rawBody = "not json at all";
    FakeServerReply unavailable;
    unavailable.status = 503;
    unavailable.rawBody = "busy";
    FakeServerReply late;
    late.delayBeforeHeadersMs = 400;
    FakeServerReply ownTimeout;
    ownTimeout.status = 408;
    ownTimeout.rawBody = "{\"result\":\"true\"}";
    FakeServerReply closed;
    closed.closeBeforeStatus = true;
    const Case cases[] = {
        {"result true", success, 2, true, 200, true, ""},
        {"result false", failure, 2, false, 200, true, ""},
        {"unreadable body", unreadable, 2, false, 200, true, "{\"error\":\"INTERNAL_ERROR\"}"},
        {"another status", unavailable, 2, false, 503, false, "{\"error\":\"INTERNAL_ERROR\"}"},
        {"time-out", late, 2, false, 408, false, "{\"error\":\"INTERNAL_TIMEOUT\"}"},
        {"the server's own 408", ownTimeout, 2, false, 408, false, "{\"error\":\"INTERNAL_TIMEOUT\"}"},
        {"failure before any status", closed, 2, false, 0, false, "{\"error\":\"INTERNAL_ERROR\"}"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const bool timesOut = test.reply.delayBeforeHeadersMs > 0;
        Platform::Http::Harness::SetTimeouts(ServerTestEnvironment::kPatientLimitMs, ServerTestEnvironment::kPatientLimitMs,
                                             timesOut ? 150 : ServerTestEnvironment::kPatientLimitMs);
        env.server.Script(test.reply);
        const auto reply = env.Round(test.index);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->ok, test.ok);
        EXPECT_EQ(reply->status, test.status);
        EXPECT_EQ(!reply->body.empty(), test.bodyKept);
        const std::string document = ClientTestDocument(env.client->GetResponse());
        if (test.document.empty()) {
            EXPECT_EQ(document, ClientTestText(reply->body));
        } else {
            EXPECT_EQ(document, test.document);
        }
        EXPECT_FALSE(env.client->IsBusy());
    }
}

TEST(WebApiClientTest, UnknownEndpointOrNoServerFailsThroughTheCallback) {
    ServerTestEnvironment env;
    for (bool noServer : {false, true}) {
        SCOPED_TRACE(noServer);
        if (noServer) {
            WebApi::SetDefaultApiHost("");
        }
        Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
        std::optional<ServerTestReply> reply;
        auto callback = env.MakeCallback(&reply);
        EXPECT_TRUE(env.client->SendRequest(noServer ? 9 : 52, {}, callback));
        EXPECT_FALSE(reply.has_value());
        env.client->Update();
        ASSERT_TRUE(reply.has_value());
        EXPECT_FALSE(reply->ok);
        EXPECT_EQ(reply->status, 0u);
        EXPECT_EQ(ClientTestDocument(env.client->GetResponse()), "{\"error\":\"INTERNAL_ERROR\"}");
        EXPECT_TRUE(Vantor::Testing::LogHas("Network", noServer ? "no game server configured" : "no such endpoint"));
    }
    EXPECT_EQ(env.server.RequestCount(), 0u);
}

TEST(WebApiClientTest, BusyClientRefusesAndKeepsTheFirstCallback) {
    ServerTestEnvironment env;
    std::optional<ServerTestReply> first;
    std::optional<ServerTestReply> second;
    auto firstCallback = env.MakeCallback(&first);
    auto secondCallback = env.MakeCallback(&second);
    ASSERT_TRUE(env.client->Post(2, firstCallback));
    EXPECT_TRUE(env.client->IsBusy());
    EXPECT_FALSE(env.client->Post(2, secondCallback));
    ASSERT_TRUE(env.PumpUntil([&] { return first.has_value(); }));
    EXPECT_FALSE(second.has_value());
    EXPECT_EQ(env.server.RequestCount(), 1u);
}

TEST(WebApiClientTest, SessionValuesAreTakenWhateverTheResult) {
    ServerTestEnvironment env;
    FakeServerReply issue;
    issue.issueKey = kClientTestKey;
    issue.issueIv = kClientTestIv;
    issue.issueRequestId = "rid-false";
    issue.members = {{"result", "\"false\""}};
    env.server.Script(issue);
    const auto reply = env.Round(9);
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(reply->ok);
    EXPECT_TRUE(env.client->HasSessionCipher());
    // The next request goes enciphered with the new id and the server reads it.
    ASSERT_TRUE(env.Round(10, {{"user_name", "n"}}).has_value());
    const auto last = env.server.Requests().back();
    EXPECT_TRUE(last.paramEnciphered);
    EXPECT_TRUE(last.paramReadable);
    EXPECT_EQ(last.form.at("request_id"), "rid-false");
    EXPECT_EQ(last.params.at("user_name"), "n");

    // A request id of another JSON type leaves the stored one.
    FakeServerReply number;
    number.members = {{"request_id", "12"}};
    env.server.Script(number);
    ASSERT_TRUE(env.Round(10).has_value());
    ASSERT_TRUE(env.Round(10).has_value());
    EXPECT_EQ(env.server.Requests().back().form.at("request_id"), "rid-false");
}

TEST(WebApiClientTest, ReleasedRequesterIsNotCalledAndChangesNothing) {
    ServerTestEnvironment env;
    Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
    FakeServerReply issue;
    issue.issueKey = kClientTestKey;
    issue.issueIv = kClientTestIv;
    issue.issueRequestId = "lost";
    env.server.Script(issue);
    std::optional<ServerTestReply> reply;
    auto callback = env.MakeCallback(&reply);
    ASSERT_TRUE(env.client->Post(WebApi::Endpoint::kRequestGetData, callback));
    callback.reset();
    ASSERT_TRUE(env.PumpUntil([&] { return !env.client->IsBusy(); }));
    EXPECT_FALSE(reply.has_value());
    EXPECT_FALSE(env.client->HasSessionCipher());
    EXPECT_EQ(ClientTestDocument(env.client->GetResponse()), "{}");
    // The next request goes in clear without a request id.
    ASSERT_TRUE(env.Round(9).has_value());
    EXPECT_FALSE(env.server.Requests().back().paramEnciphered);
    EXPECT_EQ(env.server.Requests().back().form.count("request_id"), 0u);

    // A time-out still replaces the document.
    Platform::Http::Harness::SetTimeouts(ServerTestEnvironment::kPatientLimitMs, ServerTestEnvironment::kPatientLimitMs, 100);
    FakeServerReply late;
    late.delayBeforeHeadersMs = 300;
    env.server.Script(late);
    auto gone = env.MakeCallback(&reply);
    ASSERT_TRUE(env.client->Post(2, gone));
    gone.reset();
    ASSERT_TRUE(env.PumpUntil([&] { return !env.client->IsBusy(); }));
    EXPECT_EQ(ClientTestDocument(env.client->GetResponse()), "{\"error\":\"INTERNAL_TIMEOUT\"}");
}

TEST(WebApiClientTest, CallbackMayPostTheNextRequest) {
    ServerTestEnvironment env;
    std::optional<ServerTestReply> second;
    auto secondCallback = env.MakeCallback(&second);
    bool accepted = false;
    auto first = std::make_shared<WebApiResponseCallback>([&](bool, unsigned, const std::vector<uint8_t>&) {
        accepted = env.client->Post(2, secondCallback);
    });
    ASSERT_TRUE(env.client->Post(2, first));
    ASSERT_TRUE(env.PumpUntil([&] { return second.has_value(); }));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(env.server.RequestCount(), 2u);
}

TEST(WebApiClientTest, SaveDataIdIsStoredAndSaved) {
    ServerTestEnvironment env;
    env.server.SetSaveDataId("SDI-42");
    const auto reply = env.Round(WebApi::Endpoint::kGetSaveDataId);
    ASSERT_TRUE(reply && reply->ok);
    EXPECT_EQ(WebApi::GetSaveDataId(), "SDI-42");
    EXPECT_EQ(env.saves.masks, std::vector<uint32_t>{1025});
}

TEST(WebApiClientTest, GameServerBaseTakesLaterRequests) {
    ServerTestEnvironment env;
    const auto reply = env.Round(WebApi::Endpoint::kGetGameServerUrl);
    ASSERT_TRUE(reply && reply->ok);
    EXPECT_EQ(WebApi::GetGameServerBase(), ServerTestEnvironment::Wide(env.server.GameServerUrl()));
    ASSERT_TRUE(env.Round(WebApi::Endpoint::kRequestGetData).has_value());
    ASSERT_TRUE(env.Round(WebApi::Endpoint::kGetGameServerUrl).has_value());
    const auto requests = env.server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/url/get/game/server");
    EXPECT_EQ(requests[1].path, "/game/request/get/data");
    EXPECT_EQ(requests[2].path, "/url/get/game/server");
}

TEST(WebApiClientTest, BadRepliesEndInTheirResultWithALogLine) {
    struct Case {
        const char* name;
        FakeServerReply reply;
        bool ok;
        std::string error;     // "error" of the document afterwards ("" = the reply's document)
        std::string logText;
        bool enciphered = false; // sent enciphered after a session was handed out
    };
    auto members = [](std::map<std::string, std::string> extra) {
        FakeServerReply reply;
        reply.members = std::move(extra);
        return reply;
    };
    auto envelope = [](const std::string& text) {
        FakeServerReply reply;
        reply.envelope = text;
        return reply;
    };
    auto raw = [](const std::string& text) {
        FakeServerReply reply;
        reply.rawBody = text;
        return reply;
    };
    const std::string shortKey = FakeGameServer::Base64Url("12345678");
    const Case cases[] = {
        {"malformed JSON", raw("{\"result\":\"true\""), false, "INTERNAL_ERROR", "not JSON"},
        {"array root", envelope("[1,2]"), false, "INTERNAL_ERROR", "not a JSON object", true},
        {"deep nesting", envelope(FakeGameServer::DeepNesting(200000)), false, "INTERNAL_ERROR", "not a JSON object",
         true},
        {"deeply nested object", envelope(ClientTestNestedObject(100000)), false, "", "without \"result\""},
        {"oversize body", raw("{" + std::string(WebApi::kMaxReplyBytes, ' ') + "}"), false, "INTERNAL_ERROR",
         "longer than"},
        {"garbage ciphertext", raw("@@@@not base64 at all"), false, "INTERNAL_ERROR", "cannot be read"},
        {"result a number", members({{"result", "1"}}), false, "", "\"result\" ignored"},
        {"no result", envelope("{\"server_time\":1}"), false, "", "without \"result\""},
        {"key of 8 bytes", members({{"key", "\"" + shortKey + "\""}}), true, "", "8 bytes instead of 16"},
        {"iv a number", members({{"iv", "5"}}), true, "", "\"iv\" ignored"},
        {"data a text", members({{"data", "\"x\""}}), true, "", "\"data\" ignored"},
        {"save data id object a list", members({{"data", "{\"SaveDataId\":[1]}"}}), true, "", "\"SaveDataId\" ignored"},
        {"save data id of 64 characters",
         members({{"data", "{\"SaveDataId\":{\"save_data_id\":\"" + std::string(64, 'S') + "\"}}"}}), false, "",
         "save data id refused"},
        {"save data id with a NUL", members({{"data", "{\"SaveDataId\":{\"save_data_id\":\"a\\u0000b\"}}"}}), false,
         "", "save data id refused"},
        {"http game server", members({{"data", "{\"GameServer\":{\"url\":\"http://127.0.0.1:1/\"}}"}}), true, "",
         "game server address refused"},
        {"game server url a number", members({{"data", "{\"GameServer\":{\"url\":7}}"}}), true, "", "\"url\" ignored"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ServerTestEnvironment env;
        FakeServerReply reply = test.reply;
        if (test.enciphered) {
            ClientTestIssueSession(env);
            reply.cipher = FakeServerReply::Cipher::Enciphered;
        }
        env.server.Script(reply);
        Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
        const auto answer = env.Round(2);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->ok, test.ok);
        const rapidjson::Document& document = env.client->GetResponse();
        if (!test.error.empty()) {
            ASSERT_TRUE(document.HasMember("error"));
            EXPECT_EQ(std::string(document["error"].GetString()), test.error);
        } else {
            EXPECT_TRUE(document.IsObject());
            EXPECT_FALSE(document.HasMember("error"));
        }
        EXPECT_TRUE(Vantor::Testing::LogHas("Network", test.logText)) << test.logText;
        // Nothing of the bad member was taken.
        EXPECT_EQ(env.client->HasSessionCipher(), test.enciphered);
        EXPECT_EQ(WebApi::GetSaveDataId(), "");
        EXPECT_TRUE(env.saves.masks.empty());
        EXPECT_EQ(WebApi::GetGameServerBase(), u"");
    }
}

TEST(WebApiClientTest, EncipheredReplyWithBadPaddingIsInternalError) {
    ServerTestEnvironment env;
    ClientTestIssueSession(env);
    FakeServerReply bad;
    bad.rawBody = FakeGameServer::Encipher("{\"result\":\"true\"}", "ZZZZZZZZZZZZZZZZ", kClientTestIv);
    env.server.Script(bad);
    Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
    const auto reply = env.Round(9);
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(reply->ok);
    EXPECT_EQ(ClientTestDocument(env.client->GetResponse()), "{\"error\":\"INTERNAL_ERROR\"}");
    EXPECT_TRUE(Vantor::Testing::LogHas("Network", "cannot be read"));
    // An enciphered reply with the session key reads.
    const auto good = env.Round(9);
    ASSERT_TRUE(good.has_value());
    EXPECT_TRUE(good->ok);
    EXPECT_NE(ClientTestText(good->body).substr(0, 1), "{");
}

TEST(WebApiClientTest, NoSaveBlockStoresNothing) {
    ServerTestEnvironment env;
    ASSERT_NE(Velk::SaveNetworkData::GetInstance(), nullptr);
    // Another block registers itself and clears the registration when it goes: no block is left.
    std::unique_ptr<Velk::SaveNetworkData> other = std::make_unique<Velk::SaveNetworkData>();
    other.reset();
    ASSERT_EQ(Velk::SaveNetworkData::GetInstance(), nullptr);
    Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
    const auto reply = env.Round(WebApi::Endpoint::kGetSaveDataId);
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->ok);
    EXPECT_TRUE(env.saves.masks.empty());
    EXPECT_TRUE(Vantor::Testing::LogHas("Network", "no network save block"));
}

} // namespace
} // namespace Vantor::Network::Http
