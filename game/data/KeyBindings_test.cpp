#include "game/data/KeyBindings.h"

#include "engine/core/input/KeyboardDevice.h"
#include "engine/core/input/PadDeviceBase.h"
#include "game/menu/widgets/InputIconSprites.h"
#include "platform/window/Keyboard.h"

#include <set>

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(KeyBindings, AppliesSavedSetsAndDefaultsForTheOthers) {
    KeyBindings bindings;
    EXPECT_EQ(KeyBindings::GetInstance(), &bindings);
    EXPECT_EQ(bindings.KeyboardKey(0, 0), 28); // decide: Enter
    EXPECT_EQ(bindings.KeyboardKey(1, 1), 1);  // cancel: Escape
    EXPECT_EQ(bindings.PadButton(6), 13);      // down
    EXPECT_EQ(bindings.PadButton(17), -1);

    KeyBindings::KeySet saved = KeyBindings::DefaultKeyboard(0);
    saved[0] = 57;
    KeyBindings::KeySet pad = KeyBindings::DefaultPad();
    pad[0] = 3;
    bindings.Apply(&saved, nullptr, &pad);
    EXPECT_EQ(bindings.KeyboardKey(0, 0), 57);
    EXPECT_EQ(bindings.KeyboardKey(1, 0), 57);
    EXPECT_EQ(bindings.PadButton(0), 3);
    bindings.Apply(nullptr, nullptr, nullptr);
    EXPECT_EQ(bindings.KeyboardKey(0, 0), 28);
    EXPECT_EQ(bindings.KeyboardKey(2, 0), -1);
    EXPECT_EQ(bindings.KeyboardKey(0, 18), -1);
}

TEST(KeyBindings, ActionDownTestsBothKeyboardSetsAndThePad) {
    KeyBindings bindings;
    bool keys[256] = {};
    keys[17] = true; // W: set 1 of "up" (action 5)
    EXPECT_TRUE(bindings.IsKeyboardActionDown(5, keys, 256));
    EXPECT_FALSE(bindings.IsKeyboardActionDown(6, keys, 256));
    EXPECT_FALSE(bindings.IsKeyboardActionDown(5, keys, 10)); // key outside the table given
    EXPECT_TRUE(bindings.IsPadActionDown(0, 1u << 16));
    EXPECT_FALSE(bindings.IsPadActionDown(14, 0xFFFFFFFFu)); // unbound
    EXPECT_FALSE(bindings.IconSprites().HasFile());
}

// A keyboard whose pressed keys and a pad whose pad-1 presses the test sets.
class KeyBindingsTestKeyboard : public KeyboardDeviceBase {
public:
    int32_t IsKeyPressed(int32_t virtualKey) const override { return pressed.count(virtualKey) != 0 ? 1 : 0; }
    std::set<int32_t> pressed;
};

class KeyBindingsTestPad : public PadDeviceBase {
public:
    const PadState* GetInputState(int32_t index, int32_t) const override { return index == 0 ? &pad1 : &other; }
    PadState pad1;
    PadState other;
};

TEST(KeyBindings, TheDeviceUsedLastIsTheOneWithAPressThePadWinningTies) {
    KeyBindings bindings;
    KeyBindingsTestKeyboard keyboard;
    KeyBindingsTestPad pad;
    EXPECT_EQ(bindings.GetLastDevice(), 1) << "the keyboard at start";
    struct Case {
        std::set<int32_t> keys;
        uint32_t pad1;
        uint32_t otherPad;
        int32_t device;
    };
    const Case cases[] = {
        {{}, 0x1, 0, 0},                 // a pad-1 button
        {{}, 0, 0, 0},                   // nothing pressed: kept
        {{'A'}, 0, 0, 1},                // a key of the poll list
        {{}, 0, 0x4, 1},                 // another pad does not count
        {{'Q'}, 0x80000000u, 0, 0},      // both in one frame: the pad
        {{0x5B}, 0, 0, 0},               // the Windows key is not polled
        {{0x0D}, 0, 0, 1},               // Enter (scan codes 28 and 156)
    };
    for (const Case& c : cases) {
        keyboard.pressed = c.keys;
        pad.pad1.pressed = c.pad1;
        pad.other.pressed = c.otherPad;
        EXPECT_EQ(bindings.DetectLastDevice(keyboard, pad), c.device);
        EXPECT_EQ(bindings.GetLastDevice(), c.device);
    }
}

TEST(KeyBindings, ScanCodesTranslateToVirtualKeysOfTheUsLayout) {
    struct Case {
        int32_t scanCode;
        int32_t virtualKey;
    };
    const Case cases[] = {{1, 0x1B}, {2, '1'}, {11, '0'}, {16, 'Q'}, {30, 'A'}, {44, 'Z'}, {57, 0x20},
                          {59, 0x70}, {88, 0x7B}, {200, 0x26}, {203, 0x25}, {156, 0x0D}, {0, 0}, {-1, 0},
                          {256, 0}, {0x6F, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::Window::ScanCodeToVirtualKey(c.scanCode), c.virtualKey) << c.scanCode;
    }
}

} // namespace
} // namespace Vantor::Velk
