#pragma once
// DirectInput 8 for game controllers: the interface object, device enumeration with instance and
// product GUIDs, devices (data format, cooperative level, axis ranges, capabilities, acquire,
// poll, state) and force-feedback effects.
//
// Call order the layer expects, as the system's own:
//   CreateDirectInput(instance, kDirectInputVersion) -> EnumDevices(kDeviceClassGameController,
//   ..., kEnumAttachedOnly) -> CreateDevice(instance GUID) -> SetDataFormat(JoystickDataFormat())
//   -> SetCooperativeLevel -> EnumObjects / SetAxisRange -> GetCapabilities -> EnumEffects ->
//   CreateEffect -> Acquire; each frame Poll (Acquire again on failure) -> GetDeviceState; effect
//   SetParameters with kEffectParamStart. Release effects before their device.
//
// A device that is unplugged keeps its object: Poll and GetDeviceState answer kInputLost (and
// the device is no longer acquired), Acquire answers kUnplugged; a device plugged in later is a
// new instance found by the next enumeration. Enumeration lists what is connected at the time of
// the call, XInput pads included (they are told apart by the device query, DeviceQuery.h).
//
// Thread-safe; enumeration callbacks run without the layer's lock and may call the layer.

#include "platform/pad/PadTypes.h"
#include "platform/window/WindowTypes.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Platform::Pad {

namespace Detail {
struct VirtualPad;
struct DeviceSlot;
struct EffectSlot;
} // namespace Detail

constexpr uint32_t kDirectInputVersion = 0x0800;

// Device classes of EnumDevices.
constexpr uint32_t kDeviceClassAll = 0;
constexpr uint32_t kDeviceClassGameController = 4;
// Flags of EnumDevices.
constexpr uint32_t kEnumAllDevices = 0x0;
constexpr uint32_t kEnumAttachedOnly = 0x1;
constexpr uint32_t kEnumForceFeedback = 0x100;
// Callback answers.
constexpr int32_t kEnumStop = 0;
constexpr int32_t kEnumContinue = 1;

// Device types (low byte) of DeviceInstance::deviceType; the subtype is in the second byte.
constexpr uint32_t kDeviceTypeJoystick = 0x14;
constexpr uint32_t kDeviceTypeGamepad = 0x15;

struct DeviceInstance {
    Guid instanceGuid;
    Guid productGuid;
    uint32_t deviceType = 0;
    std::array<char16_t, 260> instanceName{}; // zero-terminated
    std::array<char16_t, 260> productName{};  // zero-terminated
};

// Cooperative level flags: exactly one of exclusive and non-exclusive, one of foreground and
// background.
constexpr uint32_t kCoopExclusive = 0x1;
constexpr uint32_t kCoopNonExclusive = 0x2;
constexpr uint32_t kCoopForeground = 0x4;
constexpr uint32_t kCoopBackground = 0x8;
constexpr uint32_t kCoopNoWinKey = 0x10;

// Object types (DeviceObjectInstance::type and the EnumObjects filter). An object's type is its
// kind bits with its instance number in bits 8..23.
constexpr uint32_t kObjectAll = 0x0;
constexpr uint32_t kObjectRelativeAxis = 0x1;
constexpr uint32_t kObjectAbsoluteAxis = 0x2;
constexpr uint32_t kObjectAxis = 0x3;
constexpr uint32_t kObjectPushButton = 0x4;
constexpr uint32_t kObjectButton = 0xC;
constexpr uint32_t kObjectPov = 0x10;
constexpr uint32_t kObjectForceFeedbackActuator = 0x01000000;
inline constexpr uint32_t MakeObjectInstance(uint32_t instance) {
    return (instance & 0xFFFF) << 8;
}
inline constexpr uint32_t ObjectInstanceOf(uint32_t type) {
    return (type >> 8) & 0xFFFF;
}

// What kind of object DeviceObjectInstance::typeGuid names.
namespace ObjectGuid {
extern const Guid kXAxis;
extern const Guid kYAxis;
extern const Guid kZAxis;
extern const Guid kRxAxis;
extern const Guid kRyAxis;
extern const Guid kRzAxis;
extern const Guid kButton;
extern const Guid kPov;
} // namespace ObjectGuid

struct DeviceObjectInstance {
    Guid typeGuid;
    uint32_t offset = 0; // of the object's value in JoystickState
    uint32_t type = 0;   // kind bits | MakeObjectInstance(n)
    uint32_t flags = 0;
    std::array<char16_t, 260> name{};
};

