#pragma once
// Raw input of the mouse: registration and the data of Msg::kInput. Records keep the 64-bit
// layout of the Windows records (header 24 bytes, whole record 48 bytes).

#include "platform/window/WindowTypes.h"

#include <cstdint>

namespace Platform::Window {

// Flags of RawInputDevice.
namespace RawDeviceFlag {
constexpr uint32_t kRemove = 0x00000001;
constexpr uint32_t kInputSink = 0x00000100; // input also while another program has the foreground
} // namespace RawDeviceFlag

// Usage page and usage of a mouse.
constexpr uint16_t kUsagePageGenericDesktop = 1;
constexpr uint16_t kUsageMouse = 2;

// First parameter of Msg::kInput.
namespace RawInputCode {
constexpr uint64_t kForeground = 0;
constexpr uint64_t kBackground = 1; // delivered because of RawDeviceFlag::kInputSink
} // namespace RawInputCode

// Commands of GetRawInputData.
namespace RawCommand {
constexpr uint32_t kInput = 0x10000003;
constexpr uint32_t kHeader = 0x10000005;
} // namespace RawCommand

constexpr uint32_t kRawTypeMouse = 0;

// RawMouse::flags.
namespace RawMouseFlag {
constexpr uint16_t kMoveRelative = 0x00;
constexpr uint16_t kMoveAbsolute = 0x01;
constexpr uint16_t kVirtualDesktop = 0x02;
} // namespace RawMouseFlag

// RawMouse::buttonFlags.
namespace RawButton {
constexpr uint16_t kLeftDown = 0x0001;
constexpr uint16_t kLeftUp = 0x0002;
constexpr uint16_t kRightDown = 0x0004;
constexpr uint16_t kRightUp = 0x0008;
constexpr uint16_t kMiddleDown = 0x0010;
constexpr uint16_t kMiddleUp = 0x0020;
constexpr uint16_t kButton4Down = 0x0040;
constexpr uint16_t kButton4Up = 0x0080;
constexpr uint16_t kButton5Down = 0x0100;
constexpr uint16_t kButton5Up = 0x0200;
constexpr uint16_t kWheel = 0x0400; // buttonData holds the signed wheel delta
} // namespace RawButton

struct RawInputDevice {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint32_t flags = 0;
    WindowHandle target = nullptr; // null: the window that has the keyboard focus
};
static_assert(sizeof(RawInputDevice) == 16);

struct RawInputHeader {
    uint32_t type = 0; // kRawTypeMouse
    uint32_t size = 0; // size of the whole record
    void* device = nullptr;
    uint64_t wParam = 0; // the RawInputCode of the message
};
static_assert(sizeof(RawInputHeader) == 24);

struct RawMouse {
    uint16_t flags = 0; // RawMouseFlag
    uint16_t reserved = 0;
    uint16_t buttonFlags = 0; // RawButton
    uint16_t buttonData = 0;  // wheel delta (signed) with RawButton::kWheel
    uint32_t rawButtons = 0;
    int32_t lastX = 0; // relative movement, or 0..65535 with kMoveAbsolute
    int32_t lastY = 0;
    uint32_t extraInformation = 0;
};
static_assert(sizeof(RawMouse) == 24);

struct RawInput {
    RawInputHeader header;
    union {
        RawMouse mouse;
        uint8_t bytes[24];
    } data{};
};
static_assert(sizeof(RawInput) == 48);

// Registers (or with RawDeviceFlag::kRemove, unregisters) devices; a registration replaces the
// earlier one of the same usage page and usage. Fails (false, nothing changed) when size is not
// sizeof(RawInputDevice), count is 0, kInputSink comes without a target, kRemove with one, or a
// target is not a valid window. Only the mouse produces input.
bool RegisterRawInputDevices(const RawInputDevice* devices, uint32_t count, uint32_t size);

// Reads the data behind the second parameter of Msg::kInput. headerSize must be
// sizeof(RawInputHeader). With data null, *size receives the size needed and 0 is returned;
// otherwise the record (RawCommand::kInput, 48 bytes) or its header (kHeader, 24 bytes) is copied
// and its size returned. Returns 0xFFFFFFFF for an unknown handle, a bad command or header size,
// or a buffer smaller than *size needs. The handles of the latest 256 records stay readable.
uint32_t GetRawInputData(RawInputHandle handle, uint32_t command, void* data, uint32_t* size, uint32_t headerSize);

} // namespace Platform::Window
