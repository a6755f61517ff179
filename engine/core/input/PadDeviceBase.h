#pragma once
// The pad device interface and the inert default pad of the input manager: the common pad layout
// (PadState), the controller description (PadInfo) and every pad operation. The default answers
// 16 as its maximum controller count, 0 to every count, state and search, and shared zero records
// to every pointer query. Main thread only.

#include "engine/core/input/InputDevice.h"
#include "engine/core/input/PadMapping.h"

#include <array>
#include <cstdint>

namespace Vantor {

// Maximum number of controllers the searches and merged states look at.
constexpr int32_t kMaxPadControllers = 16;

// Logical axes of PadState::axes.
namespace PadAxis {
constexpr int32_t kLeftX = 0;
constexpr int32_t kLeftY = 1;
constexpr int32_t kLeftTrigger = 2;
constexpr int32_t kRightX = 3;
constexpr int32_t kRightY = 4;
constexpr int32_t kRightTrigger = 5;
} // namespace PadAxis

// Logical button bits of PadState::buttons.
namespace PadButton {
constexpr uint32_t kDPadUp = 1u << 0;
constexpr uint32_t kDPadDown = 1u << 1;
constexpr uint32_t kDPadLeft = 1u << 2;
constexpr uint32_t kDPadRight = 1u << 3;
constexpr uint32_t kLeftStickUp = 1u << 4;
constexpr uint32_t kLeftStickDown = 1u << 5;
constexpr uint32_t kLeftStickLeft = 1u << 6;
constexpr uint32_t kLeftStickRight = 1u << 7;
constexpr uint32_t kRightStickUp = 1u << 8;
constexpr uint32_t kRightStickDown = 1u << 9;
constexpr uint32_t kRightStickLeft = 1u << 10;
constexpr uint32_t kRightStickRight = 1u << 11;
constexpr uint32_t kUp = 1u << 12;
constexpr uint32_t kDown = 1u << 13;
constexpr uint32_t kLeft = 1u << 14;
constexpr uint32_t kRight = 1u << 15;
constexpr uint32_t kA = 1u << 16;
constexpr uint32_t kB = 1u << 17;
constexpr uint32_t kX = 1u << 18;
constexpr uint32_t kY = 1u << 19;
constexpr uint32_t kLeftShoulder = 1u << 20;
constexpr uint32_t kRightShoulder = 1u << 21;
constexpr uint32_t kBack = 1u << 22;
constexpr uint32_t kStart = 1u << 23;
constexpr uint32_t kLeftStickPress = 1u << 24;
constexpr uint32_t kRightStickPress = 1u << 25;
constexpr uint32_t kLeftTrigger = 1u << 26;
constexpr uint32_t kRightTrigger = 1u << 27;
} // namespace PadButton

// Which state block a reader wants: the mapped state, or the state after the filter callback.
namespace PadStage {
constexpr int32_t kMapped = 0;
constexpr int32_t kFiltered = 1;
} // namespace PadStage

// A motion record (not filled by the pad devices): rotation quaternion and six floats. A new record
// holds the identity rotation: every word 0 but the fourth, 1.0.
struct PadMotion {
    std::array<float, 4> rotation{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 6> values{};
};
static_assert(sizeof(PadMotion) == 40);

// One controller's state in the common layout.
struct PadState {
    std::array<float, kPadAxisCount> axes{}; // sticks -1..1, triggers 0..1
    std::array<PadMotion, 2> motion{};
    uint32_t buttons = 0;
    uint32_t pressed = 0;
    uint32_t released = 0;
    uint32_t repeat = 0;
    std::array<float, kPadButtonBits> repeatTimers{};
};
static_assert(sizeof(PadState) == 248);

// A controller's description.
struct PadInfo {
    uint32_t axesPresent = 0;
    uint32_t buttonsPresent = 0;
    int32_t reserved = 0;
    int32_t vibrationSupported = 0;
    const char* name = nullptr;
    std::array<char16_t, 260> productName{};
    std::array<uint8_t, 16> productGuid{};
};

// Requested motor strengths, 0..1.
struct PadVibration {
    float left = 0.0f;
    float right = 0.0f;
};

// Called after each update of a controller with its filtered block, which it may change.
using PadFilterCallback = void (*)(int32_t userIndex, PadState* filtered, void* userData);

class PadDeviceBase : public InputDevice {
public:
    int32_t Initialize(int32_t reserved) override { return InputResult::kOk; }
    void Terminate() override { m_initialized = 0; }
    int32_t Update(float deltaSeconds) override { return 0; }
    int32_t GetKind() const override { return static_cast<int32_t>(InputDeviceKind::Pad); }
    int32_t OnMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                      int64_t lParam) override {
        return 0;
    }

