#include "game/network/api/WebApiTask.h"

#include "engine/core/Log.h"
#include "game/menu/widgets/AccessIndicator.h"

#include <rapidjson/document.h>

#include <exception>

namespace Vantor::Network {

namespace {

struct TaskErrorName {
    const char* text;
    int32_t code;
};

constexpr TaskErrorName kTaskErrorNames[] = {
    {"ERR_SERVER", WebApiTask::kErrorServer},
    {"RETRY_GET_SAVE_DATA_ID", WebApiTask::kErrorRetryGetSaveDataId},
    {"REQUEST_ID_IS_INVALID", WebApiTask::kErrorRequestIdInvalid},
    {"NSA_ID_AUTHENTICATION_ERROR", WebApiTask::kErrorAuthentication},
    {"NOW_IN_MAINTENANCE", WebApiTask::kErrorMaintenance},
    {"APP_REVISION_ERROR", WebApiTask::kErrorAppRevision},
    {"INTERNAL_ERROR", WebApiTask::kErrorInternal},
    {"INTERNAL_TIMEOUT", WebApiTask::kErrorTimeout},
};

} // namespace

WebApiTask::WebApiTask()
    : m_responseCallback(std::make_shared<ResponseCallback>(
          [this](bool ok, unsigned status, const std::vector<uint8_t>& body) { OnResponse(ok, status, body); })) {}

WebApiTask::~WebApiTask() {
    m_responseCallback.reset();
    m_completion = nullptr;
}

void WebApiTask::SetCallback(CompletionCallback callback) {
    m_completion = std::move(callback);
}

void WebApiTask::Retry() {
    Resend();
}

void WebApiTask::Reset() {
    if (m_done == 0) {
        return;
    }
    m_retry = 0;
    m_done = 0;
    m_errorCode = kNoError;
    m_recoveries = 0;
    if (Velk::Menu::AccessIndicator* indicator = Velk::Menu::AccessIndicator::GetInstance()) {
        indicator->Show(kAccessIndicatorKind);
    }
}

void WebApiTask::Complete(int32_t ok, int32_t status) {
    m_done = 1;
    if (Velk::Menu::AccessIndicator* indicator = Velk::Menu::AccessIndicator::GetInstance()) {
        indicator->Hide(false);
    }
    if (m_completion) {
        m_completion(ok, status);
    }
}

void WebApiTask::OnSuccess() {
    const Http::WebApiClient* client = Http::WebApiClient::GetInstance();
    if (client == nullptr) {
        return;
    }
    const rapidjson::Document& document = client->GetResponse();
    if (!document.IsObject()) {
        return;
    }
    auto it = document.FindMember("server_time");
    if (it != document.MemberEnd() && it->value.IsInt()) {
        m_serverTime = it->value.GetInt();
    }
}

void WebApiTask::Resend() {}

int32_t WebApiTask::ErrorCodeOf(const std::string& text) {
    for (const TaskErrorName& name : kTaskErrorNames) {
        if (text == name.text) {
            return name.code;
        }
    }
    return kErrorServer;
}

void WebApiTask::OnResponse(bool ok, unsigned status, const std::vector<uint8_t>& body) {
    (void)body;
    const auto code = static_cast<int32_t>(status);
    if (ok && m_retry != 0) {
        m_retry = 0;
        m_errorCode = kNoError;
        Resend();
        return;
    }
    if (ok) {
        try {
            OnSuccess();
        } catch (const std::exception& error) {
            LogPrint("Network", "server answer could not be read: %s", Http::WebApi::LogText(error.what()).c_str());
            m_errorCode = kErrorServer;
            Complete(0, code);
            return;
        }
        Complete(1, code);
        return;
    }
    OnError(0, code);
}

void WebApiTask::OnError(int32_t ok, int32_t status) {
    if (m_errorCode != kNoError) {
        Complete(ok, status);
        return;
    }
    const Http::WebApiClient* client = Http::WebApiClient::GetInstance();
    if (client != nullptr && client->GetResponse().IsObject()) {
        const rapidjson::Document& document = client->GetResponse();
        auto it = document.FindMember("error");
        if (it != document.MemberEnd() && it->value.IsString()) {
            const std::string text(it->value.GetString(), it->value.GetStringLength());
            m_errorCode = ErrorCodeOf(text);
            LogPrint("Network", "server error %s (%d)", Http::WebApi::LogText(text).c_str(), m_errorCode);
        }
    }
    switch (m_errorCode) {
    case kErrorAuthentication:
        Resend();
        return;
    case kErrorRequestIdInvalid:
    case kErrorRetryGetSaveDataId:
        Recover(m_errorCode, ok, status);
        return;
    default:
        if (m_errorCode == kNoError) {
            m_errorCode = kErrorServer;
        }
        Complete(ok, status);
        return;
    }
}

void WebApiTask::Recover(int32_t code, int32_t ok, int32_t status) {
    if (m_recoveries >= kMaxRecoveries) {
        LogPrint("Network", "server asked for recovery %d again after %d recoveries: giving up", code, m_recoveries);
        Complete(ok, status);
        return;
    }
    ++m_recoveries;
    m_retry = 1;
    Http::WebApiClient* client = Http::WebApiClient::GetInstance();
    bool accepted = false;
    if (client != nullptr) {
        accepted = code == kErrorRequestIdInvalid ? client->Post(Http::WebApi::Endpoint::kRequestGetData, m_responseCallback)
                                                  : client->SendGetSaveDataId(m_responseCallback);
    }
    if (!accepted) {
        Complete(0, 0);
    }
}

void WebApiTask::Request(CompletionCallback callback,
                         const std::function<bool(Http::WebApiClient&, Http::WebApiClient::Callback)>& post) {
    Reset();
    SetCallback(callback ? std::move(callback) : CompletionCallback());
    Http::WebApiClient* client = Http::WebApiClient::GetInstance();
    if (client == nullptr || !post(*client, m_responseCallback)) {
        Complete(0, 0);
    }
}

} // namespace Vantor::Network
