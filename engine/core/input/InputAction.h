#pragma once
// Input actions: named logical inputs bound to pad buttons and axes, keyboard keys and mouse
// buttons, grouped in named action maps that the input manager updates once per frame. Main thread
// only.

#include "engine/core/Heap.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {

class InputManager;

// InputBinding::kind.
namespace BindingKind {
constexpr int32_t kPadButtons = 0;      // mask |= pad buttons AND value
constexpr int32_t kPadCombination = 1;  // mask |= 1 when every bit of value is held
constexpr int32_t kPadLeftX = 2;        // value += axis 0
constexpr int32_t kPadLeftY = 3;        // value += axis 1
constexpr int32_t kPadLeftTrigger = 4;  // value += axis 2
constexpr int32_t kPadRightX = 5;       // value += axis 3
constexpr int32_t kPadRightY = 6;       // value += axis 4
constexpr int32_t kPadRightTrigger = 7; // value += axis 5
constexpr int32_t kKey = 8;             // mask |= 1 while the virtual key value is down
constexpr int32_t kMouseButtons = 9;    // mask |= main-window mouse buttons AND value
} // namespace BindingKind

// InputBinding::device for the merged state of all controllers.
constexpr int32_t kAllPads = -1;

struct InputBinding {
    int32_t device = 0; // pad controller index, kAllPads for all; ignored by keys and mouse
    int32_t kind = 0;   // BindingKind
    int32_t value = 0;
};

// Default repeat times of a map, seconds.
constexpr float kDefaultRepeatDelay = 0.5f;
constexpr float kDefaultRepeatInterval = 1.0f / 12.0f;

class InputAction : public HeapObject {
public:
    explicit InputAction(std::string name);
    virtual ~InputAction() = default;

    // Appends the binding {device, kind, value}.
    virtual void AddBinding(int32_t kind, int32_t device, int32_t value);
    // Removes every binding of that kind, keeping the order of the others.
    virtual void RemoveBindings(int32_t kind);
    virtual uint32_t GetMask() const { return m_mask; }
    virtual float GetValue() const { return m_value; }
    virtual int32_t IsDown() const { return m_down; }
    virtual int32_t IsPressed() const { return m_pressed; }
    virtual int32_t IsReleased() const { return m_released; }
    virtual int32_t IsRepeat() const { return m_repeat; }

    // Recomputes mask, value and the four flags from the devices of the manager.
    void Update(const InputManager& manager, int32_t padStage, float deltaSeconds, float repeatDelay,
                float repeatInterval);

    const std::string& GetName() const { return m_name; }
    const std::vector<InputBinding>& GetBindings() const { return m_bindings; }
    float GetRepeatTimer() const { return m_timer; }

private:
    std::string m_name;
    std::vector<InputBinding> m_bindings;
    uint32_t m_mask = 0;
    float m_value = 0.0f;
    uint8_t m_down = 0;
    uint8_t m_pressed = 0;
    uint8_t m_released = 0;
    uint8_t m_repeat = 0;
    float m_timer = 0.0f;
};

class InputActionMap : public HeapObject {
public:
    explicit InputActionMap(std::string name);
    // Destroys every action, then the map.
    virtual ~InputActionMap();

    // The action of that name (null counts as the empty name), created without bindings when
    // absent. Null only when a new action cannot be allocated. The map owns its actions.
    virtual InputAction* FindOrCreateAction(const char* name);
    // Destroys the action of that name; nothing when absent.
    virtual void RemoveAction(const char* name);
    // The action of that name, or the shared empty action (never null; nothing is created).
    virtual InputAction* FindAction(const char* name) const;
    // Repeat delay = delay ms x 0.001 s, repeat interval = interval ms x 0.001 s.
    virtual void SetRepeatTimes(uint32_t delayMilliseconds, uint32_t intervalMilliseconds);

    // Updates every action in name order.
    void Update(const InputManager& manager, float deltaSeconds);

    const std::string& GetName() const { return m_name; }
    int32_t GetPadStage() const { return m_padStage; }
    float GetRepeatDelay() const { return m_repeatDelay; }
    float GetRepeatInterval() const { return m_repeatInterval; }
    size_t GetActionCount() const { return m_actions.size(); }

    // The shared empty action: no bindings, never updated, so every answer is 0.
    static InputAction& EmptyAction();

private:
    std::string m_name;
    std::map<std::string, std::unique_ptr<InputAction>> m_actions;
    int32_t m_padStage = 1;
    float m_repeatDelay = kDefaultRepeatDelay;
    float m_repeatInterval = kDefaultRepeatInterval;
};

} // namespace Vantor
