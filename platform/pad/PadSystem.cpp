// Shared pieces of the pad layer: reference counting, product GUIDs, the virtual pads' registry
// and the device-change notice.

#include "platform/pad/PadState.h"

#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowHarness.h"

#include <algorithm>
#include <cstdio>

namespace Platform::Pad {

Guid MakeProductGuid(uint16_t vendorId, uint16_t productId) {
    Guid guid;
    guid.data1 = (uint32_t{productId} << 16) | vendorId;
    guid.data4 = {0x00, 0x00, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44};
    return guid;
}

PadObject::PadObject() {
    ++Detail::PadSystem::Get().liveObjects;
}

PadObject::~PadObject() {
    --Detail::PadSystem::Get().liveObjects;
}

uint32_t PadObject::AddRef() {
    return ++m_references;
}

uint32_t PadObject::Release() {
    const uint32_t left = --m_references;
    if (left == 0) {
        delete this;
    }
    return left;
}

namespace Detail {

namespace {

constexpr size_t kMaxLogRecords = 4096;

std::u16string Hex4(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof(text), "%04X", static_cast<unsigned>(value));
    return std::u16string(text, text + 4);
}

} // namespace

PadSystem& PadSystem::Get() {
    static PadSystem* system = new PadSystem(); // lives until process exit, past static destructors
    return *system;
}

std::shared_ptr<VirtualPad> PadSystem::FindPad(Harness::PadId id) const {
    for (const auto& pad : pads) {
        if (pad->id == id) {
            return pad;
        }
    }
    return nullptr;
}

void PadSystem::LogEffectCall(uint64_t serial, Harness::EffectCall::Kind kind, uint32_t flags, HResult result) {
    effectLog.push_back({serial, kind, flags, result});
    if (effectLog.size() > kMaxLogRecords) {
        effectLog.pop_front();
    }
}

std::vector<std::u16string> PadSystem::EntitiesOf(const VirtualPad& pad) {
    const std::u16string ids = u"VID_" + Hex4(pad.vendorId) + u"&PID_" + Hex4(pad.productId);
    const std::u16string serial = Hex4(static_cast<uint16_t>(pad.id));
    if (!pad.deviceId.empty()) {
        return {pad.deviceId};
    }
    if (pad.xinput) {
        return {u"USB\\" + ids + u"\\6&" + serial + u"&0&" + Hex4(static_cast<uint16_t>(pad.userIndex)),
                u"HID\\" + ids + u"&IG_00\\7&" + serial + u"&0&0000"};
    }
    return {u"HID\\" + ids + u"\\7&" + serial + u"&0&0000"};
}

Harness::DirectInputPadInput VirtualPad::RawInput() const {
    if (!xinput) {
        return input;
    }
    Harness::DirectInputPadInput raw;
    raw.axes[Harness::kAxisX] = gamepad.thumbLX + 32768;
    raw.axes[Harness::kAxisY] = 32767 - gamepad.thumbLY;
    raw.axes[Harness::kAxisZ] = 32767 + (int32_t{gamepad.leftTrigger} - int32_t{gamepad.rightTrigger}) * 128;
    raw.axes[Harness::kAxisRx] = gamepad.thumbRX + 32768;
    raw.axes[Harness::kAxisRy] = 32767 - gamepad.thumbRY;
    const uint16_t order[] = {XInputButton::kA,
                              XInputButton::kB,
                              XInputButton::kX,
                              XInputButton::kY,
                              XInputButton::kLeftShoulder,
                              XInputButton::kRightShoulder,
                              XInputButton::kBack,
                              XInputButton::kStart,
                              XInputButton::kLeftThumb,
                              XInputButton::kRightThumb};
    for (size_t i = 0; i < std::size(order); ++i) {
        raw.buttons[i] = (gamepad.buttons & order[i]) != 0;
    }
    const bool up = gamepad.buttons & XInputButton::kDPadUp;
    const bool down = gamepad.buttons & XInputButton::kDPadDown;
    const bool left = gamepad.buttons & XInputButton::kDPadLeft;
    const bool right = gamepad.buttons & XInputButton::kDPadRight;
    const int vertical = up == down ? 0 : (up ? 1 : -1);
    const int horizontal = left == right ? 0 : (right ? 1 : -1);
    static const uint32_t angles[3][3] = {
        // horizontal -1, 0, +1 for vertical -1 (down), 0, +1 (up)
        {22500, 18000, 13500},
        {27000, kPovCentred, 9000},
        {31500, 0, 4500},
    };
    raw.pov[0] = angles[vertical + 1][horizontal + 1];
    return raw;
}

void NotifyDeviceChange() {
    {
        PadSystem& system = PadSystem::Get();
        std::lock_guard<std::mutex> lock(system.mutex);
        if (!system.notices) {
            return;
        }
    }
    for (Window::WindowHandle window : Window::Harness::Windows()) {
        const auto info = Window::Harness::GetWindowInfo(window);
        if (info && info->parent == nullptr) {
            Window::PostMessage(window, Window::Msg::kDeviceChange, Harness::kDeviceNodesChanged, 0);
        }
    }
}

std::vector<std::u16string> QueryEntities() {
    std::vector<std::u16string> entities = {u"ROOT\\SYSTEM\\0000", u"ACPI\\PNP0303\\4&1A2B3C4D&0",
                                            u"PCI\\VEN_8086&DEV_A370&SUBSYS_00000000&REV_10\\3&11583659&0&A0"};
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    for (const auto& pad : system.pads) {
        for (auto& entity : PadSystem::EntitiesOf(*pad)) {
            entities.push_back(std::move(entity));
        }
    }
    return entities;
}

} // namespace Detail
} // namespace Platform::Pad
