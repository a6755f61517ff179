// The DirectInput interface and its devices.

#include "platform/pad/DirectInput.h"

#include "platform/pad/PadState.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace Platform::Pad {

using Detail::DeviceSlot;
using Detail::EffectSlot;
using Detail::PadSystem;
using Detail::VirtualPad;
using Harness::DeviceStep;

namespace {

constexpr Guid MakeGuid(uint32_t kind, uint8_t index) {
    return Guid{0x56504144, 0x4F42, static_cast<uint16_t>(kind), {'P', 'A', 'D', '-', 'O', 'B', 'J', index}};
}

} // namespace

namespace ObjectGuid {
const Guid kXAxis = MakeGuid(1, 0);
const Guid kYAxis = MakeGuid(1, 1);
const Guid kZAxis = MakeGuid(1, 2);
const Guid kRxAxis = MakeGuid(1, 3);
const Guid kRyAxis = MakeGuid(1, 4);
const Guid kRzAxis = MakeGuid(1, 5);
const Guid kButton = MakeGuid(2, 0);
const Guid kPov = MakeGuid(3, 0);
} // namespace ObjectGuid

namespace EffectGuid {
const Guid kConstantForce = MakeGuid(4, kEffectTypeConstantForce);
const Guid kRampForce = MakeGuid(4, kEffectTypeRampForce);
const Guid kSine = MakeGuid(4, kEffectTypePeriodic);
} // namespace EffectGuid

const DataFormat& JoystickDataFormat() {
    static const DataFormat format{kDataFormatAbsoluteAxis, sizeof(JoystickState)};
    return format;
}

namespace Detail {

// The objects of a device, as EnumObjects lists them and SetAxisRange and effects name them.
struct AxisObject {
    const Guid* guid;
    uint32_t offset;
    const char16_t* name;
};
const AxisObject kAxes[6] = {
    {&ObjectGuid::kXAxis, 0, u"X Axis"},       {&ObjectGuid::kYAxis, 4, u"Y Axis"},
    {&ObjectGuid::kZAxis, 8, u"Z Axis"},       {&ObjectGuid::kRxAxis, 12, u"X Rotation"},
    {&ObjectGuid::kRyAxis, 16, u"Y Rotation"}, {&ObjectGuid::kRzAxis, 20, u"Z Rotation"},
};
constexpr uint32_t kPovOffset = 32;
constexpr uint32_t kButtonOffset = 48;

template <size_t N> void CopyName(std::array<char16_t, N>* out, const std::u16string& text) {
    out->fill(0);
    const size_t count = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), count, out->begin());
}

// The axis kinds (0..5) that can carry force feedback: X and Y, when present.
bool IsActuator(const VirtualPad& pad, int axis) {
    return pad.forceFeedback && axis <= 1 && (pad.axisMask & (1u << axis)) != 0;
}

std::vector<DeviceObjectInstance> ObjectsOf(const VirtualPad& pad) {
    std::vector<DeviceObjectInstance> objects;
    uint32_t instance = 0;
    for (int axis = 0; axis < 6; ++axis) {
        if ((pad.axisMask & (1u << axis)) == 0) {
            continue;
        }
        DeviceObjectInstance object;
        object.typeGuid = *kAxes[axis].guid;
        object.offset = kAxes[axis].offset;
        object.type = kObjectAbsoluteAxis | MakeObjectInstance(instance++);
        if (IsActuator(pad, axis)) {
            object.type |= kObjectForceFeedbackActuator;
            object.flags = 0x1;
        }
        CopyName(&object.name, kAxes[axis].name);
        objects.push_back(object);
    }
    for (int32_t n = 0; n < pad.povCount; ++n) {
        DeviceObjectInstance object;
        object.typeGuid = ObjectGuid::kPov;
        object.offset = kPovOffset + 4 * static_cast<uint32_t>(n);
        object.type = kObjectPov | MakeObjectInstance(static_cast<uint32_t>(n));
        CopyName(&object.name, u"Hat Switch");
        objects.push_back(object);
    }
    for (int32_t n = 0; n < pad.buttonCount; ++n) {
        DeviceObjectInstance object;
        object.typeGuid = ObjectGuid::kButton;
        object.offset = kButtonOffset + static_cast<uint32_t>(n);
        object.type = kObjectPushButton | MakeObjectInstance(static_cast<uint32_t>(n));
        const std::string label = "Button " + std::to_string(n + 1);
        CopyName(&object.name, std::u16string(label.begin(), label.end()));
        objects.push_back(object);
    }
    return objects;
}

