#pragma once
// Keyboard and pad action bindings of the game (two keyboard sets of 18 actions, 18 pad actions) and
// the input icon sprites that show them. Created by the game root, which starts loading the icon
// sprites after creation. Main thread only.

#include <array>
#include <cstdint>
#include <memory>

namespace Vantor {
class KeyboardDeviceBase;
class PadDeviceBase;
} // namespace Vantor

namespace Vantor::Velk {

namespace Menu {
class InputIconSprites;
}

class KeyBindings {
public:
    static constexpr int32_t kActionCount = 18;
    static constexpr int32_t kKeyboardSets = 2;

    using KeySet = std::array<int32_t, kActionCount>;

    // Creates the (unloaded) input icon sprites and takes the default bindings.
    KeyBindings();
    ~KeyBindings();
    KeyBindings(const KeyBindings&) = delete;
    KeyBindings& operator=(const KeyBindings&) = delete;

    static KeyBindings* GetInstance();

    // The default keyboard set (0 or 1) and pad set.
    static const KeySet& DefaultKeyboard(int32_t set);
    static const KeySet& DefaultPad();

    // Applies saved bindings: each set given (non-null) replaces the current one, a null set takes the
    // defaults.
    void Apply(const KeySet* keyboard0, const KeySet* keyboard1, const KeySet* pad);
    // The key of an action in a keyboard set, the pad button of an action; -1 outside the ranges.
    int32_t KeyboardKey(int32_t set, int32_t action) const;
    int32_t PadButton(int32_t action) const;

    // Action-down queries against the given key / button state tables (indexed by key code / button).
    bool IsKeyboardActionDown(int32_t action, const bool* keysDown, size_t keyCount) const;
    bool IsPadActionDown(int32_t action, uint32_t buttonsDown) const;

    Menu::InputIconSprites& IconSprites() { return *m_iconSprites; }

    // Which device the player used last: a key of the poll list pressed this frame gives 1 (keyboard),
    // then a button of pad 1 pressed this frame gives 0 (the pad wins when both were pressed); otherwise
    // the flag stays. Returns the flag (1 at start). The first form asks the input manager's devices.
    int32_t DetectLastDevice();
    int32_t DetectLastDevice(const KeyboardDeviceBase& keyboard, const PadDeviceBase& pad);
    int32_t GetLastDevice() const { return m_lastDevice; }

private:
    KeySet m_keyboard[kKeyboardSets];
    KeySet m_pad;
    std::unique_ptr<Menu::InputIconSprites> m_iconSprites;
    int32_t m_lastDevice = 1;
};

} // namespace Vantor::Velk
