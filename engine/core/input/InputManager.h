#pragma once
// The input manager: one device slot per kind (pads, keyboard, mouse, touch), the registry of named
// action maps, the pad mapping registry, the frame stopwatch and the touch gesture recognizers.
//
// One process-wide manager exists from static initialisation to static destruction
// (InputManager::GetInstance). Further managers can be made for tests. Not thread-safe: everything
// runs on the main thread (installation at start, Update once per frame, ForwardMessage inside the
// window procedures, reads during the game's update).

#include "engine/core/input/Stopwatch.h"
#include "engine/core/input/InputDevice.h"
#include "engine/core/input/PadMapping.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {

class InputActionMap;
class KeyboardDeviceBase;
class MouseDevice;
class PadDeviceBase;
class TouchDeviceBase;
class TouchGestureRecognizer;

class InputManager {
public:
    // Builds the manager with the four inert default devices in the slots, empty registries, no
    // recognizers and the stopwatch paused.
    InputManager();
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // The process-wide manager.
    static InputManager& GetInstance();

    // Resumes the stopwatch, creates the default action map (the empty name), registers the
    // built-in pad mappings and appends the gesture recognizers of kinds 1, 2 and 3. Returns 0.
    int32_t Startup();

    // Empties the pad mapping registry, destroys the recognizers and every action map, then for
    // slots 0 to 3 terminates and deletes a real device and puts the default back.
    void Shutdown();

    // Once per frame: ticks the stopwatch, updates the four devices in slot order, updates the
    // action maps in name order, feeds the touch events of window 0 to the recognizers. Returns the
    // first non-zero device result (all four devices are updated regardless), else 0.
    int32_t Update();

    // Takes ownership of a device and puts it in the slot of its kind, after removing the device
    // that was there; then initialises it. A null device returns 0 and changes nothing. When
    // Initialize fails the device is deleted and the slot keeps the default: the result is then 0
    // for InputResult::kFacilityMissing and the error code otherwise. A device whose kind is not
    // 0 to 3, or that does not implement the interface of its kind, is deleted and
    // InputResult::kBadArgument returned.
    int32_t InstallDevice(std::unique_ptr<InputDevice> device);

    // Terminates and deletes the real device of that kind and puts the default back; nothing when
    // the slot holds the default or the kind is not 0 to 3.
    void RemoveDevice(int32_t kind);
    void RemoveDevice(InputDeviceKind kind) { RemoveDevice(static_cast<int32_t>(kind)); }

    // The device in the slot of that kind: the installed one, else the default; never null for a
    // kind 0 to 3 (null for any other kind). Valid until the slot is replaced.
    InputDevice* GetDevice(int32_t kind) const;
    InputDevice* GetDevice(InputDeviceKind kind) const { return GetDevice(static_cast<int32_t>(kind)); }

    // The slots through their kind's interface; never null, valid until the slot is replaced.
    PadDeviceBase& GetPad() const { return *m_pad; }
    KeyboardDeviceBase& GetKeyboard() const { return *m_keyboard; }
    MouseDevice& GetMouse() const { return *m_mouse; }
    TouchDeviceBase& GetTouch() const { return *m_touch; }

    // Whether the slot holds an installed device (not the default).
    bool HasInstalledDevice(int32_t kind) const;

    // Passes a window message to the devices in slots 0 to 3, in that order. Returns 0.
    int32_t ForwardMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);

    // The action map of that name (null counts as the empty name), created with the default
    // settings when absent. When a new map cannot be allocated, the default map (empty name) is
    // returned, which is null before Startup. The manager owns the maps.
    InputActionMap* CreateActionMap(const char* name);
    // The action map of that name (null counts as the empty name); the default map when the name is
    // not registered; null only before Startup. Never changes the registry.
    InputActionMap* FindActionMap(const char* name) const;
    // Deletes the map of that name; a null or empty name (the default map) does nothing.
    void DestroyActionMap(const char* name);
    // Number of registered action maps.
    size_t GetActionMapCount() const { return m_actionMaps.size(); }

    PadMappingRegistry& GetPadMappings() { return m_padMappings; }
    const PadMappingRegistry& GetPadMappings() const { return m_padMappings; }

    // The recognizers in creation order; owned by the manager.
    const std::vector<std::unique_ptr<TouchGestureRecognizer>>& GetGestureRecognizers() const { return m_recognizers; }

    const Stopwatch& GetStopwatch() const { return m_stopwatch; }

private:
    void PutDefault(int32_t kind);
    void RefreshTypedSlots();

    // Slot contents: the installed device, or null while the default serves the slot.
    std::array<std::unique_ptr<InputDevice>, kInputDeviceKindCount> m_installed;
    // The inert defaults, built with the manager.
    std::unique_ptr<PadDeviceBase> m_defaultPad;
    std::unique_ptr<KeyboardDeviceBase> m_defaultKeyboard;
    std::unique_ptr<MouseDevice> m_defaultMouse;
    std::unique_ptr<TouchDeviceBase> m_defaultTouch;
    // What each slot serves now (installed or default); never null.
    PadDeviceBase* m_pad = nullptr;
    KeyboardDeviceBase* m_keyboard = nullptr;
    MouseDevice* m_mouse = nullptr;
    TouchDeviceBase* m_touch = nullptr;

    std::map<std::string, std::unique_ptr<InputActionMap>> m_actionMaps;
    PadMappingRegistry m_padMappings;
    std::vector<std::unique_ptr<TouchGestureRecognizer>> m_recognizers;
    Stopwatch m_stopwatch;
};

} // namespace Vantor