// The axis kind (0..5) an object names, or -1.
int AxisNamedBy(const VirtualPad& pad, uint32_t how, uint32_t object) {
    for (const DeviceObjectInstance& candidate : ObjectsOf(pad)) {
        if ((candidate.type & kObjectAbsoluteAxis) == 0) {
            continue;
        }
        const bool match = how == kPropertyHowByOffset ? candidate.offset == object
                                                       : (candidate.type & 0x00FFFFFF) == (object & 0x00FFFFFF);
        if (match) {
            return static_cast<int>(candidate.offset / 4);
        }
    }
    return -1;
}

bool NamesButton(const VirtualPad& pad, uint32_t effectFlags, uint32_t object) {
    for (int32_t n = 0; n < pad.buttonCount; ++n) {
        const uint32_t offset = kButtonOffset + static_cast<uint32_t>(n);
        const uint32_t id = kObjectPushButton | MakeObjectInstance(static_cast<uint32_t>(n));
        if ((effectFlags & kEffectObjectOffsets) ? object == offset : (object & 0x00FFFFFF) == id) {
            return true;
        }
    }
    return false;
}

std::vector<EffectInfo> EffectsOf(const VirtualPad& pad) {
    if (!pad.forceFeedback) {
        return {};
    }
    std::vector<EffectInfo> effects(3);
    effects[0].guid = EffectGuid::kConstantForce;
    effects[0].type = kEffectTypeConstantForce;
    CopyName(&effects[0].name, u"Constant Force");
    effects[1].guid = EffectGuid::kRampForce;
    effects[1].type = kEffectTypeRampForce;
    CopyName(&effects[1].name, u"Ramp Force");
    effects[2].guid = EffectGuid::kSine;
    effects[2].type = kEffectTypePeriodic;
    CopyName(&effects[2].name, u"Sine");
    return effects;
}

// Checks the parameters named by `which` against the pad; on success writes them into the
// record. Under the lock.
bool ApplyEffectParameters(const VirtualPad& pad, const EffectParameters& p, uint32_t which,
                           Harness::EffectRecord* record) {
    const uint32_t naming = p.flags & (kEffectObjectIds | kEffectObjectOffsets);
    const uint32_t coordinates = p.flags & (kEffectCartesian | kEffectPolar | kEffectSpherical);
    std::vector<uint32_t> axes = record->axes;
    if (which & kEffectParamAxes) {
        if (p.axisCount == 0 || p.axes == nullptr || std::popcount(naming) != 1) {
            return false;
        }
        axes.assign(p.axes, p.axes + std::min<uint32_t>(p.axisCount, 8));
        if (p.axisCount > 8) {
            return false;
        }
        std::vector<int> named;
        for (uint32_t object : axes) {
            const int axis =
                AxisNamedBy(pad, naming == kEffectObjectOffsets ? kPropertyHowByOffset : kPropertyHowById, object);
            if (axis < 0 || !IsActuator(pad, axis) || std::count(named.begin(), named.end(), axis) != 0) {
                return false;
            }
            named.push_back(axis);
        }
    }
    std::vector<int32_t> directions = record->directions;
    if (which & kEffectParamDirection) {
        if (std::popcount(coordinates) != 1 || p.directions == nullptr || axes.empty()) {
            return false;
        }
        const uint32_t count = (which & kEffectParamAxes) ? p.axisCount : static_cast<uint32_t>(axes.size());
        if (count != axes.size()) {
            return false;
        }
        directions.assign(p.directions, p.directions + count);
    }
    if ((which & kEffectParamGain) && p.gain > kMaxGain) {
        return false;
    }
    if ((which & kEffectParamTriggerButton) && p.triggerButton != kNoTrigger &&
        (naming == 0 || !NamesButton(pad, p.flags, p.triggerButton))) {
        return false;
    }
    int32_t magnitude = record->magnitude;
    if (which & kEffectParamTypeSpecific) {
        if (p.typeSpecific == nullptr || p.typeSpecificSize == 0) {
            return false;
        }
        if (record->type == EffectGuid::kConstantForce) {
            if (p.typeSpecificSize != sizeof(ConstantForce)) {
                return false;
            }
            ConstantForce force;
            std::memcpy(&force, p.typeSpecific, sizeof(force));
            if (force.magnitude < -static_cast<int32_t>(kMaxGain) || force.magnitude > static_cast<int32_t>(kMaxGain)) {
                return false;
            }
            magnitude = force.magnitude;
        }
    }

    record->flags = p.flags;
    record->axes = std::move(axes);
    record->directions = std::move(directions);
    record->magnitude = magnitude;
    if (which & kEffectParamDuration) {
        record->duration = p.duration;
    }
    if (which & kEffectParamGain) {
        record->gain = p.gain;
    }
    if (which & kEffectParamTriggerButton) {
        record->triggerButton = p.triggerButton;
    }
    if (which & kEffectParamStartDelay) {
        record->startDelay = p.startDelay;
    }
    return true;
}

