#include "game/network/http/WebApi.h"

#include "engine/core/Log.h"
#include "game/data/SaveNetworkData.h"
#include "game/network/peer/SteamNetworkManager.h"
#include "platform/os/Environment.h"
#include "platform/os/Text.h"

#include <cryptopp/aes.h>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace Vantor::Network::Http::WebApi {

namespace {

const char16_t* const kWebApiPaths[kEndpointCount] = {
    u"battle_stadium_end",
    u"get_battle_stadium_ranking",
    u"test",
    u"encrypt",
    u"decrypt",
    u"url/get/game/server",
    u"request/get/data",
    u"user/register",
    u"user/get/save_data_id",
    u"user/get/list",
    u"user/get/me",
    u"mission/post",
    u"mission/get/list",
    u"mission/get/list/pickup",
    u"mission/get/list/latest",
    u"mission/post/result",
    u"mission/post/vote",
    u"mission/post/publish",
    u"comment/get/list",
    u"comment/post",
    u"ranking/get/mission",
    u"ranking/get/my_mission",
    u"ranking/get/player",
    u"ranking/get/creator",
    u"official_mission/get/list",
    u"official_mission/post/result",
    u"official_mission/post/vote",
    u"official_mission/comment/get/list",
    u"official_mission/comment/post",
    u"online/user/me",
    u"online/user/fav/card",
    u"online/user/message",
    u"online/menu",
    u"online/disconnect_penalty",
    u"online/week_result",
    u"online/battle/single/start",
    u"online/battle/single/result",
    u"online/team/create",
    u"online/team/list",
    u"online/team/join",
    u"online/battle/team/waiting_room/create",
    u"online/battle/team/waiting_room",
    u"online/battle/team/start",
    u"online/battle/team/result",
    u"online/battle/team/user/result",
    u"online/ranking/s_plus",
    u"online/ranking/team",
    u"online/ranking/cup",
    u"online/cup",
    u"online/cup/join",
    u"online/team/break",
    u"debug/error",
};

struct WebApiBases {
    std::u16string defaultApi;
    std::u16string gameServer;
};

WebApiBases& Bases() {
    static WebApiBases bases;
    return bases;
}

constexpr size_t kWebApiLogTextBytes = 200;

} // namespace

const std::vector<std::u16string>& EndpointTable() {
    static const std::vector<std::u16string> table(std::begin(kWebApiPaths), std::end(kWebApiPaths));
    return table;
}

bool IsValidEndpoint(int32_t index) {
    return index >= 0 && index < kEndpointCount;
}

EndpointClass ClassOf(int32_t index) {
    switch (index) {
    case 2:
    case 5:
    case 6:
    case 51:
        return EndpointClass::Plain;
    case 3:
    case 4:
        return EndpointClass::Test;
    default:
        return EndpointClass::Enciphered;
    }
}

void BuildBases() {
    SetDefaultApiHost(Platform::Os::GetEnvironmentVariable("VANTOR_API_HOST").value_or(""));
}

void SetDefaultApiHost(const std::string& host) {
    WebApiBases& bases = Bases();
    bases.defaultApi = host.empty() ? std::u16string() : u"https://" + Platform::Os::Utf8ToUtf16(host) + u"/";
    bases.gameServer.clear();
}

const std::u16string& GetDefaultApiBase() {
    return Bases().defaultApi;
}

const std::u16string& GetGameServerBase() {
    return Bases().gameServer;
}

void SetGameServerBase(const std::u16string& base) {
    Bases().gameServer = base;
}

std::u16string MakeUrl(int32_t index) {
    if (!IsValidEndpoint(index)) {
        return std::u16string();
    }
    const WebApiBases& bases = Bases();
    const std::u16string& base =
        index != Endpoint::kGetGameServerUrl && !bases.gameServer.empty() ? bases.gameServer : bases.defaultApi;
    if (base.empty()) {
        return std::u16string();
    }
    return base + EndpointTable()[static_cast<size_t>(index)];
}

