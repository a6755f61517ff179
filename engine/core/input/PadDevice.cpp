#include "engine/core/input/PadDevice.h"

#include "platform/os/Text.h"
#include "platform/pad/DeviceQuery.h"
#include "platform/pad/DirectInput.h"
#include "platform/pad/XInput.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vantor {
namespace {

namespace P = Platform::Pad;

constexpr uint64_t kDeviceNodesChanged = 7;
constexpr float kRepeatDelay = -0.5f;
constexpr float kRepeatInterval = -1.0f / 12.0f;
constexpr float kStickThreshold = 0.5f;
constexpr uint8_t kTriggerButtonThreshold = 30;
constexpr uint32_t kQueryBatch = 20;
constexpr int32_t kQueryTimeoutMs = 10000;
constexpr int32_t kEffectMagnitudeMax = 10000;

// XInput button word bit -> raw button bit.
constexpr std::pair<uint16_t, uint32_t> kXInputButtons[] = {
    {P::XInputButton::kDPadUp, 0},
    {P::XInputButton::kDPadDown, 1},
    {P::XInputButton::kDPadLeft, 2},
    {P::XInputButton::kDPadRight, 3},
    {P::XInputButton::kA, 16},
    {P::XInputButton::kB, 17},
    {P::XInputButton::kX, 18},
    {P::XInputButton::kY, 19},
    {P::XInputButton::kLeftShoulder, 20},
    {P::XInputButton::kRightShoulder, 21},
    {P::XInputButton::kBack, 22},
    {P::XInputButton::kStart, 23},
    {P::XInputButton::kLeftThumb, 24},
    {P::XInputButton::kRightThumb, 25},
};

uint32_t ConvertXInputButtons(uint16_t word) {
    uint32_t bits = 0;
    for (const auto& [mask, bit] : kXInputButtons) {
        if ((word & mask) != 0) {
            bits |= 1u << bit;
        }
    }
    return bits;
}

uint32_t RemapButtons(uint32_t raw, const PadMapping& mapping) {
    uint32_t bits = 0;
    for (int32_t b = 0; b < kPadButtonBits; ++b) {
        if ((raw & (1u << b)) != 0) {
            bits |= 1u << (mapping.buttonMap[static_cast<size_t>(b)] % kPadButtonBits);
        }
    }
    return bits;
}

// Bits 12 to 15 from the D-pad and left stick bits.
uint32_t CombinedDirections(uint32_t bits) {
    for (uint32_t d = 0; d < 4; ++d) {
        if ((bits & ((1u << d) | (1u << (d + 4)))) != 0) {
            bits |= 1u << (d + 12);
        }
    }
    return bits;
}

// Scales (x, y) as the radial rule does with dead zone d.
void RadialPair(float& x, float& y, float d) {
    float m = std::sqrt(x * x + y * y);
    if (m < d) {
        x = 0.0f;
        y = 0.0f;
        return;
    }
    if (m > 1.0f) {
        x /= m;
        y /= m;
        m = 1.0f;
    }
    const float scale = d < 1.0f ? (m - d) / (1.0f - d) : 0.0f;
    x *= scale;
    y *= scale;
}

void PerAxisPair(float& x, float& y, float d) {
    if (std::fabs(x) < d) {
        x = 0.0f;
    }
    if (std::fabs(y) < d) {
        y = 0.0f;
    }
    float m = std::sqrt(x * x + y * y);
    if (m > 1.0f) {
        x /= m;
        y /= m;
        m = 1.0f;
    }
    const float scale = d < 1.0f ? (m - d) / (1.0f - d) : 0.0f;
    x *= scale;
    y *= scale;
}

float TriggerDeadZone(float v, float d) {
    return v >= d && d < 1.0f ? (v - d) / (1.0f - d) : 0.0f;
}

void ApplyEdges(PadState& now, const PadState& before, float delta) {
    now.pressed = now.buttons & ~before.buttons;
    now.released = (now.buttons ^ before.buttons) & before.buttons;
    now.repeat = 0;
    for (int32_t b = 0; b < kPadButtonBits; ++b) {
        const uint32_t bit = 1u << b;
        const size_t i = static_cast<size_t>(b);
        float timer = before.repeatTimers[i];
        if (((now.pressed | now.released) & bit) != 0) {
            timer = kRepeatDelay;
            if ((now.pressed & bit) != 0) {
                now.repeat |= bit;
            }
        } else if ((now.buttons & bit) != 0) {
            const float previous = timer;
            timer += delta;
            if (timer >= 0.0f && previous < 0.0f) {
                now.repeat |= bit;
                timer = kRepeatInterval;
            }
        }
        now.repeatTimers[i] = timer;
    }
}

// Reads up to four hexadecimal digits after the marker; 0 when the marker or digits are missing.
uint32_t HexAfter(const std::string& text, const char* marker) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) {
        return 0;
    }
    uint32_t value = 0;
    size_t i = at + std::strlen(marker);
    for (int digits = 0; digits < 4 && i < text.size(); ++digits, ++i) {
        const char c = text[i];
        uint32_t v;
        if (c >= '0' && c <= '9') {
            v = static_cast<uint32_t>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            v = static_cast<uint32_t>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            v = static_cast<uint32_t>(c - 'a' + 10);
        } else {
            break;
        }
        value = value * 16 + v;
    }
    return value;
}