bool HeldExclusively(const DeviceSlot& device) {
    return device.record.acquired && (device.record.cooperativeFlags & kCoopExclusive) != 0;
}

// A lost or unacquired device stops its effects.
void StopEffects(DeviceSlot& device) {
    for (const auto& effect : device.effects) {
        effect->record.playing = false;
        effect->record.downloaded = false;
    }
}

int32_t Scale(int32_t raw, int32_t min, int32_t max) {
    const int64_t clamped = std::clamp(raw, 0, 65535);
    return static_cast<int32_t>(min + (clamped * (int64_t{max} - min) + 32767) / 65535);
}

} // namespace Detail

using namespace Detail;

// ---- DirectInput ----

HResult CreateDirectInput(Window::InstanceHandle instance, uint32_t version, DirectInput** out) {
    if (out == nullptr) {
        return PadResult::kInvalidParam;
    }
    *out = nullptr;
    {
        PadSystem& system = PadSystem::Get();
        std::lock_guard<std::mutex> lock(system.mutex);
        if (system.creationFault != PadResult::kOk) {
            return system.creationFault;
        }
    }
    if (instance == nullptr) {
        return PadResult::kInvalidParam;
    }
    if (version < kDirectInputVersion) {
        return PadResult::kOldVersion;
    }
    if (version > kDirectInputVersion) {
        return PadResult::kBetaVersion;
    }
    *out = new DirectInput();
    return PadResult::kOk;
}

HResult DirectInput::EnumDevices(uint32_t deviceClass, EnumDevicesCallback callback, void* context, uint32_t flags) {
    if (callback == nullptr || (flags & ~(kEnumAttachedOnly | kEnumForceFeedback)) != 0) {
        return PadResult::kInvalidParam;
    }
    if (deviceClass != kDeviceClassAll && deviceClass != kDeviceClassGameController) {
        return deviceClass <= 5 ? PadResult::kOk : PadResult::kInvalidParam; // no such devices here
    }
    std::vector<DeviceInstance> listed;
    {
        PadSystem& system = PadSystem::Get();
        std::lock_guard<std::mutex> lock(system.mutex);
        if (system.enumerationFault) {
            return PadResult::kGeneric;
        }
        for (const auto& pad : system.pads) {
            if ((pad->xinput && !pad->listedByDirectInput) || ((flags & kEnumForceFeedback) && !pad->forceFeedback)) {
                continue;
            }
            DeviceInstance instance;
            instance.instanceGuid = pad->instanceGuid;
            instance.productGuid = pad->productGuid;
            instance.deviceType = pad->deviceType;
            CopyName(&instance.instanceName, pad->instanceName);
            CopyName(&instance.productName, pad->productName);
            listed.push_back(instance);
        }
    }
    for (const DeviceInstance& instance : listed) {
        if (callback(&instance, context) == kEnumStop) {
            break;
        }
    }
    return PadResult::kOk;
}

