#include "game/data/KeyBindings.h"

#include "game/menu/widgets/InputIconSprites.h"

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

} // namespace
} // namespace Vantor::Velk