// Whether the product is an XInput pad, by the device ids of the plug-and-play entities. Any
// failure of the query answers false.
bool IsXInputDevice(const P::Guid& productGuid) {
    const P::HResult com = P::InitializeCom();
    bool found = false;
    P::DeviceQueryLocator* locator = nullptr;
    P::DeviceQueryServices* services = nullptr;
    P::DeviceQueryEnumerator* enumerator = nullptr;
    if (P::Succeeded(P::CreateDeviceQueryLocator(&locator)) &&
        P::Succeeded(locator->ConnectServer(u"\\\\.\\root\\cimv2", &services)) &&
        P::Succeeded(services->SetProxySecurity(P::kAuthenticationWinNt, P::kAuthorizationNone,
                                                P::kAuthenticationLevelCall, P::kImpersonationLevelImpersonate)) &&
        P::Succeeded(services->CreateInstanceEnum(u"Win32_PNPEntity", 0, &enumerator))) {
        for (;;) {
            P::DeviceQueryObject* objects[kQueryBatch] = {};
            uint32_t returned = 0;
            const P::HResult next = enumerator->Next(kQueryTimeoutMs, kQueryBatch, objects, &returned);
            if (!P::Succeeded(next) || returned == 0) {
                break;
            }
            for (uint32_t i = 0; i < returned && i < kQueryBatch; ++i) {
                P::QueryValue value;
                if (!found && P::Succeeded(objects[i]->Get(u"DeviceID", &value)) && value.isText) {
                    const std::string id = Platform::Os::Utf16ToUtf8(value.text);
                    if (id.find("IG_") != std::string::npos) {
                        const uint32_t vid = HexAfter(id, "VID_");
                        const uint32_t pid = HexAfter(id, "PID_");
                        found = pid * 65536u + vid == productGuid.data1;
                    }
                }
                objects[i]->Release();
            }
        }
    }
    if (enumerator != nullptr) {
        enumerator->Release();
    }
    if (services != nullptr) {
        services->Release();
    }
    if (locator != nullptr) {
        locator->Release();
    }
    if (P::Succeeded(com)) {
        P::UninitializeCom();
    }
    return found;
}

struct AxisRangeContext {
    P::DirectInputDevice* device;
};

int32_t SetAxisRangeCallback(const P::DeviceObjectInstance* object, void* context) {
    static_cast<AxisRangeContext*>(context)->device->SetAxisRange(P::kPropertyHowById, object->type, -32768, 32767);
    return P::kEnumContinue;
}

struct EffectContext {
    P::DirectInputDevice* device;
    P::DirectInputEffect* effect = nullptr;
};

int32_t CreateEffectCallback(const P::EffectInfo* info, void* context) {
    auto* ctx = static_cast<EffectContext*>(context);
    const uint32_t axes[2] = {0, 4};
    const int32_t directions[2] = {0, 0};
    const P::ConstantForce force{0};
    P::EffectParameters parameters;
    parameters.flags = P::kEffectCartesian | P::kEffectObjectOffsets;
    parameters.duration = P::kInfinite;
    parameters.gain = P::kMaxGain;
    parameters.triggerButton = P::kNoTrigger;
    parameters.axisCount = 2;
    parameters.axes = axes;
    parameters.directions = directions;
    parameters.envelope = nullptr;
    parameters.typeSpecificSize = sizeof(force);
    parameters.typeSpecific = &force;
    parameters.startDelay = 0;
    P::DirectInputEffect* effect = nullptr;
    if (P::Succeeded(ctx->device->CreateEffect(info->guid, &parameters, &effect))) {
        ctx->effect = effect;
    }
    return P::kEnumStop;
}