    // Controllers whose state is "connected".
    virtual int32_t CountConnected() const { return 0; }
    virtual int32_t GetMaxCount() const { return kMaxPadControllers; }
    // 0 never polled, 1 connected, 2 not connected; 0 out of range.
    virtual int32_t GetEntryState(int32_t index) const { return 0; }
    // Never null: a shared zero record out of range.
    virtual const PadInfo* GetInfo(int32_t index) const { return &ZeroInfo(); }
    // Stage 0 mapped, 1 filtered; never null: a shared zero block out of range.
    virtual const PadState* GetInputState(int32_t index, int32_t stage) const { return &ZeroState(); }
    virtual void SetFilteredState(int32_t index, const PadState& state) {}
    virtual const PadVibration* GetVibration(int32_t index) const { return &ZeroVibration(); }
    virtual int32_t GetVibrationEnabled(int32_t index) const { return 0; }
    virtual void SetVibrationEnabled(int32_t index, int32_t on) {}
    virtual void SetVibration(int32_t index, float left, float right) {}
    virtual void SetDeadZoneMode(int32_t index, int32_t mode) {}
    virtual void SetFilterCallback(PadFilterCallback callback, void* userData) {}
    // The controller's uid, or null out of range.
    virtual const char* GetName(int32_t index) const { return nullptr; }
    // Copies the mapping (null = identity).
    virtual void SetMapping(int32_t index, const PadMapping* mapping) {}
    // The merged block of stage 0 or 1; never null.
    virtual const PadState* GetMergedState(int32_t stage) const { return &ZeroState(); }
    // First controller index 0..15 whose mask (buttons, pressed, released, repeat) meets the given
    // mask: written to *index when index is not null, and 1 returned; 0 when none does.
    virtual int32_t FindDown(int32_t stage, uint32_t mask, int32_t* index) const { return 0; }
    virtual int32_t FindPressed(int32_t stage, uint32_t mask, int32_t* index) const { return 0; }
    virtual int32_t FindReleased(int32_t stage, uint32_t mask, int32_t* index) const { return 0; }
    virtual int32_t FindRepeat(int32_t stage, uint32_t mask, int32_t* index) const { return 0; }

    // Setting switches of the device, numbered 0..kSettingCount-1 (all 0 at start); numbers out of
    // range are ignored on writing and read as 0. The pad code gives them no meaning of its own:
    // callers keep them for the device.
    static constexpr int32_t kSettingCount = 32;
    void SetSetting(int32_t setting, int32_t value) {
        if (setting >= 0 && setting < kSettingCount) {
            m_settings[setting] = value;
        }
    }
    int32_t GetSetting(int32_t setting) const {
        return setting >= 0 && setting < kSettingCount ? m_settings[setting] : 0;
    }

    // The shared zero records (they live until process exit).
    static const PadState& ZeroState();
    static const PadInfo& ZeroInfo();
    static const PadVibration& ZeroVibration();

private:
    std::array<int32_t, kSettingCount> m_settings{};
};

} // namespace Vantor