std::string MapToJson(const ParamMap& map) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [name, value] : map) {
        writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string EscapeFormValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "%26";
            break;
        case '+':
            out += "%2B";
            break;
        case '%':
            out += "%25";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string MapToForm(const ParamMap& map) {
    std::string form;
    bool first = true;
    for (const auto& [name, value] : map) {
        if (!first) {
            form += '&';
        }
        first = false;
        form += EscapeFormValue(name);
        form += '=';
        form += EscapeFormValue(value);
    }
    return form;
}

std::string ToBase64Url(std::string text) {
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    return text;
}

std::string FromBase64Url(std::string text) {
    std::replace(text.begin(), text.end(), '-', '+');
    std::replace(text.begin(), text.end(), '_', '/');
    return text;
}

std::string Base64Decode(const std::string& text) {
    std::string bytes;
    try {
        CryptoPP::StringSource source(text, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(bytes)));
    } catch (const CryptoPP::Exception& error) {
        LogPrint("Network", "base64 decoding failed: %s", error.what());
        bytes.clear();
    }
    return bytes;
}

std::string AesEncryptBase64Url(const std::string& text, const std::string& key, const std::string& iv) {
    if (key.empty() || iv.empty()) {
        return text;
    }
    if (key.size() < CryptoPP::AES::DEFAULT_KEYLENGTH || iv.size() < CryptoPP::AES::BLOCKSIZE) {
        LogPrint("Network", "session key or IV too short for the cipher (%zu, %zu bytes)", key.size(), iv.size());
        return text;
    }
    std::string encoded;
    try {
        CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption aes;
        aes.SetKeyWithIV(reinterpret_cast<const CryptoPP::byte*>(key.data()), CryptoPP::AES::DEFAULT_KEYLENGTH,
                         reinterpret_cast<const CryptoPP::byte*>(iv.data()), CryptoPP::AES::BLOCKSIZE);
        CryptoPP::StringSource source(
            text, true,
            new CryptoPP::StreamTransformationFilter(
                aes, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(encoded), true, 72)));
    } catch (const CryptoPP::Exception& error) {
        LogPrint("Network", "parameter cipher failed: %s", error.what());
        return std::string();
    }
    return ToBase64Url(std::move(encoded));
}

std::optional<std::string> DecryptBase64Url(const std::string& text, const std::string& key, const std::string& iv) {
    if (key.size() < CryptoPP::AES::DEFAULT_KEYLENGTH || iv.size() < CryptoPP::AES::BLOCKSIZE) {
        return std::nullopt;
    }
    const std::string cipher = Base64Decode(FromBase64Url(text));
    if (cipher.empty() || cipher.size() % CryptoPP::AES::BLOCKSIZE != 0) {
        return std::nullopt;
    }
    std::string clear;
    try {
        CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption aes;
        aes.SetKeyWithIV(reinterpret_cast<const CryptoPP::byte*>(key.data()), CryptoPP::AES::DEFAULT_KEYLENGTH,
                         reinterpret_cast<const CryptoPP::byte*>(iv.data()), CryptoPP::AES::BLOCKSIZE);
        CryptoPP::StringSource source(cipher, true,
                                      new CryptoPP::StreamTransformationFilter(aes, new CryptoPP::StringSink(clear)));
    } catch (const CryptoPP::Exception&) {
        return std::nullopt;
    }
    return clear;
}

std::optional<std::string> DecodeReplyBody(const std::vector<uint8_t>& body, const std::string& key,
                                           const std::string& iv) {
    std::string text(body.begin(), body.end());
    if (!text.empty() && text[0] == '{') {
        const size_t nul = text.find('\0');
        if (nul != std::string::npos) {
            text.resize(nul);
        }
        return text;
    }
    if (key.empty() || iv.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> clear = DecryptBase64Url(text, key, iv);
    if (!clear) {
        return std::nullopt;
    }
    const size_t last = clear->rfind('}');
    if (last != std::string::npos) {
        clear->resize(last + 1);
    }
    return clear;
}

std::string GetSaveDataId() {
    const Velk::SaveNetworkData* save = Velk::SaveNetworkData::GetInstance();
    return save != nullptr ? save->GetSaveDataId() : std::string();
}

std::string GetPlatformUserId() {
    const System::SteamNetwork::SteamNetworkManager* manager =
        System::SteamNetwork::SteamNetworkManager::GetInstance();
    const unsigned long long id = manager != nullptr ? manager->GetLocalUserId() : 0;
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", id);
    return text;
}

std::string LogText(std::string_view text) {
    return std::string(text.substr(0, std::min(text.size(), kWebApiLogTextBytes)));
}

} // namespace Vantor::Network::Http::WebApi
