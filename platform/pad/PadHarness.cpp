#include "platform/pad/PadHarness.h"

#include "platform/pad/PadState.h"

#include <algorithm>

namespace Platform::Pad::Harness {

using Detail::PadSystem;
using Detail::VirtualPad;

namespace {

Guid InstanceGuidFor(uint32_t connection) {
    return Guid{0x494E5354,
                static_cast<uint16_t>(connection >> 16),
                static_cast<uint16_t>(connection),
                {'V', 'P', 'A', 'D', 'I', 'N', 'S', 'T'}};
}

// Adds the pad to the connected ones; under the lock.
PadId Plug(PadSystem& system, std::shared_ptr<VirtualPad> pad) {
    pad->id = system.nextPad++;
    pad->instanceGuid = InstanceGuidFor(++system.connections);
    pad->productGuid = MakeProductGuid(pad->vendorId, pad->productId);
    pad->connected = true;
    system.pads.push_back(pad);
    return pad->id;
}

// Takes the pad out; under the lock.
void Unplug(PadSystem& system, const std::shared_ptr<VirtualPad>& pad) {
    pad->connected = false;
    std::erase(system.pads, pad);
    if (pad->xinput && pad->userIndex >= 0 && pad->userIndex < static_cast<int32_t>(kXInputUserCount)) {
        system.users[static_cast<size_t>(pad->userIndex)].reset();
    }
    for (const auto& effect : system.effects) {
        if (effect->record.pad == pad->id) {
            effect->record.playing = false;
            effect->record.downloaded = false;
        }
    }
}

} // namespace

void Reset() {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    for (const auto& pad : std::vector(system.pads)) {
        Unplug(system, pad);
    }
    system.users = {};
    system.vibration = {};
    system.vibrationLog.clear();
    for (const auto& effect : system.effects) {
        effect->record.playing = false;
    }
    system.effects.clear();
    system.effectLog.clear();
    system.securityLog.clear();
    system.creationFault = PadResult::kOk;
    system.enumerationFault = false;
    system.queryFault = QueryStep::None;
    system.notices = true;
}

void SetDeviceChangeNotices(bool on) {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    system.notices = on;
}

XInputCapabilities DefaultGamepadCapabilities() {
    XInputCapabilities caps;
    caps.type = kXInputDeviceTypeGamepad;
    caps.subType = kXInputSubTypeGamepad;
    caps.flags = 0;
    caps.gamepad.buttons = 0xF3FF;
    caps.gamepad.leftTrigger = 0xFF;
    caps.gamepad.rightTrigger = 0xFF;
    caps.gamepad.thumbLX = static_cast<int16_t>(0xFFC0);
    caps.gamepad.thumbLY = static_cast<int16_t>(0xFFC0);
    caps.gamepad.thumbRX = static_cast<int16_t>(0xFFC0);
    caps.gamepad.thumbRY = static_cast<int16_t>(0xFFC0);
    caps.vibration.leftMotorSpeed = 0xFF;
    caps.vibration.rightMotorSpeed = 0xFF;
    return caps;
}

int32_t ConnectXInputPad(const XInputPadConfig& config, int32_t userIndex) {
    PadSystem& system = PadSystem::Get();
    {
        std::lock_guard<std::mutex> lock(system.mutex);
        if (userIndex < 0) {
            auto free = std::find(system.users.begin(), system.users.end(), nullptr);
            if (free == system.users.end()) {
                return -1;
            }
            userIndex = static_cast<int32_t>(free - system.users.begin());
        } else if (userIndex >= static_cast<int32_t>(kXInputUserCount) ||
                   system.users[static_cast<size_t>(userIndex)]) {
            return -1;
        }
        auto pad = std::make_shared<VirtualPad>();
        pad->xinput = true;
        pad->userIndex = userIndex;
        pad->listedByDirectInput = config.listedByDirectInput;
        pad->vendorId = config.vendorId;
        pad->productId = config.productId;
        pad->productName = config.productName;
        pad->instanceName = config.productName;
        pad->deviceType = kDeviceTypeGamepad | (1u << 8);
        pad->capabilities = config.capabilities;
        pad->axisMask = 0x1F; // X, Y, Z (both triggers), X and Y rotation
        pad->buttonCount = 10;
        pad->povCount = 1;
        Plug(system, pad);
        system.users[static_cast<size_t>(userIndex)] = pad;
        system.vibration[static_cast<size_t>(userIndex)] = {};
    }
    Detail::NotifyDeviceChange();
    return userIndex;
}

bool DisconnectXInputPad(int32_t userIndex) {
    const PadId pad = XInputPadId(userIndex);
    return pad != kNoPad && DisconnectPad(pad);
}

bool SetXInputGamepad(int32_t userIndex, const XInputGamepad& gamepad) {
    if (userIndex < 0 || userIndex >= static_cast<int32_t>(kXInputUserCount)) {
        return false;
    }
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    const auto& pad = system.users[static_cast<size_t>(userIndex)];
    if (!pad) {
        return false;
    }
    pad->gamepad = gamepad;
    ++pad->packetNumber;
    return true;
}

PadId XInputPadId(int32_t userIndex) {
    if (userIndex < 0 || userIndex >= static_cast<int32_t>(kXInputUserCount)) {
        return kNoPad;
    }
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    const auto& pad = system.users[static_cast<size_t>(userIndex)];
    return pad ? pad->id : kNoPad;
}

XInputVibration CurrentVibration(int32_t userIndex) {
    if (userIndex < 0 || userIndex >= static_cast<int32_t>(kXInputUserCount)) {
        return {};
    }
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    return system.vibration[static_cast<size_t>(userIndex)];
}

std::vector<VibrationRecord> VibrationLog() {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    return {system.vibrationLog.begin(), system.vibrationLog.end()};
}

PadId ConnectDirectInputPad(const DirectInputPadConfig& config) {
    PadSystem& system = PadSystem::Get();
    PadId id;
    {
        std::lock_guard<std::mutex> lock(system.mutex);
        auto pad = std::make_shared<VirtualPad>();
        pad->vendorId = config.vendorId;
        pad->productId = config.productId;
        pad->productName = config.productName;
        pad->instanceName = config.instanceName.empty() ? config.productName : config.instanceName;
        pad->deviceId = config.deviceId;
        pad->deviceType = config.deviceType;
        pad->axisMask = config.axisMask & 0x3F;
        pad->buttonCount = std::clamp(config.buttonCount, 0, 32);
        pad->povCount = std::clamp(config.povCount, 0, 4);
        pad->forceFeedback = config.forceFeedback;
        pad->polled = config.polled;
        id = Plug(system, pad);
    }
    Detail::NotifyDeviceChange();
    return id;
}

bool DisconnectPad(PadId id) {
    PadSystem& system = PadSystem::Get();
    {
        std::lock_guard<std::mutex> lock(system.mutex);
        const auto pad = system.FindPad(id);
        if (!pad) {
            return false;
        }
        Unplug(system, pad);
    }
    Detail::NotifyDeviceChange();
    return true;
}

bool SetDirectInputPadInput(PadId id, const DirectInputPadInput& input) {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    const auto pad = system.FindPad(id);
    if (!pad || pad->xinput) {
        return false;
    }
    pad->input = input;
    return true;
}

Guid InstanceGuidOf(PadId id) {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    const auto pad = system.FindPad(id);
    return pad ? pad->instanceGuid : Guid{};
}

void FailDirectInputCreation(HResult result) {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    system.creationFault = result;
}

void FailDeviceEnumeration(bool fail) {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    system.enumerationFault = fail;
}

void FailDeviceStep(PadId id, DeviceStep step, bool fail) {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    if (const auto pad = system.FindPad(id)) {
        const uint32_t bit = 1u << static_cast<int>(step);
        pad->faults = fail ? (pad->faults | bit) : (pad->faults & ~bit);
    }
}

void FailQueryStep(QueryStep step) {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    system.queryFault = step;
}

void ClearFaults() {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    system.creationFault = PadResult::kOk;
    system.enumerationFault = false;
    system.queryFault = QueryStep::None;
    for (const auto& pad : system.pads) {
        pad->faults = 0;
    }
}

std::vector<DeviceRecord> Devices() {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    std::vector<DeviceRecord> out;
    for (const auto& device : system.devices) {
        out.push_back(device->record);
    }
    return out;
}

std::vector<EffectRecord> Effects() {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    std::vector<EffectRecord> out;
    for (const auto& effect : system.effects) {
        out.push_back(effect->record);
    }
    return out;
}

std::vector<EffectCall> EffectLog() {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    return {system.effectLog.begin(), system.effectLog.end()};
}

std::vector<SecurityRecord> SecurityLog() {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    return system.securityLog;
}

int64_t LiveObjects() {
    return PadSystem::Get().liveObjects.load();
}

int64_t OpenComInitializations() {
    return PadSystem::Get().openCom.load();
}

} // namespace Platform::Pad::Harness