struct InfoContext {
    uint32_t axes = 0;
    uint32_t buttons = 0;
};

int32_t CollectObjectsCallback(const P::DeviceObjectInstance* object, void* context) {
    auto* ctx = static_cast<InfoContext*>(context);
    static const P::Guid* const kAxes[kPadAxisCount] = {&P::ObjectGuid::kXAxis,  &P::ObjectGuid::kYAxis,
                                                        &P::ObjectGuid::kZAxis,  &P::ObjectGuid::kRxAxis,
                                                        &P::ObjectGuid::kRyAxis, &P::ObjectGuid::kRzAxis};
    for (int32_t j = 0; j < kPadAxisCount; ++j) {
        if (object->typeGuid == *kAxes[j]) {
            ctx->axes |= 1u << j;
        }
    }
    const uint32_t instance = P::ObjectInstanceOf(object->type);
    if (object->typeGuid == P::ObjectGuid::kPov && instance == 0) {
        ctx->buttons |= 0xFu;
    }
    if (object->typeGuid == P::ObjectGuid::kButton && instance <= 15) {
        ctx->buttons |= 1u << (16 + instance);
    }
    return P::kEnumContinue;
}

// Converts raw presence masks through the mapping and adds the derived direction bits.
void MapPresence(PadInfo& info, uint32_t rawAxes, uint32_t rawButtons, const PadMapping& mapping) {
    uint32_t axes = 0;
    for (int32_t j = 0; j < kPadAxisCount; ++j) {
        if ((rawAxes & (1u << j)) != 0) {
            const int32_t target = mapping.axes[static_cast<size_t>(j)].target;
            if (target >= 0 && target < kPadAxisCount) {
                axes |= 1u << target;
            }
        }
    }
    uint32_t buttons = RemapButtons(rawButtons, mapping);
    if ((axes & (1u << PadAxis::kLeftX)) != 0) {
        buttons |= PadButton::kLeftStickLeft | PadButton::kLeftStickRight;
    }
    if ((axes & (1u << PadAxis::kLeftY)) != 0) {
        buttons |= PadButton::kLeftStickUp | PadButton::kLeftStickDown;
    }
    if ((axes & (1u << PadAxis::kRightX)) != 0) {
        buttons |= PadButton::kRightStickLeft | PadButton::kRightStickRight;
    }
    if ((axes & (1u << PadAxis::kRightY)) != 0) {
        buttons |= PadButton::kRightStickUp | PadButton::kRightStickDown;
    }
    info.axesPresent = axes;
    info.buttonsPresent = CombinedDirections(buttons);
}

// Hat direction (hundredths of degrees) -> D-pad bits.
uint32_t HatBits(uint32_t pov) {
    if ((pov & 0xFFFFu) == 0xFFFFu) {
        return 0;
    }
    switch (pov) {
    case 0:
        return PadButton::kDPadUp;
    case 4500:
        return PadButton::kDPadUp | PadButton::kDPadRight;
    case 9000:
        return PadButton::kDPadRight;
    case 13500:
        return PadButton::kDPadDown | PadButton::kDPadRight;
    case 18000:
        return PadButton::kDPadDown;
    case 22500:
        return PadButton::kDPadDown | PadButton::kDPadLeft;
    case 27000:
        return PadButton::kDPadLeft;
    case 31500:
        return PadButton::kDPadUp | PadButton::kDPadLeft;
    default:
        return 0;
    }
}

float ClampUnit(float v) {
    if (std::isnan(v)) {
        return 0.0f;
    }
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

PadDevice::PadDevice(PadMappingRegistry& registry, std::u16string mappingFile)
    : m_registry(registry), m_mappingFile(std::move(mappingFile)) {}

PadDevice::~PadDevice() {
    Terminate();
}

std::string PadDevice::FormatGuid(const void* guid16) {
    P::Guid guid;
    std::memcpy(&guid, guid16, sizeof(guid));
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    auto put = [&](uint32_t value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            text += kHex[(value >> (4 * i)) & 0xF];
        }
    };
    put(guid.data1, 8);
    text += '-';
    put(guid.data2, 4);
    text += '-';
    put(guid.data3, 4);
    text += '-';
    put(guid.data4[0], 2);
    put(guid.data4[1], 2);
    text += '-';
    for (size_t i = 2; i < 8; ++i) {
        put(guid.data4[i], 2);
    }
    return text;
}

