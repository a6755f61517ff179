#include "platform/pad/DeviceQuery.h"

#include "platform/pad/PadState.h"

#include <algorithm>

namespace Platform::Pad {

using Detail::PadSystem;
using Harness::QueryStep;

namespace {

thread_local int t_comInitializations = 0;

bool Fails(QueryStep step) {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    return system.queryFault == step;
}

bool EqualsIgnoringCase(const char16_t* text, const std::u16string& expected) {
    if (text == nullptr) {
        return false;
    }
    const std::u16string given(text);
    return std::equal(given.begin(), given.end(), expected.begin(), expected.end(), [](char16_t a, char16_t b) {
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
        return lower(a) == lower(b);
    });
}

} // namespace

HResult InitializeCom() {
    if (Fails(QueryStep::InitializeCom)) {
        return PadResult::kChangedMode;
    }
    ++PadSystem::Get().openCom;
    return t_comInitializations++ == 0 ? PadResult::kOk : PadResult::kFalse;
}

void UninitializeCom() {
    if (t_comInitializations > 0) {
        --t_comInitializations;
        --PadSystem::Get().openCom;
    }
}

HResult CreateDeviceQueryLocator(DeviceQueryLocator** out) {
    if (out == nullptr) {
        return PadResult::kInvalidParam;
    }
    *out = nullptr;
    if (t_comInitializations == 0) {
        return PadResult::kComNotInitialized;
    }
    if (Fails(QueryStep::CreateLocator)) {
        return PadResult::kGeneric;
    }
    *out = new DeviceQueryLocator();
    return PadResult::kOk;
}

HResult DeviceQueryLocator::ConnectServer(const char16_t* nameSpace, DeviceQueryServices** out) {
    if (out == nullptr) {
        return PadResult::kInvalidParam;
    }
    *out = nullptr;
    if (Fails(QueryStep::ConnectServer)) {
        return PadResult::kQueryFailed;
    }
    if (!EqualsIgnoringCase(nameSpace, u"\\\\.\\root\\cimv2")) {
        return PadResult::kQueryInvalidNamespace;
    }
    *out = new DeviceQueryServices();
    return PadResult::kOk;
}

HResult DeviceQueryServices::SetProxySecurity(uint32_t authentication, uint32_t authorization,
                                              uint32_t authenticationLevel, uint32_t impersonationLevel) {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    if (system.queryFault == QueryStep::SetProxySecurity) {
        return PadResult::kGeneric;
    }
    system.securityLog.push_back({authentication, authorization, authenticationLevel, impersonationLevel});
    return PadResult::kOk;
}

HResult DeviceQueryServices::CreateInstanceEnum(const char16_t* className, uint32_t flags,
                                                DeviceQueryEnumerator** out) {
    if (out == nullptr) {
        return PadResult::kInvalidParam;
    }
    *out = nullptr;
    if (Fails(QueryStep::CreateInstanceEnum)) {
        return PadResult::kQueryFailed;
    }
    if (!EqualsIgnoringCase(className, u"Win32_PNPEntity")) {
        return PadResult::kQueryInvalidClass;
    }
    std::vector<QueryValue> ids;
    for (auto& entity : Detail::QueryEntities()) {
        ids.push_back({true, std::move(entity)});
    }
    *out = new DeviceQueryEnumerator(std::move(ids));
    return PadResult::kOk;
}

DeviceQueryEnumerator::DeviceQueryEnumerator(std::vector<QueryValue> deviceIds) : m_deviceIds(std::move(deviceIds)) {}

HResult DeviceQueryEnumerator::Next(int32_t timeoutMs, uint32_t count, DeviceQueryObject** objects,
                                    uint32_t* returned) {
    if (objects == nullptr || returned == nullptr || timeoutMs < kQueryWaitInfinite) {
        return PadResult::kInvalidParam;
    }
    *returned = 0;
    if (Fails(QueryStep::Next)) {
        return PadResult::kQueryFailed;
    }
    while (*returned < count && m_next < m_deviceIds.size()) {
        objects[(*returned)++] = new DeviceQueryObject(m_deviceIds[m_next++]);
    }
    return *returned == count ? PadResult::kOk : PadResult::kFalse;
}

DeviceQueryObject::DeviceQueryObject(QueryValue deviceId) : m_deviceId(std::move(deviceId)) {}

HResult DeviceQueryObject::Get(const char16_t* property, QueryValue* value) {
    if (value == nullptr) {
        return PadResult::kInvalidParam;
    }
    if (Fails(QueryStep::GetProperty)) {
        return PadResult::kQueryFailed;
    }
    if (!EqualsIgnoringCase(property, u"DeviceID")) {
        return PadResult::kQueryNotFound;
    }
    *value = m_deviceId;
    return PadResult::kOk;
}

} // namespace Platform::Pad
