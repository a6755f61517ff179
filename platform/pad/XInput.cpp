#include "platform/pad/XInput.h"

#include "platform/pad/PadState.h"

namespace Platform::Pad {

using Detail::PadSystem;

namespace {

constexpr size_t kMaxVibrationRecords = 4096;

} // namespace

uint32_t GetXInputState(uint32_t userIndex, XInputState* state) {
    if (userIndex >= kXInputUserCount || state == nullptr) {
        return XInputResult::kBadArguments;
    }
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    const auto& pad = system.users[userIndex];
    if (!pad) {
        *state = XInputState{};
        return XInputResult::kDeviceNotConnected;
    }
    state->packetNumber = pad->packetNumber;
    state->gamepad = pad->gamepad;
    return XInputResult::kSuccess;
}

uint32_t SetXInputVibration(uint32_t userIndex, const XInputVibration* vibration) {
    if (userIndex >= kXInputUserCount || vibration == nullptr) {
        return XInputResult::kBadArguments;
    }
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    const uint32_t result = system.users[userIndex] ? XInputResult::kSuccess : XInputResult::kDeviceNotConnected;
    if (result == XInputResult::kSuccess) {
        system.vibration[userIndex] = *vibration;
    }
    system.vibrationLog.push_back({userIndex, *vibration, result});
    if (system.vibrationLog.size() > kMaxVibrationRecords) {
        system.vibrationLog.pop_front();
    }
    return result;
}

uint32_t GetXInputCapabilities(uint32_t userIndex, uint32_t flags, XInputCapabilities* capabilities) {
    if (userIndex >= kXInputUserCount || capabilities == nullptr || (flags & ~kXInputFlagGamepad) != 0) {
        return XInputResult::kBadArguments;
    }
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    const auto& pad = system.users[userIndex];
    if (!pad) {
        *capabilities = XInputCapabilities{};
        return XInputResult::kDeviceNotConnected;
    }
    *capabilities = pad->capabilities;
    return XInputResult::kSuccess;
}

} // namespace Platform::Pad