int32_t PadDevice::Initialize(int32_t /*reserved*/) {
    Terminate();
    m_entries.clear();
    for (int32_t user = 0; user < static_cast<int32_t>(P::kXInputUserCount); ++user) {
        auto entry = std::make_unique<PadEntry>();
        entry->userIndex = user;
        entry->uid = kXInputPadUid;
        m_entries.push_back(std::move(entry));
    }
    m_count = static_cast<int32_t>(m_entries.size());

    const P::HResult created =
        P::CreateDirectInput(Platform::Window::GetModuleHandle(nullptr), P::kDirectInputVersion, &m_directInput);
    if (!P::Succeeded(created)) {
        m_directInput = nullptr;
        if (created == P::PadResult::kOutOfMemory) {
            return InputResult::kOutOfMemory;
        }
        return created == P::PadResult::kInvalidParam ? InputResult::kBadArgument : InputResult::kFailed;
    }
    if (Enumerate() != 0) {
        return InputResult::kFailed;
    }
    ApplyMappings();
    m_initialized = 1;
    return InputResult::kOk;
}

void PadDevice::Terminate() {
    RemoveDirectInputEntries();
    if (m_directInput != nullptr) {
        m_directInput->Release();
        m_directInput = nullptr;
    }
    m_initialized = 0;
    m_count = 0;
    m_filter = nullptr;
    m_filterUserData = nullptr;
}

int32_t PadDevice::OnMessage(Platform::Window::WindowHandle /*window*/, uint32_t message, uint64_t wParam,
                             int64_t /*lParam*/) {
    if (message != Platform::Window::Msg::kDeviceChange || wParam != kDeviceNodesChanged || m_directInput == nullptr) {
        return 0;
    }
    RemoveDirectInputEntries();
    if (Enumerate() == 0) {
        ApplyMappings();
    }
    return 0;
}

int32_t PadDevice::EnumerateCallback(const P::DeviceInstance* instance, void* context) {
    return static_cast<PadDevice*>(context)->AddDirectInputDevice(*instance);
}

int32_t PadDevice::Enumerate() {
    const P::HResult result = m_directInput->EnumDevices(P::kDeviceClassGameController, &PadDevice::EnumerateCallback,
                                                         this, P::kEnumAttachedOnly);
    return P::Succeeded(result) ? 0 : -1;
}

int32_t PadDevice::AddDirectInputDevice(const P::DeviceInstance& instance) {
    if (IsXInputDevice(instance.productGuid)) {
        return P::kEnumContinue;
    }
    auto entry = std::make_unique<PadEntry>();
    entry->userIndex = m_count;
    P::DirectInputDevice* device = nullptr;
    if (!P::Succeeded(m_directInput->CreateDevice(instance.instanceGuid, &device))) {
        return P::kEnumStop;
    }
    entry->device = device;
    // Releases what the fresh entry holds when it is discarded.
    auto discard = [&entry]() {
        if (entry->effect != nullptr) {
            entry->effect->Release();
        }
        entry->device->Release();
        return P::kEnumStop;
    };
    if (!P::Succeeded(device->SetDataFormat(&P::JoystickDataFormat()))) {
        return discard();
    }
    const Platform::Window::WindowHandle window = GetInputWindows().Get(0);
    if (window != nullptr) {
        device->SetCooperativeLevel(window, P::kCoopExclusive | P::kCoopBackground);
    }
    AxisRangeContext ranges{device};
    if (!P::Succeeded(device->EnumObjects(&SetAxisRangeCallback, &ranges, P::kObjectAxis))) {
        return discard();
    }
    P::DeviceCapabilities caps;
    if (!P::Succeeded(device->GetCapabilities(&caps))) {
        return discard();
    }
    if ((caps.flags & P::kCapsForceFeedback) != 0) {
        EffectContext effects{device};
        const P::HResult listed = device->EnumEffects(&CreateEffectCallback, &effects, P::kEffectTypeAll);
        entry->effect = effects.effect;
        if (!P::Succeeded(listed)) {
            return discard();
        }
    }
    entry->state = P::Succeeded(device->Acquire()) ? PadEntryState::kConnected : PadEntryState::kNotConnected;
    entry->uid = FormatGuid(&instance.productGuid);
    m_entries.push_back(std::move(entry));
    ++m_count;
    return P::kEnumContinue;
}

