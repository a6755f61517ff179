#include "game/network/http/WebApiClient.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/core/StepState.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SaveNetworkData.h"
#include "game/network/http/HttpTransport.h"
#include "game/resource/KeySettings.h"
#include "platform/os/Text.h"

#include <rapidjson/document.h>

#include <cstring>

namespace Vantor::Network::Http {

namespace {

constexpr size_t kClientSessionBytes = 16;
constexpr const char* kClientHeader = "Content-Type: application/x-www-form-urlencoded";
constexpr const char* kClientEncryptTestData = "{\"test\":\"hoge\"}";

void WipeClientText(std::string* text) {
    volatile char* bytes = text->data();
    for (size_t i = 0; i < text->size(); ++i) {
        bytes[i] = 0;
    }
    text->clear();
}

// Replaces a session value, wiping the old bytes.
void StoreClientText(std::string* target, std::string value) {
    WipeClientText(target);
    *target = std::move(value);
}

bool ClientIsValidUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        const uint32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// The member of an object, or null when absent; logs a member of another JSON type.
const rapidjson::Value* ClientMember(const rapidjson::Value& object, const char* name, rapidjson::Type type,
                                     bool objectWanted = false) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) {
        return nullptr;
    }
    const bool matches = objectWanted ? it->value.IsObject() : it->value.GetType() == type;
    if (!matches) {
        LogPrint("Network", "reply member \"%s\" ignored: not a %s", name, objectWanted ? "JSON object" : "text");
        return nullptr;
    }
    return &it->value;
}

std::string ClientString(const rapidjson::Value& value) {
    return std::string(value.GetString(), value.GetStringLength());
}

} // namespace

WebApiClient::WebApiClient()
    : m_step(StepState::Create()), m_transport(std::make_unique<HttpTransport>(*this)),
      m_response(std::make_unique<rapidjson::Document>()) {
    if (m_step == nullptr) {
        m_step = std::make_shared<StepState>();
    }
    m_response->SetObject();
    InstanceSlot<WebApiClient>::SetInstance(this);
}

WebApiClient::~WebApiClient() {
    m_transport.reset();
    WipeSession();
    m_response.reset();
    m_callback.reset();
    m_step.reset();
    InstanceSlot<WebApiClient>::ClearInstance(this);
}

WebApiClient* WebApiClient::GetInstance() {
    return InstanceSlot<WebApiClient>::GetInstance();
}

void WebApiClient::WipeSession() {
    WipeClientText(&m_sessionKey);
    WipeClientText(&m_sessionIv);
    WipeClientText(&m_requestId);
}

bool WebApiClient::SendRequest(int32_t index, const WebApi::ParamMap& params,
                               std::weak_ptr<WebApiResponseCallback> callback) {
    if (m_step->currentStep == kStepInFlight) {
        return false;
    }
    m_callback = std::move(callback);
    m_transport->Start(index, params);
    m_step->SetStep(kStepInFlight);
    return true;
}

bool WebApiClient::Post(int32_t index, std::weak_ptr<WebApiResponseCallback> callback) {
    return SendRequest(index, WebApi::ParamMap(), std::move(callback));
}

bool WebApiClient::IsBusy() const {
    return m_step->currentStep == kStepInFlight;
}

bool WebApiClient::HasSessionCipher() const {
    return !m_sessionKey.empty() && !m_sessionIv.empty();
}

const rapidjson::Document& WebApiClient::GetResponse() const {
    return *m_response;
}

void WebApiClient::SetErrorDocument(const char* text) {
    auto document = std::make_unique<rapidjson::Document>();
    document->SetObject();
    document->AddMember("error", rapidjson::StringRef(text), document->GetAllocator());
    m_response = std::move(document);
}

void WebApiClient::Update() {
    if (m_step->currentStep != kStepInFlight || !m_transport->IsComplete()) {
        return;
    }
    const uint32_t status = m_transport->GetHttpStatus();
    m_step->SetStep(kStepIdle);
    bool ok = false;
    std::vector<uint8_t> body;
    if (status == HttpTransport::kTimeoutStatus) {
        m_transport->Close();
        SetErrorDocument(kInternalTimeout);
        LogPrint("Network", "request timed out");
    } else {
        ok = ParseResponse();
        if (m_transport->GetErrorCode() == HttpTransport::kFinished) {
            body = m_transport->GetResponseBytes();
        }
    }
    if (std::shared_ptr<WebApiResponseCallback> callback = m_callback.lock()) {
        if (*callback) {
            (*callback)(ok, status, body);
        }
    }
}