HResult DirectInput::CreateDevice(const Guid& instanceGuid, DirectInputDevice** out) {
    if (out == nullptr) {
        return PadResult::kInvalidParam;
    }
    *out = nullptr;
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    auto found = std::find_if(system.pads.begin(), system.pads.end(), [&instanceGuid](const auto& pad) {
        return pad->instanceGuid == instanceGuid && (!pad->xinput || pad->listedByDirectInput);
    });
    if (found == system.pads.end()) {
        return PadResult::kDeviceNotRegistered;
    }
    if ((*found)->HasFault(DeviceStep::CreateDevice)) {
        return PadResult::kGeneric;
    }
    auto slot = std::make_shared<DeviceSlot>();
    slot->record.serial = system.nextDeviceSerial++;
    slot->record.pad = (*found)->id;
    slot->record.axisRanges.fill({0, 65535});
    system.devices.push_back(slot);
    *out = new DirectInputDevice(*found, std::move(slot));
    return PadResult::kOk;
}

// ---- DirectInputDevice ----

DirectInputDevice::DirectInputDevice(std::shared_ptr<VirtualPad> pad, std::shared_ptr<DeviceSlot> slot)
    : m_pad(std::move(pad)), m_slot(std::move(slot)) {}

DirectInputDevice::~DirectInputDevice() {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    system.devices.erase(std::remove(system.devices.begin(), system.devices.end(), m_slot), system.devices.end());
}

HResult DirectInputDevice::SetDataFormat(const DataFormat* format) {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    if (m_pad->HasFault(DeviceStep::SetDataFormat)) {
        return PadResult::kGeneric;
    }
    if (m_slot->record.acquired) {
        return PadResult::kAcquired;
    }
    const DataFormat& joystick = JoystickDataFormat();
    if (format == nullptr || format->flags != joystick.flags || format->dataSize != joystick.dataSize) {
        return PadResult::kInvalidParam;
    }
    m_slot->record.formatSet = true;
    return PadResult::kOk;
}

HResult DirectInputDevice::SetCooperativeLevel(Window::WindowHandle window, uint32_t flags) {
    const bool exclusive = flags & kCoopExclusive;
    const bool foreground = flags & kCoopForeground;
    const bool validWindow = window != nullptr && Window::IsWindow(window);
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    if (m_pad->HasFault(DeviceStep::SetCooperativeLevel)) {
        return PadResult::kGeneric;
    }
    const uint32_t known = kCoopExclusive | kCoopNonExclusive | kCoopForeground | kCoopBackground | kCoopNoWinKey;
    if ((flags & ~known) != 0 || exclusive == bool(flags & kCoopNonExclusive) ||
        foreground == bool(flags & kCoopBackground) || ((exclusive || foreground) && !validWindow)) {
        return PadResult::kInvalidParam;
    }
    m_slot->record.cooperativeFlags = flags;
    m_slot->record.window = window;
    return PadResult::kOk;
}

HResult DirectInputDevice::EnumObjects(EnumObjectsCallback callback, void* context, uint32_t filter) {
    if (callback == nullptr) {
        return PadResult::kInvalidParam;
    }
    std::vector<DeviceObjectInstance> objects;
    {
        PadSystem& system = PadSystem::Get();
        std::lock_guard<std::mutex> lock(system.mutex);
        if (m_pad->HasFault(DeviceStep::EnumObjects)) {
            return PadResult::kGeneric;
        }
        objects = ObjectsOf(*m_pad);
    }
    const uint32_t kinds = filter & 0xFF;
    const bool actuatorsOnly = (filter & kObjectForceFeedbackActuator) != 0;
    for (const DeviceObjectInstance& object : objects) {
        if ((kinds != 0 && (object.type & kinds) == 0) ||
            (actuatorsOnly && (object.type & kObjectForceFeedbackActuator) == 0)) {
            continue;
        }
        if (callback(&object, context) == kEnumStop) {
            break;
        }
    }
    return PadResult::kOk;
}

