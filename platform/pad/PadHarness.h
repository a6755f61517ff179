#pragma once
// Harness face of the pad layer, for tests: virtual pads plugged in and out, their injected
// states, recorded vibration and force-feedback effects, injected failures, and the objects
// alive. No pad is connected after Reset. Thread-safe like the product face; Reset must not run
// while another thread uses the layer.
//
// Plugging a pad in or out is seen by the next XInput call, the next enumeration and the next
// call on a device object of it; and, while device-change notices are on (the default), the
// window system's device-change message (Window::Msg::kDeviceChange, first parameter
// kDeviceNodesChanged) is posted to every top-level window, as the system broadcasts it.

#include "platform/pad/DirectInput.h"
#include "platform/pad/XInput.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Pad::Harness {

// First parameter of the device-change message: the set of devices changed.
constexpr uint64_t kDeviceNodesChanged = 7;

// Unplugs every pad (without notices), forgets every record and fault, turns notices on. Objects
// still held stay valid; their devices count as unplugged.
void Reset();

void SetDeviceChangeNotices(bool on);

// A virtual pad, as long as the harness knows it.
using PadId = uint32_t;
constexpr PadId kNoPad = 0;

// ---- XInput pads ----

// A full gamepad: every button, both triggers, both sticks, both motors.
XInputCapabilities DefaultGamepadCapabilities();

struct XInputPadConfig {
    XInputCapabilities capabilities = DefaultGamepadCapabilities();
    uint16_t vendorId = 0x045E;
    uint16_t productId = 0x028E;
    std::u16string productName = u"Controller (Gamepad)";
    bool listedByDirectInput = true; // also seen by DirectInput enumeration, as the system does
};

// Plugs a pad into the user slot (-1: the lowest free one). Returns the slot, or -1 when it is
// taken or all four are.
int32_t ConnectXInputPad(const XInputPadConfig& config = {}, int32_t userIndex = -1);
bool DisconnectXInputPad(int32_t userIndex);
// The pad's new state (the packet number advances). False for an empty slot.
bool SetXInputGamepad(int32_t userIndex, const XInputGamepad& gamepad);
// The pad in the slot, kNoPad when empty.
PadId XInputPadId(int32_t userIndex);

// Motor speeds last set on the slot (zero for an empty slot; kept across unplugging until the
// next pad arrives).
XInputVibration CurrentVibration(int32_t userIndex);

struct VibrationRecord {
    uint32_t userIndex = 0;
    XInputVibration vibration;
    uint32_t result = 0;
};
// Every SetXInputVibration call (the latest 4,096), oldest first.
std::vector<VibrationRecord> VibrationLog();

// ---- DirectInput pads ----

// Axes of DirectInputPadInput::axes and of the axis mask.
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;
constexpr int kAxisZ = 2;
constexpr int kAxisRx = 3;
constexpr int kAxisRy = 4;
constexpr int kAxisRz = 5;

struct DirectInputPadConfig {
    uint16_t vendorId = 0x054C;
    uint16_t productId = 0x05C4;
    std::u16string productName = u"Wireless Controller";
    std::u16string instanceName; // empty: the product name
    uint32_t deviceType = kDeviceTypeGamepad | (2u << 8);
    uint32_t axisMask = 0x3F; // bit n: axis n exists
    int32_t buttonCount = 14; // 0..32
    int32_t povCount = 1;     // 0..4
    bool forceFeedback = false;
    bool polled = true;
    std::u16string deviceId; // empty: "HID\VID_vvvv&PID_pppp\..." from the ids
};

// Raw input in the device's own units: axes 0..65535 (centre 32767), hats in hundredths of
// degrees or kPovCentred, buttons pressed or not. Reported axis values are scaled from 0..65535
// to the range set on the device object.
struct DirectInputPadInput {
    std::array<int32_t, 6> axes{32767, 32767, 32767, 32767, 32767, 32767};
    std::array<uint32_t, 4> pov{kPovCentred, kPovCentred, kPovCentred, kPovCentred};
    std::array<bool, 32> buttons{};
};

