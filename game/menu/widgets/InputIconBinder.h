#pragma once
// The input-icon binder: the layout animations whose pattern frame shows a keyboard glyph (0) or a
// controller glyph (1). Holders register their handle variables or handles; whenever the glyph kind
// changes, RefreshPatternFrames points every registered animation at the matching frame. One instance
// (GetInstance) while it exists. Main thread only.

#include <cstddef>
#include <cstdint>
#include <set>

namespace Vantor::Velk::Menu {

class InputIconBinder {
public:
    InputIconBinder();
    ~InputIconBinder();
    InputIconBinder(const InputIconBinder&) = delete;
    InputIconBinder& operator=(const InputIconBinder&) = delete;

    static InputIconBinder* GetInstance();

    bool GetControllerGlyphs() const { return m_controllerGlyphs; }
    // Sets the glyph kind and refreshes every registered animation when it changes.
    void SetControllerGlyphs(bool on);
    // Adds a handle variable to the first set (its animation's pattern frame follows the glyph kind).
    void Register(uint64_t* holder);
    // Adds a handle to the second set.
    void AddPatternSwitch(uint64_t handle);
    // Removes the handle the variable holds from both sets; nothing when it is not registered.
    void Unregister(uint64_t* holder);
    // Pattern frame 1 (controller glyphs) or 0 on every animation of both sets.
    void RefreshPatternFrames();

    size_t RegisteredCount() const { return m_holders.size(); }
    size_t PatternSwitchCount() const { return m_handles.size(); }

private:
    bool m_controllerGlyphs = false;
    std::set<uint64_t*> m_holders;
    std::set<uint64_t> m_handles;
};

} // namespace Vantor::Velk::Menu