HResult DirectInputDevice::SetAxisRange(uint32_t how, uint32_t object, int32_t min, int32_t max) {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    if (m_pad->HasFault(DeviceStep::SetAxisRange)) {
        return PadResult::kGeneric;
    }
    if (m_slot->record.acquired) {
        return PadResult::kAcquired;
    }
    if (min >= max || how > kPropertyHowById || (how == kPropertyHowDevice && object != 0)) {
        return PadResult::kInvalidParam;
    }
    if (how == kPropertyHowDevice) {
        for (auto& range : m_slot->record.axisRanges) {
            range = {min, max};
        }
        return PadResult::kOk;
    }
    const int axis = AxisNamedBy(*m_pad, how, object);
    if (axis < 0) {
        return PadResult::kObjectNotFound;
    }
    m_slot->record.axisRanges[static_cast<size_t>(axis)] = {min, max};
    return PadResult::kOk;
}

HResult DirectInputDevice::GetCapabilities(DeviceCapabilities* capabilities) {
    if (capabilities == nullptr) {
        return PadResult::kInvalidParam;
    }
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    if (m_pad->HasFault(DeviceStep::GetCapabilities)) {
        return PadResult::kGeneric;
    }
    DeviceCapabilities caps;
    caps.flags = (m_pad->connected ? kCapsAttached : 0) | (m_pad->polled ? kCapsPolledDevice : 0) |
                 (m_pad->forceFeedback ? kCapsForceFeedback : 0);
    caps.deviceType = m_pad->deviceType;
    caps.axes = static_cast<uint32_t>(std::popcount(m_pad->axisMask & 0x3F));
    caps.buttons = static_cast<uint32_t>(m_pad->buttonCount);
    caps.povs = static_cast<uint32_t>(m_pad->povCount);
    *capabilities = caps;
    return PadResult::kOk;
}

HResult DirectInputDevice::EnumEffects(EnumEffectsCallback callback, void* context, uint32_t effectType) {
    if (callback == nullptr) {
        return PadResult::kInvalidParam;
    }
    std::vector<EffectInfo> effects;
    {
        PadSystem& system = PadSystem::Get();
        std::lock_guard<std::mutex> lock(system.mutex);
        if (m_pad->HasFault(DeviceStep::EnumEffects)) {
            return PadResult::kGeneric;
        }
        effects = EffectsOf(*m_pad);
    }
    for (const EffectInfo& effect : effects) {
        if (effectType != kEffectTypeAll && effect.type != effectType) {
            continue;
        }
        if (callback(&effect, context) == kEnumStop) {
            break;
        }
    }
    return PadResult::kOk;
}

HResult DirectInputDevice::CreateEffect(const Guid& effect, const EffectParameters* parameters,
                                        DirectInputEffect** out) {
    if (out == nullptr) {
        return PadResult::kInvalidParam;
    }
    *out = nullptr;
    std::shared_ptr<EffectSlot> slot;
    HResult result = PadResult::kOk;
    {
        PadSystem& system = PadSystem::Get();
        std::lock_guard<std::mutex> lock(system.mutex);
        if (m_pad->HasFault(DeviceStep::CreateEffect)) {
            return PadResult::kGeneric;
        }
        if (!m_pad->forceFeedback) {
            return PadResult::kNotImplemented;
        }
        const auto listed = EffectsOf(*m_pad);
        if (std::none_of(listed.begin(), listed.end(),
                         [&effect](const EffectInfo& info) { return info.guid == effect; })) {
            return PadResult::kInvalidParam;
        }
        slot = std::make_shared<EffectSlot>();
        slot->record.serial = system.nextEffectSerial;
        slot->record.deviceSerial = m_slot->record.serial;
        slot->record.pad = m_pad->id;
        slot->record.type = effect;
        slot->record.alive = true;
        slot->record.triggerButton = kNoTrigger;
        slot->device = m_slot;
        if (parameters != nullptr) {
            if (!ApplyEffectParameters(*m_pad, *parameters, kEffectParamAll & ~kEffectParamEnvelope, &slot->record)) {
                system.LogEffectCall(slot->record.serial, Harness::EffectCall::Kind::Create, 0,
                                     PadResult::kInvalidParam);
                return PadResult::kInvalidParam;
            }
            if (m_pad->connected && HeldExclusively(*m_slot)) {
                slot->record.downloaded = true;
            } else {
                result = PadResult::kDownloadSkipped;
            }
        }
        ++system.nextEffectSerial;
        system.effects.push_back(slot);
        m_slot->effects.push_back(slot);
        system.LogEffectCall(slot->record.serial, Harness::EffectCall::Kind::Create, 0, result);
    }
    *out = new DirectInputEffect(this, effect, std::move(slot));
    return result;
}