// The raw axis value that a device object with the range -32768..32767 reports as `value`.
constexpr int32_t RawAxisFor(int32_t value) {
    return value + 32768;
}

PadId ConnectDirectInputPad(const DirectInputPadConfig& config);
// Unplugs any pad, XInput ones included. False for an unknown or unplugged pad.
bool DisconnectPad(PadId pad);
bool SetDirectInputPadInput(PadId pad, const DirectInputPadInput& input);
// The instance GUID enumeration reports for the pad.
Guid InstanceGuidOf(PadId pad);

// ---- Failures ----

// CreateDirectInput returns this result (kOk: no fault).
void FailDirectInputCreation(HResult result);
// EnumDevices returns kGeneric without listing anything.
void FailDeviceEnumeration(bool fail);

enum class DeviceStep {
    CreateDevice,
    SetDataFormat,
    SetCooperativeLevel,
    EnumObjects,
    SetAxisRange,
    GetCapabilities,
    EnumEffects,
    CreateEffect,
    Acquire, // kOtherAppHasPriority
    GetDeviceInfo,
};
// The step fails with kGeneric (Acquire: kOtherAppHasPriority) on every device object of the
// pad until the fault is removed.
void FailDeviceStep(PadId pad, DeviceStep step, bool fail);

enum class QueryStep {
    None,
    InitializeCom,
    CreateLocator,
    ConnectServer,
    SetProxySecurity,
    CreateInstanceEnum,
    Next,
    GetProperty,
};
// That step of the device query fails until the fault is removed: InitializeCom answers
// kChangedMode, CreateLocator and SetProxySecurity kGeneric, the other steps kQueryFailed.
void FailQueryStep(QueryStep step);

// Removes every fault.
void ClearFaults();

// ---- Records ----

struct DeviceRecord {
    uint64_t serial = 0; // order of creation
    PadId pad = kNoPad;
    bool formatSet = false;
    uint32_t cooperativeFlags = 0;
    Window::WindowHandle window = nullptr;
    bool acquired = false;
    std::array<std::pair<int32_t, int32_t>, 6> axisRanges{};
};
// Device objects alive, in creation order.
std::vector<DeviceRecord> Devices();

struct EffectRecord {
    uint64_t serial = 0;       // order of creation
    uint64_t deviceSerial = 0; // the DeviceRecord it belongs to
    PadId pad = kNoPad;
    Guid type;
    bool alive = false; // not yet released
    bool playing = false;
    bool downloaded = false; // its parameters reached the device
    uint32_t starts = 0;     // successful starts (Start, or SetParameters with kEffectParamStart)
    uint32_t flags = 0;
    uint32_t duration = 0;
    uint32_t gain = 0;
    uint32_t triggerButton = 0;
    uint32_t startDelay = 0;
    std::vector<uint32_t> axes;
    std::vector<int32_t> directions;
    int32_t magnitude = 0; // constant force
};
// Every effect made since Reset (released ones included), in creation order.
std::vector<EffectRecord> Effects();

struct EffectCall {
    uint64_t effectSerial = 0;
    enum class Kind { Create, SetParameters, Start, Stop, Release } kind = Kind::Create;
    uint32_t flags = 0;
    HResult result = PadResult::kOk;
};
// Every effect call (the latest 4,096), oldest first.
std::vector<EffectCall> EffectLog();

struct SecurityRecord {
    uint32_t authentication = 0;
    uint32_t authorization = 0;
    uint32_t authenticationLevel = 0;
    uint32_t impersonationLevel = 0;
};
std::vector<SecurityRecord> SecurityLog();

// Objects of the layer not yet released (interfaces, devices, effects, query objects).
int64_t LiveObjects();
// InitializeCom successes not yet matched by UninitializeCom, over all threads.
int64_t OpenComInitializations();

} // namespace Platform::Pad::Harness
