#pragma once
// The keyboard: the state of the 256 virtual keys with pressed and released edges, the left and
// right modifier keys, and per window the key and character events since the previous frame.
// KeyboardDeviceBase is the interface and the manager's inert default; KeyboardDevice is the real
// device the Windows application installs. Main thread only.

#include "engine/core/input/InputDevice.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace Vantor {

// KeyEvent::type.
namespace KeyEventType {
constexpr int32_t kKeyDown = 0;
constexpr int32_t kKeyUp = 1;
constexpr int32_t kCharacter = 2;
} // namespace KeyEventType

// Virtual-key code reported for the keypad Enter key (the main Enter key is 13).
constexpr int32_t kKeypadEnterKey = 108;

struct KeyEvent {
    int32_t type = 0;      // KeyEventType
    int32_t key = 0;       // virtual-key code for key down / up; 0 for characters
    int32_t character = 0; // the character code for characters; 0 otherwise
};

// One window's key events: readers see the front array, new events go to the back one. Each
// array starts with room for 8 events; Swap hands the back events to the readers and empties the
// other array keeping its storage, so no event is copied. Stays where it was constructed.
class KeyEventQueue {
public:
    KeyEventQueue();
    KeyEventQueue(const KeyEventQueue&) = delete;
    KeyEventQueue& operator=(const KeyEventQueue&) = delete;

    void Append(const KeyEvent& event) { m_back->push_back(event); }
    // Front takes the back array; back takes the former front, emptied.
    void Swap();
    // Both arrays emptied (storage kept).
    void Clear();
    const std::vector<KeyEvent>& Front() const { return *m_front; }
    const std::vector<KeyEvent>& Back() const { return *m_back; }

private:
    std::vector<KeyEvent> m_first;
    std::vector<KeyEvent> m_second;
    std::vector<KeyEvent>* m_front;
    std::vector<KeyEvent>* m_back;
};

// Indices and bits of the four modifier bytes (GetModifiers).
namespace KeyModifier {
constexpr int32_t kControl = 0;
constexpr int32_t kShift = 1;
constexpr int32_t kAlt = 2;
constexpr uint8_t kLeft = 0x80;
constexpr uint8_t kRight = 0x01;
} // namespace KeyModifier

class KeyboardDeviceBase : public InputDevice {
public:
    int32_t Initialize(int32_t reserved) override { return InputResult::kOk; }
    void Terminate() override { m_initialized = 0; }
    int32_t Update(float deltaSeconds) override { return 0; }
    int32_t GetKind() const override { return static_cast<int32_t>(InputDeviceKind::Keyboard); }
    int32_t OnMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                      int64_t lParam) override {
        return 0;
    }

    // Events of the window's read array (the events received before the last update).
    virtual int32_t GetEventCount(int32_t windowIndex) const { return 0; }
    // Never null: a shared zero event when either index is out of range.
    virtual const KeyEvent* GetEvent(int32_t windowIndex, int32_t eventIndex) const { return &ZeroEvent(); }
    // 1 / 0 for a virtual key 0..255 (0 for any other code).
    virtual int32_t IsKeyDown(int32_t virtualKey) const { return 0; }
    virtual int32_t IsKeyPressed(int32_t virtualKey) const { return 0; }
    virtual int32_t IsKeyReleased(int32_t virtualKey) const { return 0; }
    // The four modifier bytes (control, shift, alt, 0); bit 0x80 left key down, 0x01 right.
    virtual const uint8_t* GetModifiers() const { return ZeroModifiers(); }

    static const KeyEvent& ZeroEvent();
    static const uint8_t* ZeroModifiers();
};

class KeyboardDevice : public KeyboardDeviceBase {
public:
    KeyboardDevice();

    // Clears both key buffers and serves every non-null window of the input window table. Returns 0.
    int32_t Initialize(int32_t reserved) override;
    void Terminate() override;
    // Samples the keyboard while window 0 is the active window (else all keys read up), sets the
    // modifier flags and moves the events received since the last update to the read arrays.
    int32_t Update(float deltaSeconds) override;
    // Records the key messages 0x100 to 0x106 of served windows. Returns 0.
    int32_t OnMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                      int64_t lParam) override;

    int32_t GetEventCount(int32_t windowIndex) const override;
    const KeyEvent* GetEvent(int32_t windowIndex, int32_t eventIndex) const override;
    int32_t IsKeyDown(int32_t virtualKey) const override;
    int32_t IsKeyPressed(int32_t virtualKey) const override;
    int32_t IsKeyReleased(int32_t virtualKey) const override;
    const uint8_t* GetModifiers() const override { return m_modifiers.data(); }

private:
    bool IsDownIn(int32_t buffer, int32_t virtualKey) const;

    int32_t m_current = 0;
    std::array<std::array<uint8_t, 256>, 2> m_keys{};
    std::array<uint8_t, 4> m_modifiers{};
    std::array<KeyEventQueue, kMaxInputWindows> m_queues;
    std::map<Platform::Window::WindowHandle, KeyEventQueue*> m_windows;
};

// The accessibility shortcut guard: keeps the system's sticky-keys, toggle-keys and filter-keys
// shortcuts (and mouse trails and the screen saver) from interfering while the game has the focus.
// Process-wide state; main thread only. Writes never update the user profile nor broadcast.

// When nothing is saved yet: reads and saves the three records, the mouse-trails value and the
// screen-saver switch.
void SaveAccessibilitySettings();
// Nothing unless saved. on != 0: disables the shortcut of each feature the user has not switched
// on (a switched-on feature is left untouched), turns mouse trails and the screen saver off.
// on == 0: writes back all saved values.
void SuppressAccessibilityShortcuts(int32_t on);
// When saved: writes back all saved values and forgets them.
void RestoreAccessibilitySettings();
// Forgets the saved values without writing anything (before saving them again after a system
// settings change).
void ForgetAccessibilitySettings();
// Whether values are saved.
bool HasSavedAccessibilitySettings();

} // namespace Vantor