HResult DirectInputDevice::Acquire() {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    if (m_pad->HasFault(DeviceStep::Acquire)) {
        return PadResult::kOtherAppHasPriority;
    }
    if (!m_slot->record.formatSet) {
        return PadResult::kInvalidParam;
    }
    if (!m_pad->connected) {
        return PadResult::kUnplugged;
    }
    if (m_slot->record.acquired) {
        return PadResult::kFalse;
    }
    m_slot->record.acquired = true;
    return PadResult::kOk;
}

HResult DirectInputDevice::Unacquire() {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    if (!m_slot->record.acquired) {
        return PadResult::kFalse;
    }
    m_slot->record.acquired = false;
    StopEffects(*m_slot);
    return PadResult::kOk;
}

HResult DirectInputDevice::Poll() {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    if (!m_slot->record.acquired) {
        return PadResult::kNotAcquired;
    }
    if (!m_pad->connected) {
        m_slot->record.acquired = false;
        StopEffects(*m_slot);
        return PadResult::kInputLost;
    }
    return m_pad->polled ? PadResult::kOk : PadResult::kFalse;
}

HResult DirectInputDevice::GetDeviceState(uint32_t size, void* data) {
    if (data == nullptr) {
        return PadResult::kInvalidParam;
    }
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    if (!m_slot->record.formatSet || size != JoystickDataFormat().dataSize) {
        return PadResult::kInvalidParam;
    }
    if (!m_slot->record.acquired) {
        return PadResult::kNotAcquired;
    }
    if (!m_pad->connected) {
        m_slot->record.acquired = false;
        StopEffects(*m_slot);
        return PadResult::kInputLost;
    }
    const Harness::DirectInputPadInput raw = m_pad->RawInput();
    JoystickState state;
    int32_t* axes[6] = {&state.x, &state.y, &state.z, &state.rx, &state.ry, &state.rz};
    for (int axis = 0; axis < 6; ++axis) {
        if (m_pad->axisMask & (1u << axis)) {
            const auto& range = m_slot->record.axisRanges[static_cast<size_t>(axis)];
            *axes[axis] = Scale(raw.axes[static_cast<size_t>(axis)], range.first, range.second);
        }
    }
    for (size_t n = 0; n < state.pov.size(); ++n) {
        state.pov[n] = static_cast<int32_t>(n) < m_pad->povCount ? raw.pov[n] : kPovCentred;
    }
    for (size_t b = 0; b < state.buttons.size(); ++b) {
        state.buttons[b] = static_cast<int32_t>(b) < m_pad->buttonCount && raw.buttons[b] ? 0x80 : 0x00;
    }
    std::memcpy(data, &state, sizeof(state));
    return PadResult::kOk;
}

HResult DirectInputDevice::GetDeviceInfo(DeviceInstance* instance) {
    if (instance == nullptr) {
        return PadResult::kInvalidParam;
    }
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    if (m_pad->HasFault(DeviceStep::GetDeviceInfo)) {
        return PadResult::kGeneric;
    }
    instance->instanceGuid = m_pad->instanceGuid;
    instance->productGuid = m_pad->productGuid;
    instance->deviceType = m_pad->deviceType;
    CopyName(&instance->instanceName, m_pad->instanceName);
    CopyName(&instance->productName, m_pad->productName);
    return PadResult::kOk;
}

} // namespace Platform::Pad