// The standard joystick state (the layer's only data format).
struct JoystickState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t rx = 0;
    int32_t ry = 0;
    int32_t rz = 0;
    std::array<int32_t, 2> sliders{};
    std::array<uint32_t, 4> pov{};     // hundredths of degrees clockwise from up; 0xFFFFFFFF centred
    std::array<uint8_t, 32> buttons{}; // bit 7 set while pressed
};
static_assert(sizeof(JoystickState) == 80);

constexpr uint32_t kPovCentred = 0xFFFFFFFF;

constexpr uint32_t kDataFormatAbsoluteAxis = 0x1;
struct DataFormat {
    uint32_t flags = 0;
    uint32_t dataSize = 0;
};
// The format of JoystickState.
const DataFormat& JoystickDataFormat();

// How SetAxisRange names its object.
constexpr uint32_t kPropertyHowDevice = 0; // every axis (object 0)
constexpr uint32_t kPropertyHowByOffset = 1;
constexpr uint32_t kPropertyHowById = 2;

// Device capabilities.
constexpr uint32_t kCapsAttached = 0x1;
constexpr uint32_t kCapsPolledDevice = 0x2;
constexpr uint32_t kCapsForceFeedback = 0x100;
struct DeviceCapabilities {
    uint32_t flags = 0;
    uint32_t deviceType = 0;
    uint32_t axes = 0;
    uint32_t buttons = 0;
    uint32_t povs = 0;
};

// Effect types (EffectInfo::type and the EnumEffects filter).
constexpr uint32_t kEffectTypeAll = 0;
constexpr uint32_t kEffectTypeConstantForce = 1;
constexpr uint32_t kEffectTypeRampForce = 2;
constexpr uint32_t kEffectTypePeriodic = 3;

namespace EffectGuid {
extern const Guid kConstantForce;
extern const Guid kRampForce;
extern const Guid kSine;
} // namespace EffectGuid

struct EffectInfo {
    Guid guid;
    uint32_t type = 0;
    std::array<char16_t, 260> name{};
};

// EffectParameters::flags
constexpr uint32_t kEffectObjectIds = 0x1;
constexpr uint32_t kEffectObjectOffsets = 0x2;
constexpr uint32_t kEffectCartesian = 0x10;
constexpr uint32_t kEffectPolar = 0x20;
constexpr uint32_t kEffectSpherical = 0x40;

constexpr uint32_t kInfinite = 0xFFFFFFFF;
constexpr uint32_t kNoTrigger = 0xFFFFFFFF;
constexpr uint32_t kMaxGain = 10000;

struct EffectEnvelope {
    uint32_t attackLevel = 0;
    uint32_t attackTime = 0;
    uint32_t fadeLevel = 0;
    uint32_t fadeTime = 0;
};

struct ConstantForce {
    int32_t magnitude = 0; // -10000..10000
};

// An effect's parameters; the arrays are read during the call only.
struct EffectParameters {
    uint32_t flags = 0;    // coordinates and how axes are named
    uint32_t duration = 0; // microseconds or kInfinite
    uint32_t samplePeriod = 0;
    uint32_t gain = 0; // 0..10000
    uint32_t triggerButton = kNoTrigger;
    uint32_t triggerRepeatInterval = 0;
    uint32_t axisCount = 0;
    const uint32_t* axes = nullptr;      // offsets or ids, per flags
    const int32_t* directions = nullptr; // axisCount values
    const EffectEnvelope* envelope = nullptr;
    uint32_t typeSpecificSize = 0;
    const void* typeSpecific = nullptr; // ConstantForce for constant-force effects
    uint32_t startDelay = 0;
};

// Which parameters SetParameters applies, and what it does after.
constexpr uint32_t kEffectParamDuration = 0x1;
constexpr uint32_t kEffectParamSamplePeriod = 0x2;
constexpr uint32_t kEffectParamGain = 0x4;
constexpr uint32_t kEffectParamTriggerButton = 0x8;
constexpr uint32_t kEffectParamTriggerRepeat = 0x10;
constexpr uint32_t kEffectParamAxes = 0x20;
constexpr uint32_t kEffectParamDirection = 0x40;
constexpr uint32_t kEffectParamEnvelope = 0x80;
constexpr uint32_t kEffectParamTypeSpecific = 0x100;
constexpr uint32_t kEffectParamStartDelay = 0x200;
constexpr uint32_t kEffectParamAll = 0x3FF;
constexpr uint32_t kEffectParamStart = 0x20000000;
constexpr uint32_t kEffectParamNoRestart = 0x40000000;
constexpr uint32_t kEffectParamNoDownload = 0x80000000;

class DirectInputDevice;