void PadDevice::RemoveDirectInputEntries() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        PadEntry& entry = **it;
        if (entry.device == nullptr) {
            ++it;
            continue;
        }
        if (entry.effect != nullptr) {
            entry.effect->Release();
        }
        entry.device->Unacquire();
        entry.device->Release();
        if (m_count > 0) {
            --m_count;
        }
        it = m_entries.erase(it);
    }
}

void PadDevice::ApplyMappings() {
    const int32_t count = std::min<int32_t>(m_count, static_cast<int32_t>(m_entries.size()));
    for (int32_t i = 0; i < count; ++i) {
        const std::string& uid = m_entries[static_cast<size_t>(i)]->uid;
        if (m_registry.Find(uid) == nullptr) {
            m_registry.Set(uid, PadMapping::Identity());
        }
    }
    // The configured sections merge over what is registered now, controllers just seen included.
    ApplyPadMappingSections(m_registry, m_mappingFile.c_str());
    for (int32_t i = 0; i < count; ++i) {
        SetMapping(i, m_registry.Find(m_entries[static_cast<size_t>(i)]->uid));
    }
}

void PadDevice::RebuildInfo(PadEntry& entry) {
    entry.info = PadInfo{};
    uint32_t rawAxes = 0;
    uint32_t rawButtons = 0;
    if (entry.device == nullptr) {
        P::XInputCapabilities caps;
        if (P::GetXInputCapabilities(static_cast<uint32_t>(entry.userIndex), P::kXInputFlagGamepad, &caps) !=
            P::XInputResult::kSuccess) {
            entry.state = PadEntryState::kNotConnected;
            return;
        }
        entry.state = PadEntryState::kConnected;
        const P::XInputGamepad& g = caps.gamepad;
        const bool present[kPadAxisCount] = {g.thumbLX != 0, g.thumbLY != 0, g.leftTrigger != 0,
                                             g.thumbRX != 0, g.thumbRY != 0, g.rightTrigger != 0};
        for (int32_t j = 0; j < kPadAxisCount; ++j) {
            if (present[j]) {
                rawAxes |= 1u << j;
            }
        }
        rawButtons = ConvertXInputButtons(g.buttons);
        if (g.leftTrigger != 0) {
            rawButtons |= PadButton::kLeftTrigger;
        }
        if (g.rightTrigger != 0) {
            rawButtons |= PadButton::kRightTrigger;
        }
        entry.info.vibrationSupported = 1;
        entry.info.name = entry.uid.c_str();
    } else {
        P::JoystickState joystick;
        if (!P::Succeeded(entry.device->GetDeviceState(sizeof(joystick), &joystick))) {
            entry.state = PadEntryState::kNotConnected;
            return;
        }
        InfoContext objects;
        entry.device->EnumObjects(&CollectObjectsCallback, &objects, P::kObjectAll);
        rawAxes = objects.axes;
        rawButtons = objects.buttons;
        entry.state = PadEntryState::kConnected;
        P::DeviceInstance instance;
        if (P::Succeeded(entry.device->GetDeviceInfo(&instance))) {
            std::memcpy(entry.info.productGuid.data(), &instance.productGuid, sizeof(instance.productGuid));
            entry.info.productName = instance.productName;
        }
        entry.info.name = entry.uid.c_str();
        P::DeviceCapabilities caps;
        if (P::Succeeded(entry.device->GetCapabilities(&caps)) && (caps.flags & P::kCapsForceFeedback) != 0) {
            entry.info.vibrationSupported = 1;
        }
    }
    MapPresence(entry.info, rawAxes, rawButtons, entry.mapping);
}

