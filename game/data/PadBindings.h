#pragma once
// The pad side of the key bindings: the fixed panel map (panel action -> button 0..31) and the game
// map (game action -> button and alternate), with the alternate flag a menu screen sets. Button n
// stands for the pad mask 1 << n. Main thread only.

#include <cstdint>
#include <map>

namespace Vantor {
class PadDeviceBase;
} // namespace Vantor

namespace Vantor::Velk {

class PadBindings {
public:
    struct Binding {
        int32_t button = -1;
        int32_t alternate = -1;
    };

    PadBindings() { SetDefaults(); }

    void SetDefaults();
    // -1 removes the action; the direction buttons 0/12, 1/13, 2/14, 3/15 bind {12..15, 0..3}.
    void Bind(uint64_t action, int32_t button);
    // The button, or -1.
    int32_t GetButton(uint64_t action) const;
    // The first action whose button or alternate is n; false when none.
    bool FindActionByButton(int32_t button, uint64_t* action) const;
    // The masks of the bound buttons: with bit 60 the game map (a button 12..15 replaced by its
    // alternate while the alternate flag is set), without it the panel map.
    uint32_t CollectButtons(uint64_t mask) const;
    // Against pad 1's state.
    bool IsActionDown(uint64_t mask, const PadDeviceBase& pad) const;
    bool IsActionPressed(uint64_t mask, const PadDeviceBase& pad) const;
    bool IsActionReleased(uint64_t mask, const PadDeviceBase& pad) const;

    bool alternate = false;

private:
    std::map<uint64_t, int32_t> m_panel;
    std::map<uint64_t, Binding> m_game;
};

// The icon of a pad mask: 121 + the first row of the pad mask table whose entry for the pad family
// (0..3 the first column, any other family the second, unknown as -1) equals the mask; else 125..128
// for 4096, 8192, 16384, 32768; else -1.
int32_t PadButtonIconIndex(uint64_t mask, int32_t family);

} // namespace Vantor::Velk
