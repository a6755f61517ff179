#pragma once
// The system's device query (a WMI stand-in): through it a program lists the plug-and-play
// entities and reads their device ids, as "HID\VID_045E&PID_028E&IG_00\...", whose "IG_" marks
// an XInput pad. The query runs in a COM apartment of the calling thread.
//
// Call order: InitializeCom -> CreateDeviceQueryLocator -> ConnectServer("\\.\root\cimv2") ->
// SetProxySecurity -> CreateInstanceEnum("Win32_PNPEntity") -> Next until it returns no object ->
// Get("DeviceID") on each -> Release every object -> UninitializeCom when InitializeCom succeeded.
//
// Thread-safe.

#include "platform/pad/PadTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Pad {

// Sets up COM for the calling thread: kOk the first time, kFalse when already set up (each
// success must be matched by UninitializeCom), kChangedMode when set up another way.
HResult InitializeCom();
void UninitializeCom();

// Values for SetProxySecurity.
constexpr uint32_t kAuthenticationWinNt = 10;
constexpr uint32_t kAuthorizationNone = 0;
constexpr uint32_t kAuthenticationLevelCall = 3;
constexpr uint32_t kImpersonationLevelImpersonate = 3;

// Flags of CreateInstanceEnum.
constexpr uint32_t kQueryForwardOnly = 0x20;
constexpr uint32_t kQueryReturnImmediately = 0x10;

constexpr int32_t kQueryWaitInfinite = -1;

struct QueryValue {
    bool isText = false; // false: the property is empty (null)
    std::u16string text;
};

class DeviceQueryObject final : public PadObject {
public:
    // kQueryNotFound for a property the entity does not have.
    HResult Get(const char16_t* property, QueryValue* value);

private:
    friend class DeviceQueryEnumerator;
    explicit DeviceQueryObject(QueryValue deviceId);
    ~DeviceQueryObject() override = default;
    QueryValue m_deviceId;
};

class DeviceQueryEnumerator final : public PadObject {
public:
    // Hands out up to count objects (each with one reference for the caller): kOk when count
    // were returned, kFalse when fewer (the end was reached).
    HResult Next(int32_t timeoutMs, uint32_t count, DeviceQueryObject** objects, uint32_t* returned);

private:
    friend class DeviceQueryServices;
    explicit DeviceQueryEnumerator(std::vector<QueryValue> deviceIds);
    ~DeviceQueryEnumerator() override = default;
    std::vector<QueryValue> m_deviceIds;
    size_t m_next = 0;
};

class DeviceQueryServices final : public PadObject {
public:
    HResult SetProxySecurity(uint32_t authentication, uint32_t authorization, uint32_t authenticationLevel,
                             uint32_t impersonationLevel);
    // Lists the entities of the class as they are now; kQueryInvalidClass for a class other than
    // "Win32_PNPEntity".
    HResult CreateInstanceEnum(const char16_t* className, uint32_t flags, DeviceQueryEnumerator** out);

private:
    friend class DeviceQueryLocator;
    DeviceQueryServices() = default;
    ~DeviceQueryServices() override = default;
};

class DeviceQueryLocator final : public PadObject {
public:
    // kQueryInvalidNamespace for a namespace other than "\\.\root\cimv2" (case ignored).
    HResult ConnectServer(const char16_t* nameSpace, DeviceQueryServices** out);

private:
    friend HResult CreateDeviceQueryLocator(DeviceQueryLocator** out);
    DeviceQueryLocator() = default;
    ~DeviceQueryLocator() override = default;
};

// kComNotInitialized when the calling thread has not set up COM.
HResult CreateDeviceQueryLocator(DeviceQueryLocator** out);

} // namespace Platform::Pad