void PadDevice::PollXInput(PadEntry& entry) {
    const int32_t before = entry.state;
    P::XInputState state;
    if (P::GetXInputState(static_cast<uint32_t>(entry.userIndex), &state) != P::XInputResult::kSuccess) {
        entry.state = PadEntryState::kNotConnected;
    } else {
        const P::XInputGamepad& g = state.gamepad;
        PadState& current = entry.current;
        current.axes[0] = g.thumbLX;
        current.axes[1] = g.thumbLY;
        current.axes[2] = g.leftTrigger;
        current.axes[3] = g.thumbRX;
        current.axes[4] = g.thumbRY;
        current.axes[5] = g.rightTrigger;
        current.buttons = ConvertXInputButtons(g.buttons);
        if (g.leftTrigger > kTriggerButtonThreshold) {
            current.buttons |= PadButton::kLeftTrigger;
        }
        if (g.rightTrigger > kTriggerButtonThreshold) {
            current.buttons |= PadButton::kRightTrigger;
        }
        if (entry.vibrationChanged != 0) {
            entry.vibrationChanged = 0;
            P::XInputVibration motors;
            if (entry.vibrationEnabled != 0) {
                motors.leftMotorSpeed = static_cast<uint16_t>(entry.vibration.left * 65535.0f);
                motors.rightMotorSpeed = static_cast<uint16_t>(entry.vibration.right * 65535.0f);
            }
            P::SetXInputVibration(static_cast<uint32_t>(entry.userIndex), &motors);
        }
        entry.state = PadEntryState::kConnected;
    }
    if (entry.state != before) {
        RebuildInfo(entry);
    }
}

void PadDevice::PollDirectInput(PadEntry& entry) {
    const int32_t before = entry.state;
    if (!P::Succeeded(entry.device->Poll())) {
        entry.device->Acquire();
    }
    P::JoystickState joystick;
    entry.state = P::Succeeded(entry.device->GetDeviceState(sizeof(joystick), &joystick))
                      ? PadEntryState::kConnected
                      : PadEntryState::kNotConnected;
    if (entry.state != before) {
        RebuildInfo(entry);
    }
    if (entry.state != PadEntryState::kConnected) {
        return;
    }
    PadState& current = entry.current;
    const int32_t axes[kPadAxisCount] = {joystick.x, joystick.y, joystick.z, joystick.rx, joystick.ry, joystick.rz};
    for (int32_t j = 0; j < kPadAxisCount; ++j) {
        current.axes[static_cast<size_t>(j)] = static_cast<float>(axes[j]);
    }
    current.buttons = HatBits(joystick.pov[0]);
    for (uint32_t b = 0; b < 16; ++b) {
        if ((joystick.buttons[b] & 0x80) != 0) {
            current.buttons |= 1u << (16 + b);
        }
    }
    if (entry.effect != nullptr && entry.vibrationChanged != 0) {
        entry.vibrationChanged = 0;
        int32_t a = 0;
        int32_t b = 0;
        if (entry.vibrationEnabled != 0) {
            a = std::min(static_cast<int32_t>(entry.vibration.left * 10000.0f), kEffectMagnitudeMax);
            b = std::min(static_cast<int32_t>(entry.vibration.right * 10000.0f), kEffectMagnitudeMax);
        }
        const int32_t length = static_cast<int32_t>(std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b));
        const P::ConstantForce force{std::min(kEffectMagnitudeMax, length)};
        const uint32_t effectAxes[2] = {0, 4};
        const int32_t directions[2] = {a, b};
        P::EffectParameters parameters;
        parameters.flags = P::kEffectCartesian | P::kEffectObjectOffsets;
        parameters.axisCount = 2;
        parameters.axes = effectAxes;
        parameters.directions = directions;
        parameters.typeSpecificSize = sizeof(force);
        parameters.typeSpecific = &force;
        entry.effect->SetParameters(&parameters,
                                    P::kEffectParamDirection | P::kEffectParamTypeSpecific | P::kEffectParamStart);
    }
}

