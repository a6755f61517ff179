#pragma once
// The XInput gamepad interface: four user slots (0 to 3), each with a state, vibration motors and
// capabilities. A slot answers kDeviceNotConnected while no pad is plugged into it. Thread-safe.

#include <cstdint>

namespace Platform::Pad {

constexpr uint32_t kXInputUserCount = 4;

// Results of the XInput calls (system error codes).
namespace XInputResult {
constexpr uint32_t kSuccess = 0;
constexpr uint32_t kBadArguments = 160;
constexpr uint32_t kDeviceNotConnected = 1167;
} // namespace XInputResult

// Bits of XInputGamepad::buttons.
namespace XInputButton {
constexpr uint16_t kDPadUp = 0x0001;
constexpr uint16_t kDPadDown = 0x0002;
constexpr uint16_t kDPadLeft = 0x0004;
constexpr uint16_t kDPadRight = 0x0008;
constexpr uint16_t kStart = 0x0010;
constexpr uint16_t kBack = 0x0020;
constexpr uint16_t kLeftThumb = 0x0040;
constexpr uint16_t kRightThumb = 0x0080;
constexpr uint16_t kLeftShoulder = 0x0100;
constexpr uint16_t kRightShoulder = 0x0200;
constexpr uint16_t kA = 0x1000;
constexpr uint16_t kB = 0x2000;
constexpr uint16_t kX = 0x4000;
constexpr uint16_t kY = 0x8000;
} // namespace XInputButton

struct XInputGamepad {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;  // 0..255
    uint8_t rightTrigger = 0; // 0..255
    int16_t thumbLX = 0;      // -32768..32767, right positive
    int16_t thumbLY = 0;      // up positive
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};
static_assert(sizeof(XInputGamepad) == 12);

struct XInputState {
    uint32_t packetNumber = 0; // changes whenever the state changes
    XInputGamepad gamepad;
};

struct XInputVibration {
    uint16_t leftMotorSpeed = 0; // low-frequency motor, 0..65535
    uint16_t rightMotorSpeed = 0;
};

constexpr uint8_t kXInputDeviceTypeGamepad = 1;
constexpr uint8_t kXInputSubTypeGamepad = 1;
// Flag of GetXInputCapabilities: gamepads only.
constexpr uint32_t kXInputFlagGamepad = 0x00000001;

// What a pad can do: in gamepad, each non-zero field marks a control that exists (its value gives
// the resolution), likewise the motors in vibration.
struct XInputCapabilities {
    uint8_t type = 0;
    uint8_t subType = 0;
    uint16_t flags = 0;
    XInputGamepad gamepad;
    XInputVibration vibration;
};

// kBadArguments for a user index of 4 or more or a null pointer; kDeviceNotConnected for an empty
// slot (the output is then cleared).
uint32_t GetXInputState(uint32_t userIndex, XInputState* state);
uint32_t SetXInputVibration(uint32_t userIndex, const XInputVibration* vibration);
// flags: 0 or kXInputFlagGamepad; other bits give kBadArguments.
uint32_t GetXInputCapabilities(uint32_t userIndex, uint32_t flags, XInputCapabilities* capabilities);

} // namespace Platform::Pad
