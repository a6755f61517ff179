#include "platform/window/RawInput.h"

#include "platform/window/Desktop.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowHarness.h"

#include <algorithm>
#include <cstring>

namespace Platform::Window {

using namespace Detail;

namespace {

// The one mouse device of the machine, as raw records name it.
constexpr uintptr_t kMouseDeviceValue = 0x7FF640000000ull;
constexpr uint32_t kFailed = 0xFFFFFFFFu;

bool SameDevice(const RawInputDevice& a, const RawInputDevice& b) {
    return a.usagePage == b.usagePage && a.usage == b.usage;
}

} // namespace

bool RegisterRawInputDevices(const RawInputDevice* devices, uint32_t count, uint32_t size) {
    if (devices == nullptr || count == 0 || size != sizeof(RawInputDevice)) {
        return false;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    for (uint32_t i = 0; i < count; ++i) {
        const RawInputDevice& device = devices[i];
        bool remove = (device.flags & RawDeviceFlag::kRemove) != 0;
        if (remove && device.target != nullptr) {
            return false;
        }
        if ((device.flags & RawDeviceFlag::kInputSink) != 0 && device.target == nullptr) {
            return false;
        }
        if (device.target != nullptr && FindWindowLocked(s, device.target) == nullptr) {
            return false;
        }
    }
    for (uint32_t i = 0; i < count; ++i) {
        const RawInputDevice& device = devices[i];
        s.rawDevices.erase(std::remove_if(s.rawDevices.begin(), s.rawDevices.end(),
                                          [&](const RawInputDevice& r) { return SameDevice(r, device); }),
                           s.rawDevices.end());
        if ((device.flags & RawDeviceFlag::kRemove) == 0) {
            s.rawDevices.push_back(device);
        }
    }
    return true;
}

uint32_t GetRawInputData(RawInputHandle handle, uint32_t command, void* data, uint32_t* size, uint32_t headerSize) {
    if (size == nullptr || headerSize != sizeof(RawInputHeader)) {
        return kFailed;
    }
    uint32_t needed = 0;
    if (command == RawCommand::kInput) {
        needed = sizeof(RawInput);
    } else if (command == RawCommand::kHeader) {
        needed = sizeof(RawInputHeader);
    } else {
        return kFailed;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    const auto& packets = d.state.rawPackets;
    auto it = std::find_if(packets.begin(), packets.end(), [handle](const RawPacket& p) { return p.handle == handle; });
    if (it == packets.end()) {
        return kFailed;
    }
    if (data == nullptr) {
        *size = needed;
        return 0;
    }
    if (*size < needed) {
        *size = needed;
        return kFailed;
    }
    std::memcpy(data, &it->record, needed);
    return needed;
}

namespace Detail {

void DeliverRawMouseLocked(DesktopState& s, const RawMouse& packet) {
    const RawInputDevice probe{kUsagePageGenericDesktop, kUsageMouse, 0, nullptr};
    auto registration = std::find_if(s.rawDevices.begin(), s.rawDevices.end(),
                                     [&](const RawInputDevice& r) { return SameDevice(r, probe); });
    if (registration == s.rawDevices.end()) {
        return;
    }
    WindowHandle foreground = ForegroundLocked(s);
    WindowHandle target = nullptr;
    uint64_t code = RawInputCode::kForeground;
    if ((registration->flags & RawDeviceFlag::kInputSink) != 0) {
        target = registration->target;
        code = foreground != nullptr ? RawInputCode::kForeground : RawInputCode::kBackground;
    } else if (foreground != nullptr) {
        target = registration->target != nullptr ? registration->target : foreground;
    }
    WindowRecord* window = FindWindowLocked(s, target);
    if (window == nullptr) {
        return;
    }
    RawPacket stored;
    stored.handle = reinterpret_cast<RawInputHandle>(NewHandleValue());
    stored.record.header.type = kRawTypeMouse;
    stored.record.header.size = sizeof(RawInput);
    stored.record.header.device = reinterpret_cast<void*>(kMouseDeviceValue);
    stored.record.header.wParam = code;
    stored.record.data.mouse = packet;
    s.rawPackets.push_back(stored);
    while (s.rawPackets.size() > kRawPacketLimit) {
        s.rawPackets.pop_front();
    }
    QueueLocked(s, *window, true, Msg::kInput, code, reinterpret_cast<int64_t>(stored.handle));
}

} // namespace Detail

namespace Harness {

std::vector<RawInputDevice> RawInputRegistrations() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.state.rawDevices;
}

void InjectRawMouse(const RawMouse& packet) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DeliverRawMouseLocked(d.state, packet);
}

} // namespace Harness

} // namespace Platform::Window
