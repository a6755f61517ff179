#pragma once
// The key bindings: the game's input actions (64-bit masks: the 18 game actions with bit 60, the 16
// fixed panel actions without it) bound to keyboard keys (KeyboardBindingTable) and pad buttons
// (PadBindings); the fixed button map of the screens; which device was used last; the input icon
// sprites. The bindings are stored in the block "save_steam_config_data". Created by the game root
// (the constructor makes it the instance); the start-up task loads the stored bindings. Main thread
// only.

#include "game/data/KeyboardBindingTable.h"
#include "game/data/PadBindings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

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
    static constexpr int32_t kActionCount = kGameActionCount;
    static constexpr int32_t kKeyboardSets = 2;
    // Stored form: three areas of 60 entries of 16 bytes {64-bit action, 32-bit value, 4 bytes}.
    static constexpr int32_t kStoredEntries = 60;
    static constexpr size_t kEntrySize = 16;

    // Creates the (unloaded) input icon sprites and takes the default bindings.
    KeyBindings();
    ~KeyBindings();
    KeyBindings(const KeyBindings&) = delete;
    KeyBindings& operator=(const KeyBindings&) = delete;

    static KeyBindings* GetInstance();

    KeyboardBindingTable& Keyboard() { return m_keyboard; }
    const KeyboardBindingTable& Keyboard() const { return m_keyboard; }
    PadBindings& Pad() { return m_pad; }
    const PadBindings& Pad() const { return m_pad; }

    // A key bound to an action of the mask is down on the process-wide keyboard (or the given one).
    bool IsActionDown(uint64_t mask) const;
    bool IsActionDown(uint64_t mask, const KeyboardDeviceBase& keyboard) const {
        return m_keyboard.IsActionDown(mask, keyboard);
    }

    // Binds the stored areas of "save_steam_config_data" over the current bindings; an area not
    // stored gives the defaults. A stored scan code outside 0..255 or button outside -1..31 unbinds
    // that action (logged).
    void LoadFromSave();
    // Writes the 18 entries of each area from the current bindings; the caller requests the save.
    void StoreToSave() const;

    // The game action of a (group, item) of the button map; 0 when the pair is not in it.
    uint64_t FindButtonMapAction(int32_t group, int32_t item) const;

    Menu::InputIconSprites& IconSprites() { return *m_iconSprites; }

    // Which device the player used last: a key of the poll list pressed this frame gives 1 (keyboard),
    // then a button of pad 1 pressed this frame gives 0 (the pad wins when both were pressed); otherwise
    // the flag stays. Returns the flag (1 at start). The first form asks the input manager's devices.
    int32_t DetectLastDevice();
    int32_t DetectLastDevice(const KeyboardDeviceBase& keyboard, const PadDeviceBase& pad);
    int32_t GetLastDevice() const { return m_lastDevice; }

private:
    KeyboardBindingTable m_keyboard;
    PadBindings m_pad;
    std::map<std::pair<int32_t, int32_t>, uint64_t> m_buttonMap;
    int32_t m_lastDevice = 1;
    std::unique_ptr<Menu::InputIconSprites> m_iconSprites;
};

} // namespace Vantor::Velk
