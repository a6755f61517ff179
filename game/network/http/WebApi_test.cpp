#include "game/network/http/WebApi.h"

#include "game/network/http/ServerTestSupport.h"
#include "game/network/http/WebApiClient.h"
#include "game/resource/KeySettings.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>

namespace Vantor::Network::Http {
namespace {

using Testing::ServerTestEnvironment;

const std::string kWebApiTestKey = "0123456789abcdef";
const std::string kWebApiTestIv = "fedcba9876543210";

// The members of a JSON object of texts.
std::map<std::string, std::string> WebApiJsonMembers(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    std::map<std::string, std::string> members;
    if (document.HasParseError() || !document.IsObject()) {
        members["<not an object>"] = text;
        return members;
    }
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
        members[it->name.GetString()] = it->value.IsString() ? it->value.GetString() : "<not a text>";
    }
    return members;
}

TEST(WebApiFormat, EndpointTableAndClasses) {
    const auto& table = WebApi::EndpointTable();
    ASSERT_EQ(table.size(), 52u);
    EXPECT_EQ(table[0], u"battle_stadium_end");
    EXPECT_EQ(table[5], u"url/get/game/server");
    EXPECT_EQ(table[6], u"request/get/data");
    EXPECT_EQ(table[29], u"online/user/me");
    EXPECT_EQ(table[40], u"online/battle/team/waiting_room/create");
    EXPECT_EQ(table[51], u"debug/error");
    for (int32_t index = 0; index < 52; ++index) {
        const WebApi::EndpointClass expected = (index == 2 || index == 5 || index == 6 || index == 51)
                                                   ? WebApi::EndpointClass::Plain
                                                   : (index == 3 || index == 4) ? WebApi::EndpointClass::Test
                                                                                : WebApi::EndpointClass::Enciphered;
        EXPECT_EQ(WebApi::ClassOf(index), expected) << index;
    }
}

TEST(WebApiFormat, MakeUrlUsesTheGameServerBaseExceptForEndpoint5) {
    WebApi::SetDefaultApiHost("api.example.test:8443");
    EXPECT_EQ(WebApi::MakeUrl(5), u"https://api.example.test:8443/url/get/game/server");
    EXPECT_EQ(WebApi::MakeUrl(6), u"https://api.example.test:8443/request/get/data");
    WebApi::SetGameServerBase(u"https://game.example.test/v1/");
    EXPECT_EQ(WebApi::MakeUrl(5), u"https://api.example.test:8443/url/get/game/server");
    EXPECT_EQ(WebApi::MakeUrl(6), u"https://game.example.test/v1/request/get/data");
    EXPECT_EQ(WebApi::MakeUrl(-1), u"");
    EXPECT_EQ(WebApi::MakeUrl(52), u"");
    WebApi::SetDefaultApiHost("");
    EXPECT_EQ(WebApi::MakeUrl(5), u"");
    EXPECT_EQ(WebApi::MakeUrl(6), u"");
}

TEST(WebApiFormat, FormEscapesOnlyAmpersandPlusAndPercent) {
    EXPECT_EQ(WebApi::MapToForm({{"a", "b"}}), "a=b");
    EXPECT_EQ(WebApi::MapToForm({{"x&y", "1+1=2 %ok/?"}}), "x%26y=1%2B1=2 %25ok/?");
    const std::string two = WebApi::MapToForm({{"a", "1"}, {"b", "2"}});
    EXPECT_TRUE(two == "a=1&b=2" || two == "b=2&a=1") << two;
    EXPECT_EQ(WebApi::MapToForm({}), "");
}

TEST(WebApiFormat, JsonIsCompactWithEscapedTexts) {
    EXPECT_EQ(WebApi::MapToJson({}), "{}");
    EXPECT_EQ(WebApi::MapToJson({{"k", "a\"b\\c\n\x01\xc3\xa9"}}), "{\"k\":\"a\\\"b\\\\c\\n\\u0001\xc3\xa9\"}");
}

TEST(WebApiFormat, CipherLengthsAndLineFeeds) {
    struct Case {
        size_t textLength;
        size_t cipherBytes;
    };
    // 16 bytes of text: a whole padding block; 48 to 63: 64 bytes; 431: 432 bytes = 8 lines of 72.
    const Case cases[] = {{0, 16}, {15, 16}, {16, 32}, {48, 64}, {63, 64}, {431, 432}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.textLength);
        const std::string text(test.textLength, 'j');
        const std::string value = WebApi::AesEncryptBase64Url(text, kWebApiTestKey, kWebApiTestIv);
        const size_t characters = (test.cipherBytes + 2) / 3 * 4;
        const size_t lines = (characters + 71) / 72;
        EXPECT_EQ(value.size(), characters + lines);
        EXPECT_EQ(std::count(value.begin(), value.end(), '\n'), static_cast<long>(lines));
        EXPECT_EQ(value.back(), '\n');
        EXPECT_EQ(value.find("\n\n"), std::string::npos);
        for (size_t line = 1; line < lines; ++line) {
            EXPECT_EQ(value[line * 73 - 1], '\n');
        }
        EXPECT_EQ(WebApi::DecryptBase64Url(value, kWebApiTestKey, kWebApiTestIv), text);
    }
    EXPECT_EQ(WebApi::AesEncryptBase64Url(std::string(16, 'a'), kWebApiTestKey, kWebApiTestIv).size(), 45u);
    const std::string eightyEight = WebApi::AesEncryptBase64Url(std::string(50, 'a'), kWebApiTestKey, kWebApiTestIv);
    EXPECT_EQ(eightyEight.size(), 90u);
    EXPECT_EQ(eightyEight[72], '\n');
    EXPECT_EQ(eightyEight[89], '\n');
}