void PadDevice::UpdateEntry(PadEntry& entry, float delta) {
    entry.current = PadState{};
    if (entry.device == nullptr) {
        PollXInput(entry);
    } else {
        PollDirectInput(entry);
    }

    PadState& current = entry.current;
    if (entry.state == PadEntryState::kConnected) {
        current.buttons = RemapButtons(current.buttons, entry.mapping);

        std::array<float, kPadAxisCount> value{};
        std::array<float, kPadAxisCount> deadZone{};
        for (int32_t j = 0; j < kPadAxisCount; ++j) {
            const PadAxisMapping& axis = entry.mapping.axes[static_cast<size_t>(j)];
            if (axis.target < 0 || axis.target >= kPadAxisCount || axis.range == 0) {
                continue;
            }
            const size_t t = static_cast<size_t>(axis.target);
            const float range = static_cast<float>(axis.range);
            value[t] = (current.axes[static_cast<size_t>(j)] + static_cast<float>(axis.offset)) / range;
            deadZone[t] = static_cast<float>(axis.deadZone) / range;
        }
        current.axes = value;

        if (entry.deadZoneMode == PadDeadZoneMode::kRadial || entry.deadZoneMode == PadDeadZoneMode::kPerAxis) {
            auto pair = entry.deadZoneMode == PadDeadZoneMode::kRadial ? &RadialPair : &PerAxisPair;
            pair(current.axes[PadAxis::kLeftX], current.axes[PadAxis::kLeftY], deadZone[PadAxis::kLeftX]);
            pair(current.axes[PadAxis::kRightX], current.axes[PadAxis::kRightY], deadZone[PadAxis::kRightX]);
            current.axes[PadAxis::kLeftTrigger] =
                TriggerDeadZone(current.axes[PadAxis::kLeftTrigger], deadZone[PadAxis::kLeftTrigger]);
            current.axes[PadAxis::kRightTrigger] =
                TriggerDeadZone(current.axes[PadAxis::kRightTrigger], deadZone[PadAxis::kRightTrigger]);
        }

        const auto& a = current.axes;
        uint32_t directions = 0;
        directions |= a[PadAxis::kLeftY] > kStickThreshold ? PadButton::kLeftStickUp : 0;
        directions |= a[PadAxis::kLeftY] < -kStickThreshold ? PadButton::kLeftStickDown : 0;
        directions |= a[PadAxis::kLeftX] < -kStickThreshold ? PadButton::kLeftStickLeft : 0;
        directions |= a[PadAxis::kLeftX] > kStickThreshold ? PadButton::kLeftStickRight : 0;
        directions |= a[PadAxis::kRightY] > kStickThreshold ? PadButton::kRightStickUp : 0;
        directions |= a[PadAxis::kRightY] < -kStickThreshold ? PadButton::kRightStickDown : 0;
        directions |= a[PadAxis::kRightX] < -kStickThreshold ? PadButton::kRightStickLeft : 0;
        directions |= a[PadAxis::kRightX] > kStickThreshold ? PadButton::kRightStickRight : 0;
        current.buttons = CombinedDirections(current.buttons | directions);
    } else {
        // A controller that is not connected reads as all zero (its buttons released).
        current = PadState{};
    }

    ApplyEdges(current, entry.previousCurrent, delta);
    entry.previousCurrent = current;
    entry.filtered = current;
    if (m_filter != nullptr) {
        m_filter(entry.userIndex, &entry.filtered, m_filterUserData);
        ApplyEdges(entry.filtered, entry.previousFiltered, delta);
        entry.previousFiltered = entry.filtered;
    }
}

void PadDevice::UpdateMerged() {
    for (int32_t stage = 0; stage < 2; ++stage) {
        PadState& merged = m_merged[static_cast<size_t>(stage)];
        merged = PadState{};
        for (int32_t i = 0; i < kMaxPadControllers; ++i) {
            const PadState* state = GetInputState(i, stage);
            for (size_t j = 0; j < merged.axes.size(); ++j) {
                merged.axes[j] += state->axes[j];
            }
            merged.buttons |= state->buttons;
            merged.pressed |= state->pressed;
            merged.released |= state->released;
            merged.repeat |= state->repeat;
        }
        RadialPair(merged.axes[PadAxis::kLeftX], merged.axes[PadAxis::kLeftY], 0.0f);
        RadialPair(merged.axes[PadAxis::kRightX], merged.axes[PadAxis::kRightY], 0.0f);
        merged.axes[PadAxis::kLeftTrigger] = std::max(merged.axes[PadAxis::kLeftTrigger], 0.0f);
        merged.axes[PadAxis::kRightTrigger] = std::max(merged.axes[PadAxis::kRightTrigger], 0.0f);
    }
}

int32_t PadDevice::Update(float deltaSeconds) {
    const int32_t count = std::min<int32_t>(m_count, static_cast<int32_t>(m_entries.size()));
    for (int32_t i = 0; i < count; ++i) {
        UpdateEntry(*m_entries[static_cast<size_t>(i)], deltaSeconds);
    }
    UpdateMerged();
    return 0;
}

PadEntry* PadDevice::EntryAt(int32_t index) {
    if (index < 0 || index >= m_count || index >= static_cast<int32_t>(m_entries.size())) {
        return nullptr;
    }
    return m_entries[static_cast<size_t>(index)].get();
}

