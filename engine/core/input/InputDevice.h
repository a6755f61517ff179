#pragma once
// The base of the four input devices (pads, keyboard, mouse, touch) and the input window table
// the devices serve. Main thread only.

#include "engine/core/Heap.h"
#include "platform/window/WindowTypes.h"

#include <array>
#include <cstdint>

namespace Vantor {

// The device kinds; a kind is also the index of its slot in the input manager.
enum class InputDeviceKind : int32_t {
    Pad = 0,
    Keyboard = 1,
    Mouse = 2,
    Touch = 3,
};

constexpr int32_t kInputDeviceKindCount = 4;

// Number of entries of the input window table (one per display).
constexpr int32_t kMaxInputWindows = 4;

// Results of InputDevice::Initialize (and of InputManager::InstallDevice, which passes errors on).
namespace InputResult {
constexpr int32_t kOk = 0;
constexpr int32_t kFailed = -1;
constexpr int32_t kFacilityMissing = -2; // this machine lacks the facility; not an error
constexpr int32_t kBadArgument = -3;
constexpr int32_t kOutOfMemory = -6;
} // namespace InputResult

// The windows the devices serve: window i of the application at index i, empty entries null.
// Index 0 is the main window. The Windows application fills it before it installs the devices;
// devices read it in Initialize (and the mouse and touch devices later to find windows again).
struct InputWindows {
    std::array<Platform::Window::WindowHandle, kMaxInputWindows> windows{};

    Platform::Window::WindowHandle Get(int32_t index) const {
        return index >= 0 && index < kMaxInputWindows ? windows[static_cast<size_t>(index)] : nullptr;
    }
    void Set(int32_t index, Platform::Window::WindowHandle window) {
        if (index >= 0 && index < kMaxInputWindows) {
            windows[static_cast<size_t>(index)] = window;
        }
    }
    void Clear() { windows.fill(nullptr); }
};

// The process-wide input window table (all null until the application fills it).
InputWindows& GetInputWindows();

// Base of every input device. Devices are made on the engine heap and owned by the input manager
// once installed (InputManager::InstallDevice).
class InputDevice : public HeapObject {
public:
    InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;
    virtual ~InputDevice() = default;

    // Acquires the device. 0 = ready; InputResult::kFacilityMissing (-2) = this machine lacks the
    // facility; any other value is an error code. The manager always passes 0.
    virtual int32_t Initialize(int32_t reserved) = 0;
    // Releases what Initialize acquired and clears the initialised flag.
    virtual void Terminate() = 0;
    // Reads the hardware once per frame; delta is the frame time in seconds.
    virtual int32_t Update(float deltaSeconds) = 0;
    // The InputDeviceKind as a number (also the slot index).
    virtual int32_t GetKind() const = 0;
    // 1 after a successful Initialize, else 0.
    virtual int32_t IsInitialized() const { return m_initialized; }
    // Pads: controllers in the device's list; keyboard, mouse, touch: windows served.
    virtual int32_t GetCount() const { return m_count; }
    // Sees every window message before the window procedure handles it; returns 0.
    virtual int32_t OnMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                              int64_t lParam) = 0;

protected:
    int32_t m_initialized = 0;
    int32_t m_count = 0;
};

} // namespace Vantor