TEST(WebApiFormat, CipherUsesTheUrlSafeAlphabetAndClearTextWithoutAKey) {
    bool sawSwapped = false;
    for (int i = 0; i < 64; ++i) {
        const std::string text = "{\"n\":\"" + std::to_string(i * 7919) + "\"}";
        const std::string value = WebApi::AesEncryptBase64Url(text, kWebApiTestKey, kWebApiTestIv);
        EXPECT_EQ(value.find_first_of("+/"), std::string::npos);
        sawSwapped = sawSwapped || value.find_first_of("-_") != std::string::npos;
        // The fake server's own decoding reads it back.
        EXPECT_EQ(::Velk::Tools::FakeGameServer::Decipher(value, kWebApiTestKey, kWebApiTestIv), text);
    }
    EXPECT_TRUE(sawSwapped);
    EXPECT_EQ(WebApi::AesEncryptBase64Url("{}", "", kWebApiTestIv), "{}");
    EXPECT_EQ(WebApi::AesEncryptBase64Url("{}", kWebApiTestKey, ""), "{}");
}

TEST(WebApiFormat, ReplyBodiesThatCannotBeRead) {
    auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    const std::string good = ::Velk::Tools::FakeGameServer::Encipher("{\"a\":\"b\"}", kWebApiTestKey, kWebApiTestIv);
    const std::string otherKey = ::Velk::Tools::FakeGameServer::Encipher("{\"a\":\"b\"}", "ZZZZZZZZZZZZZZZZ", kWebApiTestIv);
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
        std::string key;
    };
    const Case cases[] = {
        {"enciphered without a key", bytes(good), ""},
        {"empty", bytes(""), kWebApiTestKey},
        {"not whole blocks", bytes(::Velk::Tools::FakeGameServer::Base64Url(std::string(20, 'q'))), kWebApiTestKey},
        {"garbage", bytes("!!!! ????"), kWebApiTestKey},
        {"bad padding", bytes(otherKey), kWebApiTestKey},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_FALSE(WebApi::DecodeReplyBody(test.body, test.key, kWebApiTestIv).has_value());
    }
    EXPECT_EQ(WebApi::DecodeReplyBody(bytes(good), kWebApiTestKey, kWebApiTestIv), "{\"a\":\"b\"}");
    // Clear text ends at its first NUL; deciphered text after its last "}".
    EXPECT_EQ(WebApi::DecodeReplyBody(bytes(std::string("{\"a\":1}\0tail", 12)), "", ""), "{\"a\":1}");
    const std::string trailing =
        ::Velk::Tools::FakeGameServer::Encipher("{\"a\":\"}\"}\x01\x02not json", kWebApiTestKey, kWebApiTestIv);
    EXPECT_EQ(WebApi::DecodeReplyBody(bytes(trailing), kWebApiTestKey, kWebApiTestIv), "{\"a\":\"}\"}");
}