const PadEntry* PadDevice::GetEntry(int32_t index) const {
    return const_cast<PadDevice*>(this)->EntryAt(index);
}

int32_t PadDevice::CountConnected() const {
    int32_t connected = 0;
    for (int32_t i = 0; i < m_count; ++i) {
        const PadEntry* entry = GetEntry(i);
        if (entry != nullptr && entry->state == PadEntryState::kConnected) {
            ++connected;
        }
    }
    return connected;
}

int32_t PadDevice::GetEntryState(int32_t index) const {
    const PadEntry* entry = GetEntry(index);
    return entry != nullptr ? entry->state : 0;
}

const PadInfo* PadDevice::GetInfo(int32_t index) const {
    const PadEntry* entry = GetEntry(index);
    return entry != nullptr ? &entry->info : &ZeroInfo();
}

const PadState* PadDevice::GetInputState(int32_t index, int32_t stage) const {
    const PadEntry* entry = GetEntry(index);
    if (entry == nullptr) {
        return &ZeroState();
    }
    if (stage == PadStage::kMapped) {
        return &entry->current;
    }
    return stage == PadStage::kFiltered ? &entry->filtered : &ZeroState();
}

void PadDevice::SetFilteredState(int32_t index, const PadState& state) {
    if (PadEntry* entry = EntryAt(index)) {
        entry->filtered = state;
    }
}

const PadVibration* PadDevice::GetVibration(int32_t index) const {
    const PadEntry* entry = GetEntry(index);
    return entry != nullptr ? &entry->vibration : &ZeroVibration();
}

int32_t PadDevice::GetVibrationEnabled(int32_t index) const {
    const PadEntry* entry = GetEntry(index);
    return entry != nullptr ? entry->vibrationEnabled : 0;
}

void PadDevice::SetVibrationEnabled(int32_t index, int32_t on) {
    if (PadEntry* entry = EntryAt(index)) {
        entry->vibrationEnabled = on;
        entry->vibrationChanged = 1;
    }
}

void PadDevice::SetVibration(int32_t index, float left, float right) {
    if (PadEntry* entry = EntryAt(index)) {
        entry->vibration.left = ClampUnit(left);
        entry->vibration.right = ClampUnit(right);
        entry->vibrationChanged = 1;
    }
}

void PadDevice::SetDeadZoneMode(int32_t index, int32_t mode) {
    if (PadEntry* entry = EntryAt(index)) {
        entry->deadZoneMode = mode;
    }
}

void PadDevice::SetFilterCallback(PadFilterCallback callback, void* userData) {
    m_filter = callback;
    m_filterUserData = userData;
}

const char* PadDevice::GetName(int32_t index) const {
    const PadEntry* entry = GetEntry(index);
    return entry != nullptr ? entry->uid.c_str() : nullptr;
}

void PadDevice::SetMapping(int32_t index, const PadMapping* mapping) {
    if (PadEntry* entry = EntryAt(index)) {
        entry->mapping = mapping != nullptr ? *mapping : PadMapping::Identity();
        RebuildInfo(*entry);
    }
}

const PadState* PadDevice::GetMergedState(int32_t stage) const {
    if (stage == PadStage::kMapped || stage == PadStage::kFiltered) {
        return &m_merged[static_cast<size_t>(stage)];
    }
    return &ZeroState();
}

int32_t PadDevice::Find(int32_t stage, uint32_t mask, int32_t* index, uint32_t PadState::*field) const {
    for (int32_t i = 0; i < kMaxPadControllers; ++i) {
        if ((GetInputState(i, stage)->*field & mask) != 0) {
            if (index != nullptr) {
                *index = i;
            }
            return 1;
        }
    }
    return 0;
}

int32_t PadDevice::FindDown(int32_t stage, uint32_t mask, int32_t* index) const {
    return Find(stage, mask, index, &PadState::buttons);
}

int32_t PadDevice::FindPressed(int32_t stage, uint32_t mask, int32_t* index) const {
    return Find(stage, mask, index, &PadState::pressed);
}

int32_t PadDevice::FindReleased(int32_t stage, uint32_t mask, int32_t* index) const {
    return Find(stage, mask, index, &PadState::released);
}

int32_t PadDevice::FindRepeat(int32_t stage, uint32_t mask, int32_t* index) const {
    return Find(stage, mask, index, &PadState::repeat);
}

} // namespace Vantor