bool WebApiClient::ParseResponse() {
    if (m_callback.expired()) {
        return false;
    }
    const uint32_t status = m_transport->GetHttpStatus();
    const int32_t error = m_transport->GetErrorCode();
    if (status != 200 || error != HttpTransport::kFinished) {
        LogPrint("Network", "request failed: transport code %d, HTTP status %u", error, status);
        SetErrorDocument(kInternalError);
        return false;
    }
    const std::optional<std::string> text =
        WebApi::DecodeReplyBody(m_transport->GetResponseBytes(), m_sessionKey, m_sessionIv);
    if (!text) {
        LogPrint("Network", "reply body of %zu bytes cannot be read", m_transport->GetResponseBytes().size());
        SetErrorDocument(kInternalError);
        return false;
    }
    auto document = std::make_unique<rapidjson::Document>();
    document->Parse<rapidjson::kParseIterativeFlag>(text->data(), text->size());
    if (document->HasParseError()) {
        LogPrint("Network", "reply is not JSON (parse error %d at %zu)", static_cast<int>(document->GetParseError()),
                 document->GetErrorOffset());
        SetErrorDocument(kInternalError);
        return false;
    }
    if (!document->IsObject()) {
        LogPrint("Network", "reply is not a JSON object");
        SetErrorDocument(kInternalError);
        return false;
    }
    const rapidjson::Value& root = *document;
    const rapidjson::Value* result = ClientMember(root, "result", rapidjson::kStringType);
    bool ok = result != nullptr && ClientString(*result) == "true";
    if (result == nullptr && !root.HasMember("result")) {
        LogPrint("Network", "reply without \"result\"");
    }
    const char* names[] = {"key", "iv"};
    std::string* targets[] = {&m_sessionKey, &m_sessionIv};
    for (int i = 0; i < 2; ++i) {
        if (const rapidjson::Value* member = ClientMember(root, names[i], rapidjson::kStringType)) {
            std::string bytes = WebApi::Base64Decode(WebApi::FromBase64Url(ClientString(*member)));
            if (bytes.size() < kClientSessionBytes) {
                LogPrint("Network", "reply member \"%s\" ignored: %zu bytes instead of 16", names[i], bytes.size());
                WipeClientText(&bytes);
            } else {
                StoreClientText(targets[i], std::move(bytes));
            }
        }
    }
    if (const rapidjson::Value* member = ClientMember(root, "request_id", rapidjson::kStringType)) {
        StoreClientText(&m_requestId, ClientString(*member));
    }
    if (const rapidjson::Value* data = ClientMember(root, "data", rapidjson::kObjectType, true)) {
        const rapidjson::Value* saveDataId = ClientMember(*data, "SaveDataId", rapidjson::kObjectType, true);
        const rapidjson::Value* id =
            saveDataId != nullptr ? ClientMember(*saveDataId, "save_data_id", rapidjson::kStringType) : nullptr;
        if (id != nullptr) {
            const std::string value = ClientString(*id);
            Velk::SaveNetworkData* save = Velk::SaveNetworkData::GetInstance();
            if (value.size() > Velk::SaveNetworkData::kSaveDataIdMaxLength || value.find('\0') != std::string::npos) {
                LogPrint("Network", "save data id refused: %zu bytes, at most 63 without NUL", value.size());
                ok = false;
            } else if (save == nullptr) {
                LogPrint("Network", "save data id not stored: no network save block");
            } else {
                save->SetSaveDataId(value);
                if (Velk::SaveDataManager* manager = Velk::SaveDataManager::GetInstance()) {
                    manager->RequestSave(kSaveDataIdSaveMask);
                } else {
                    LogPrint("Network", "save data id not saved: no save data manager");
                }
            }
        }
        const rapidjson::Value* server = ClientMember(*data, "GameServer", rapidjson::kObjectType, true);
        const rapidjson::Value* url = server != nullptr ? ClientMember(*server, "url", rapidjson::kStringType) : nullptr;
        if (url != nullptr) {
            const std::string value = ClientString(*url);
            if (!ClientIsValidUtf8(value) || value.rfind("https://", 0) != 0 || value.find('\0') != std::string::npos) {
                LogPrint("Network", "game server address refused (not https): %s", WebApi::LogText(value).c_str());
            } else {
                WebApi::SetGameServerBase(Platform::Os::Utf8ToUtf16(value));
            }
        }
    }
    m_response = std::move(document);
    return ok;
}

WebApiRequest WebApiClient::BuildRequest(int32_t index, const std::u16string& urlPath,
                                         const WebApi::ParamMap& params) const {
    WebApiRequest request;
    request.objectName = urlPath;
    request.headers = Platform::Os::Utf8ToUtf16(kClientHeader);
    WebApi::ParamMap form;
    WebApi::ParamMap parameters = params;
    const WebApi::EndpointClass kind = WebApi::ClassOf(index);
    if (kind == WebApi::EndpointClass::Test) {
        const Velk::KeySettings* keys = Velk::KeySettings::Installed();
        if (keys == nullptr) {
            LogPrint("Network", "test request without its key settings");
        } else {
            form["data"] = index == WebApi::Endpoint::kEncrypt ? std::string(kClientEncryptTestData)
                                                                : keys->ServerTestData();
            form["key"] = keys->ServerTestKey();
            form["iv"] = keys->ServerTestIv();
        }
    } else if (kind == WebApi::EndpointClass::Enciphered) {
        AddRequestId(form);
    }
    if (!form.empty()) {
        request.body = WebApi::MapToForm(form);
    }
    AddClientInfo(parameters);
    const std::string value =
        kind == WebApi::EndpointClass::Plain ? WebApi::MapToJson(parameters) : EncryptParam(parameters);
    if (!request.body.empty()) {
        request.body += '&';
    }
    request.body += "param=";
    request.body += WebApi::EscapeFormValue(value);
    for (auto& entry : form) {
        WipeClientText(&entry.second);
    }
    return request;
}

void WebApiClient::AddClientInfo(WebApi::ParamMap& params) const {
    params["revision"] = kRevision;
    params["os"] = kOs;
}

void WebApiClient::AddRequestId(WebApi::ParamMap& form) const {
    if (!m_requestId.empty()) {
        form["request_id"] = m_requestId;
    }
}

std::string WebApiClient::EncryptParam(const WebApi::ParamMap& params) const {
    return WebApi::AesEncryptBase64Url(WebApi::MapToJson(params), m_sessionKey, m_sessionIv);
}

} // namespace Vantor::Network::Http