TEST(WebApiFormat, RequestBodiesByEndpointClass) {
    ServerTestEnvironment env;
    WebApiClient& client = *env.client;
    WebApiRequest plain = client.BuildRequest(2, u"/test", {});
    EXPECT_EQ(plain.headers, u"Content-Type: application/x-www-form-urlencoded");
    EXPECT_EQ(plain.objectName, u"/test");
    ASSERT_EQ(plain.body.rfind("param=", 0), 0u);
    const std::map<std::string, std::string> clientInfo = {{"os", "windows"}, {"revision", "7254"}};
    EXPECT_EQ(WebApiJsonMembers(plain.body.substr(6)), clientInfo);

    // "revision" and "os" replace the builder's; the caller's map is not changed.
    const WebApi::ParamMap mine = {{"revision", "1"}, {"os", "linux"}, {"user_name", "a&b+c%"}};
    WebApiRequest enciphered = client.BuildRequest(9, u"/user/get/list", mine);
    EXPECT_EQ(mine.at("revision"), "1");
    ASSERT_EQ(enciphered.body.rfind("param={", 0), 0u) << "clear before any key, and no request id";
    EXPECT_NE(enciphered.body.find("\"user_name\":\"a%26b%2Bc%25\""), std::string::npos);
    EXPECT_NE(enciphered.body.find("\"revision\":\"7254\""), std::string::npos);

    const Velk::KeySettings* keys = Velk::KeySettings::Installed();
    ASSERT_NE(keys, nullptr);
    for (int32_t index : {3, 4}) {
        WebApiRequest test = client.BuildRequest(index, u"/x", {});
        const size_t param = test.body.find("&param=");
        ASSERT_NE(param, std::string::npos);
        const auto form = [&] {
            std::map<std::string, std::string> fields;
            std::string text = test.body.substr(0, param);
            size_t start = 0;
            while (start <= text.size()) {
                size_t end = std::min(text.find('&', start), text.size());
                const std::string pair = text.substr(start, end - start);
                fields[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
                start = end + 1;
            }
            return fields;
        }();
        EXPECT_EQ(form.size(), 3u);
        EXPECT_EQ(form.at("data"), index == 3 ? "{\"test\":\"hoge\"}" : keys->ServerTestData());
        EXPECT_EQ(form.at("key"), "Rt6yUo2PaqSdFg8HjKlZxg==;");
        EXPECT_EQ(form.at("iv"), "Bn4mVc7XzLkJh5GfDsAq1A==;");
        EXPECT_EQ(form.count("request_id"), 0u);
    }
}

TEST(WebApiFormat, RequestIdAndCipherAfterTheServerHandsThemOut) {
    ServerTestEnvironment env;
    ASSERT_TRUE(env.Round(9).has_value());
    ::Velk::Tools::FakeServerReply issue;
    issue.issueKey = kWebApiTestKey;
    issue.issueIv = kWebApiTestIv;
    issue.issueRequestId = "id&1+%";
    env.server.Script(issue);
    auto reply = env.Round(WebApi::Endpoint::kRequestGetData);
    ASSERT_TRUE(reply && reply->ok);
    EXPECT_TRUE(env.client->HasSessionCipher());

    const WebApi::ParamMap params = {{"user_name", "Zoë & co + 100%"}, {"page", ""}, {"quote", "\"\\"}};
    reply = env.Round(9, params);
    ASSERT_TRUE(reply && reply->ok);
    const auto requests = env.server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_FALSE(requests[0].paramEnciphered);
    EXPECT_EQ(requests[0].form.count("request_id"), 0u);
    const auto& last = requests[2];
    EXPECT_EQ(last.body.rfind("request_id=id%261%2B%25&param=", 0), 0u) << last.body;
    EXPECT_EQ(last.form.at("request_id"), "id&1+%");
    EXPECT_TRUE(last.paramEnciphered);
    ASSERT_TRUE(last.paramReadable);
    WebApi::ParamMap expected = params;
    expected["revision"] = "7254";
    expected["os"] = "windows";
    const std::map<std::string, std::string> sent(expected.begin(), expected.end());
    EXPECT_EQ(last.params, sent);
    // Plain endpoints stay in clear.
    ASSERT_TRUE(env.Round(WebApi::Endpoint::kTest).has_value());
    EXPECT_FALSE(env.server.Requests().back().paramEnciphered);
}

} // namespace
} // namespace Vantor::Network::Http
