#pragma once
// Internal state of the pad layer, shared by its source files. Not for use outside platform/pad.

#include "platform/pad/DeviceQuery.h"
#include "platform/pad/DirectInput.h"
#include "platform/pad/PadHarness.h"
#include "platform/pad/XInput.h"

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform::Pad::Detail {

struct VirtualPad {
    Harness::PadId id = Harness::kNoPad;
    bool connected = true;
    bool xinput = false;
    int32_t userIndex = -1;
    bool listedByDirectInput = true;

    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::u16string productName;
    std::u16string instanceName;
    std::u16string deviceId;
    uint32_t deviceType = 0;
    Guid instanceGuid;
    Guid productGuid;

    // XInput pads.
    XInputCapabilities capabilities;
    XInputGamepad gamepad;
    uint32_t packetNumber = 0;

    // As DirectInput sees the pad.
    uint32_t axisMask = 0;
    int32_t buttonCount = 0;
    int32_t povCount = 0;
    bool forceFeedback = false;
    bool polled = true;
    Harness::DirectInputPadInput input;
    uint32_t faults = 0; // bit per Harness::DeviceStep

    bool HasFault(Harness::DeviceStep step) const { return (faults & (1u << static_cast<int>(step))) != 0; }
    // The raw input DirectInput reports (for XInput pads made from the gamepad state).
    Harness::DirectInputPadInput RawInput() const;
};

struct DeviceSlot {
    Harness::DeviceRecord record;
    std::vector<std::shared_ptr<struct EffectSlot>> effects;
};

struct EffectSlot {
    Harness::EffectRecord record;
    std::weak_ptr<DeviceSlot> device;
};

class PadSystem {
public:
    static PadSystem& Get();

    std::mutex mutex;

    std::vector<std::shared_ptr<VirtualPad>> pads; // connected, in connection order
    std::array<std::shared_ptr<VirtualPad>, kXInputUserCount> users{};
    std::array<XInputVibration, kXInputUserCount> vibration{};
    std::deque<Harness::VibrationRecord> vibrationLog;
    Harness::PadId nextPad = 1;
    uint32_t connections = 0; // makes instance GUIDs unique

    std::vector<std::shared_ptr<DeviceSlot>> devices; // device objects alive
    std::vector<std::shared_ptr<EffectSlot>> effects; // every effect since Reset
    std::deque<Harness::EffectCall> effectLog;
    std::vector<Harness::SecurityRecord> securityLog;
    uint64_t nextDeviceSerial = 1;
    uint64_t nextEffectSerial = 1;

    HResult creationFault = PadResult::kOk;
    bool enumerationFault = false;
    Harness::QueryStep queryFault = Harness::QueryStep::None;
    bool notices = true;

    std::atomic<int64_t> liveObjects{0};
    std::atomic<int64_t> openCom{0};

    // Under the lock.
    std::shared_ptr<VirtualPad> FindPad(Harness::PadId id) const;
    void LogEffectCall(uint64_t serial, Harness::EffectCall::Kind kind, uint32_t flags, HResult result);
    // The pad's entities for the device query, in listing order.
    static std::vector<std::u16string> EntitiesOf(const VirtualPad& pad);
};

// Checks the effect parameters named by `which` (kEffectParam... bits) against the pad and, when
// they are consistent, writes them into the record. Under the lock.
bool ApplyEffectParameters(const VirtualPad& pad, const EffectParameters& p, uint32_t which,
                           Harness::EffectRecord* record);
// The device is acquired with an exclusive cooperative level. Under the lock.
bool HeldExclusively(const DeviceSlot& device);

// Posts the device-change message to every top-level window when notices are on. Without the
// lock.
void NotifyDeviceChange();

// The entities the device query lists now (system entities first, then each connected pad's).
std::vector<std::u16string> QueryEntities();

} // namespace Platform::Pad::Detail