class DirectInputEffect final : public PadObject {
public:
    // Applies the parameters named by flags. Needs the device acquired exclusively to reach the
    // device (else kDownloadSkipped, kept for later), and for kEffectParamStart (else
    // kNotExclusiveAcquired); kInputLost once unplugged; kInvalidParam for inconsistent values.
    HResult SetParameters(const EffectParameters* parameters, uint32_t flags);
    // Plays the effect (iterations kInfinite or 1 or more). Same requirements as a start above.
    HResult Start(uint32_t iterations, uint32_t flags);
    HResult Stop();
    const Guid& EffectType() const { return m_type; }

private:
    friend class DirectInputDevice;
    DirectInputEffect(DirectInputDevice* device, const Guid& type, std::shared_ptr<Detail::EffectSlot> slot);
    ~DirectInputEffect() override;

    DirectInputDevice* m_device; // holds a reference
    Guid m_type;
    std::shared_ptr<Detail::EffectSlot> m_slot;
};

using EnumObjectsCallback = int32_t (*)(const DeviceObjectInstance* object, void* context);
using EnumEffectsCallback = int32_t (*)(const EffectInfo* effect, void* context);

class DirectInputDevice final : public PadObject {
public:
    // kAcquired while acquired; kInvalidParam for a null format or one that is not
    // JoystickDataFormat().
    HResult SetDataFormat(const DataFormat* format);
    // kInvalidParam for a bad flag combination, or for exclusive or foreground use without a valid
    // window.
    HResult SetCooperativeLevel(Window::WindowHandle window, uint32_t flags);
    // Lists the objects whose type meets the filter (kObjectAll: every object): axes, then hats,
    // then buttons. The callback stops the listing with kEnumStop.
    HResult EnumObjects(EnumObjectsCallback callback, void* context, uint32_t filter);
    // Sets the range axis values are reported in (default 0..65535). kAcquired while acquired;
    // kObjectNotFound for an object that is not an axis; kInvalidParam for min >= max.
    HResult SetAxisRange(uint32_t how, uint32_t object, int32_t min, int32_t max);
    HResult GetCapabilities(DeviceCapabilities* capabilities);
    // Lists the force-feedback effects the device supports (none without force feedback).
    HResult EnumEffects(EnumEffectsCallback callback, void* context, uint32_t effectType);
    // kNotImplemented without force feedback; kInvalidParam for an effect the device does not
    // list or bad parameters (null parameters: none set yet).
    HResult CreateEffect(const Guid& effect, const EffectParameters* parameters, DirectInputEffect** out);
    // kOk, or kFalse when acquired already; kInvalidParam without a data format; kUnplugged.
    HResult Acquire();
    // Stops the device's effects. kFalse when it was not acquired.
    HResult Unacquire();
    // kOk for a polled device, kFalse for others; kNotAcquired; kInputLost once unplugged.
    HResult Poll();
    // size must be the data format's size. kNotAcquired; kInputLost once unplugged.
    HResult GetDeviceState(uint32_t size, void* data);
    HResult GetDeviceInfo(DeviceInstance* instance);

private:
    friend class DirectInput;
    friend class DirectInputEffect;
    DirectInputDevice(std::shared_ptr<Detail::VirtualPad> pad, std::shared_ptr<Detail::DeviceSlot> slot);
    ~DirectInputDevice() override;

    std::shared_ptr<Detail::VirtualPad> m_pad;  // the pad, also once unplugged
    std::shared_ptr<Detail::DeviceSlot> m_slot; // this object's state, shared with the harness
};

using EnumDevicesCallback = int32_t (*)(const DeviceInstance* instance, void* context);

class DirectInput final : public PadObject {
public:
    // Lists the connected devices of the class (game controllers; kDeviceClassAll gives the same
    // here) in connection order. kEnumForceFeedback lists only devices with force feedback.
    HResult EnumDevices(uint32_t deviceClass, EnumDevicesCallback callback, void* context, uint32_t flags);
    // kDeviceNotRegistered when no connected device has the instance GUID.
    HResult CreateDevice(const Guid& instanceGuid, DirectInputDevice** out);

private:
    friend HResult CreateDirectInput(Window::InstanceHandle instance, uint32_t version, DirectInput** out);
    DirectInput() = default;
    ~DirectInput() override = default;
};

// Creates the interface. kInvalidParam for a null instance or output; kOldVersion /
// kBetaVersion for a version below / above kDirectInputVersion.
HResult CreateDirectInput(Window::InstanceHandle instance, uint32_t version, DirectInput** out);

} // namespace Platform::Pad
